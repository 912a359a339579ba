/*
 * Connects the member window's sales commands: payment, goods sale, day ticket, the locker board
 * on the locker page, and delete. Payment and goods sale run only when there is a current member.
 * Delete acts on whichever list ListFocus reports: the focused grid, or else the grid that last
 * had focus. Delete checks the login level, an empty target and the user's confirmation, in that
 * order, before it calls DeleteCurrent.
 */
#include "sales/SalesCommands.h"

#include "base/DisplayFormat.h"
#include "base/LoginState.h"
#include "base/Prompter.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "members/uCustomer.h"
#include "sales/uDansunPay.h"
#include "sales/uDayIn.h"
#include "sales/uInpay.h"
#include "sales/uRacaBoard.h"
#include "uicommon/DbGrid.h"
#include "uicommon/DialogRunner.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

bool hasCurrentMember(TDm &dm)
{
    return dm.DbGomast->isActive() && !dm.DbGomast->isEmpty();
}

// Remembers which of a window's lists last had the focus: the delete command acts on it,
// also when it is started from a button.
class ListFocus : public QObject
{
public:
    // Only grids whose dataset maps to a delete target are watched. The initial choice is the
    // first watched grid, replaced by any grid showing members, so the member list is the default
    // before any focus change. The filter is parented to the window and is destroyed with it.
    ListFocus(TDm &dm, QWidget *window)
        : QObject(window)
        , m_dm(dm)
    {
        const QList<DbGrid *> grids = window->findChildren<DbGrid *>();
        for (DbGrid *g : grids) {
            if (!DeleteTargetOf(dm, g->dataSet()))
                continue;
            g->installEventFilter(this);
            if (!m_last || DeleteTargetOf(dm, g->dataSet()) == DeleteTarget::Member)
                m_last = g;
        }
    }

    // The focused widget wins when it is a mapped grid. QPointer makes the fallback null, and so
    // the result nullopt, once the last grid has been destroyed.
    std::optional<DeleteTarget> target() const
    {
        if (QWidget *f = QApplication::focusWidget())
            if (auto *g = qobject_cast<DbGrid *>(f))
                if (const auto t = DeleteTargetOf(m_dm, g->dataSet()))
                    return t;
        return m_last ? DeleteTargetOf(m_dm, m_last->dataSet()) : std::nullopt;
    }

protected:
    // Returning false lets the focus event still reach the grid; the filter only records which
    // grid it was.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto *g = qobject_cast<DbGrid *>(watched))
                m_last = g;
        return false;
    }

private:
    TDm &m_dm;
    QPointer<DbGrid> m_last;
};

} // namespace

bool RunPaymentCommand(TDm &dm, Prompter &prompter, QWidget *parent, const DialogRunner &run)
{
    if (!hasCurrentMember(dm))
        return false;
    TFrmInpay dlg(dm, prompter, parent);
    return RunDialog(run, dlg) == QDialog::Accepted;
}

bool RunGoodsSaleCommand(TDm &dm, Prompter &prompter, QWidget *parent, const DialogRunner &run)
{
    if (!hasCurrentMember(dm))
        return false;
    TFrmDansunPay dlg(dm, prompter, parent);
    return RunDialog(run, dlg) == QDialog::Accepted;
}

// A ticket needs no current member. The result is the dialog's sold() flag, not its return code,
// and a runner that is set is also handed to the dialog.
bool RunTicketCommand(TDm &dm, Prompter &prompter, QWidget *parent, const DialogRunner &run)
{
    TFrmDayIn dlg(dm, prompter, parent);
    if (run)
        dlg.setDialogRunner(run);
    RunDialog(run, dlg);
    return dlg.sold();
}

bool RunDeleteCommand(TDm &dm, Prompter &prompter, DeleteTarget target, TRacaBoard *board,
                      const QDate &today)
{
    // the restricted level cannot delete anything, not even by the key
    if (Login().restricted())
        return false;
    if (Deletion::isEmpty(dm, target))
        return false;
    if (!prompter.confirm(Deletion::question(target)))
        return false;
    const OpResult r = DeleteCurrent(dm, target, today);
    if (!r) {
        prompter.error(r.message);
        return false;
    }
    // After a member is deleted, the locker board goes back to its first page when it still
    // exists.
    if (target == DeleteTarget::Member && board)
        board->showPage(0);
    return true;
}

// Matching is by pointer identity. A null dataset, or one that is not in the list, gives nullopt,
// which also keeps it out of ListFocus.
std::optional<DeleteTarget> DeleteTargetOf(TDm &dm, const TDataSet *dataSet)
{
    if (!dataSet)
        return std::nullopt;
    const std::pair<const TDataSet *, DeleteTarget> lists[] = {
        {dm.DbGomast, DeleteTarget::Member},
        {dm.DbRegistry, DeleteTarget::Registration},
        {dm.DbVisit, DeleteTarget::Visit},
        {dm.DbInout, DeleteTarget::SaleOrPayment},
        {dm.DbInout2, DeleteTarget::DayTicket},
        {dm.DbInout3, DeleteTarget::CouponSale},
        {dm.DbRacaUsed, DeleteTarget::LockerHistory},
    };
    for (const auto &l : lists)
        if (l.first == dataSet)
            return l.second;
    return std::nullopt;
}

// The handlers capture dm, prompter and win by reference, so they rely on the window outliving
// them. A QVBoxLayout is created when the locker page has none. The board is activated only when
// the window runs its activation steps.
TRacaBoard *InstallSalesCommands(TFrmCustomer &win)
{
    TDm &dm = win.dm();
    Prompter &prompter = win.prompter();
    using Command = TFrmCustomer::Command;
    win.setCommandHandler(Command::Payment, [&] { RunPaymentCommand(dm, prompter, &win); });
    win.setCommandHandler(Command::Sale, [&] { RunGoodsSaleCommand(dm, prompter, &win); });
    win.setCommandHandler(Command::Ticket, [&] { RunTicketCommand(dm, prompter, &win); });

    auto *board = new TRacaBoard(dm, prompter, win.lockerPage());
    auto *layout = win.lockerPage()->layout();
    if (!layout)
        layout = new QVBoxLayout(win.lockerPage());
    layout->addWidget(board);
    win.addActivationStep([board] { board->activate(); });

    auto *focus = new ListFocus(dm, &win);
    QPointer<TRacaBoard> guardedBoard(board);
    // guardedBoard turns into null if the board is destroyed, so the delete then skips the page
    // reset. The counts are refreshed only after a member has been deleted.
    win.setCommandHandler(Command::Delete, [&win, &dm, &prompter, focus, guardedBoard] {
        const std::optional<DeleteTarget> target = focus->target();
        if (!target)
            return;
        if (RunDeleteCommand(dm, prompter, *target, guardedBoard.data(), win.today()) &&
            *target == DeleteTarget::Member)
            win.refreshCounts();
    });
    return board;
}
