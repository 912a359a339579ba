/*
 * Tests the daily entrance ticket without the window: reading a typed persons count, posting a
 * sale into Inout2, choosing whether a ticket is printed from the configured printer, the text and
 * placement of the eight ticket lines, and that a failed post writes nothing. The database tests
 * each build a fresh store through TestEnv, dated on a Saturday so the weekday letter can be
 * checked. They add a catalogue row to Ticket, post, and compare table snapshots from
 * SalesTestData before and after.
 */
#include "sales/DayTicket.h"

#include "data/uDm.h"
#include "sales/SalesTestData.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace SalesTest;

class tst_DayTicket : public QObject
{
    Q_OBJECT
    const QDate today{2024, 5, 18}; // a Saturday

    // Each call in the && chain runs only if the one before returned true, so the result is false
    // as soon as append, any of the three field writes or post fails.
    static bool addTicket(TDm &dm, const QString &code, const QString &name, double pay)
    {
        TTable *t = dm.DbTicket;
        return t->append() && t->setText("ProgramCode", code) && t->setText("ProgramName", name) &&
               t->setNum("Pay", pay) && t->post();
    }

private slots:
    // Every row starts from 2 persons and a total of 10000, so a rejected entry is seen by those
    // values staying put. An accepted count replaces su and sets the total to count × 5000, e.g.
    // "1,000" → 1000 × 5000 = 5,000,000. Empty or blank input counts as one person.
    void persons_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("persons");
        QTest::addColumn<double>("total");
        QTest::newRow("three") << "3" << true << 3.0 << 15000.0;
        QTest::newRow("empty is one person") << "" << true << 1.0 << 5000.0;
        QTest::newRow("blanks are one person") << "  " << true << 1.0 << 5000.0;
        QTest::newRow("separators") << "1,000" << true << 1000.0 << 5000000.0;
        QTest::newRow("zero") << "0" << true << 0.0 << 0.0;
        QTest::newRow("text") << "셋" << false << 2.0 << 10000.0;
        QTest::newRow("fraction") << "2.5" << false << 2.0 << 10000.0;
    }
    void persons()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, persons);
        QFETCH(double, total);
        // The starting total 10000 is 2 × 5000, which lets the rejected rows check that nothing
        // was recomputed.
        DayTicketInput s{"0001", "헬스 1일", 5000, 2, 10000};
        QCOMPARE(DayTicket::personsLeft(s, typed), accepted);
        QCOMPARE(s.su, persons);
        QCOMPARE(s.outPay, total);
    }

    // fromCatalogue takes the current Ticket row with one person at its price; the persons are
    // then raised to 3, so the posted total is 3 × 5000 = 15000.
    void sale()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addTicket(dm, "0001", "헬스 1일", 5000));
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원", {{"OutPay", 1000.0}}));

        DayTicketInput s = DayTicket::fromCatalogue(*dm.DbTicket);
        QCOMPARE(s.sangCode, QString("0001"));
        QCOMPARE(s.su, 1.0);
        QCOMPARE(s.outPay, 5000.0);
        QVERIFY(DayTicket::personsLeft(s, "3"));
        // Tables are listed by name, so the part of the snapshot before the Inout2 heading holds
        // every table sorting ahead of it, Gomast among them; comparing it afterwards shows the
        // sale wrote none of them.
        const QString members = snapshot(dm).section("## Inout2", 0, 0);
        const OpResult r = PostDayTicket(dm, s, today, QTime(18, 5, 40));
        QVERIFY2(r.ok, qPrintable(r.message));

        QCOMPARE(count(dm, "Inout2"), 1);
        const QVariantMap row = lastRow(dm, "Inout2");
        // The posting time 18:05:40 is split into date, month, weekday letter and a time cut to
        // minutes.
        QCOMPARE(row["GDate"].toString(), QString("2024-05-18"));
        QCOMPARE(row["GMonth"].toString(), QString("2024-05"));
        QCOMPARE(row["GWeek"].toString(), QString("토"));
        QCOMPARE(row["GTime"].toString(), QString("18:05"));
        QCOMPARE(row["SangCode"].toString(), QString("0001"));
        QCOMPARE(row["SangPumName"].toString(), QString("헬스 1일"));
        QCOMPARE(row["Danga"].toDouble(), 5000.0);
        QCOMPARE(row["su"].toDouble(), 3.0);
        QCOMPARE(row["OutPay"].toDouble(), 15000.0);
        // no member is touched
        QCOMPARE(memberNum(dm, "00001", "OutPay"), 1000.0);
        QCOMPARE(snapshot(dm).section("## Inout2", 0, 0), members);
        // The table object, not only the database, sees the one posted row.
        QCOMPARE(dm.DbInout2->recordCount(), 1);
    }

    // Of the printer names listed, only "SRP-350" prints a ticket.
    void printer_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("prints");
        QTest::newRow("SRP-350") << "SRP-350" << true;
        QTest::newRow("NONE") << "NONE" << false;
        QTest::newRow("SEEID") << "SEEID" << false;
        QTest::newRow("YJ_360S/T") << "YJ_360S/T" << false;
    }
    void printer()
    {
        QFETCH(QString, printer);
        QFETCH(bool, prints);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        // A freshly created store has "NONE" as its printer, so nothing prints until it is
        // changed.
        QCOMPARE(DayTicket::printsTicket(dm), false); // created with "NONE"
        QVERIFY(dm.DbSetUp->edit());
        dm.DbSetUp->setText("Printer", printer);
        QVERIFY(dm.DbSetUp->post());
        QCOMPARE(DayTicket::printsTicket(dm), prints);
    }

    // Each line is placed at x 10, with y growing more negative down the ticket and its own
    // height. Amounts get thousands separators, e.g. 12000 → "12,000" and 3 × 12000 → "36,000".
    void ticketLines()
    {
        const DayTicketInput s{"0001", "헬스 1일", 12000, 3, 36000};
        const QList<TicketLine> lines =
            DayTicket::ticketLines(s, "피트모라 클럽", QDateTime(today, QTime(7, 4, 9)));
        QCOMPARE(lines.size(), 8);
        const QStringList texts{
            "  일 일 입 장 권  ",
            "  종  목: 헬스 1일",
            "  금  액: 12,000",
            "  인원수: 3 명",
            "  합  계: 36,000 원",
            "  저희 피트모라 클럽를",
            "  이용해 주셔서 감사합니다.",
            "  2024-05-18 07:04:09",
        };
        const QList<int> ys{-10, -80, -130, -180, -230, -290, -330, -380};
        const QList<int> heights{60, 40, 40, 40, 40, 30, 30, 35};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(lines.at(i).text, texts.at(i));
            QCOMPARE(lines.at(i).x, 10);
            QCOMPARE(lines.at(i).y, ys.at(i));
            QCOMPARE(lines.at(i).height, heights.at(i));
        }
        // The second ticket, with an empty business name and a midnight time, checks the
        // separators on larger numbers: 1200 persons and 6,000,000.
        const DayTicketInput big{"0002", "단체", 5000, 1200, 6000000};
        const QList<TicketLine> l2 = DayTicket::ticketLines(big, "", QDateTime(today, {}));
        QCOMPARE(l2.at(3).text, QString("  인원수: 1,200 명"));
        QCOMPARE(l2.at(4).text, QString("  합  계: 6,000,000 원"));
    }

    // The injected trigger aborts the insert into Inout2, so the post must fail, leave every table
    // as it was and leave every table object in Browse state.
    void failureChangesNothing()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        const QString before = snapshot(dm);
        QVERIFY(injectFailure(dm, "BEFORE INSERT ON Inout2"));
        const OpResult r = PostDayTicket(dm, {"0001", "헬스", 5000, 3, 15000}, today, {});
        QVERIFY(!r.ok);
        QCOMPARE(snapshot(dm), before);
        QVERIFY(allBrowsing(dm));
    }
};

QTEST_GUILESS_MAIN(tst_DayTicket)
#include "tst_DayTicket.moc"
