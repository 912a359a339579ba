// A member's road through the front desk on a real data folder: registration or coupon sale,
// then check-ins at chosen moments, with the rows and totals they leave.
#include "base/Routines.h"
#include "checkin/CheckIn.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "sales/Registration.h"

#include "support/TestData.h"
#include "support/TestEnv.h"

#include <QSqlQuery>
#include <QTest>

// Registers CheckInOutcome with Qt's meta-type system so it can be a QTest data column and be
// compared by QTEST in periodMember.
Q_DECLARE_METATYPE(CheckInOutcome)

namespace {

// Every non-ASCII name, message line and weekday text in these tests is written as a UTF-8 literal
// and passed through here.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// 2024-03-04 is a Monday.
QDateTime at(int month, int day, int hour, int minute)
{
    // The seconds are fixed at 7, so the InTime comparison in periodMember checks that the seconds
    // reach the visit row. They also place the "monday at ten" row at 10:00:07.
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, 7));
}

using TestData::addNewMember;
using TestData::count;

// Appends one programme row and posts it, returning false at the first step that fails so the
// caller's QVERIFY reports it. ProgramTime is in months: registerPeriodMember passes 1 and expects
// proposedEndDate to give the last day of the month.
bool addProgram(TDm &dm, const QString &name, const QString &week, int months, double pay)
{
    TTable *p = dm.DbProgram;
    if (!p->append())
        return false;
    p->setText("ProgramCode", "0001");
    p->setText("ProgramName", name);
    p->setText("Week", week);
    p->setText("WeekCode", "0002");
    p->setInteger("ProgramTime", months);
    p->setNum("Pay", pay);
    return p->post();
}

// The setup row's PrinterUse flag is what these tests use as the repeat-visit switch. repeatVisit
// shows that true lets a second same-day check-in through and false refuses it as AlreadyVisited.
bool setRepeatVisits(TDm &dm, bool allowed)
{
    if (!dm.DbSetUp->edit())
        return false;
    dm.DbSetUp->setBoolean("PrinterUse", allowed);
    return dm.DbSetUp->post();
}

// Adds an active locker row for gono, then writes the locker number into whatever Gomast row is
// current. Callers therefore rely on the member they just added being the current row.
bool rentLocker(TDm &dm, const QString &gono, int number, const QString &eDate)
{
    TTable *r = dm.DbRaca;
    if (!r->append())
        return false;
    r->setInteger("RacaNo", number);
    r->setText("Gono", gono);
    r->setText("sDate", "2024-01-01");
    r->setText("eDate", eDate);
    r->setBoolean("Status", true);
    if (!r->post())
        return false;
    if (!dm.DbGomast->edit())
        return false;
    dm.DbGomast->setText("RacaNo", QString::number(number));
    return dm.DbGomast->post();
}

// Holds what a check-in can change in the store: the Visit row count and the current member's
// Incount, Jancount and LastDate. The defaulted == lets a test assert in one comparison that a
// refused or failed check-in left all of them untouched.
struct Snapshot
{
    int visits = 0;
    double incount = 0;
    double jancount = 0;
    QString lastDate;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(TDm &dm)
{
    Snapshot s;
    // Counts the visit rows of all members, not only the current one.
    s.visits = count(dm, "SELECT COUNT(*) FROM Visit");
    QSqlQuery q(dm.Database.db());
    q.prepare("SELECT Incount, Jancount, LastDate FROM Gomast WHERE Gono = ?");
    // The totals are read back through SQL by the current member's Gono, so they show what was
    // stored rather than what the table object holds in memory.
    q.addBindValue(dm.DbGomast->text("Gono"));
    // If no member row matches, the totals stay at zero and LastDate stays empty.
    if (q.exec() && q.next()) {
        s.incount = q.value(0).toDouble();
        s.jancount = q.value(1).toDouble();
        s.lastDate = q.value(2).toString();
    }
    return s;
}

} // namespace

class tst_FrontDesk : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // Points into m_env, so cleanup clears it before resetting m_env.
    TDm *m_dm = nullptr;

    // A period member registered for a Monday-Wednesday-Friday programme in March 2024,
    // mornings from 06:00 to 10:00, registered on the first of the month.
    void registerPeriodMember()
    {
        TDm &dm = *m_dm;
        QVERIFY(addProgram(dm, u("아침 헬스"), kMonWedFri, 1, 100000));
        QVERIFY(addNewMember(dm, "00001", u("홍길동"), MemberOps::KindPeriod));
        const QDate registered(2024, 3, 1);
        RegistryDraft d = newRegistryDraft(dm, registered);
        QVERIFY(dm.DbProgram->first());
        // first() makes the programme just added the current row before pickProgram takes it into
        // the draft.
        pickProgram(dm, d);
        d.startDate = "2024-03-01";
        // For a one-month programme that starts on the first, the comparison below expects the end
        // date to be the last day of that month.
        d.endDate = proposedEndDate(d.startDate, d.programTime);
        QCOMPARE(d.endDate, QStringLiteral("2024-03-31"));
        d.startTime = "06:00";
        d.endTime = "10:00";
        d.inPay = 70000;
        // OutPay comes from the programme's Pay of 100000, as checked below, so the unpaid balance
        // is 100000 - 70000 = 30000.
        d.miPay = d.outPay - d.inPay;
        const OpResult r = postRegistration(dm, d, registered);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(dm.DbGomast->text("StartDate"), QStringLiteral("2024-03-01"));
        QCOMPARE(dm.DbGomast->text("EndDate"), QStringLiteral("2024-03-31"));
        QCOMPARE(dm.DbGomast->text("StartTime"), QStringLiteral("06:00"));
        QCOMPARE(dm.DbGomast->text("EndTime"), QStringLiteral("10:00"));
        // Status is stored as the text "True", not as a number.
        QCOMPARE(dm.DbGomast->text("Status"), QStringLiteral("True"));
        QCOMPARE(dm.DbGomast->num("OutPay"), 100000.0);
        QCOMPARE(dm.DbGomast->num("MiPay"), 30000.0);
    }

    const QString kMonWedFri = QString::fromUtf8("월수금");

private slots:
    void init()
    {
        // Each test gets a fresh environment and data folder, so no rows carry over from one test
        // to the next.
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData());
        m_dm = &m_env->dm();
    }
    void cleanup()
    {
        m_dm = nullptr;
        m_env.reset();
    }

    // Each row pairs a moment with the outcome, message line and voice file the decision must
    // carry. The message line is empty for admissions.
    void periodMember_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<CheckInOutcome>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("voice");
        QTest::newRow("monday morning") << at(3, 4, 8, 0) << CheckInOutcome::Admitted << ""
                                        << "OK.wav";
        QTest::newRow("tuesday morning") << at(3, 5, 8, 0) << CheckInOutcome::WrongWeekday
                                         << u("이용하실 수 없는 요일입니다.") << "NO5.wav";
        // 10:01:07 is refused while the "monday at ten" row at 10:00:07 is admitted, so the end of
        // the time window holds through its whole last minute. The trailing space in the expected
        // line is part of the text.
        QTest::newRow("monday after ten") << at(3, 4, 10, 1) << CheckInOutcome::OutsideTime
                                          << u("이용할 수 없는 시간입니다. ") << "NO4.wav";
        QTest::newRow("monday at ten") << at(3, 4, 10, 0) << CheckInOutcome::Admitted << ""
                                       << "OK.wav";
        // The first day after the end date is also a Monday, so the period alone causes this
        // refusal.
        QTest::newRow("monday after the period") << at(4, 1, 8, 0) << CheckInOutcome::OutsidePeriod
                                                 << u("이용할 수 없는 기간입니다.") << "NO3.wav";
        // The last Friday before the end date is still admitted.
        QTest::newRow("last friday") << at(3, 29, 9, 0) << CheckInOutcome::Admitted << ""
                                     << "OK.wav";
    }
    void periodMember()
    {
        QFETCH(QDateTime, now);
        registerPeriodMember();
        TDm &dm = *m_dm;
        const Snapshot before = snapshot(dm);
        const CheckInRun run = runCheckIn(dm, CheckInKind::Period, now);
        // posted.ok must hold for refusals too, so a refused check-in still counts as a successful
        // run that had nothing to post.
        QVERIFY2(run.posted.ok, qPrintable(run.posted.message));
        QTEST(run.decision.outcome, "outcome");
        QTEST(run.decision.messageLine, "message");
        QTEST(run.decision.voiceFile, "voice");
        const Snapshot after = snapshot(dm);
        // A refusal must leave the visit count and every member total exactly as they were.
        if (!run.decision.admitted()) {
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(after.visits, before.visits + 1);
        QCOMPARE(after.incount, before.incount + 1);
        // LastDate takes the check-in day in DateText form.
        QCOMPARE(after.lastDate, DateText(now.date()));
        // the member window's view follows the posting
        QCOMPARE(dm.DbGomast->num("Incount"), after.incount);
        // On a fresh folder, the DbVisit table object's only record is the row this check-in
        // wrote.
        QCOMPARE(dm.DbVisit->recordCount(), 1);
        QCOMPARE(dm.DbVisit->text("Gono"), QStringLiteral("00001"));
        QCOMPARE(dm.DbVisit->text("Name"), u("홍길동"));
        QCOMPARE(dm.DbVisit->num("Incount"), 1.0);
        QCOMPARE(dm.DbVisit->text("InDate"), DateText(now.date()));
        // InMonth keeps only the year and month of the check-in day.
        QCOMPARE(dm.DbVisit->text("InMonth"), QStringLiteral("2024-03"));
        QCOMPARE(dm.DbVisit->text("InTime"), now.time().toString("HH:mm:ss"));
        QCOMPARE(dm.DbVisit->text("InWeek"), WeekdayLetter(now.date()));
    }

    void repeatVisit_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("repeat visits not allowed") << false;
        QTest::newRow("repeat visits allowed") << true;
    }
    void repeatVisit()
    {
        QFETCH(bool, allowed);
        registerPeriodMember();
        TDm &dm = *m_dm;
        QVERIFY(setRepeatVisits(dm, allowed));
        // The first visit on the Monday, at 07:00, must be admitted before the second one is
        // tested.
        QVERIFY(runCheckIn(dm, CheckInKind::Period, at(3, 4, 7, 0)).decision.admitted());
        const Snapshot before = snapshot(dm);
        const CheckInRun second = runCheckIn(dm, CheckInKind::Period, at(3, 4, 9, 30));
        if (allowed) {
            QVERIFY(second.decision.admitted());
            QCOMPARE(snapshot(dm).visits, before.visits + 1);
            // Both same-day visits count, so the member's Incount reaches 2.
            QCOMPARE(snapshot(dm).incount, 2.0);
        } else {
            QCOMPARE(second.decision.outcome, CheckInOutcome::AlreadyVisited);
            QCOMPARE(second.decision.messageLine, u("오늘은 이용하셨습니다. "));
            QCOMPARE(second.decision.voiceFile, QStringLiteral("NO2.wav"));
            // A refused repeat leaves the store as it was after the first visit.
            QCOMPARE(snapshot(dm), before);
        }
        // the next admitted day is fine either way
        QVERIFY(runCheckIn(dm, CheckInKind::Period, at(3, 6, 7, 0)).decision.admitted());
    }

    // The store closed and opened again between two arrivals (a restore does that).
    void storeReopened()
    {
        registerPeriodMember();
        TDm &dm = *m_dm;
        QVERIFY(runCheckIn(dm, CheckInKind::Period, at(3, 4, 8, 0)).posted.ok);
        // Closing every table and the database, then opening them again, means the same-day
        // refusal below cannot come from state kept in the table objects.
        dm.closeAllTables();
        dm.Database.close();
        QVERIFY(dm.open(m_env->dataFolder()));
        // runCheckIn is given no member, so the member's row is made current again after the
        // reopen.
        QVERIFY(dm.DbGomast->locate("Gono", "00001"));
        const CheckInRun same = runCheckIn(dm, CheckInKind::Period, at(3, 4, 9, 0));
        QCOMPARE(same.decision.outcome, CheckInOutcome::AlreadyVisited);
        const CheckInRun next = runCheckIn(dm, CheckInKind::Period, at(3, 6, 9, 0));
        QVERIFY(next.decision.admitted());
        QVERIFY(next.posted.ok);
        // The Monday and Wednesday visits make two rows. The refused attempt in between added
        // none.
        QCOMPARE(snapshot(dm).visits, 2);
    }

    void expiredLocker()
    {
        registerPeriodMember();
        TDm &dm = *m_dm;
        // The locker's end date is the day before the check-in.
        QVERIFY(rentLocker(dm, "00001", 12, "2024-03-03"));
        const CheckInRun run = runCheckIn(dm, CheckInKind::Period, at(3, 4, 8, 0));
        // An expired locker does not stop admission. It changes the lines shown, marks the date
        // line red and switches the voice to NO6.wav.
        QVERIFY(run.decision.admitted());
        // The expected text keeps its double space before the colon.
        QCOMPARE(run.decision.messageLine, u("라카 번호  : 12"));
        QCOMPARE(run.decision.dateLine, u("라카 기간 만료 [2024-03-03]"));
        QVERIFY(run.decision.dateRed);
        QCOMPARE(run.decision.voiceFile, QStringLiteral("NO6.wav"));
        QCOMPARE(snapshot(dm).visits, 1);
    }

    // The member's Gono is in lower case and the locker's in upper case. The expiry notice still
    // appears, so the locker is matched regardless of case. For this coupon member the notice is
    // expected on messageLine, while the period member in expiredLocker gets it on dateLine.
    void lockerMatchedIgnoringCase()
    {
        TDm &dm = *m_dm;
        QVERIFY(addNewMember(dm, "ab12", u("이라카"), MemberOps::KindCoupon));
        QVERIFY(rentLocker(dm, "AB12", 3, "2024-03-01"));
        QVERIFY(dm.DbGomast->edit());
        // Jancount is set directly, without a coupon sale, so the check-in has uses left and gets
        // as far as the locker check.
        dm.DbGomast->setNum("Jancount", 2);
        QVERIFY(dm.DbGomast->post());
        const CheckInRun run = runCheckIn(dm, CheckInKind::Coupon, at(3, 4, 8, 0));
        QCOMPARE(run.decision.messageLine, u("라카 기간 만료 [2024-03-01]"));
    }

    // The registration of a member whose dates cannot be read stops the check-in.
    void unreadableRegistrationDate()
    {
        registerPeriodMember();
        TDm &dm = *m_dm;
        QSqlQuery q(dm.Database.db());
        // This inserts a second registration for the same member, through raw SQL, with an end
        // date that no calendar has.
        QVERIFY(q.exec("INSERT INTO Registry (Gono, StartDate, EndDate, Week) "
                       "VALUES ('00001', '2024-03-01', '2024-02-30', '월')"));
        const Snapshot before = snapshot(dm);
        const CheckInRun run = runCheckIn(dm, CheckInKind::Period, at(3, 4, 8, 0));
        QCOMPARE(run.decision.outcome, CheckInOutcome::DateError);
        // The expected error is built by the same dateConversionMessage call, naming the
        // unreadable date.
        QCOMPARE(run.decision.error, dateConversionMessage("2024-02-30"));
        QCOMPARE(snapshot(dm), before);
    }

    void couponUsedUp()
    {
        TDm &dm = *m_dm;
        QVERIFY(addNewMember(dm, "00002", u("김쿠폰"), MemberOps::KindCoupon));
        CouponDraft c = newCouponDraft(dm, QDate(2024, 3, 1));
        c.sangPumName = u("10회권");
        c.outPay = 50000;
        c.cnt = 3;
        // The sale of three uses is posted at 18:45, three days before the first check-in.
        const OpResult sold = postCouponSale(dm, c, at(3, 1, 18, 45));
        QVERIFY2(sold.ok, qPrintable(sold.message));
        // After the sale, both the remaining count and the sold count equal cnt.
        QCOMPARE(dm.DbGomast->num("Jancount"), 3.0);
        QCOMPARE(dm.DbGomast->num("Outcount"), 3.0);
        QCOMPARE(dm.DbGomast->text("Status"), QStringLiteral("True"));

        // The remaining-uses line expected after each of the three admitted days: 3 - 1 = 2, then
        // 1, then 0.
        const QStringList lines = {u("잔여횟수는 2 회 입니다."), u("잔여횟수는 1 회 입니다."),
                                   u("잔여횟수는 0 회 입니다.")};
        for (int day = 0; day < 3; ++day) {
            // Check-ins are made at 20:00 on three consecutive days. They are admitted, so no
            // 06:00–10:00 window applies to these coupon check-ins.
            const CheckInRun run = runCheckIn(dm, CheckInKind::Coupon, at(3, 4 + day, 20, 0));
            QVERIFY(run.decision.admitted());
            QVERIFY(run.posted.ok);
            QCOMPARE(run.decision.dateLine, lines.at(day));
            // a second try on the same day takes nothing
            const CheckInRun again = runCheckIn(dm, CheckInKind::Coupon, at(3, 4 + day, 21, 0));
            // On the third day no uses are left, so the second try is refused as NoUsesLeft rather
            // than AlreadyVisited. When both rules apply, running out of uses is the outcome
            // reported.
            QCOMPARE(again.decision.outcome,
                     day < 2 ? CheckInOutcome::AlreadyVisited : CheckInOutcome::NoUsesLeft);
        }
        QCOMPARE(dm.DbGomast->num("Jancount"), 0.0);
        QCOMPARE(dm.DbGomast->num("Incount"), 3.0);
        // Reaching zero uses does not switch the member's Status off.
        QCOMPARE(dm.DbGomast->text("Status"), QStringLiteral("True")); // left as it was
        // LastDate is the third admitted day. The refused tries did not move it.
        QCOMPARE(dm.DbGomast->text("LastDate"), QStringLiteral("2024-03-06"));
        const CheckInRun refused = runCheckIn(dm, CheckInKind::Coupon, at(3, 7, 8, 0));
        QCOMPARE(refused.decision.outcome, CheckInOutcome::NoUsesLeft);
        QCOMPARE(refused.decision.messageLine, u("이용 하실 수 없습니다."));
        QCOMPARE(refused.decision.voiceFile, QStringLiteral("NO1.wav"));
        // Only the three admitted check-ins left visit rows.
        QCOMPARE(snapshot(dm).visits, 3);
    }

    void couponRepeatVisitAllowed()
    {
        TDm &dm = *m_dm;
        // With repeat visits allowed, two check-ins on the same day use up both of the two uses
        // sold.
        QVERIFY(setRepeatVisits(dm, true));
        QVERIFY(addNewMember(dm, "00002", u("김쿠폰"), MemberOps::KindCoupon));
        CouponDraft c = newCouponDraft(dm, QDate(2024, 3, 1));
        c.cnt = 2;
        QVERIFY(postCouponSale(dm, c, at(3, 1, 9, 0)).ok);
        QVERIFY(runCheckIn(dm, CheckInKind::Coupon, at(3, 4, 9, 0)).decision.admitted());
        QVERIFY(runCheckIn(dm, CheckInKind::Coupon, at(3, 4, 9, 5)).decision.admitted());
        QCOMPARE(dm.DbGomast->num("Jancount"), 0.0);
    }

    // A store failure between the visit row and the member's totals leaves both as they
    // were, and the table objects usable.
    void failureInTheMiddle_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("period") << int(CheckInKind::Period);
        QTest::newRow("coupon") << int(CheckInKind::Coupon);
    }
    void failureInTheMiddle()
    {
        QFETCH(int, kind);
        TDm &dm = *m_dm;
        if (CheckInKind(kind) == CheckInKind::Period) {
            registerPeriodMember();
        } else {
            QVERIFY(addNewMember(dm, "00002", u("김쿠폰"), MemberOps::KindCoupon));
            CouponDraft c = newCouponDraft(dm, QDate(2024, 3, 1));
            c.cnt = 3;
            QVERIFY(postCouponSale(dm, c, at(3, 1, 9, 0)).ok);
        }
        const Snapshot before = snapshot(dm);
        QSqlQuery q(dm.Database.db());
        // The trigger aborts every update of Gomast, so the Visit row can be written but the
        // member's totals cannot. That is the failure in the middle.
        QVERIFY(q.exec("CREATE TRIGGER fail_member BEFORE UPDATE ON Gomast "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        // The decision is still an admission; only the posting fails, and its message carries the
        // trigger's text.
        const CheckInRun run = runCheckIn(dm, CheckInKind(kind), at(3, 4, 8, 0));
        QVERIFY(run.decision.admitted());
        QVERIFY(!run.posted.ok);
        QVERIFY2(run.posted.message.contains("injected failure"), qPrintable(run.posted.message));
        // The Visit row written before the failed update does not remain, and the totals are
        // unchanged.
        QCOMPARE(snapshot(dm), before);
        QCOMPARE(dm.DbVisit->recordCount(), 0);
        // Both table objects are back in Browse state, so later edits need no cancel first.
        QCOMPARE(dm.DbVisit->state(), TTable::State::Browse);
        QCOMPARE(dm.DbGomast->state(), TTable::State::Browse);
        // The in-memory Incount was not raised either.
        QCOMPARE(dm.DbGomast->num("Incount"), before.incount);

        QVERIFY(q.exec("DROP TRIGGER fail_member"));
        // A retry at the same moment is admitted and posted, so the failed attempt left no
        // same-day visit that could cause an AlreadyVisited refusal.
        const CheckInRun retry = runCheckIn(dm, CheckInKind(kind), at(3, 4, 8, 0));
        QVERIFY(retry.posted.ok);
        QCOMPARE(snapshot(dm).visits, before.visits + 1);
    }
};

// QTEST_GUILESS_MAIN is used because no widget is created in these tests.
QTEST_GUILESS_MAIN(tst_FrontDesk)
#include "tst_FrontDesk.moc"
