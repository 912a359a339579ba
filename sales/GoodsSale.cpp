/*
 * Fills and posts a goods sale for the current member. `pickProduct`, `quantityLeft` and
 * `paidLeft` update a `GoodsSaleInput` as the dialog's fields are chosen and left, each
 * recomputing amounts from the fields before it. `PostGoodsSale` turns the finished input into one
 * Inout row and applies that row's amounts forward to the member through `GoodsSale::Effect`, both
 * in one transaction. Points are worked out with `points` from the Setup rates.
 */
#include "sales/GoodsSale.h"

#include "base/Routines.h"
#include "data/uDm.h"
#include "sales/Payment.h"

namespace GoodsSale {

// The price becomes the unit price, the amount and the paid amount at once. A product priced 5000
// starts as 1 × 5000, with 5000 paid in cash and 0 owed.
void pickProduct(GoodsSaleInput &sale, const TTable &sangmast)
{
    const double price = sangmast.num(QStringLiteral("Pay"));
    sale.sangCode = sangmast.text(QStringLiteral("SangCode"));
    sale.sangPumName = sangmast.text(QStringLiteral("SangPumName"));
    sale.danga = price;
    sale.su = 1;
    sale.outPay = price;
    sale.inPay = price;
    sale.miPay = 0;
    sale.payKind = PayKind::Cash;
}

void quantityLeft(GoodsSaleInput &sale)
{
    // The paid amount is reset to the new amount but `miPay` is not touched. Quantity 3 at 5000
    // gives amount 15000 and paid 15000, while the old amount owed remains until `paidLeft`.
    sale.outPay = sale.danga * sale.su;
    sale.inPay = sale.outPay;
}

void paidLeft(GoodsSaleInput &sale)
{
    // Amount 15000 with 12000 paid leaves 3000 owed. Paying more than the amount makes it
    // negative.
    sale.miPay = sale.outPay - sale.inPay;
}

double points(const QString &payKind, double paid, double cashRate, double creditRate)
{
    // Cash 10000 at a rate of 5 earns 500 points; a card payment uses the credit rate the same
    // way.
    if (payKind == PayKind::Cash)
        return paid * cashRate / 100;
    if (payKind == PayKind::Card)
        return paid * creditRate / 100;
    // Any kind other than cash or card spends points. Paying 3000 that way gives -3000, which
    // lowers the member's points when applied.
    return -paid;
}

} // namespace GoodsSale

OpResult PostGoodsSale(TDm &dm, const GoodsSaleInput &input, const QTime &now, double *point)
{
    TTable *member = dm.DbGomast;
    TTable *row = dm.DbInout;
    if (!member->isActive() || member->isEmpty())
        return OpResult::failure(Payment::NoMember);
    if (!member->checkBrowseMode())
        return OpResult::failure(member->lastError());

    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());

    const double cashRate = dm.DbSetUp->num(QStringLiteral("CashRate"));
    const double creditRate = dm.DbSetUp->num(QStringLiteral("CreditRate"));
    // Points are earned on the amount paid now, not on the full amount, so an amount owed earns
    // none until it is paid.
    const double earned = GoodsSale::points(input.payKind, input.inPay, cashRate, creditRate);

    if (!row->append())
        return OpResult::failure(row->lastError());
    row->setText(QStringLiteral("Gono"), member->text(QStringLiteral("Gono")));
    row->setText(QStringLiteral("Name"), member->text(QStringLiteral("Name")));
    row->setText(QStringLiteral("Gjong"), GoodsSale::RowKind);
    row->setText(QStringLiteral("GDate"), input.saleDate);
    // The month field takes the first seven characters of the sale date, which is the year and
    // month of a "YYYY-MM-DD" text.
    row->setText(QStringLiteral("GMonth"), input.saleDate.left(7));
    row->setText(QStringLiteral("GWeek"), WeekdayLetter(TextToDate(input.saleDate)));
    row->setText(QStringLiteral("GTime"), now.toString(QStringLiteral("hh:mm")));
    row->setText(QStringLiteral("SangCode"), input.sangCode);
    row->setText(QStringLiteral("SangPumName"), input.sangPumName);
    row->setNum(QStringLiteral("Danga"), input.danga);
    row->setNum(QStringLiteral("su"), input.su);
    row->setNum(QStringLiteral("OutPay"), input.outPay);
    row->setNum(QStringLiteral("InPay"), input.inPay);
    row->setNum(QStringLiteral("MiPay"), input.miPay);
    row->setText(QStringLiteral("PayGubun"), input.payKind);
    row->setNum(QStringLiteral("Point"), earned);
    // The amounts are read from the row while it is still being filled, before `post`. The member
    // is changed by these same values.
    const MemberEffect::Amounts posted = GoodsSale::Effect.amountsOf(*row);
    if (!row->post())
        return OpResult::failure(row->lastError());

    if (!member->edit())
        return OpResult::failure(member->lastError());
    GoodsSale::Effect.apply(*member, posted, MemberEffect::Direction::Forward);
    if (!member->post())
        return OpResult::failure(member->lastError());

    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    // The points are handed out only after the commit, so a failed post leaves `*point` as it was.
    if (point)
        *point = earned;
    return OpResult::success();
}
