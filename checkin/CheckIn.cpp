/*
 * Decides and records front-desk admissions. readCheckInFacts copies the current DbGomast row and
 * a Setup flag into a CheckInFacts, then runs up to three reads: the newest visit, the
 * registrations of a period member, and the locker when a locker number is set.
 * decidePeriodCheckIn or decideCouponCheckIn turns those facts and the clock into a
 * CheckInDecision without touching the store. postAdmission then writes the visit row and the
 * member's totals in one transaction, and runCheckIn chains the three steps. The reads reuse
 * SQLite statements prepared once and kept on the visit table object, and go through Qt SQL
 * otherwise.
 */
#include "checkin/CheckIn.h"

#include "base/Routines.h"
#include "data/FastSql.h"
#include "data/uDm.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace {

// Every decision compares the member's Cloth value with this text to set clothMark.
const QString kRented = QStringLiteral("대여");

QString memberLine(const CheckInFacts &facts)
{
    return facts.name + QStringLiteral(" 회원님");
}

// Builds a refusal from the member line, a red message and the voice file of that refusal; the
// date line stays empty here, and the coupon path fills it in afterwards.
CheckInDecision refusal(const CheckInFacts &facts, CheckInOutcome outcome, const QString &message,
                        const QString &voice)
{
    CheckInDecision d;
    d.outcome = outcome;
    d.nameLine = memberLine(facts);
    d.messageLine = message;
    d.messageRed = true;
    d.voiceFile = voice;
    d.clothMark = facts.cloth == kRented;
    return d;
}

// A DateError decision carries only the error text and the cloth mark, so its three lines and its
// voice stay empty.
CheckInDecision dateError(const CheckInFacts &facts, const QString &text)
{
    CheckInDecision d;
    d.outcome = CheckInOutcome::DateError;
    d.error = dateConversionMessage(text);
    d.clothMark = facts.cloth == kRented;
    return d;
}

// a visit today already counts only when repeat visits are not allowed
bool visitedToday(const CheckInFacts &facts, const QDate &today)
{
    // The comparison is on text: postAdmission writes InDate as DateText of the visit day, so a
    // visit posted today matches DateText(today).
    return !facts.allowRepeatVisits && facts.newestVisitDate == DateText(today);
}

bool lockerExpired(const CheckInFacts &facts, const QString &todayText)
{
    // The dates compare as strings, so an occupied locker with an empty eDate counts as expired,
    // because empty text is less than any date text. With no locker row, or an unoccupied one, the
    // locker never counts as expired.
    return facts.locker && facts.locker->occupied && facts.locker->eDate < todayText;
}

QString countText(double count)
{
    // Fifteen significant digits in 'g' form print a whole count without decimals, for example 9.0
    // as "9", and keep a fraction such as 2.5.
    return QString::number(count, 'g', 15);
}

} // namespace

QString dateConversionMessage(const QString &text)
{
    return QStringLiteral("'%1'은(는) 올바른 날짜가 아닙니다.").arg(text);
}

// Any unreadable date, whether the member's or a registration's, ends the decision with DateError
// before any refusal is considered. The refusals are then tested in a fixed order, so a member who
// is outside the period and has also visited today gets OutsidePeriod.
CheckInDecision decidePeriodCheckIn(const CheckInFacts &facts, const QDate &today, const QTime &now)
{
    const QString todayText = DateText(today);

    const QDate start = TextToDate(facts.startDate);
    if (!start.isValid())
        return dateError(facts, facts.startDate);
    const QDate end = TextToDate(facts.endDate);
    if (!end.isValid())
        return dateError(facts, facts.endDate);
    const bool inPeriod = today >= start && today <= end;

    // The window compares as "HH:mm" text. With "06:00" to "22:00", both 06:00 and 22:00 pass and
    // 22:01 does not. An empty start or end opens the whole day.
    const QString nowText = now.toString(QStringLiteral("HH:mm"));
    const QString startTime = facts.startTime.trimmed();
    const QString endTime = facts.endTime.trimmed();
    const bool inTime =
        startTime.isEmpty() || endTime.isEmpty() || (startTime <= nowText && endTime >= nowText);

    const bool visited = visitedToday(facts, today);

    // Every registration is read, so that one with an unreadable date stops the decision
    // whatever the outcome would have been.
    const QString letter = WeekdayLetter(today);
    // A member needs at least one registration that covers today and whose week text holds today's
    // letter; a member with no registrations is refused with WrongWeekday.
    bool weekdayOk = false;
    for (const RegistrySpan &r : facts.registrations) {
        const QDate s = TextToDate(r.startDate);
        if (!s.isValid())
            return dateError(facts, r.startDate);
        const QDate e = TextToDate(r.endDate);
        if (!e.isValid())
            return dateError(facts, r.endDate);
        if (s <= today && today <= e && r.week.contains(letter))
            weekdayOk = true;
    }

    if (!inPeriod)
        return refusal(facts, CheckInOutcome::OutsidePeriod,
                       QStringLiteral("이용할 수 없는 기간입니다."), QStringLiteral("NO3.wav"));
    if (visited)
        return refusal(facts, CheckInOutcome::AlreadyVisited,
                       QStringLiteral("오늘은 이용하셨습니다. "), QStringLiteral("NO2.wav"));
    if (!inTime)
        return refusal(facts, CheckInOutcome::OutsideTime,
                       QStringLiteral("이용할 수 없는 시간입니다. "), QStringLiteral("NO4.wav"));
    if (!weekdayOk)
        return refusal(facts, CheckInOutcome::WrongWeekday,
                       QStringLiteral("이용하실 수 없는 요일입니다."), QStringLiteral("NO5.wav"));

    CheckInDecision d;
    d.outcome = CheckInOutcome::Admitted;
    // daysLeft is 0 on the last day and 6 when the end date is six days away, and both show the
    // days-left line; at 7 or more the plain welcome is shown.
    const qint64 daysLeft = today.daysTo(end);
    if (daysLeft < 7)
        d.nameLine = facts.name + QStringLiteral(" 회원님 ") + QString::number(daysLeft) +
                     QStringLiteral(" 일 남았습니다.");
    else
        d.nameLine = facts.name + QStringLiteral(" 회원님 환영합니다.");
    d.dateLine = QStringLiteral("기간 만료일 : ") + facts.endDate;
    d.voiceFile = QStringLiteral("OK.wav");
    // When a locker number is set, the message line shows it. An expired locker keeps the
    // admission but switches the voice to NO6.wav and replaces the date line with the locker's
    // expiry in red.
    if (!facts.racaNo.trimmed().isEmpty()) {
        d.messageLine = QStringLiteral("라카 번호  : ") + facts.racaNo;
        if (lockerExpired(facts, todayText)) {
            d.voiceFile = QStringLiteral("NO6.wav");
            d.dateLine =
                QStringLiteral("라카 기간 만료 [") + facts.locker->eDate + QStringLiteral("]");
            d.dateRed = true;
        }
    }
    d.clothMark = facts.cloth == kRented;
    return d;
}

CheckInDecision decideCouponCheckIn(const CheckInFacts &facts, const QDate &today)
{
    // jancount is a double, and it is rounded before the test, so 0.4 counts as no uses left and
    // 0.6 as one.
    const qint64 uses = qRound64(facts.jancount);
    CheckInDecision d;
    if (uses <= 0) {
        d = refusal(facts, CheckInOutcome::NoUsesLeft, QStringLiteral("이용 하실 수 없습니다."),
                    QStringLiteral("NO1.wav"));
    } else if (visitedToday(facts, today)) {
        d = refusal(facts, CheckInOutcome::AlreadyVisited,
                    QStringLiteral("오늘은 이미 이용하셨습니다."), QStringLiteral("NO2.wav"));
    } else {
        d.outcome = CheckInOutcome::Admitted;
        d.nameLine = facts.name + QStringLiteral(" 회원님 환영합니다.");
        d.voiceFile = QStringLiteral("OK.wav");
        // Unlike the period path, the message line is filled only when the locker row exists and
        // is occupied. An expired locker shows its expiry in red in place of the number.
        if (!facts.racaNo.trimmed().isEmpty() && facts.locker && facts.locker->occupied) {
            if (lockerExpired(facts, DateText(today))) {
                d.messageLine =
                    QStringLiteral("라카 기간 만료 [") + facts.locker->eDate + QStringLiteral("]");
                d.messageRed = true;
                d.voiceFile = QStringLiteral("NO6.wav");
            } else {
                d.messageLine = QStringLiteral("라카 번호 : ") + facts.racaNo;
            }
        }
        d.clothMark = facts.cloth == kRented;
    }
    // The shown count already subtracts the use being recorded: an admitted member with jancount 5
    // sees 4, while a refused member sees 5.
    const double left = d.admitted() ? facts.jancount - 1 : facts.jancount;
    d.dateLine = QStringLiteral("잔여횟수는 ") + countText(left) + QStringLiteral(" 회 입니다.");
    return d;
}

namespace {

// The check-in's reads run at every arrival: their statements are prepared once and kept with
// the visit table object, which finalizes them when it closes or goes (before the connection
// does). Without a SQLite connection the reads go through Qt SQL.
class CheckInStatements : public QObject
{
public:
    // Returns the statement cache for the current SQLite connection. It returns null when the
    // connection has no SQLite handle or the visit table object is closed, and that null sends
    // readRows to Qt SQL.
    static FastSql *of(TDm &dm)
    {
        sqlite3 *handle = FastSql::handleOf(dm.Database.db());
        TTable *owner = dm.DbVisit;
        if (!handle || !owner->isActive())
            return nullptr;
        // The cache is found again by its object name among the visit table object's direct
        // children, so there is one per table object, created on first use.
        auto *s = static_cast<CheckInStatements *>(
            owner->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
        if (!s)
            s = new CheckInStatements(owner);
        // A different connection handle resets the prepared statements, since they belong to the
        // handle they were prepared on.
        if (s->m_handle != handle) {
            s->m_fast.reset(handle);
            s->m_handle = handle;
        }
        return &s->m_fast;
    }

private:
    static QString name() { return QStringLiteral("CheckInStatements"); }
    explicit CheckInStatements(TTable *owner)
        : QObject(owner)
    {
        setObjectName(name());
        // When the table object stops being active, the statements are cleared and the handle is
        // forgotten, so the next call to of() prepares them again; the cache object itself stays a
        // child of the table object.
        connect(owner, &TTable::stateChanged, this, [this, owner] {
            if (!owner->isActive()) {
                m_fast.clear();
                m_handle = nullptr;
            }
        });
    }

    FastSql m_fast;
    sqlite3 *m_handle = nullptr;
};

// Runs a read with the member number as its one parameter; each row's `columns` values go to
// `each` (false stops). False with the store's message.
bool readRows(TDm &dm, const QString &sql, const QString &gono, int columns,
              const std::function<bool(const QVariantList &)> &each, QString &error)
{
    if (FastSql *fast = CheckInStatements::of(dm)) {
        // Each row becomes a list of exactly `columns` values in select order, and the callback's
        // return tells run whether to go on.
        const bool ok = fast->run(sql, {gono}, [&](const FastSql::Row &r) {
            QVariantList values;
            for (int c = 0; c < columns; ++c)
                values << r.value(c);
            return each(values);
        });
        if (!ok)
            error = fast->error();
        return ok;
    }
    QSqlQuery q(dm.Database.db());
    // The rows are read once, front to back, so the query need not keep earlier rows.
    q.setForwardOnly(true);
    // The comma operator binds the member number only after a successful prepare and then
    // executes; either failure reports the query's last error.
    if (!q.prepare(sql) || (q.addBindValue(gono), !q.exec())) {
        error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        QVariantList values;
        for (int c = 0; c < columns; ++c)
            values << q.value(c);
        if (!each(values))
            break;
    }
    // A stop requested by `each` is not a failure.
    return true;
}

} // namespace

OpResult readCheckInFacts(TDm &dm, CheckInKind kind, CheckInFacts &f)
{
    // The facts are reset first, so nothing from an earlier member survives into this call.
    f = CheckInFacts();
    TTable *g = dm.DbGomast;
    f.gono = g->text(QStringLiteral("Gono"));
    f.name = g->text(QStringLiteral("Name"));
    f.startDate = g->text(QStringLiteral("StartDate"));
    f.endDate = g->text(QStringLiteral("EndDate"));
    f.startTime = g->text(QStringLiteral("StartTime"));
    f.endTime = g->text(QStringLiteral("EndTime"));
    f.racaNo = g->text(QStringLiteral("RacaNo"));
    f.cloth = g->text(QStringLiteral("Cloth"));
    f.incount = g->num(QStringLiteral("Incount"));
    f.jancount = g->num(QStringLiteral("Jancount"));
    // Whether repeat visits on one day are allowed comes from the Setup row's PrinterUse column.
    f.allowRepeatVisits = dm.DbSetUp->boolean(QStringLiteral("PrinterUse"));

    QString error;
    auto failed = [&error] { return OpResult::storeFailure(error); };
    // The query is limited to one row, newest first, and the callback stops after it. With no
    // visits, newestVisitDate stays empty and never equals today's text.
    if (!readRows(
            dm,
            QStringLiteral("SELECT InDate FROM Visit WHERE Gono = ? "
                           "ORDER BY InDate DESC LIMIT 1"),
            f.gono, 1,
            [&f](const QVariantList &v) {
                f.newestVisitDate = v.at(0).toString();
                return false;
            },
            error))
        return failed();
    // Registrations are read only for period members; the coupon decision never looks at them.
    if (kind == CheckInKind::Period &&
        !readRows(
            dm,
            QStringLiteral("SELECT StartDate, EndDate, Week FROM Registry "
                           "WHERE Gono = ? ORDER BY No"),
            f.gono, 3,
            [&f](const QVariantList &v) {
                f.registrations.append(
                    RegistrySpan{v.at(0).toString(), v.at(1).toString(), v.at(2).toString()});
                return true;
            },
            error))
        return failed();
    // The locker is the member's first Raca row by No, read only when a locker number is set; with
    // no row, locker stays unset.
    if (!f.racaNo.trimmed().isEmpty() &&
        !readRows(
            dm,
            QStringLiteral("SELECT Status, eDate FROM Raca WHERE Gono = ? "
                           "ORDER BY No LIMIT 1"),
            f.gono, 2,
            [&f](const QVariantList &v) {
                const QVariant &st = v.at(0);
                // Status is accepted either as text, where "true" in any case or "1" means
                // occupied, or as a number, where anything nonzero means occupied.
                const bool occupied =
                    st.typeId() == QMetaType::QString
                        ? st.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                              st.toString() == QLatin1String("1")
                        : st.toLongLong() != 0;
                f.locker = LockerFacts{occupied, v.at(1).toString()};
                return false;
            },
            error))
        return failed();
    return OpResult::success();
}

OpResult postAdmission(TDm &dm, const QDateTime &now)
{
    const QDate today = now.date();
    TTable *g = dm.DbGomast;
    TTable *v = dm.DbVisit;
    // With no member row there is nothing to record.
    if (g->isEmpty())
        return OpResult::failure(QStringLiteral("회원이 없습니다."));

    // The visit row and the member update become permanent together at tx.commit; every early
    // return below happens before that commit.
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());

    if (!v->append())
        return OpResult::failure(v->lastError());
    // The visit row copies the member's number and name, counts one visit, and stamps today's
    // date, month, time and weekday letter; its InDate is what visitedToday compares at the next
    // arrival.
    v->setText(QStringLiteral("Gono"), g->text(QStringLiteral("Gono")));
    v->setText(QStringLiteral("Name"), g->text(QStringLiteral("Name")));
    v->setNum(QStringLiteral("Incount"), 1);
    v->setText(QStringLiteral("InDate"), DateText(today));
    v->setText(QStringLiteral("InMonth"), MonthText(today));
    v->setText(QStringLiteral("InTime"), now.time().toString(QStringLiteral("HH:mm:ss")));
    v->setText(QStringLiteral("InWeek"), WeekdayLetter(today));
    if (!v->post())
        return OpResult::failure(v->lastError());

    if (!g->edit())
        return OpResult::failure(g->lastError());
    // Applies AdmissionEffect forward to the member row being edited, with the new visit row
    // passed alongside.
    AdmissionEffect.apply(*g, *v, MemberEffect::Direction::Forward);
    g->setText(QStringLiteral("LastDate"), DateText(today));
    if (!g->post())
        return OpResult::failure(g->lastError());

    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}

CheckInRun runCheckIn(TDm &dm, CheckInKind kind, const QDateTime &now)
{
    CheckInRun run;
    CheckInFacts facts;
    // A failed read becomes a StoreError decision, and nothing is decided or posted.
    if (const OpResult read = readCheckInFacts(dm, kind, facts); !read) {
        run.decision.outcome = CheckInOutcome::StoreError;
        run.decision.error = read.message;
        return run;
    }
    run.decision = kind == CheckInKind::Period ? decidePeriodCheckIn(facts, now.date(), now.time())
                                               : decideCouponCheckIn(facts, now.date());
    // run.posted is assigned only for an admission; otherwise it keeps OpResult's default.
    if (run.decision.admitted())
        run.posted = postAdmission(dm, now);
    return run;
}
