#pragma once

#include "base/OpResult.h"
#include "members/MemberEffect.h"
#include "sales/PayKind.h"

#include <QDate>
#include <QString>
#include <QTime>

class TDm;
class TTable;

// One product line sold to the current member: what the sale dialog shows and posts.
struct GoodsSaleInput
{
    QString saleDate; // "매출일", "YYYY-MM-DD"
    QString sangCode;
    QString sangPumName;
    double danga = 0;  // unit price
    double su = 1;     // quantity
    double outPay = 0; // amount
    double inPay = 0;  // paid now
    double miPay = 0;  // owed
    QString payKind = PayKind::Cash;
};

namespace GoodsSale {
inline const QString RowKind = QStringLiteral("매출");
// What a goods sale does to the member: its amount to the sales total, its balance to the
// amount owed, its points to the points.
inline const MemberEffect Effect{
    {"OutPay", "OutPay"}, {"MiPay", "MiPay"}, {"BonusJanPay", "Point"}};
inline const QString PriceNotNumber = QStringLiteral("단가를 숫자로 입력하세요.");
inline const QString QuantityNotNumber = QStringLiteral("수량을 숫자로 입력하세요.");
inline const QString AmountNotNumber = QStringLiteral("금액을 숫자로 입력하세요.");

// The product of the goods catalogue's current row: code, name and price, quantity 1, all
// paid in cash, nothing owed.
void pickProduct(GoodsSaleInput &sale, const TTable &sangmast);
// Leaving the quantity: the amount is price × quantity and the paid amount follows it; the
// amount owed stays as it was until the paid field is left again.
void quantityLeft(GoodsSaleInput &sale);
// Leaving the paid field: the amount owed is what is left of the amount.
void paidLeft(GoodsSaleInput &sale);

// Points on a paid amount: the cash or card rate in per cent, or the paid amount spent from
// the points for any other kind. Not rounded.
double points(const QString &payKind, double paid, double cashRate, double creditRate);
} // namespace GoodsSale

// Posts the sale on the current member of DbGomast: one Inout row of the kind "매출" with
// its points at the Setup rates, and the member's sales total, amount owed and points.
// No check: a sale without a product, of quantity 0 or paid above its amount is posted as
// it stands. `point` receives the points of the row.
OpResult PostGoodsSale(TDm &dm, const GoodsSaleInput &input, const QTime &now,
                       double *point = nullptr);
