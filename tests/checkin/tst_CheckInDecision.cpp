/*
 * Tests the check-in decision functions as pure code. Each function takes a CheckInFacts snapshot
 * of a member plus today's date, and the period function also takes the time. Each returns a
 * CheckInDecision holding an outcome, display lines, red flags and a voice file. The period rows
 * pin the order of tests: period first, then a repeat visit that day, then the time window, then
 * the weekday among current registrations. Only an admitted member gets the days-left countdown or
 * a locker line. Any unreadable date among the member's or registrations' dates yields DateError,
 * even where another test would refuse. Coupon members are decided on jancount and the repeat
 * visit, and period fields play no part.
 */
#include "checkin/CheckIn.h"

#include <QTest>

// These declarations let QTest columns and QFETCH carry the facts struct and the outcome enum.
Q_DECLARE_METATYPE(CheckInFacts)
Q_DECLARE_METATYPE(CheckInOutcome)

namespace {

// 2024-03-01 is a Friday: 03-04 Monday, 03-05 Tuesday, 03-06 Wednesday.
const QDate kMonday(2024, 3, 4);
// Tuesday is outside the Mon/Wed/Fri registration, so it serves for weekday refusals.
const QDate kTuesday(2024, 3, 5);
// The weekday is matched by its letter appearing in this week text; text with no weekday letters
// matches no day.
const QString kMonWedFri = QString::fromUtf8("월수금");

// A period member for March 2024, 06:00 to 10:00, registered Monday, Wednesday, Friday.
CheckInFacts periodMember()
{
    // The single registration spans the whole period, so by default every Monday, Wednesday and
    // Friday in March is admitted.
    CheckInFacts f;
    f.gono = QStringLiteral("00001");
    f.name = QString::fromUtf8("홍길동");
    f.startDate = QStringLiteral("2024-03-01");
    f.endDate = QStringLiteral("2024-03-31");
    f.startTime = QStringLiteral("06:00");
    f.endTime = QStringLiteral("10:00");
    f.registrations = {RegistrySpan{f.startDate, f.endDate, kMonWedFri}};
    return f;
}

// No newest visit date is set, so by default no repeat visit is seen.
CheckInFacts couponMember(double uses)
{
    CheckInFacts f;
    f.gono = QStringLiteral("00002");
    f.name = QString::fromUtf8("김쿠폰");
    f.jancount = uses;
    return f;
}

// Takes the facts by value and applies the change to that copy, so each row derives a variant
// without touching the base builder.
template <typename F> CheckInFacts with(CheckInFacts f, F change)
{
    change(f);
    return f;
}

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class tst_CheckInDecision : public QObject
{
    Q_OBJECT
private slots:
    void period_data()
    {
        QTest::addColumn<CheckInFacts>("facts");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<CheckInOutcome>("outcome");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("messageLine");
        QTest::addColumn<QString>("dateLine");
        QTest::addColumn<QString>("voice");

        const QString refusedName = u("홍길동 회원님");
        const QString welcome = u("홍길동 회원님 환영합니다.");
        const QString expiry = u("기간 만료일 : 2024-03-31");
        const QString period = u("이용할 수 없는 기간입니다.");
        const QString visited = u("오늘은 이용하셨습니다. ");
        const QString time = u("이용할 수 없는 시간입니다. ");
        const QString weekday = u("이용하실 수 없는 요일입니다.");
        const CheckInOutcome in = CheckInOutcome::Admitted;

        // Each row lists facts, today, now, then outcome, name, message, date line and voice.
        QTest::newRow("right day and time") << periodMember() << kMonday << QTime(8, 0) << in
                                            << welcome << "" << expiry << "OK.wav";
        QTest::newRow("day after the period")
            << periodMember() << QDate(2024, 4, 1) << QTime(8, 0) << CheckInOutcome::OutsidePeriod
            << refusedName << period << ""
            << "NO3.wav";
        QTest::newRow("day before the period")
            << periodMember() << QDate(2024, 2, 28) << QTime(8, 0) << CheckInOutcome::OutsidePeriod
            << refusedName << period << ""
            << "NO3.wav";
        QTest::newRow("second visit of the day")
            << with(periodMember(), [](CheckInFacts &f) { f.newestVisitDate = "2024-03-04"; })
            << kMonday << QTime(8, 0) << CheckInOutcome::AlreadyVisited << refusedName << visited
            << ""
            << "NO2.wav";
        // allowRepeatVisits turns a same-day visit into a normal admission.
        QTest::newRow("second visit, repeat visits allowed")
            << with(periodMember(),
                    [](CheckInFacts &f) {
                        f.newestVisitDate = "2024-03-04";
                        f.allowRepeatVisits = true;
                    })
            << kMonday << QTime(8, 0) << in << welcome << "" << expiry << "OK.wav";
        QTest::newRow("visited on an earlier day")
            << with(periodMember(), [](CheckInFacts &f) { f.newestVisitDate = "2024-03-01"; })
            << kMonday << QTime(8, 0) << in << welcome << "" << expiry << "OK.wav";
        // The end minute is inclusive and seconds are ignored: 10:00:59 is admitted while 10:01 is
        // refused.
        QTest::newRow("end of the window is inside") << periodMember() << kMonday << QTime(10, 0)
                                                     << in << welcome << "" << expiry << "OK.wav";
        QTest::newRow("end of the window, seconds do not count")
            << periodMember() << kMonday << QTime(10, 0, 59) << in << welcome << "" << expiry
            << "OK.wav";
        QTest::newRow("a minute after the window")
            << periodMember() << kMonday << QTime(10, 1) << CheckInOutcome::OutsideTime
            << refusedName << time << ""
            << "NO4.wav";
        QTest::newRow("start of the window is inside") << periodMember() << kMonday << QTime(6, 0)
                                                       << in << welcome << "" << expiry << "OK.wav";
        QTest::newRow("a minute before the window")
            << periodMember() << kMonday << QTime(5, 59) << CheckInOutcome::OutsideTime
            << refusedName << time << ""
            << "NO4.wav";
        // With no end time the window has no upper bound, so 23:30 is admitted.
        QTest::newRow("empty end time admits at any time")
            << with(periodMember(), [](CheckInFacts &f) { f.endTime.clear(); }) << kMonday
            << QTime(23, 30) << in << welcome << "" << expiry << "OK.wav";
        QTest::newRow("window to 24:00 admits late")
            << with(periodMember(),
                    [](CheckInFacts &f) {
                        f.startTime = "00:00";
                        f.endTime = "24:00";
                    })
            << kMonday << QTime(23, 59) << in << welcome << "" << expiry << "OK.wav";
        // At 11:00 on a Tuesday both the time and the weekday fail; the time refusal is the one
        // reported.
        QTest::newRow("time is tested before the weekday")
            << periodMember() << kTuesday << QTime(11, 0) << CheckInOutcome::OutsideTime
            << refusedName << time << ""
            << "NO4.wav";
        QTest::newRow("wrong weekday")
            << periodMember() << kTuesday << QTime(8, 0) << CheckInOutcome::WrongWeekday
            << refusedName << weekday << ""
            << "NO5.wav";
        QTest::newRow("wednesday admits") << periodMember() << QDate(2024, 3, 6) << QTime(8, 0)
                                          << in << welcome << "" << expiry << "OK.wav";
        QTest::newRow("week text without weekday letters admits on no day")
            << with(periodMember(),
                    [](CheckInFacts &f) { f.registrations.first().week = u("주3회"); })
            << kMonday << QTime(8, 0) << CheckInOutcome::WrongWeekday << refusedName << weekday
            << ""
            << "NO5.wav";
        QTest::newRow("empty week text admits on no day")
            << with(periodMember(), [](CheckInFacts &f) { f.registrations.first().week.clear(); })
            << kMonday << QTime(8, 0) << CheckInOutcome::WrongWeekday << refusedName << weekday
            << ""
            << "NO5.wav";
        QTest::newRow("no registration at all")
            << with(periodMember(), [](CheckInFacts &f) { f.registrations.clear(); }) << kMonday
            << QTime(8, 0) << CheckInOutcome::WrongWeekday << refusedName << weekday << ""
            << "NO5.wav";
        // The member period still covers Monday, but a registration ending 03-03 is not current on
        // 03-04, so no weekday matches.
        QTest::newRow("registrations all ended yesterday")
            << with(periodMember(),
                    [](CheckInFacts &f) {
                        f.registrations = {RegistrySpan{"2024-02-01", "2024-03-03", kMonWedFri}};
                    })
            << kMonday << QTime(8, 0) << CheckInOutcome::WrongWeekday << refusedName << weekday
            << ""
            << "NO5.wav";
        // Only the third span is both current and contains Monday. The first is current but lacks
        // Monday, and the second has Monday but ended on 03-03.
        QTest::newRow("any current registration with the weekday admits")
            << with(periodMember(),
                    [](CheckInFacts &f) {
                        f.registrations = {RegistrySpan{"2024-03-01", "2024-03-31", u("화목")},
                                           RegistrySpan{"2024-02-01", "2024-03-03", u("월")},
                                           RegistrySpan{"2024-03-04", "2024-03-04", u("월")}};
                    })
            << kMonday << QTime(8, 0) << in << welcome << "" << expiry << "OK.wav";
        // On 04-01 the visit date, the 23:00 time and the period all fail, and OutsidePeriod wins.
        QTest::newRow("the period is tested first")
            << with(periodMember(), [](CheckInFacts &f) { f.newestVisitDate = "2024-04-01"; })
            << QDate(2024, 4, 1) << QTime(23, 0) << CheckInOutcome::OutsidePeriod << refusedName
            << period << ""
            << "NO3.wav";
        // Visited on Tuesday and checking in at 23:00, AlreadyVisited wins over both time and
        // weekday.
        QTest::newRow("a repeat visit is tested before the time")
            << with(periodMember(), [](CheckInFacts &f) { f.newestVisitDate = "2024-03-05"; })
            << kTuesday << QTime(23, 0) << CheckInOutcome::AlreadyVisited << refusedName << visited
            << ""
            << "NO2.wav";
        // Days left are counted from today to the member end date: 03-04 to 03-04 gives 0, and the
        // countdown replaces the welcome.
        QTest::newRow("last day: 0 days left")
            << with(periodMember(),
                    [](CheckInFacts &f) {
                        f.endDate = "2024-03-04";
                        f.registrations.first().endDate = "2024-03-04";
                    })
            << kMonday << QTime(8, 0) << in << u("홍길동 회원님 0 일 남았습니다.") << ""
            << u("기간 만료일 : 2024-03-04") << "OK.wav";
        // 03-04 to 03-10 is 6 days, still within the countdown; at 7 days the plain welcome
        // returns.
        QTest::newRow("6 days left")
            << with(periodMember(), [](CheckInFacts &f) { f.endDate = "2024-03-10"; }) << kMonday
            << QTime(8, 0) << in << u("홍길동 회원님 6 일 남았습니다.") << ""
            << u("기간 만료일 : 2024-03-10") << "OK.wav";
        QTest::newRow("7 days left: welcome")
            << with(periodMember(), [](CheckInFacts &f) { f.endDate = "2024-03-11"; }) << kMonday
            << QTime(8, 0) << in << welcome << "" << u("기간 만료일 : 2024-03-11") << "OK.wav";
        // An occupied locker that ended before today still admits, but the date line shows the
        // locker expiry and NO6.wav plays.
        QTest::newRow("locker expired yesterday")
            << with(periodMember(),
                    [](CheckInFacts &f) {
                        f.racaNo = "12";
                        f.locker = LockerFacts{true, "2024-03-03"};
                    })
            << kMonday << QTime(8, 0) << in << welcome << u("라카 번호  : 12")
            << u("라카 기간 만료 [2024-03-03]") << "NO6.wav";
        // A locker ending today is not expired, so the member expiry line stays.
        QTest::newRow("locker ends today: not expired")
            << with(periodMember(),
                    [](CheckInFacts &f) {
                        f.racaNo = "12";
                        f.locker = LockerFacts{true, "2024-03-04"};
                    })
            << kMonday << QTime(8, 0) << in << welcome << u("라카 번호  : 12") << expiry
            << "OK.wav";
        // The date of an unoccupied locker row is ignored.
        QTest::newRow("free locker row with an old date")
            << with(periodMember(),
                    [](CheckInFacts &f) {
                        f.racaNo = "12";
                        f.locker = LockerFacts{false, "2024-01-01"};
                    })
            << kMonday << QTime(8, 0) << in << welcome << u("라카 번호  : 12") << expiry
            << "OK.wav";
        // A period member's locker number is shown even with no locker row.
        QTest::newRow("locker number without a locker row")
            << with(periodMember(), [](CheckInFacts &f) { f.racaNo = "7"; }) << kMonday
            << QTime(8, 0) << in << welcome << u("라카 번호  : 7") << expiry << "OK.wav";
    }
    // Beyond the table, the message turns red exactly when the member is refused, and the date
    // line turns red only when NO6.wav is chosen.
    void period()
    {
        QFETCH(CheckInFacts, facts);
        QFETCH(QDate, today);
        QFETCH(QTime, now);
        const CheckInDecision d = decidePeriodCheckIn(facts, today, now);
        QTEST(d.outcome, "outcome");
        QTEST(d.nameLine, "nameLine");
        QTEST(d.messageLine, "messageLine");
        QTEST(d.dateLine, "dateLine");
        QTEST(d.voiceFile, "voice");
        QCOMPARE(d.messageRed, !d.admitted());
        QCOMPARE(d.dateRed, d.voiceFile == QLatin1String("NO6.wav"));
        QVERIFY(d.error.isEmpty());
    }

    void periodDateErrors_data()
    {
        QTest::addColumn<CheckInFacts>("facts");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("badText");

        // One bad registration among good ones is enough for DateError.
        QTest::newRow("registration end in month 13") << with(periodMember(), [](CheckInFacts &f) {
            f.registrations.append(RegistrySpan{"2024-01-01", "2024-13-01", u("월")});
        }) << kMonday << "2024-13-01";
        // the registrations are read before any test decides, so even a member outside the
        // period is stopped
        QTest::newRow("outside the period, empty registration start")
            << with(periodMember(),
                    [](CheckInFacts &f) { f.registrations.first().startDate.clear(); })
            << QDate(2024, 5, 1) << "";
        // February 30 does not exist, so the member end date cannot be read.
        QTest::newRow("member end date unreadable")
            << with(periodMember(), [](CheckInFacts &f) { f.endDate = "2024-02-30"; }) << kMonday
            << "2024-02-30";
    }
    // The error text must equal dateConversionMessage of the offending text, empty for the cleared
    // start date. All display lines and the voice stay empty.
    void periodDateErrors()
    {
        QFETCH(CheckInFacts, facts);
        QFETCH(QDate, today);
        QFETCH(QString, badText);
        const CheckInDecision d = decidePeriodCheckIn(facts, today, QTime(8, 0));
        QCOMPARE(d.outcome, CheckInOutcome::DateError);
        QVERIFY(!d.admitted());
        QCOMPARE(d.error, dateConversionMessage(badText));
        QVERIFY(d.voiceFile.isEmpty());
        QVERIFY(d.nameLine.isEmpty() && d.messageLine.isEmpty() && d.dateLine.isEmpty());
    }

    void coupon_data()
    {
        QTest::addColumn<CheckInFacts>("facts");
        QTest::addColumn<CheckInOutcome>("outcome");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("messageLine");
        QTest::addColumn<bool>("messageRed");
        QTest::addColumn<QString>("dateLine");
        QTest::addColumn<QString>("voice");

        const QString refusedName = u("김쿠폰 회원님");
        const QString welcome = u("김쿠폰 회원님 환영합니다.");
        const QString none = u("이용 하실 수 없습니다.");
        const QString again = u("오늘은 이미 이용하셨습니다.");
        const CheckInOutcome in = CheckInOutcome::Admitted;
        // Same date as kMonday, written in the text form that newestVisitDate holds.
        const QString today = QStringLiteral("2024-03-04");

        // An admission shows the count after one use: 3 leaves 2.
        QTest::newRow("three uses, first visit") << couponMember(3) << in << welcome << "" << false
                                                 << u("잔여횟수는 2 회 입니다.") << "OK.wav";
        QTest::newRow("last use") << couponMember(1) << in << welcome << "" << false
                                  << u("잔여횟수는 0 회 입니다.") << "OK.wav";
        // A refusal shows the count unchanged, even a negative one.
        QTest::newRow("no uses left")
            << couponMember(0) << CheckInOutcome::NoUsesLeft << refusedName << none << true
            << u("잔여횟수는 0 회 입니다.") << "NO1.wav";
        QTest::newRow("negative count")
            << couponMember(-1) << CheckInOutcome::NoUsesLeft << refusedName << none << true
            << u("잔여횟수는 -1 회 입니다.") << "NO1.wav";
        // With zero uses and a visit today, NoUsesLeft is reported, not AlreadyVisited.
        QTest::newRow("count is tested before the repeat visit")
            << with(couponMember(0), [&](CheckInFacts &f) { f.newestVisitDate = today; })
            << CheckInOutcome::NoUsesLeft << refusedName << none << true
            << u("잔여횟수는 0 회 입니다.") << "NO1.wav";
        QTest::newRow("second visit of the day")
            << with(couponMember(2), [&](CheckInFacts &f) { f.newestVisitDate = today; })
            << CheckInOutcome::AlreadyVisited << refusedName << again << true
            << u("잔여횟수는 2 회 입니다.") << "NO2.wav";
        // With repeat visits allowed, the second visit uses a coupon, so 2 leaves 1.
        QTest::newRow("second visit, repeat visits allowed")
            << with(couponMember(2),
                    [&](CheckInFacts &f) {
                        f.newestVisitDate = today;
                        f.allowRepeatVisits = true;
                    })
            << in << welcome << "" << false << u("잔여횟수는 1 회 입니다.") << "OK.wav";
        // For coupon members an expired locker goes to the message line in red with NO6.wav, while
        // the date line keeps the count.
        QTest::newRow("expired locker still admits")
            << with(couponMember(5),
                    [](CheckInFacts &f) {
                        f.racaNo = "12";
                        f.locker = LockerFacts{true, "2024-03-03"};
                    })
            << in << welcome << u("라카 기간 만료 [2024-03-03]") << true
            << u("잔여횟수는 4 회 입니다.") << "NO6.wav";
        // The coupon locker line has one blank before the colon, where the period line has two.
        QTest::newRow("locker in use: one blank before the colon")
            << with(couponMember(5),
                    [](CheckInFacts &f) {
                        f.racaNo = "12";
                        f.locker = LockerFacts{true, "2024-12-31"};
                    })
            << in << welcome << u("라카 번호 : 12") << false << u("잔여횟수는 4 회 입니다.")
            << "OK.wav";
        // Coupon members see no locker line unless the locker row is occupied.
        QTest::newRow("locker row not occupied")
            << with(couponMember(5),
                    [](CheckInFacts &f) {
                        f.racaNo = "12";
                        f.locker = LockerFacts{false, "2024-01-01"};
                    })
            << in << welcome << "" << false << u("잔여횟수는 4 회 입니다.") << "OK.wav";
        QTest::newRow("locker number without a locker row")
            << with(couponMember(5), [](CheckInFacts &f) { f.racaNo = "12"; }) << in << welcome
            << "" << false << u("잔여횟수는 4 회 입니다.") << "OK.wav";
        // An unreadable end date and a one-minute window cause neither DateError nor refusal here.
        QTest::newRow("period dates play no part")
            << with(couponMember(2),
                    [](CheckInFacts &f) {
                        f.startDate = "2020-01-01";
                        f.endDate = "garbage";
                        f.startTime = "06:00";
                        f.endTime = "06:01";
                    })
            << in << welcome << "" << false << u("잔여횟수는 1 회 입니다.") << "OK.wav";
    }
    // Coupon decisions get only a date, and the date line is never red.
    void coupon()
    {
        QFETCH(CheckInFacts, facts);
        const CheckInDecision d = decideCouponCheckIn(facts, kMonday);
        QTEST(d.outcome, "outcome");
        QTEST(d.nameLine, "nameLine");
        QTEST(d.messageLine, "messageLine");
        QTEST(d.messageRed, "messageRed");
        QTEST(d.dateLine, "dateLine");
        QTEST(d.voiceFile, "voice");
        QVERIFY(!d.dateRed);
    }

    // The cloth mark follows the member's rental field whether admitted or refused, for both kinds
    // of member.
    void clothMark()
    {
        const CheckInFacts rented =
            with(periodMember(), [](CheckInFacts &f) { f.cloth = u("대여"); });
        QVERIFY(decidePeriodCheckIn(rented, kMonday, QTime(8, 0)).clothMark);
        QVERIFY(decidePeriodCheckIn(rented, kTuesday, QTime(8, 0)).clothMark); // refused too
        QVERIFY(!decidePeriodCheckIn(periodMember(), kMonday, QTime(8, 0)).clothMark);
        CheckInFacts c = couponMember(0);
        c.cloth = u("대여");
        QVERIFY(decideCouponCheckIn(c, kMonday).clothMark);
    }
};

// No widgets are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_CheckInDecision)
#include "tst_CheckInDecision.moc"
