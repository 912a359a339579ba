#pragma once

#include <QDialog>

#include <memory>

class TDm;
class Prompter;

namespace Ui {
class TFrmDataRebuild;
}

// "자료정리": "정리" rewrites the database without the space of deleted rows and rebuilds the
// indexes of every table, the bar advancing table by table.
class TFrmDataRebuild : public QDialog
{
    Q_OBJECT
public:
    TFrmDataRebuild(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmDataRebuild() override;

    Ui::TFrmDataRebuild *ui() const { return m_ui.get(); }

    void btnRebuildClick();
    void btnCloseClick();

public slots:
    void reject() override; // not while the rebuild runs

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::TFrmDataRebuild> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    bool m_running = false;
};
