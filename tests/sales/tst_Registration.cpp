/*
 * Tests the registration and coupon sale operations at the data level, without dialogs.
 * proposedEndDate turns a start date and a programme's month count into an end date.
 * newRegistryDraft, pickProgram and pickTrainer fill a RegistryDraft, which postRegistration
 * stores as a Registry row while recomputing the member's dates, times, status and totals in
 * Gomast. newCouponDraft and postCouponSale do the same for coupon members through Inout3. init
 * gives each test a fresh data folder, and failures are checked by comparing whole stored tables
 * before and after.
 */
#include "sales/Registration.h"

#include "base/Routines.h"
#include "data/uDm.h"
#include "members/MemberOps.h"

#include "support/TestData.h"
#include "support/TestEnv.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Turns the UTF-8 literals used for names, kinds and messages below into QString.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Adds a member with a fixed name, setting only its kind and its starting Status text.
bool addMember(TDm &dm, const QString &gono, const QString &kind, const QString &status)
{
    return TestData::addMember(dm, gono, u("홍길동"), {{"Gubun", kind}, {"Status", status}});
}

// Start and end dates and daily times of one registration, as the text the drafts hold.
struct Span
{
    QString start;
    QString end;
    QString startTime;
    QString endTime;
};

// Builds a draft from newRegistryDraft with a fixed programme name and the given span; paid is
// what remains after the balance, so amount 100,000 with balance 30,000 gives inPay 70,000 and
// miPay 30,000.
RegistryDraft draftFor(TDm &dm, const QDate &today, const Span &s, double amount = 0,
                       double balance = 0)
{
    RegistryDraft d = newRegistryDraft(dm, today);
    d.programName = u("헬스");
    d.startDate = s.start;
    d.endDate = s.end;
    d.startTime = s.startTime;
    d.endTime = s.endTime;
    d.outPay = amount;
    d.inPay = amount - balance;
    d.miPay = balance;
    return d;
}

// The member's row and the sale tables, as stored.
struct Stored
{
    QStringList member;
    QStringList registry;
    QStringList inout3;
    bool operator==(const Stored &) const = default;
};

using TestData::rows;

// Reads every column of the three tables ordered by No, so two snapshots are equal only if rows,
// values and order all match.
Stored stored(TDm &dm)
{
    return Stored{rows(dm, "SELECT * FROM Gomast ORDER BY No"),
                  rows(dm, "SELECT * FROM Registry ORDER BY No"),
                  rows(dm, "SELECT * FROM Inout3 ORDER BY No")};
}

} // namespace

class tst_Registration : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    TDm *m_dm = nullptr;

private slots:
    // A fresh data folder per test, so members and rows from one test never reach the next.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData());
        m_dm = &m_env->dm();
    }
    // Drops the borrowed pointer before the environment that owns the TDm is destroyed.
    void cleanup()
    {
        m_dm = nullptr;
        m_env.reset();
    }

    // The end is start plus the months less one day, with month overflow clamped: 2008-01-31 plus
    // one month is 2008-02-29 in that leap year, so the end is 2008-02-28. Zero months, an
    // impossible date or a start without two-digit month and day give an empty proposal.
    void endDateProposal_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("end");
        QTest::newRow("one month") << "2008-03-10" << 1 << "2008-04-09";
        QTest::newRow("from the 31st into february") << "2008-01-31" << 1 << "2008-02-28";
        QTest::newRow("a year") << "2008-05-01" << 12 << "2009-04-30";
        QTest::newRow("31st into a 30-day month") << "2023-08-31" << 1 << "2023-09-29";
        QTest::newRow("across the year") << "2023-12-15" << 3 << "2024-03-14";
        QTest::newRow("no programme yet") << "2008-03-10" << 0 << "";
        QTest::newRow("start not a date") << "2008-13-10" << 1 << "";
        QTest::newRow("start incomplete") << "2008-3-1" << 1 << "";
    }
    void endDateProposal()
    {
        QFETCH(QString, start);
        QFETCH(int, months);
        // QTEST compares against the "end" column of the current row.
        QTEST(proposedEndDate(start, months), "end");
    }

    // The member's dates, times and status come from every registration that has not
    // ended by today.
    void envelope_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QList<QStringList>>("existing"); // start, end, start time, end time
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<QStringList>("member"); // StartDate, EndDate, StartTime, EndTime, Status

        QTest::newRow("current registration")
            << QDate(2024, 3, 10) << QList<QStringList>{}
            << QStringList{"2024-03-01", "2024-03-31", "06:00", "10:00"}
            << QStringList{"2024-03-01", "2024-03-31", "06:00", "10:00", "True"};
        // With no registration counted, every date and time field is blanked and Status is False.
        QTest::newRow("ended before today: stored but does not count")
            << QDate(2024, 3, 10) << QList<QStringList>{}
            << QStringList{"2024-01-01", "2024-01-31", "00:00", "24:00"}
            << QStringList{"", "", "", "", "False"};
        QTest::newRow("ending today counts")
            << QDate(2024, 3, 31) << QList<QStringList>{}
            << QStringList{"2024-03-01", "2024-03-31", "00:00", "24:00"}
            << QStringList{"2024-03-01", "2024-03-31", "00:00", "24:00", "True"};
        // A future registration fills the dates and times but not Status, which needs a
        // registration covering today.
        QTest::newRow("starting in the future")
            << QDate(2024, 3, 10) << QList<QStringList>{}
            << QStringList{"2024-04-01", "2024-04-30", "00:00", "24:00"}
            << QStringList{"2024-04-01", "2024-04-30", "00:00", "24:00", "False"};
        // Dates run from the earliest start to the latest end of the counted registrations, across
        // the February gap; January covers today, so Status is True.
        QTest::newRow("two registrations with a gap")
            << QDate(2024, 1, 5)
            << QList<QStringList>{{"2024-01-01", "2024-01-31", "00:00", "24:00"}}
            << QStringList{"2024-03-01", "2024-03-31", "00:00", "24:00"}
            << QStringList{"2024-01-01", "2024-03-31", "00:00", "24:00", "True"};
        // Times widen the same way: the earliest start and latest end time win, so 00:00 to 24:00
        // hides 07:00 to 12:00.
        QTest::newRow("narrow window beside a whole day")
            << QDate(2024, 3, 10)
            << QList<QStringList>{{"2024-03-01", "2024-03-31", "00:00", "24:00"}}
            << QStringList{"2024-03-05", "2024-04-04", "07:00", "12:00"}
            << QStringList{"2024-03-01", "2024-04-04", "00:00", "24:00", "True"};
        QTest::newRow("an ended registration's window is left out")
            << QDate(2024, 3, 10)
            << QList<QStringList>{{"2024-01-01", "2024-02-29", "05:00", "23:00"}}
            << QStringList{"2024-03-01", "2024-03-31", "07:00", "12:00"}
            << QStringList{"2024-03-01", "2024-03-31", "07:00", "12:00", "True"};
    }
    void envelope()
    {
        QFETCH(QDate, today);
        QFETCH(QList<QStringList>, existing);
        QFETCH(QStringList, posted);
        QFETCH(QStringList, member);
        TDm &dm = *m_dm;
        // The member starts with Status False, so any True result comes from the posts.
        QVERIFY(addMember(dm, "00001", MemberOps::KindPeriod, "False"));
        for (const QStringList &e : existing) {
            const OpResult r =
                postRegistration(dm, draftFor(dm, today, {e[0], e[1], e[2], e[3]}), today);
            QVERIFY2(r.ok, qPrintable(r.message));
        }
        const OpResult r = postRegistration(
            dm, draftFor(dm, today, {posted[0], posted[1], posted[2], posted[3]}), today);
        QVERIFY2(r.ok, qPrintable(r.message));
        TTable *g = dm.DbGomast;
        QCOMPARE((QStringList{g->text("StartDate"), g->text("EndDate"), g->text("StartTime"),
                              g->text("EndTime"), g->text("Status")}),
                 member);
        // Ended registrations are still stored, so each post adds one row.
        QCOMPARE(dm.DbRegistry->recordCount(), existing.size() + 1);
    }

    void newRegistrationRow()
    {
        TDm &dm = *m_dm;
        QVERIFY(addMember(dm, "00001", MemberOps::KindPeriod, "False"));
        const QDate today(2024, 3, 10);
        // A new draft dates the sale today, covers the whole day, pays in cash and carries no
        // amounts.
        RegistryDraft d = newRegistryDraft(dm, today);
        QCOMPARE(d.gDate, QStringLiteral("2024-03-10"));
        QCOMPARE(d.startTime, QStringLiteral("00:00"));
        QCOMPARE(d.endTime, QStringLiteral("24:00"));
        QCOMPARE(d.payGubun, u("현금"));
        QCOMPARE(d.outPay + d.inPay + d.miPay, 0.0);

        // A catalogue row is posted and left current, so pickProgram copies from it.
        TTable *p = dm.DbProgram;
        QVERIFY(p->append());
        p->setText("ProgramCode", "0007");
        p->setText("ProgramName", u("요가"));
        p->setText("GubunCode", "0001");
        p->setText("Gubun", u("단체"));
        p->setText("WeekCode", "0003");
        p->setText("Week", u("화목"));
        p->setText("TimeCode", "0002");
        p->setInteger("ProgramTime", 3);
        p->setText("DaesangCode", "0004");
        p->setText("Daesang", u("성인"));
        p->setNum("Pay", 150000);
        QVERIFY(p->post());
        d.miPay = 5000; // a balance typed before the pick stays
        // Picking copies the programme's Pay into both outPay and inPay and leaves miPay as typed,
        // so paid plus balance may exceed the amount until edited.
        pickProgram(dm, d);
        QCOMPARE(d.outPay, 150000.0);
        QCOMPARE(d.inPay, 150000.0);
        QCOMPARE(d.miPay, 5000.0);
        QVERIFY(dm.DbDamdang->append());
        dm.DbDamdang->setText("DamdangNo", "0002");
        dm.DbDamdang->setText("DamdangName", u("김코치"));
        QVERIFY(dm.DbDamdang->post());
        // pickTrainer copies the current DbDamdang row, the one just posted.
        pickTrainer(dm, d);

        d.gDate = "2024-03-09";
        d.startDate = "2024-03-10";
        // Three months from 2024-03-10, less a day, gives 2024-06-09.
        d.endDate = proposedEndDate(d.startDate, d.programTime);
        d.payGubun = u("신용카드");
        d.inPay = 100000;
        d.miPay = 50000;
        QVERIFY(postRegistration(dm, d, today).ok);

        const QStringList row = rows(
            dm, "SELECT Gono, Name, GDate, GMonth, ProgramCode, ProgramName, GubunCode, Gubun, "
                "WeekCode, Week, TimeCode, ProgramTime, DaesangCode, Daesang, DamdangNo, "
                "DamdangName, StartDate, EndDate, StartTime, EndTime, Outpay, InPay, MiPay, "
                "PayGubun FROM Registry");
        QCOMPARE(row, QStringList{u("00001|홍길동|2024-03-09|2024-03|0007|요가|0001|단체|0003|화목|"
                                    "0002|3|0004|성인|0002|김코치|2024-03-10|2024-06-09|00:00|"
                                    "24:00|150000|100000|50000|신용카드")});
        // The member totals take the row's amount and balance.
        QCOMPARE(dm.DbGomast->num("OutPay"), 150000.0);
        QCOMPARE(dm.DbGomast->num("MiPay"), 50000.0);
    }

    // An edit adds the change against the stored amounts, not the amounts themselves.
    void editAddsTheChange()
    {
        TDm &dm = *m_dm;
        QVERIFY(addMember(dm, "00001", MemberOps::KindPeriod, "False"));
        const QDate today(2024, 3, 10);
        const Span span{"2024-03-01", "2024-03-31", "00:00", "24:00"};
        // Two registrations, 100,000 with 30,000 owing and 50,000 paid in full, sum to the totals
        // below.
        QVERIFY(postRegistration(dm, draftFor(dm, today, span, 100000, 30000), today).ok);
        QVERIFY(postRegistration(dm, draftFor(dm, today, span, 50000, 0), today).ok);
        QCOMPARE(dm.DbGomast->num("OutPay"), 150000.0);
        QCOMPARE(dm.DbGomast->num("MiPay"), 30000.0);

        // registryDraftFromRow reads the current Registry row, so locate must land on the first
        // registration before it.
        QVERIFY(dm.DbRegistry->locate("Outpay", 100000));
        RegistryDraft d = registryDraftFromRow(dm);
        QCOMPARE(d.outPay, 100000.0);
        QCOMPARE(d.miPay, 30000.0);
        d.outPay = 120000;
        d.inPay = 120000;
        d.miPay = 0;
        d.endDate = "2024-04-30";
        // The edit adds only the differences: 150,000 + (120,000 - 100,000) = 170,000 and 30,000 +
        // (0 - 30,000) = 0. Its later end date also widens the member's EndDate.
        QVERIFY(postRegistration(dm, d, today).ok);
        QCOMPARE(dm.DbGomast->num("OutPay"), 170000.0);
        QCOMPARE(dm.DbGomast->num("MiPay"), 0.0);
        QCOMPARE(dm.DbGomast->text("EndDate"), QStringLiteral("2024-04-30"));
        // The edited row is updated in place, not added as a third.
        QCOMPARE(dm.DbRegistry->recordCount(), 2);
        QCOMPARE(rows(dm, "SELECT Outpay, MiPay FROM Registry ORDER BY No"),
                 (QStringList{"120000|0", "50000|0"}));
    }

    void invalidDates_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        const QString startMsg = u("기간시작일을 정확히 입력하세요");
        const QString endMsg = u("기간만료일를 정확히 입력하세요");
        QTest::newRow("empty start") << ""
                                     << "2024-03-31" << startMsg;
        // A date mask left blank is rejected like an empty start.
        QTest::newRow("blank masked start") << "    -  -  "
                                            << "2024-03-31" << startMsg;
        QTest::newRow("no such day") << "2024-02-30"
                                     << "2024-03-31" << startMsg;
        QTest::newRow("short start") << "2024-3-1"
                                     << "2024-03-31" << startMsg;
        QTest::newRow("empty end") << "2024-03-01"
                                   << "" << endMsg;
        QTest::newRow("month 13") << "2024-03-01"
                                  << "2024-13-01" << endMsg;
        // Start is checked before end, so only the start message appears when both are bad.
        QTest::newRow("both bad: start first") << "x"
                                               << "y" << startMsg;
    }
    void invalidDates()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        TDm &dm = *m_dm;
        QVERIFY(addMember(dm, "00001", MemberOps::KindPeriod, "False"));
        const Stored before = stored(dm);
        const QDate today(2024, 3, 10);
        // An amount of 9,000 would change the member totals if anything were written.
        const OpResult r =
            postRegistration(dm, draftFor(dm, today, {start, end, "00:00", "24:00"}, 9000), today);
        QVERIFY(!r.ok);
        QTEST(r.message, "message");
        // A rejected draft leaves every table as stored.
        QCOMPARE(stored(dm), before);
    }

    // No other check: an end before the start, no programme, no amounts are all accepted.
    void nothingElseIsChecked()
    {
        TDm &dm = *m_dm;
        QVERIFY(addMember(dm, "00001", MemberOps::KindPeriod, "True"));
        const QDate today(2024, 3, 10);
        RegistryDraft d = newRegistryDraft(dm, today);
        d.startDate = "2024-03-31";
        d.endDate = "2024-03-01";
        // A start after the end posts. Since that span does not cover today, the member's True
        // Status is recomputed to False.
        QVERIFY(postRegistration(dm, d, today).ok);
        QCOMPARE(dm.DbRegistry->recordCount(), 1);
        QCOMPARE(dm.DbGomast->text("Status"), QStringLiteral("False"));
    }

    // All four rows agree with Status being True exactly when Jancount after the sale is above
    // zero: -5 + 3 = -2 stays False, and 2 + 0 stays True.
    void couponSale_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("usesBefore");
        QTest::addColumn<int>("sold");
        QTest::addColumn<QString>("statusAfter");
        QTest::newRow("three uses make the member admissible") << "False" << 0.0 << 3 << "True";
        QTest::newRow("zero uses leave the status") << "False" << 0.0 << 0 << "False";
        QTest::newRow("zero uses on a member with uses left") << "True" << 2.0 << 0 << "True";
        QTest::newRow("still none left after a debt") << "False" << -5.0 << 3 << "False";
    }
    void couponSale()
    {
        QFETCH(QString, status);
        QFETCH(double, usesBefore);
        QFETCH(int, sold);
        TDm &dm = *m_dm;
        QVERIFY(addMember(dm, "00002", MemberOps::KindCoupon, status));
        QVERIFY(dm.DbGomast->edit());
        dm.DbGomast->setNum("Jancount", usesBefore);
        dm.DbGomast->setNum("Outcount", 10);
        dm.DbGomast->setNum("OutPay", 1000);
        dm.DbGomast->setNum("MiPay", 700);
        QVERIFY(dm.DbGomast->post());

        // 2024-03-03 is a Sunday
        CouponDraft c = newCouponDraft(dm, QDate(2024, 3, 3));
        // A new coupon draft defaults to the cash payment kind.
        QCOMPARE(c.payGubun, u("현금"));
        c.sangPumName = u("10회 쿠폰");
        c.outPay = 45000;
        c.cnt = sold;
        c.payGubun = u("신용카드");
        // The sale takes its date from the draft and its time from the posting clock: GDate
        // 2024-03-03 with its Sunday letter, and GTime 07:05 with the seconds dropped.
        const OpResult r = postCouponSale(dm, c, QDateTime(QDate(2024, 3, 4), QTime(7, 5, 30)));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(rows(dm, "SELECT Gono, Name, GDate, GMonth, GWeek, GTime, SangPumName, OutPay, "
                          "Cnt, PayGubun FROM Inout3"),
                 QStringList{u("00002|홍길동|2024-03-03|2024-03|일|07:05|10회 쿠폰|45000|") +
                             QString::number(sold) + u("|신용카드")});
        TTable *g = dm.DbGomast;
        // The uses sold add to both Jancount and Outcount, and the price adds to OutPay: 1,000 +
        // 45,000 = 46,000.
        QCOMPARE(g->num("Jancount"), usesBefore + sold);
        QCOMPARE(g->num("Outcount"), 10.0 + sold);
        QCOMPARE(g->num("OutPay"), 46000.0);
        QCOMPARE(g->num("MiPay"), 700.0); // a coupon has no balance
        QTEST(g->text("Status"), "statusAfter");
    }

    // A store failure after the sale row leaves every table as it was.
    void failureInTheMiddle_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("new registration") << "new";
        QTest::newRow("registration edit") << "edit";
        QTest::newRow("coupon sale") << "coupon";
    }
    void failureInTheMiddle()
    {
        QFETCH(QString, operation);
        TDm &dm = *m_dm;
        const QDate today(2024, 3, 10);
        QVERIFY(addMember(dm, "00001", MemberOps::KindPeriod, "False"));
        const Span span{"2024-03-01", "2024-03-31", "00:00", "24:00"};
        QVERIFY(postRegistration(dm, draftFor(dm, today, span, 100000, 30000), today).ok);
        const Stored before = stored(dm);

        // The trigger makes any Gomast update abort with a message the result must carry.
        QSqlQuery q(dm.Database.db());
        QVERIFY(q.exec("CREATE TRIGGER fail_member BEFORE UPDATE ON Gomast "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        OpResult r;
        if (operation == "new") {
            r = postRegistration(dm, draftFor(dm, today, span, 5000, 5000), today);
        } else if (operation == "edit") {
            // Reads the current Registry row, which is the single registration posted above.
            RegistryDraft d = registryDraftFromRow(dm);
            d.outPay = 1;
            d.endDate = "2024-12-31";
            r = postRegistration(dm, d, today);
        } else {
            CouponDraft c = newCouponDraft(dm, today);
            c.cnt = 5;
            c.outPay = 10;
            r = postCouponSale(dm, c, QDateTime(today, QTime(9, 0)));
        }
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains("injected failure"), qPrintable(r.message));
        QCOMPARE(stored(dm), before);
        // No table is left in edit or insert after the failure.
        for (TTable *t : {dm.DbGomast, dm.DbRegistry, dm.DbInout3})
            QCOMPARE(t->state(), TTable::State::Browse);
        QCOMPARE(dm.DbRegistry->recordCount(), 1);
        QCOMPARE(dm.DbGomast->num("OutPay"), 100000.0);
    }

    void restrictedLevelMayNotEdit()
    {
        // Only the restricted level text is refused, with the message the edit command shows.
        QCOMPARE(mayEditRegistration(u("기능제한")).message, u("사용할 권한이 없습니다."));
        QVERIFY(!mayEditRegistration(u("기능제한")).ok);
        QVERIFY(mayEditRegistration(u("제한없음")).ok);
    }
};

QTEST_GUILESS_MAIN(tst_Registration)
#include "tst_Registration.moc"
