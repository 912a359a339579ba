/*
 * Records a payment by the current member. Inside one database transaction it appends a row to the
 * Inout table, takes from that row the amounts that Payment::Effect uses, then edits the member's
 * row to apply them and set the last date. Each failure returns the table's or database's error
 * before the commit, so a commit happens only after both rows have been posted.
 */
#include "sales/Payment.h"

#include "base/Routines.h"
#include "data/uDm.h"

OpResult PostPayment(TDm &dm, const PaymentInput &input, const QDate &today, const QTime &now)
{
    TTable *member = dm.DbGomast;
    TTable *row = dm.DbInout;
    if (!member->isActive() || member->isEmpty())
        return OpResult::failure(Payment::NoMember);
    // A member row that cannot be put into browse mode stops the posting before a transaction is
    // opened.
    if (!member->checkBrowseMode())
        return OpResult::failure(member->lastError());

    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());

    const double paid = input.amount;
    const bool fromPoints = input.payKind == PayKind::Points;
    if (!row->append())
        return OpResult::failure(row->lastError());
    row->setText(QStringLiteral("Gono"), member->text(QStringLiteral("Gono")));
    row->setText(QStringLiteral("Name"), member->text(QStringLiteral("Name")));
    row->setText(QStringLiteral("Gjong"), Payment::RowKind);
    row->setText(QStringLiteral("GDate"), input.payDate);
    row->setText(QStringLiteral("GWeek"), WeekdayLetter(TextToDate(input.payDate)));
    row->setText(QStringLiteral("GTime"), now.toString(QStringLiteral("hh:mm")));
    row->setText(QStringLiteral("SangPumName"), input.description);
    row->setNum(QStringLiteral("InPay"), paid);
    row->setText(QStringLiteral("PayGubun"), input.payKind);
    // Only a payment from points carries points, and it carries them as a negative value. For
    // example, 5000 paid from points stores Point -5000; cash or card stores 0.
    row->setNum(QStringLiteral("Point"), fromPoints ? -paid : 0.0);
    // The columns used only by sales are zeroed, so the row adds nothing to the unit price,
    // quantity, amount sold or amount owed.
    for (const char *zero : {"Danga", "su", "OutPay", "MiPay"})
        row->setNum(QString::fromLatin1(zero), 0.0);
    // The amounts are read while the appended row still holds the values just written and has not
    // yet been posted.
    const MemberEffect::Amounts posted = Payment::Effect.amountsOf(*row);
    if (!row->post())
        return OpResult::failure(row->lastError());

    if (!member->edit())
        return OpResult::failure(member->lastError());
    // With Payment::Effect applied forward, an InPay of 10000 takes a member's MiPay of 30000 down
    // to 20000.
    Payment::Effect.apply(*member, posted, MemberEffect::Direction::Forward);
    member->setText(QStringLiteral("LastDate"), DateText(today));
    if (!member->post())
        return OpResult::failure(member->lastError());

    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}
