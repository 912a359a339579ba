#pragma once

#include "catalogues/CatalogueWindows.h"

#include <QDate>

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmDamdangInput;
}

// One trainer, on the row of DbDamdang being added or edited. A valid resident number gives
// the birth date; choosing solar or lunar gives this year's birthday. Only the masked form
// of the resident number is stored.
class TFrmDamdangInput : public CatalogueWindows::EntryDialog
{
    Q_OBJECT
public:
    TFrmDamdangInput(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmDamdangInput() override;

    Ui::TFrmDamdangInput *ui() const { return m_ui.get(); }
    void setToday(const QDate &today) { m_today = today; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void completeRow() override;

private:
    void JunoChange(const QString &text);
    void JunoExit();
    void EmChange();

    std::unique_ptr<Ui::TFrmDamdangInput> m_ui;
    QDate m_today = QDate::currentDate();
};
