#pragma once

#include "sales/Deletion.h"
#include "uicommon/DialogRunner.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class TDm;
class Prompter;
class QLineEdit;
class QWidget;
class TRacaBoard;

class TFrmCustomer;
class TDataSet;
class QDialog;

// The member window's sales commands. Each works on the data module's current member
// (DbGomast), opens its dialog modally over `parent` and returns true when something was
// written, so that the window refreshes its views.

// "입금5" (F5): a payment against the current member's amount owed.
bool RunPaymentCommand(TDm &dm, Prompter &prompter, QWidget *parent, const DialogRunner &run = {});
// "판매4" (F4), and the visit of a general member: a goods sale to the current member.
bool RunGoodsSaleCommand(TDm &dm, Prompter &prompter, QWidget *parent,
                         const DialogRunner &run = {});
// "티켓2" (F2): the daily ticket window; the current member plays no part.
bool RunTicketCommand(TDm &dm, Prompter &prompter, QWidget *parent, const DialogRunner &run = {});
// "삭제" (Delete) on the list that has the focus: nothing for the restricted level or an
// empty list; otherwise the list's confirmation, then the delete with its reversal. After a
// member is deleted the locker board (when given) shows its first page again; the window
// refreshes its counts when this returns true for DeleteTarget::Member.
bool RunDeleteCommand(TDm &dm, Prompter &prompter, DeleteTarget target, TRacaBoard *board = nullptr,
                      const QDate &today = QDate::currentDate());

// The delete target of a list shown over `dataSet` (DbGomast, DbRegistry, DbVisit, DbInout,
// DbInout2, DbInout3 or DbRacaUsed); none for any other.
std::optional<DeleteTarget> DeleteTargetOf(TDm &dm, const TDataSet *dataSet);

// Plugs the payment, sale, ticket and delete commands into a member window, and puts the
// locker board on its tab "라카 관리 " (set up at the window's first activation). The
// delete command acts on the list that last had the focus. Returns the board.
TRacaBoard *InstallSalesCommands(TFrmCustomer &win);
