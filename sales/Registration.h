#pragma once

#include "base/OpResult.h"
#include "members/MemberEffect.h"
#include "sales/PayKind.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

class TDm;

// Programme registration of period members and coupon sale to coupon members. Each posting
// writes the sale row and keeps the member's row of Gomast in step (dates and times that
// check-in tests, status, sales total, amount owed, uses bought and left) in one
// transaction. Amounts are kept incrementally: a sale adds, an edit adds new minus old.

// A programme registration as the dialog edits it: a new one, or a copy of a stored row.
struct RegistryDraft
{
    qint64 rowId = -1; // the stored row being edited; -1 for a new registration
    QString gono;
    QString name;
    QString gDate; // registration date as typed
    QString programCode;
    QString programName;
    QString gubunCode;
    QString gubun;
    QString weekCode;
    QString week;
    QString timeCode;
    int programTime = 0; // months
    QString daesangCode;
    QString daesang;
    QString damdangNo;
    QString damdangName;
    QString startDate;
    QString endDate;
    QString startTime;
    QString endTime;
    double outPay = 0;
    double inPay = 0;
    double miPay = 0;
    QString payGubun = PayKind::Cash;
    // An edit's row as it was read when the dialog opened: the edit writes only the fields the
    // clerk changed, so what another desk saved on the same registration meanwhile stays.
    // Without it every field is written.
    std::shared_ptr<const RegistryDraft> asRead;
};

// A new registration of the data module's current member: today's date, the whole day as
// time window, cash, no amounts.
RegistryDraft newRegistryDraft(TDm &dm, const QDate &today);
// The data module's current Registry row, for an edit (with the row as read in asRead).
RegistryDraft registryDraftFromRow(TDm &dm);
// Copies the programme catalogue's current row (DbProgram) into the draft: codes, names,
// weekdays, months, and its price as amount and paid. The balance is left alone.
void pickProgram(TDm &dm, RegistryDraft &draft);
// Copies the trainer list's current row (DbDamdang).
void pickTrainer(TDm &dm, RegistryDraft &draft);

// Proposed end of a period: start plus `months` calendar months, less one day; a day of
// the month the target month lacks becomes its last day. Empty when the start is no valid
// date or no duration is known (no programme chosen yet).
QString proposedEndDate(const QString &startDate, int months);

// Posts a registration of the current member (a new row, or the row draft.rowId) and
// recomputes the member's dates, times and status from every registration that has not
// ended by today; adds the change of amount and balance to the member's totals. Invalid
// dates are refused with the dialog's messages and nothing is written.
OpResult postRegistration(TDm &dm, const RegistryDraft &draft, const QDate &today);
// What a registration does to the member: its amount to the sales total, its balance owed to
// the amount owed. An edit takes the stored row back and puts the edited one in.
inline const MemberEffect RegistrationEffect{{"OutPay", "Outpay"}, {"MiPay", "MiPay"}};

// A coupon sale as the dialog edits it.
struct CouponDraft
{
    QString gono;
    QString name;
    QDate gDate;
    QString sangPumName;
    double outPay = 0;
    qint64 cnt = 0;
    QString payGubun = PayKind::Cash;
};

CouponDraft newCouponDraft(TDm &dm, const QDate &today);
// Posts the Inout3 row (with weekday letter and the posting time "hh:mm") and adds its
// amount and uses to the member; a member with uses left becomes admissible ("True").
OpResult postCouponSale(TDm &dm, const CouponDraft &draft, const QDateTime &now);
// What a coupon sale does to the member: its amount to the sales total, its uses to the uses
// bought and to the uses left.
inline const MemberEffect CouponSaleEffect{
    {"OutPay", "OutPay"}, {"Outcount", "Cnt"}, {"Jancount", "Cnt"}};

// Refusal of a registration edit for the restricted level; success otherwise.
OpResult mayEditRegistration(const QString &loginLevel);
