#pragma once

#include "base/OpResult.h"

#include <QDate>
#include <QString>

class TDm;

// The delete command of the member window acts on the list that has the focus: the member
// list deletes the whole member with everything hanging on the member's number; each
// history list deletes its current row and reverses what the row added to the member's
// totals. Each delete with its reversal is one transaction.
enum class DeleteTarget {
    Member,        // member list (Gomast)
    Registration,  // "프로그램 등록 현황" (Registry)
    Visit,         // visit list (Visit)
    SaleOrPayment, // "상품 판매 내역" (Inout)
    DayTicket,     // "입장권 판매 내역" (Inout2)
    CouponSale,    // "쿠폰 판매 내역" (Inout3)
    LockerHistory, // "라카 판매 내역" (RacaUsed)
};

namespace Deletion {
// the Yes/No confirmation shown before the delete
QString question(DeleteTarget target);
// true when the list of the target has no current row (the command then does nothing)
bool isEmpty(TDm &dm, DeleteTarget target);
} // namespace Deletion

// The member cascade on the current member: the member's locker is freed, the member's
// locker history, registrations, sales and payments, coupon sales and visits are deleted,
// then the member. The photo file goes once all of that is committed. Daily tickets and the
// cash book are not touched.
OpResult DeleteMember(TDm &dm);
// The current registration: the member's sales total and amount owed lose its amounts, and
// the member's status (and for a period member the period) is worked out again for today.
OpResult DeleteRegistration(TDm &dm, const QDate &today);
// The current visit: one visit less, and a coupon member gets the use back.
OpResult DeleteVisit(TDm &dm);
// The current Inout row: a sale takes back its amount, amount owed and points; a payment
// puts its amount back on what is owed and gives spent points back.
OpResult DeleteSaleOrPayment(TDm &dm);
// The current daily ticket sale; nothing else changes.
OpResult DeleteDayTicket(TDm &dm);
// The current coupon sale: the member loses its amount and its uses (bought and left).
OpResult DeleteCouponSale(TDm &dm);
// The current locker history row; the locker and the member stay as they are.
OpResult DeleteLockerHistory(TDm &dm);

// the delete of the target's current row
OpResult DeleteCurrent(TDm &dm, DeleteTarget target, const QDate &today);
