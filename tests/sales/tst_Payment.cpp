/*
 * Tests PostPayment, which records a member's payment as one Inout row and adjusts that member's
 * stored balance and points. Each test builds a fresh data folder dated `today` and adds members
 * through the sales test helpers. It then posts a payment and reads back both the database rows
 * and the open Gomast and Inout tables. The data-driven case covers payment kinds, back-dated
 * payments, overpayment, overdrawn points and a zero amount. The other tests check that only the
 * selected member is charged, that a missing member writes nothing, and that a store failure at
 * either write leaves every table as it was.
 */
#include "sales/Payment.h"

#include "data/uDm.h"
#include "sales/SalesTestData.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace SalesTest;

class tst_Payment : public QObject
{
    Q_OBJECT
    const QDate today{2024, 5, 15}; // a Wednesday
    // Passed to PostPayment as the posting clock; GTime keeps only hours and minutes, so 14:07:55
    // is stored as "14:07".
    const QTime now{14, 7, 55};

private slots:
    // Every kind lowers the balance by the amount, but only the points kind writes a negative
    // Point and takes the same amount off BonusJanPay. GWeek follows the pay date, not today.
    void posting_data()
    {
        QTest::addColumn<QString>("payDate");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("week");
        QTest::addColumn<double>("point");
        QTest::addColumn<double>("owedAfter");
        QTest::addColumn<double>("pointsAfter");
        // the member owes 50,000 and holds 30,000 points
        QTest::newRow("cash") << "2024-05-15" << 20000.0 << "현금"
                              << "수" << 0.0 << 30000.0 << 30000.0;
        QTest::newRow("card") << "2024-05-15" << 20000.0 << "신용카드"
                              << "수" << 0.0 << 30000.0 << 30000.0;
        // Paying 20,000 in points gives Point -20,000 and leaves 30,000 - 20,000 = 10,000 points,
        // while the balance falls to 30,000 as for cash.
        QTest::newRow("points") << "2024-05-15" << 20000.0 << "적립금"
                                << "수" << -20000.0 << 30000.0 << 10000.0;
        QTest::newRow("dated last week") << "2024-05-08" << 20000.0 << "현금"
                                         << "수" << 0.0 << 30000.0 << 30000.0;
        // Paying 80,000 against 50,000 owed leaves -30,000; the week letter is that of 2024-05-12,
        // a Sunday, not of today.
        QTest::newRow("more than owed is a credit") << "2024-05-12" << 80000.0 << "현금"
                                                    << "일" << 0.0 << -30000.0 << 30000.0;
        // Points may go negative: 30,000 - 45,000 = -15,000, while the balance drops by the same
        // 45,000 to 5,000.
        QTest::newRow("more points than held") << "2024-05-15" << 45000.0 << "적립금"
                                               << "수" << -45000.0 << 5000.0 << -15000.0;
        // A zero amount still writes a row and still moves LastDate, since the shared checks below
        // apply to every row.
        QTest::newRow("nothing") << "2024-05-15" << 0.0 << "현금"
                                 << "수" << 0.0 << 50000.0 << 30000.0;
    }
    void posting()
    {
        QFETCH(QString, payDate);
        QFETCH(double, amount);
        QFETCH(QString, kind);
        QFETCH(QString, week);
        QFETCH(double, point);
        QFETCH(double, owedAfter);
        QFETCH(double, pointsAfter);

        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        // No selectMember call follows, so the member just added is the one PostPayment charges.
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원",
                          {{"MiPay", 50000.0},
                           {"BonusJanPay", 30000.0},
                           {"LastDate", "2024-01-02"},
                           {"OutPay", 70000.0}}));

        const OpResult r = PostPayment(dm, {payDate, "잔금 입금", amount, kind}, today, now);
        QVERIFY2(r.ok, qPrintable(r.message));

        QCOMPARE(count(dm, "Inout"), 1);
        const QVariantMap row = lastRow(dm, "Inout");
        QCOMPARE(row["Gono"].toString(), QString("00001"));
        QCOMPARE(row["Name"].toString(), QString("홍길동"));
        QCOMPARE(row["Gjong"].toString(), QString("입금"));
        // GDate keeps the typed pay date, even a week back, while LastDate further down becomes
        // today.
        QCOMPARE(row["GDate"].toString(), payDate);
        QCOMPARE(row["GWeek"].toString(), week);
        QCOMPARE(row["GTime"].toString(), QString("14:07"));
        QCOMPARE(row["SangPumName"].toString(), QString("잔금 입금"));
        QCOMPARE(row["InPay"].toDouble(), amount);
        QCOMPARE(row["PayGubun"].toString(), kind);
        QCOMPARE(row["Point"].toDouble(), point);
        // Sale-only fields of a payment row stay zero.
        for (const char *zero : {"Danga", "su", "OutPay", "MiPay"})
            QCOMPARE(row[zero].toDouble(), 0.0);
        QCOMPARE(row["SangCode"].toString(), QString());
        QCOMPARE(row["GMonth"].toString(), QString());

        QCOMPARE(memberNum(dm, "00001", "MiPay"), owedAfter);
        QCOMPARE(memberNum(dm, "00001", "BonusJanPay"), pointsAfter);
        QCOMPARE(memberNum(dm, "00001", "OutPay"), 70000.0); // a payment is no sale
        // LastDate takes today, not the pay date, so the "dated last week" row still ends with
        // 2024-05-15.
        QCOMPARE(memberText(dm, "00001", "LastDate"), QString("2024-05-15"));
        // the member window's objects show the outcome at once
        QCOMPARE(dm.DbGomast->num("MiPay"), owedAfter);
        QCOMPARE(dm.DbInout->recordCount(), 1);
    }

    // Adding 00002 after 00001 needs selectMember to make 00001 the one charged; 10,000 - 4,000 =
    // 6,000 and the other member is untouched.
    void onlyTheCurrentMemberPays()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "갑", "일반회원", {{"MiPay", 10000.0}}));
        QVERIFY(addMember(dm, "00002", "을", "일반회원", {{"MiPay", 10000.0}}));
        QVERIFY(selectMember(dm, "00001"));
        QVERIFY(PostPayment(dm, {"2024-05-15", {}, 4000, "현금"}, today, now).ok);
        QCOMPARE(memberNum(dm, "00001", "MiPay"), 6000.0);
        QCOMPARE(memberNum(dm, "00002", "MiPay"), 10000.0);
        QCOMPARE(count(dm, "Inout WHERE Gono = '00002'"), 0);
    }

    // With no member added, the post fails and no Inout row appears.
    void noMemberNothingWritten()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        const OpResult r = PostPayment(dm, {"2024-05-15", {}, 4000, "현금"}, today, now);
        QVERIFY(!r.ok);
        QCOMPARE(count(dm, "Inout"), 0);
    }

    void failureChangesNothing_data()
    {
        QTest::addColumn<QString>("when");
        // injectFailure takes a trigger timing; these rows abort either the Inout insert or the
        // Gomast update.
        QTest::newRow("payment row") << "BEFORE INSERT ON Inout";
        QTest::newRow("member totals") << "BEFORE UPDATE ON Gomast";
    }
    void failureChangesNothing()
    {
        QFETCH(QString, when);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원",
                          {{"MiPay", 50000.0}, {"BonusJanPay", 30000.0}}));
        const QString before = snapshot(dm);
        QVERIFY(injectFailure(dm, when));

        const OpResult r = PostPayment(dm, {"2024-05-15", "x", 20000, "적립금"}, today, now);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains("injected failure"), qPrintable(r.message));
        // Equal snapshots plus allBrowsing mean no partly written row and no table left in edit or
        // insert.
        QCOMPARE(snapshot(dm), before);
        QVERIFY(allBrowsing(dm));
        QCOMPARE(dm.DbGomast->num("MiPay"), 50000.0);
        QCOMPARE(dm.DbInout->recordCount(), 0);

        // the desk goes on once the fault is gone
        clearFailures(dm);
        // The same payment in points now goes through: 50,000 - 20,000 = 30,000 owed and 30,000 -
        // 20,000 = 10,000 points.
        QVERIFY(PostPayment(dm, {"2024-05-15", "x", 20000, "적립금"}, today, now).ok);
        QCOMPARE(memberNum(dm, "00001", "MiPay"), 30000.0);
        QCOMPARE(memberNum(dm, "00001", "BonusJanPay"), 10000.0);
    }
};

QTEST_GUILESS_MAIN(tst_Payment)
#include "tst_Payment.moc"
