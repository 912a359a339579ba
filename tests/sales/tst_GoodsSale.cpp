/*
 * Drives the goods-sale flow end to end against a freshly created data set. The GoodsSale helpers
 * fill a GoodsSaleInput the way the sale dialog would, PostGoodsSale writes it, and the test reads
 * back the new Inout row and the member's running totals. The helpers must be called in dialog
 * order, because quantityLeft and paidLeft each recompute only the fields that follow from the one
 * just edited. Further cases check that point rates come from the setup row and that a failed
 * write leaves the database as it was.
 */
#include "sales/GoodsSale.h"

#include "data/uDm.h"
#include "sales/SalesTestData.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace SalesTest;

class tst_GoodsSale : public QObject
{
    Q_OBJECT
    const QDate today{2024, 5, 15};
    // A fixed day and clock keep the stamped date, month, weekday and time columns predictable.
    const QTime now{9, 30, 12};

    // Appends and posts one product row. The && chain stops at the first step that fails and
    // returns false.
    static bool addProduct(TDm &dm, const QString &code, const QString &name, double pay)
    {
        TTable *s = dm.DbSangMast;
        return s->append() && s->setText("SangCode", code) && s->setText("SangPumName", name) &&
               s->setNum("Pay", pay) && s->post();
    }

private slots:
    // The dialog's steps as the desk does them: pick, change the quantity, choose how it is
    // paid, change the paid amount, post.
    void sale_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("paid"); // < 0: left as proposed
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("owed");
        QTest::addColumn<double>("point");
        // Expected points are a share of the paid amount, not the sale amount. Cash with 31,000
        // paid gives 3,100 (10%). Card with 20,000 paid of 31,000 gives 1,000 (5%) and leaves
        // 11,000 owed.
        QTest::newRow("15,500 x 2 cash")
            << 15500.0 << 2.0 << "현금" << -1.0 << 31000.0 << 0.0 << 3100.0;
        QTest::newRow("15,500 x 2 card, 20,000 paid")
            << 15500.0 << 2.0 << "신용카드" << 20000.0 << 31000.0 << 11000.0 << 1000.0;
        QTest::newRow("12,345 card: points unrounded")
            << 12345.0 << 1.0 << "신용카드" << -1.0 << 12345.0 << 0.0 << 617.25;
        // Paying from points spends them, so the point change is minus the whole 31,000 amount.
        QTest::newRow("from points")
            << 15500.0 << 2.0 << "적립금" << -1.0 << 31000.0 << 0.0 << -31000.0;
        // Overpaying by 2,000 makes owed negative, and the points follow the 12,000 actually paid.
        QTest::newRow("paid above the amount")
            << 10000.0 << 1.0 << "현금" << 12000.0 << 10000.0 << -2000.0 << 1200.0;
        QTest::newRow("quantity 0") << 10000.0 << 0.0 << "현금" << -1.0 << 0.0 << 0.0 << 0.0;
    }
    void sale()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(QString, kind);
        QFETCH(double, paid);
        QFETCH(double, amount);
        QFETCH(double, owed);
        QFETCH(double, point);

        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addProduct(dm, "0001", "프로틴", price));
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원",
                          {{"OutPay", 100000.0}, {"MiPay", 5000.0}, {"BonusJanPay", 40000.0}}));

        GoodsSaleInput s;
        s.saleDate = "2024-05-15";
        // pickProduct reads the current product row, which is the one just posted. It proposes
        // quantity 1 and the unit price as the paid amount.
        GoodsSale::pickProduct(s, *dm.DbSangMast);
        QCOMPARE(s.su, 1.0);
        QCOMPARE(s.inPay, price);
        s.su = quantity;
        // quantityLeft recomputes the amount as price times quantity and resets paid to it, so
        // rows with paid < 0 post as fully paid.
        GoodsSale::quantityLeft(s);
        s.payKind = kind;
        // paidLeft runs only when the paid amount is edited, setting owed to amount minus paid.
        if (paid >= 0) {
            s.inPay = paid;
            GoodsSale::paidLeft(s);
        }
        double earned = 0;
        // The earned points come back through the last argument as well as being written to the
        // sale row.
        const OpResult r = PostGoodsSale(dm, s, now, &earned);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(earned, point);

        const QVariantMap row = lastRow(dm, "Inout");
        QCOMPARE(row["Gjong"].toString(), QString("매출"));
        QCOMPARE(row["Gono"].toString(), QString("00001"));
        QCOMPARE(row["GDate"].toString(), QString("2024-05-15"));
        QCOMPARE(row["GMonth"].toString(), QString("2024-05"));
        // GWeek holds the weekday of the sale date. GTime keeps only hours and minutes of now,
        // dropping its 12 seconds.
        QCOMPARE(row["GWeek"].toString(), QString("수"));
        QCOMPARE(row["GTime"].toString(), QString("09:30"));
        QCOMPARE(row["SangCode"].toString(), QString("0001"));
        QCOMPARE(row["SangPumName"].toString(), QString("프로틴"));
        QCOMPARE(row["Danga"].toDouble(), price);
        QCOMPARE(row["su"].toDouble(), quantity);
        QCOMPARE(row["OutPay"].toDouble(), amount);
        QCOMPARE(row["MiPay"].toDouble(), owed);
        QCOMPARE(row["PayGubun"].toString(), kind);
        QCOMPARE(row["Point"].toDouble(), point); // exactly, not rounded

        // Each total grows by the sale's value. For the points row the bonus balance drops from
        // 40,000 to 9,000.
        QCOMPARE(memberNum(dm, "00001", "OutPay"), 100000.0 + amount);
        QCOMPARE(memberNum(dm, "00001", "MiPay"), 5000.0 + owed);
        QCOMPARE(memberNum(dm, "00001", "BonusJanPay"), 40000.0 + point);
    }

    // After paid has been edited, a new quantity resets paid to 3 × 15,500 = 46,500 but leaves
    // owed at the 11,000 worked out from the old figures. Only leaving the paid field again gives
    // 46,500 − 46,500 = 0.
    void quantityAfterPaidKeepsOwed()
    {
        GoodsSaleInput s;
        s.danga = 15500;
        s.su = 2;
        GoodsSale::quantityLeft(s);
        s.inPay = 20000;
        GoodsSale::paidLeft(s);
        QCOMPARE(s.miPay, 11000.0);
        s.su = 3;
        GoodsSale::quantityLeft(s);
        QCOMPARE(s.outPay, 46500.0);
        QCOMPARE(s.inPay, 46500.0); // reset to the new amount
        QCOMPARE(s.miPay, 11000.0); // until the paid field is left again
        GoodsSale::paidLeft(s);
        QCOMPARE(s.miPay, 0.0);
    }

    void ratesComeFromSetup()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(dm.DbSetUp->edit());
        dm.DbSetUp->setNum("CashRate", 3);
        dm.DbSetUp->setNum("CreditRate", 0.5);
        QVERIFY(dm.DbSetUp->post());
        QVERIFY(addMember(dm, "00001", "홍길동"));
        // The rates are percentages: 1,000 paid in cash at 3 earns 30, and the same sale by card
        // at 0.5 earns 5, giving 35.
        GoodsSaleInput s{"2024-05-15", "", "물", 1000, 1, 1000, 1000, 0, "현금"};
        QVERIFY(PostGoodsSale(dm, s, now).ok);
        s.payKind = "신용카드";
        QVERIFY(PostGoodsSale(dm, s, now).ok);
        QCOMPARE(memberNum(dm, "00001", "BonusJanPay"), 35.0);
    }

    void failureChangesNothing_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("sale row") << "BEFORE INSERT ON Inout";
        QTest::newRow("member totals") << "BEFORE UPDATE ON Gomast";
    }
    void failureChangesNothing()
    {
        QFETCH(QString, when);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동"));
        const QString before = snapshot(dm);
        // The string is a trigger timing clause naming the write that must fail: inserting the
        // sale row, or updating the member's totals after the row is written.
        QVERIFY(injectFailure(dm, when));
        GoodsSaleInput s{"2024-05-15", "0001", "프로틴", 15500, 2, 31000, 20000, 11000, "신용카드"};
        const OpResult r = PostGoodsSale(dm, s, now);
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        // Comparing whole snapshots shows that neither the sale row nor any total survives a
        // failure at either point.
        QCOMPARE(snapshot(dm), before);
        QVERIFY(allBrowsing(dm));
        QCOMPARE(dm.DbInout->recordCount(), 0);
        // The member's paid total is still the 0 it was created with.
        QCOMPARE(dm.DbGomast->num("OutPay"), 0.0);
    }
};

QTEST_GUILESS_MAIN(tst_GoodsSale)
#include "tst_GoodsSale.moc"
