/*
 * Builds registration and coupon drafts from the data module's current rows, fills them from the
 * programme and trainer picks, and posts them. A posting writes the sale row first and then edits
 * the member's Gomast row, all in one transaction. A registration recomputes the member's dates,
 * times and status from every registration with EndDate on or after today. It moves the member's
 * totals by taking the stored row's amounts back and putting the posted row's amounts in. A draft
 * comes from newRegistryDraft or registryDraftFromRow, may then pass through pickProgram and
 * pickTrainer, and is given to postRegistration.
 */
#include "sales/Registration.h"

#include "base/LoginState.h"
#include "base/Routines.h"
#include "data/uDm.h"

namespace {

// One value of the member's envelope: the first column of the first row, empty when the
// query finds nothing.
bool envelopeValue(TDm &dm, const QString &sql, const QString &today, const QString &gono,
                   QString &value, QString &error)
{
    // Both queries bind the same two parameters, aDate (today's text) and gono. On failure the
    // query's error goes to `error` and the caller stops the posting.
    TQuery q(dm.Database);
    q.setSql(sql);
    q.setParam(QStringLiteral("aDate"), today);
    q.setParam(QStringLiteral("gono"), gono);
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    // A result with no rows or no columns yields an empty value instead of a read from a missing
    // row.
    value =
        q.recordCount() > 0 && !q.fields().isEmpty() ? q.text(q.fields().first().name) : QString();
    return true;
}

// The fields of a Registry row as a draft gives them, in the order they are written.
QList<std::pair<QString, QVariant>> fieldsOf(const RegistryDraft &d)
{
    // postRegistration compares two of these lists entry by entry, so both lists must come from
    // this function in the same order. GMonth keeps the first seven characters of GDate, so
    // "YYYY-MM-DD" becomes "YYYY-MM".
    return {
        {QStringLiteral("Name"), d.name},
        {QStringLiteral("GDate"), d.gDate},
        {QStringLiteral("GMonth"), d.gDate.left(7)},
        {QStringLiteral("ProgramCode"), d.programCode},
        {QStringLiteral("ProgramName"), d.programName},
        {QStringLiteral("GubunCode"), d.gubunCode},
        {QStringLiteral("gubun"), d.gubun},
        {QStringLiteral("WeekCode"), d.weekCode},
        {QStringLiteral("Week"), d.week},
        {QStringLiteral("TimeCode"), d.timeCode},
        {QStringLiteral("ProgramTime"), d.programTime},
        {QStringLiteral("DaesangCode"), d.daesangCode},
        {QStringLiteral("Daesang"), d.daesang},
        {QStringLiteral("DamdangNo"), d.damdangNo},
        {QStringLiteral("DamdangName"), d.damdangName},
        {QStringLiteral("StartDate"), d.startDate.trimmed()},
        {QStringLiteral("EndDate"), d.endDate.trimmed()},
        {QStringLiteral("StartTime"), d.startTime},
        {QStringLiteral("EndTime"), d.endTime},
        {QStringLiteral("Outpay"), d.outPay},
        {QStringLiteral("InPay"), d.inPay},
        {QStringLiteral("MiPay"), d.miPay},
        {QStringLiteral("PayGubun"), d.payGubun},
    };
}

} // namespace

// rowId stays -1, so posting this draft appends a new row. Its time window 00:00 to 24:00 covers
// the whole day.
RegistryDraft newRegistryDraft(TDm &dm, const QDate &today)
{
    RegistryDraft d;
    d.gono = dm.DbGomast->text(QStringLiteral("Gono"));
    d.name = dm.DbGomast->text(QStringLiteral("Name"));
    d.gDate = DateText(today);
    d.startTime = QStringLiteral("00:00");
    d.endTime = QStringLiteral("24:00");
    d.payGubun = PayKind::Cash;
    return d;
}

// The snapshot is copied before asRead is assigned, so the snapshot's own asRead is null.
// ProgramTime is read as an integer and narrowed to int.
RegistryDraft registryDraftFromRow(TDm &dm)
{
    const TTable *r = dm.DbRegistry;
    RegistryDraft d;
    d.rowId = r->rowId();
    d.gono = r->text(QStringLiteral("Gono"));
    d.name = r->text(QStringLiteral("Name"));
    d.gDate = r->text(QStringLiteral("GDate"));
    d.programCode = r->text(QStringLiteral("ProgramCode"));
    d.programName = r->text(QStringLiteral("ProgramName"));
    d.gubunCode = r->text(QStringLiteral("GubunCode"));
    d.gubun = r->text(QStringLiteral("gubun"));
    d.weekCode = r->text(QStringLiteral("WeekCode"));
    d.week = r->text(QStringLiteral("Week"));
    d.timeCode = r->text(QStringLiteral("TimeCode"));
    d.programTime = int(r->integer(QStringLiteral("ProgramTime")));
    d.daesangCode = r->text(QStringLiteral("DaesangCode"));
    d.daesang = r->text(QStringLiteral("Daesang"));
    d.damdangNo = r->text(QStringLiteral("DamdangNo"));
    d.damdangName = r->text(QStringLiteral("DamdangName"));
    d.startDate = r->text(QStringLiteral("StartDate"));
    d.endDate = r->text(QStringLiteral("EndDate"));
    d.startTime = r->text(QStringLiteral("StartTime"));
    d.endTime = r->text(QStringLiteral("EndTime"));
    d.outPay = r->num(QStringLiteral("Outpay"));
    d.inPay = r->num(QStringLiteral("InPay"));
    d.miPay = r->num(QStringLiteral("MiPay"));
    d.payGubun = r->text(QStringLiteral("PayGubun"));
    d.asRead = std::make_shared<const RegistryDraft>(d);
    return d;
}

// An empty catalogue leaves the draft unchanged. The amount paid is set equal to the price, and
// miPay is not touched.
void pickProgram(TDm &dm, RegistryDraft &draft)
{
    const TTable *p = dm.DbProgram;
    if (p->isEmpty())
        return;
    draft.programCode = p->text(QStringLiteral("ProgramCode"));
    draft.programName = p->text(QStringLiteral("ProgramName"));
    draft.gubunCode = p->text(QStringLiteral("GubunCode"));
    draft.gubun = p->text(QStringLiteral("Gubun"));
    draft.weekCode = p->text(QStringLiteral("WeekCode"));
    draft.week = p->text(QStringLiteral("Week"));
    draft.timeCode = p->text(QStringLiteral("TimeCode"));
    draft.programTime = int(p->integer(QStringLiteral("ProgramTime")));
    draft.daesangCode = p->text(QStringLiteral("DaesangCode"));
    draft.daesang = p->text(QStringLiteral("Daesang"));
    draft.outPay = p->num(QStringLiteral("Pay"));
    draft.inPay = draft.outPay;
}

// An empty trainer list leaves the draft unchanged.
void pickTrainer(TDm &dm, RegistryDraft &draft)
{
    const TTable *t = dm.DbDamdang;
    if (t->isEmpty())
        return;
    draft.damdangNo = t->text(QStringLiteral("DamdangNo"));
    draft.damdangName = t->text(QStringLiteral("DamdangName"));
}

// For example, a start of 15 March plus 3 months gives 15 June, less one day gives 14 June. With a
// start of 31 January and 1 month, addMonths gives the last day of February, and the result is the
// day before it.
QString proposedEndDate(const QString &startDate, int months)
{
    if (months <= 0 || !IsDateText(startDate))
        return {};
    return DateText(TextToDate(startDate).addMonths(months).addDays(-1));
}

OpResult postRegistration(TDm &dm, const RegistryDraft &draft, const QDate &today)
{
    // Both dates are checked before the transaction opens, so a refused draft writes nothing.
    if (!IsDateText(draft.startDate))
        return OpResult::failure(QStringLiteral("기간시작일을 정확히 입력하세요"));
    if (!IsDateText(draft.endDate))
        return OpResult::failure(QStringLiteral("기간만료일를 정확히 입력하세요"));

    TTable *g = dm.DbGomast;
    TTable *r = dm.DbRegistry;
    if (g->isEmpty())
        return OpResult::failure(QStringLiteral("회원이 없습니다."));
    const QString gono = g->text(QStringLiteral("Gono"));
    const QString todayText = DateText(today);

    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());

    // the amounts as stored: the change against them keeps the member's totals true
    MemberEffect::Amounts stored;
    // For an edit, the stored amounts are captured before any field is overwritten. For a new row,
    // `stored` stays default-constructed.
    if (draft.rowId >= 0) {
        if (!r->gotoRowId(draft.rowId))
            return OpResult::failure(QStringLiteral("수정할 등록 내용이 없습니다."));
        if (!r->edit())
            return OpResult::storeFailure(r->lastError());
        stored = RegistrationEffect.amountsOf(*r);
    } else if (!r->append()) {
        return OpResult::storeFailure(r->lastError());
    }
    // Gono is taken from the current member row, not from draft.gono.
    r->setText(QStringLiteral("Gono"), gono);
    // an edit writes what the clerk changed, on the row as stored now
    const auto typed = fieldsOf(draft);
    // A field is written only if the clerk's value differs from the value read when the dialog
    // opened. An untouched field therefore keeps whatever the row holds now. New rows, and edits
    // without asRead, write every field.
    const auto read = draft.rowId >= 0 && draft.asRead ? fieldsOf(*draft.asRead) : typed;
    for (qsizetype i = 0; i < typed.size(); ++i)
        if (draft.rowId < 0 || !draft.asRead || typed.at(i).second != read.at(i).second)
            r->setValue(typed.at(i).first, typed.at(i).second);
    // The posted amounts are read after the writes, so they reflect the row as it will be stored.
    const MemberEffect::Amounts posted = RegistrationEffect.amountsOf(*r);
    if (!r->post())
        return OpResult::storeFailure(r->lastError());

    // The member's envelope: every registration that has not ended by today.
    static const QString envelope[] = {
        QStringLiteral("SELECT MIN(StartDate) as sDay from Registry "
                       "WHERE EndDate >= :aDate AND Gono= :gono"),
        QStringLiteral("SELECT Max(EndDate) as eDay from Registry "
                       "WHERE EndDate >= :aDate AND Gono= :gono"),
        QStringLiteral("SELECT MIN(StartTime) as sTime from Registry "
                       "WHERE EndDate >= :aDate AND Gono= :gono"),
        QStringLiteral("SELECT Max(EndTime) as eTime from Registry "
                       "WHERE EndDate >= :aDate AND Gono= :gono"),
    };
    // The four queries run after the registration row is posted, so the new or edited row is part
    // of the envelope. Any query error ends the posting.
    QString values[4];
    QString error;
    for (int i = 0; i < 4; ++i)
        if (!envelopeValue(dm, envelope[i], todayText, gono, values[i], error))
            return OpResult::failure(error);
    const QString &sDay = values[0];
    const QString &eDay = values[1];

    if (!g->edit())
        return OpResult::storeFailure(g->lastError());
    g->setText(QStringLiteral("StartDate"), sDay);
    g->setText(QStringLiteral("EndDate"), eDay);
    g->setText(QStringLiteral("StartTime"), values[2]);
    g->setText(QStringLiteral("EndTime"), values[3]);
    // The text comparison works because the dates are "YYYY-MM-DD". If no registration remains
    // unended, eDay is empty, today > eDay, and Status becomes "False".
    g->setText(QStringLiteral("Status"), sDay <= todayText && todayText <= eDay
                                             ? QStringLiteral("True")
                                             : QStringLiteral("False"));
    // Taking the stored amounts back and then putting the posted ones in moves the totals by the
    // net change. For example, an Outpay edited from 100000 to 120000 raises the member's OutPay
    // by 20000.
    RegistrationEffect.apply(*g, stored, MemberEffect::Direction::Backward);
    RegistrationEffect.apply(*g, posted, MemberEffect::Direction::Forward);
    if (!g->post())
        return OpResult::storeFailure(g->lastError());

    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}

// The draft has no amounts, product name or count. Only the member, today's date and cash are
// filled in.
CouponDraft newCouponDraft(TDm &dm, const QDate &today)
{
    CouponDraft d;
    d.gono = dm.DbGomast->text(QStringLiteral("Gono"));
    d.name = dm.DbGomast->text(QStringLiteral("Name"));
    d.gDate = today;
    d.payGubun = PayKind::Cash;
    return d;
}

// The row takes Gono from the member row and Name from the draft. GTime uses "HH:mm", so the hour
// is in 24-hour form.
OpResult postCouponSale(TDm &dm, const CouponDraft &draft, const QDateTime &now)
{
    TTable *g = dm.DbGomast;
    TTable *s = dm.DbInout3;
    if (g->isEmpty())
        return OpResult::failure(QStringLiteral("회원이 없습니다."));
    if (!draft.gDate.isValid())
        return OpResult::failure(QStringLiteral("판매일을 정확히 입력하세요"));

    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());

    const QString gDate = DateText(draft.gDate);
    if (!s->append())
        return OpResult::storeFailure(s->lastError());
    s->setText(QStringLiteral("Gono"), g->text(QStringLiteral("Gono")));
    s->setText(QStringLiteral("Name"), draft.name);
    s->setText(QStringLiteral("GDate"), gDate);
    s->setText(QStringLiteral("GMonth"), gDate.left(7));
    s->setText(QStringLiteral("GWeek"), WeekdayLetter(draft.gDate));
    s->setText(QStringLiteral("GTime"), now.time().toString(QStringLiteral("HH:mm")));
    s->setText(QStringLiteral("SangPumName"), draft.sangPumName);
    s->setNum(QStringLiteral("OutPay"), draft.outPay);
    s->setInteger(QStringLiteral("Cnt"), draft.cnt);
    s->setText(QStringLiteral("PayGubun"), draft.payGubun);
    const MemberEffect::Amounts posted = CouponSaleEffect.amountsOf(*s);
    if (!s->post())
        return OpResult::storeFailure(s->lastError());

    if (!g->edit())
        return OpResult::storeFailure(g->lastError());
    CouponSaleEffect.apply(*g, posted, MemberEffect::Direction::Forward);
    // Jancount is tested after the sale's uses are added. A member is only ever set to "True"
    // here, never to "False".
    if (g->num(QStringLiteral("Jancount")) > 0)
        g->setText(QStringLiteral("Status"), QStringLiteral("True"));
    if (!g->post())
        return OpResult::storeFailure(g->lastError());

    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}

// Only LevelRestricted is refused. Any other level, including an empty one, may edit.
OpResult mayEditRegistration(const QString &loginLevel)
{
    if (loginLevel == LevelRestricted)
        return OpResult::failure(QStringLiteral("사용할 권한이 없습니다."));
    return OpResult::success();
}
