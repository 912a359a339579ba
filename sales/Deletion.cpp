/*
 * Deletes whatever the member window's focused list points at, each as one database transaction.
 * For a history row, the public function first checks with `ready` that the current member and the
 * row are both in browse state. It reads the row's amounts through the matching member effect,
 * then hands a reversal lambda to `deleteRow`, which deletes the row and applies the reversal to
 * the member before committing. A member delete is built separately: it frees the member's locker
 * and runs one SQL delete for each detail table before deleting the member. It then refreshes the
 * detail lists and finally removes the photo file. `DeleteCurrent` picks one of these functions by
 * target.
 */
#include "sales/Deletion.h"

#include "base/Routines.h"
#include "checkin/CheckIn.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "sales/GoodsSale.h"
#include "sales/Locker.h"
#include "sales/Payment.h"
#include "sales/Registration.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

const QString kGono = QStringLiteral("Gono");

// Maps each target to the table whose current row it deletes; only a value outside the enumerators
// reaches the trailing nullptr.
TTable *targetTable(TDm &dm, DeleteTarget target)
{
    switch (target) {
    case DeleteTarget::Member:
        return dm.DbGomast;
    case DeleteTarget::Registration:
        return dm.DbRegistry;
    case DeleteTarget::Visit:
        return dm.DbVisit;
    case DeleteTarget::SaleOrPayment:
        return dm.DbInout;
    case DeleteTarget::DayTicket:
        return dm.DbInout2;
    case DeleteTarget::CouponSale:
        return dm.DbInout3;
    case DeleteTarget::LockerHistory:
        return dm.DbRacaUsed;
    }
    return nullptr;
}

// the current member and the current row of a history list, both in browse state
bool ready(TDm &dm, TTable *row, QString &error)
{
    // The member is checked before the history row, so an empty member list is reported even when
    // the row exists; both cases give the same message.
    for (TTable *t : {dm.DbGomast, row}) {
        if (!t->isActive() || t->isEmpty()) {
            error = QStringLiteral("삭제할 자료가 없습니다.");
            return false;
        }
        if (!t->checkBrowseMode()) {
            error = t->lastError();
            return false;
        }
    }
    return true;
}

// Changes to the current member that go with a deleted row; false with `error` stops the unit.
using MemberAdjust = std::function<bool(TTable &member, QString &error)>;

// One unit: the current row of `row` is deleted, then, with `adjust`, the current member is
// edited, adjusted and posted. The caller has checked the rows and read what it needs.
OpResult deleteRow(TDm &dm, TTable *row, const MemberAdjust &adjust = {})
{
    // Every early return below happens before `commit`, so a failed row delete, member edit,
    // adjustment or member post never reaches the commit.
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());
    // The row goes first and the member is edited after it; the reversal lambdas use amounts
    // captured before this call, not the row's fields.
    if (!row->deleteRecord())
        return OpResult::failure(row->lastError());
    if (adjust) {
        TTable *member = dm.DbGomast;
        if (!member->edit())
            return OpResult::failure(member->lastError());
        QString error;
        if (!adjust(*member, error))
            return OpResult::failure(error);
        if (!member->post())
            return OpResult::failure(member->lastError());
    }
    // The committed result is reported only after both the row delete and the member post have
    // succeeded.
    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}

} // namespace

namespace Deletion {

// The "\r\r" in each text puts a blank line between the statement and the question.
QString question(DeleteTarget target)
{
    switch (target) {
    case DeleteTarget::Member:
        return QStringLiteral("고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?");
    case DeleteTarget::Registration:
        return QStringLiteral("프로그램 등록 자료가 삭제됩니다.\r\r삭제 할까요?");
    case DeleteTarget::Visit:
        return QStringLiteral("방문내역이 삭제됩니다.\r\r삭제 할까요?");
    case DeleteTarget::SaleOrPayment:
        return QStringLiteral("상품 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
    case DeleteTarget::DayTicket:
        return QStringLiteral("일일 입장권 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
    case DeleteTarget::CouponSale:
        return QStringLiteral("쿠폰 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
    case DeleteTarget::LockerHistory:
        return QStringLiteral("라카 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
    }
    return {};
}

bool isEmpty(TDm &dm, DeleteTarget target)
{
    // A null table, a closed table and an empty one all count as nothing to delete.
    TTable *t = targetTable(dm, target);
    return !t || !t->isActive() || t->isEmpty();
}

} // namespace Deletion

OpResult DeleteMember(TDm &dm)
{
    TTable *member = dm.DbGomast;
    if (!member->isActive() || member->isEmpty())
        return OpResult::failure(QStringLiteral("삭제할 자료가 없습니다."));
    if (!member->checkBrowseMode())
        return OpResult::failure(member->lastError());
    // The number drives every cascade delete below; it and the photo path must be read before the
    // member row disappears.
    const QString gono = member->text(kGono);
    // taken while the member is still the current row
    const QString photo = MemberOps::photoFile(dm);

    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());

    // the member's locker becomes free
    TTable *raca = dm.DbRaca;
    if (!raca->checkBrowseMode())
        return OpResult::failure(raca->lastError());
    // `locate` moves the locker table onto the member's locker, and `FreeLocker` then clears that
    // row. With no locker holding the number, nothing is freed and the delete goes on.
    if (!gono.isEmpty() && raca->locate(kGono, gono) && !FreeLocker(raca))
        return OpResult::failure(raca->lastError());

    // Each detail table is cleared by member number in its own query, all inside the one
    // transaction opened above. The member row itself is deleted only after all five have run.
    for (const char *sql :
         {"DELETE FROM RacaUsed WHERE gono = :Gono", "DELETE FROM Registry WHERE gono = :Gono",
          "DELETE FROM inout WHERE gono = :Gono", "DELETE FROM inout3 WHERE gono = :Gono",
          "DELETE FROM Visit WHERE gono = :Gono"}) {
        TQuery q(dm.Database);
        q.setSql(QString::fromLatin1(sql));
        q.setParam(QStringLiteral("Gono"), gono);
        // One failed statement ends the delete before the member row is removed and before commit.
        if (!q.execSql())
            return OpResult::failure(q.lastError());
    }

    if (!member->deleteRecord())
        return OpResult::failure(member->lastError());
    // The detail lists are refreshed and the photo removed only after this commit succeeds. The
    // result of `QFile::remove` is not checked, so a photo that cannot be removed still reports
    // success.
    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());

    // the detail lists may still be on the deleted number (another member may carry it)
    for (TTable *t : {dm.DbRacaUsed, dm.DbRegistry, dm.DbInout, dm.DbInout3, dm.DbVisit})
        t->refresh();

    // A file delete cannot be undone: the photo goes only once the rows are gone for good.
    if (!photo.isEmpty() && QFileInfo(photo).isFile())
        QFile::remove(photo);
    return OpResult::success();
}

OpResult DeleteRegistration(TDm &dm, const QDate &today)
{
    TTable *row = dm.DbRegistry;
    QString error;
    if (!ready(dm, row, error))
        return OpResult::failure(error);
    // The amounts are taken from the registration row before `deleteRow` deletes it. The lambda
    // captures them by value.
    const MemberEffect::Amounts posted = RegistrationEffect.amountsOf(*row);

    return deleteRow(dm, row, [&dm, posted, today](TTable &member, QString &error) {
        // The amounts come off first, then the dates and status are recomputed from the member row
        // as it stands.
        RegistrationEffect.apply(member, posted, MemberEffect::Direction::Backward);
        const QString kind = member.text(QStringLiteral("Gubun"));
        QString startDate = member.text(QStringLiteral("StartDate"));
        QString endDate = member.text(QStringLiteral("EndDate"));
        if (kind == MemberOps::KindPeriod) {
            // the period is worked out again from the registrations left that have not ended
            TQuery q(dm.Database);
            // This runs inside the same transaction after the registration row is deleted, so the
            // deleted registration no longer counts. Only registrations ending on or after today
            // are included: one that ended yesterday does not widen the period.
            q.setSql(QStringLiteral("SELECT MIN(StartDate) as L, MAX(EndDate) as H FROM "
                                    "Registry WHERE GONO = :P0 AND EndDate >= :P1"));
            q.setParam(QStringLiteral("P0"), member.text(kGono));
            q.setParam(QStringLiteral("P1"), DateText(today));
            if (!q.open()) {
                error = q.lastError();
                return false;
            }
            // With no result row, both dates become empty. The status is then worked out from
            // empty dates.
            startDate = q.eof() ? QString() : q.text(QStringLiteral("L"));
            endDate = q.eof() ? QString() : q.text(QStringLiteral("H"));
            member.setText(QStringLiteral("StartDate"), startDate);
            member.setText(QStringLiteral("EndDate"), endDate);
        }
        // The status is recomputed for every member kind. Only a period member also has its dates
        // replaced.
        member.setText(QStringLiteral("Status"),
                       MemberOps::statusFor(kind, startDate, endDate,
                                            member.num(QStringLiteral("Jancount")), today,
                                            member.text(QStringLiteral("Status"))));
        return true;
    });
}

OpResult DeleteVisit(TDm &dm)
{
    TTable *row = dm.DbVisit;
    QString error;
    if (!ready(dm, row, error))
        return OpResult::failure(error);
    // The amounts come from the visit row before it is deleted. Applying them backward undoes what
    // the visit added.
    const MemberEffect::Amounts posted = AdmissionEffect.amountsOf(*row);
    return deleteRow(dm, row, [posted](TTable &member, QString &) {
        AdmissionEffect.apply(member, posted, MemberEffect::Direction::Backward);
        return true;
    });
}

OpResult DeleteSaleOrPayment(TDm &dm)
{
    TTable *row = dm.DbInout;
    QString error;
    if (!ready(dm, row, error))
        return OpResult::failure(error);
    // The row kind picks the effect. A "매출" row uses the goods-sale effect, `Payment::RowKind`
    // uses the payment effect, and any other kind gets no member change.
    const QString kind = row->text(QStringLiteral("Gjong"));
    const MemberEffect *effect = kind == GoodsSale::RowKind ? &GoodsSale::Effect
                                 : kind == Payment::RowKind ? &Payment::Effect
                                                            : nullptr;
    if (!effect)
        return deleteRow(dm, row); // other rows leave the member's totals alone

    // The effect chosen above is both the one that reads the amounts and the one that reverses
    // them, so each row kind is undone by its own effect.
    const MemberEffect::Amounts posted = effect->amountsOf(*row);
    return deleteRow(dm, row, [effect, posted](TTable &member, QString &) {
        effect->apply(member, posted, MemberEffect::Direction::Backward);
        return true;
    });
}

OpResult DeleteDayTicket(TDm &dm)
{
    TTable *row = dm.DbInout2;
    // Only the ticket list must have a current row. No current member is needed because no member
    // field changes.
    if (!row->isActive() || row->isEmpty())
        return OpResult::failure(QStringLiteral("삭제할 자료가 없습니다."));
    return deleteRow(dm, row);
}

OpResult DeleteCouponSale(TDm &dm)
{
    TTable *row = dm.DbInout3;
    QString error;
    if (!ready(dm, row, error))
        return OpResult::failure(error);
    // A coupon sale is undone by applying its amounts backward through the coupon-sale effect.
    const MemberEffect::Amounts posted = CouponSaleEffect.amountsOf(*row);
    return deleteRow(dm, row, [posted](TTable &member, QString &) {
        CouponSaleEffect.apply(member, posted, MemberEffect::Direction::Backward);
        return true;
    });
}

OpResult DeleteLockerHistory(TDm &dm)
{
    TTable *row = dm.DbRacaUsed;
    QString error;
    if (!ready(dm, row, error))
        return OpResult::failure(error);
    // No reversal is passed, so the locker row and the member's locker number stay as they are.
    return deleteRow(dm, row);
}

OpResult DeleteCurrent(TDm &dm, DeleteTarget target, const QDate &today)
{
    // Each target goes to its own function. Only the registration delete uses `today`.
    switch (target) {
    case DeleteTarget::Member:
        return DeleteMember(dm);
    case DeleteTarget::Registration:
        return DeleteRegistration(dm, today);
    case DeleteTarget::Visit:
        return DeleteVisit(dm);
    case DeleteTarget::SaleOrPayment:
        return DeleteSaleOrPayment(dm);
    case DeleteTarget::DayTicket:
        return DeleteDayTicket(dm);
    case DeleteTarget::CouponSale:
        return DeleteCouponSale(dm);
    case DeleteTarget::LockerHistory:
        return DeleteLockerHistory(dm);
    }
    // Reached only for a value outside the enumerators, and fails with an empty message.
    return OpResult::failure(QString());
}
