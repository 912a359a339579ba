#pragma once

#include "datamgmt/uBackup.h"

// The automatic backup at close, "자료 백업": the same window, which makes the backup by itself
// as soon as it is shown and tells the outcome in its status line; its one button "종료"
// closes it.
class TFrmAutoBackup : public TFrmBackup
{
    Q_OBJECT
public:
    TFrmAutoBackup(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);

    void runBackup();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_started = false;
};
