#pragma once

#include "base/Clock.h"
#include "cashbook/CashBook.h"

#include <QDialog>

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmAcDelete;
}

// "기간 자료 삭제": deletes the entries of a period and leaves in their place one
// carry-forward entry dated today, so that the book's final balance stays as it was.
class TFrmAcDelete : public QDialog
{
    Q_OBJECT
public:
    TFrmAcDelete(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmAcDelete() override;

    Ui::TFrmAcDelete *ui() const { return m_ui.get(); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // reports the recomputation that follows the deletion
    void setProgress(CashBook::Progress progress) { m_progress = std::move(progress); }
    // the period was deleted (and the balances recomputed with it)
    bool deleted() const { return m_deleted; }

    void btnDeleteClick(); // "삭  제"

private:
    std::unique_ptr<Ui::TFrmAcDelete> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    Clock m_clock;
    CashBook::Progress m_progress;
    bool m_deleted = false;
};
