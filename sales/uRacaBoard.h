#pragma once

#include "base/Clock.h"
#include "uicommon/DialogRunner.h"

#include <QWidget>

class TDm;
class Prompter;
class QPushButton;
class QTableWidget;
class TFrmManRaca;

// The locker board of the member window's tab "라카 관리 ": one page of 270 lockers in 27
// rows of 10, six pages, free, held and expired lockers in colours of their own and the
// current member's locker standing out. A double-click, or Enter on a cell, opens the
// locker dialog for that locker and the current member.
class TRacaBoard : public QWidget
{
    Q_OBJECT
public:
    TRacaBoard(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);

    // The member window's activation: with no lockers only "라카 생성" is enabled; otherwise
    // it is disabled, the other buttons enabled, and page 0 shown.
    void activate();
    // draws page `page` (0 to 5)
    void showPage(int page);
    int page() const { return m_page; }

    QTableWidget *grid() const { return m_grid; }
    QPushButton *btnCreate() const { return m_btnCreate; }
    QPushButton *btnReset() const { return m_btnReset; }
    QPushButton *btnShow() const { return m_btnShow; }
    QPushButton *btnPrev() const { return m_btnPrev; }
    QPushButton *btnNext() const { return m_btnNext; }

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // how the locker dialog is shown (QDialog::exec by default)
    void setDialogRunner(DialogRunner run) { m_run = std::move(run); }

    void btnCreateClick();
    void btnResetClick();
    void btnShowClick();
    void btnPrevClick();
    void btnNextClick();
    // the locker of the cell; true when the dialog changed something
    bool cellDoubleClick(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

signals:
    // lockers were assigned, taken back, changed, made or cleared
    void lockersChanged();

private:
    void setButtons(bool lockersExist);

    TDm &m_dm;
    Prompter &m_prompter;
    Clock m_clock;
    DialogRunner m_run;
    int m_page = 0;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_btnCreate = nullptr;
    QPushButton *m_btnReset = nullptr;
    QPushButton *m_btnShow = nullptr;
    QPushButton *m_btnPrev = nullptr;
    QPushButton *m_btnNext = nullptr;
};
