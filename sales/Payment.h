#pragma once

#include "base/OpResult.h"
#include "members/MemberEffect.h"
#include "sales/PayKind.h"

#include <QDate>
#include <QString>
#include <QTime>

class TDm;

// A payment against the amount the current member owes. It is not allocated to any
// registration or sale: only the member's running amount owed goes down.
struct PaymentInput
{
    QString payDate;                 // "입금일", "YYYY-MM-DD"
    QString description;             // "내용"
    double amount = 0;               // "금액"
    QString payKind = PayKind::Cash; // "현금", "신용카드" or "적립금"
};

namespace Payment {
inline const QString RowKind = QStringLiteral("입금");
// What a payment does to the member: the amount paid off what is owed, and points spent
// (a payment from points carries them as negative points) off the points.
inline const MemberEffect Effect{{"MiPay", "InPay", -1}, {"BonusJanPay", "Point"}};
inline const QString NoMember = QStringLiteral("선택된 회원이 없습니다.");
inline const QString AmountNotNumber = QStringLiteral("금액을 숫자로 입력하세요.");
} // namespace Payment

// Records the payment on the current member of DbGomast: one Inout row of the kind "입금",
// and the member's amount owed, points (when paid from points) and last date. No check on
// the amount: it may exceed what is owed (a credit), be 0, or exceed the points held.
OpResult PostPayment(TDm &dm, const PaymentInput &input, const QDate &today, const QTime &now);
