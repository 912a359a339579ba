/*
 * Tests the deletes of the sales desk: member, registration, visit, sale or payment, daily ticket,
 * coupon sale and locker history. It checks each confirmation question and how each delete adjusts
 * the member's totals and status. Each test builds a fresh store, adds rows directly with addRow
 * or through the posting and locker operations, makes the row current and calls the matching
 * Delete function. It then reads the results back with SQL. The member delete is tested as a
 * cascade over the member's rows, its locker and its photo file. Failure tests inject a trigger
 * and require an identical snapshot, Browse state and unchanged current rows.
 */
#include "sales/Deletion.h"

#include "data/uDm.h"
#include "sales/DayTicket.h"
#include "sales/GoodsSale.h"
#include "sales/Locker.h"
#include "sales/Payment.h"
#include "sales/SalesTestData.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace SalesTest;

namespace {

using TestData::addRow;

// Reads six numeric member fields into one map, so the totals before and after an operation can be
// compared in a single QCOMPARE.
QVariantMap totals(TDm &dm, const QString &gono)
{
    QVariantMap m;
    for (const char *f : {"OutPay", "MiPay", "BonusJanPay", "Outcount", "Jancount", "Incount"})
        m.insert(f, memberNum(dm, gono, f));
    return m;
}

} // namespace

class tst_Deletion : public QObject
{
    Q_OBJECT
    const QDate today{2024, 7, 15};

private slots:
    // Each target's confirmation names what goes, followed by two carriage returns and the
    // question.
    void questions_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("text");
        QTest::newRow("member") << int(DeleteTarget::Member)
                                << "고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?";
        QTest::newRow("registration") << int(DeleteTarget::Registration)
                                      << "프로그램 등록 자료가 삭제됩니다.\r\r삭제 할까요?";
        QTest::newRow("visit") << int(DeleteTarget::Visit)
                               << "방문내역이 삭제됩니다.\r\r삭제 할까요?";
        QTest::newRow("goods") << int(DeleteTarget::SaleOrPayment)
                               << "상품 판매 자료가 삭제됩니다.\r\r삭제 할까요?";
        QTest::newRow("ticket") << int(DeleteTarget::DayTicket)
                                << "일일 입장권 판매 자료가 삭제됩니다.\r\r삭제 할까요?";
        QTest::newRow("coupon") << int(DeleteTarget::CouponSale)
                                << "쿠폰 판매 자료가 삭제됩니다.\r\r삭제 할까요?";
        QTest::newRow("locker") << int(DeleteTarget::LockerHistory)
                                << "라카 판매 자료가 삭제됩니다.\r\r삭제 할까요?";
    }
    void questions()
    {
        QFETCH(int, target);
        QFETCH(QString, text);
        QCOMPARE(Deletion::question(DeleteTarget(target)), text);
    }

    // Registration delete: the period is worked out again from what is left.
    void registration_data()
    {
        QTest::addColumn<QString>("deleted"); // start date of the registration deleted
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<QString>("status");
        // On 2024-07-15, deleting the January registration leaves the May–December one, which
        // still runs, so its dates and True are copied to the member. Deleting the May one leaves
        // January–June, which ended on 2024-06-30, so the dates are cleared and the status becomes
        // False.
        QTest::newRow("first of two: the second still runs") << "2024-01-01"
                                                             << "2024-05-01"
                                                             << "2024-12-31"
                                                             << "True";
        QTest::newRow("second of two: the first has ended") << "2024-05-01"
                                                            << ""
                                                            << ""
                                                            << "False";
    }
    // The member's OutPay and MiPay drop by the deleted row's Outpay and MiPay; for the first row,
    // 500000 − 300000 = 200000 and 80000 − 50000 = 30000. StartTime is not touched.
    void registration()
    {
        QFETCH(QString, deleted);
        QFETCH(QString, startDate);
        QFETCH(QString, endDate);
        QFETCH(QString, status);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원",
                          {{"OutPay", 500000.0},
                           {"MiPay", 80000.0},
                           {"StartDate", "2024-01-01"},
                           {"EndDate", "2024-12-31"},
                           {"Status", "True"},
                           {"StartTime", "06:00"},
                           {"EndTime", "22:00"}}));
        QVERIFY(addRow(dm.DbRegistry, {{"Gono", "00001"},
                                       {"GDate", "2024-01-01"},
                                       {"StartDate", "2024-01-01"},
                                       {"EndDate", "2024-06-30"},
                                       {"Outpay", 300000.0},
                                       {"InPay", 250000.0},
                                       {"MiPay", 50000.0}}));
        QVERIFY(addRow(dm.DbRegistry, {{"Gono", "00001"},
                                       {"GDate", "2024-04-20"},
                                       {"StartDate", "2024-05-01"},
                                       {"EndDate", "2024-12-31"},
                                       {"Outpay", 200000.0},
                                       {"InPay", 170000.0},
                                       {"MiPay", 30000.0}}));
        // DeleteRegistration acts on the current Registry row, so locate picks the row to delete.
        QVERIFY(dm.DbRegistry->locate("StartDate", deleted));
        const double outpay = dm.DbRegistry->num("Outpay");
        const double mipay = dm.DbRegistry->num("MiPay");

        const OpResult r = DeleteRegistration(dm, today);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(count(dm, "Registry"), 1);
        QCOMPARE(memberText(dm, "00001", "StartDate"), startDate);
        QCOMPARE(memberText(dm, "00001", "EndDate"), endDate);
        QCOMPARE(memberText(dm, "00001", "Status"), status);
        QCOMPARE(memberText(dm, "00001", "StartTime"), QString("06:00")); // left as it was
        QCOMPARE(memberNum(dm, "00001", "OutPay"), 500000.0 - outpay);
        QCOMPARE(memberNum(dm, "00001", "MiPay"), 80000.0 - mipay);
    }

    // The only registration runs through August, after today. Once it is deleted, the status
    // depends on the member's kind: False with dates cleared for a period member, "Anyall" for a
    // general member, True or False for a coupon member depending on remaining uses, and unchanged
    // ("xyz") for any other kind.
    void registrationStatusByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("uses");
        QTest::addColumn<QString>("status");
        QTest::newRow("period, only one ending in the future") << "기간회원" << 0.0 << "False";
        QTest::newRow("general") << "일반회원" << 0.0 << "Anyall";
        QTest::newRow("coupon with uses") << "쿠폰회원" << 2.0 << "True";
        QTest::newRow("coupon without uses") << "쿠폰회원" << 0.0 << "False";
        QTest::newRow("other kind keeps its status") << "VIP" << 0.0 << "xyz";
    }
    void registrationStatusByKind()
    {
        QFETCH(QString, kind);
        QFETCH(double, uses);
        QFETCH(QString, status);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", kind,
                          {{"Jancount", uses},
                           {"Status", "xyz"},
                           {"StartDate", "2024-08-01"},
                           {"EndDate", "2024-08-31"},
                           {"OutPay", 90000.0}}));
        QVERIFY(addRow(dm.DbRegistry, {{"Gono", "00001"},
                                       {"StartDate", "2024-08-01"},
                                       {"EndDate", "2024-08-31"},
                                       {"Outpay", 90000.0}}));
        QVERIFY(DeleteRegistration(dm, today).ok);
        QCOMPARE(memberText(dm, "00001", "Status"), status);
        // OutPay 90000 minus the deleted row's 90000 leaves 0.
        QCOMPARE(memberNum(dm, "00001", "OutPay"), 0.0);
        if (kind == "기간회원") {
            QCOMPARE(memberText(dm, "00001", "StartDate"), QString());
            QCOMPARE(memberText(dm, "00001", "EndDate"), QString());
        }
    }

    // Dates that do not parse do not stop the delete. The remaining row's texts "?" and "9999" are
    // copied to the member as they are, and the status becomes False.
    void registrationWithBadDatesStillDeletes()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원", {{"StartDate", "20x4"}}));
        QVERIFY(addRow(dm.DbRegistry, {{"Gono", "00001"}, {"StartDate", "abc"}, {"EndDate", ""}}));
        QVERIFY(
            addRow(dm.DbRegistry, {{"Gono", "00001"}, {"StartDate", "?"}, {"EndDate", "9999"}}));
        QVERIFY(dm.DbRegistry->locate("StartDate", "abc"));
        QVERIFY(DeleteRegistration(dm, today).ok);
        QCOMPARE(memberText(dm, "00001", "StartDate"), QString("?"));
        QCOMPARE(memberText(dm, "00001", "EndDate"), QString("9999"));
        QCOMPARE(memberText(dm, "00001", "Status"), QString("False"));
    }

    // A coupon member gets the deleted visit's use back (Jancount 0 → 1); a period member's count
    // stays 0.
    void visit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("usesAfter");
        QTest::newRow("coupon member gets the use back") << "쿠폰회원" << 1.0;
        QTest::newRow("period member") << "기간회원" << 0.0;
    }
    // Incount drops from 2 to 1 for the deleted visit, while Status and LastDate keep their values
    // even though the visits left would give other ones.
    void visit()
    {
        QFETCH(QString, kind);
        QFETCH(double, usesAfter);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(
            dm, "00001", "홍길동", kind,
            {{"Incount", 2.0}, {"Jancount", 0.0}, {"Status", "True"}, {"LastDate", "2024-07-14"}}));
        QVERIFY(addRow(dm.DbVisit, {{"Gono", "00001"}, {"InDate", "2024-07-13"}, {"Incount", 1}}));
        QVERIFY(addRow(dm.DbVisit, {{"Gono", "00001"}, {"InDate", "2024-07-14"}, {"Incount", 1}}));
        QVERIFY(DeleteVisit(dm).ok);
        QCOMPARE(count(dm, "Visit"), 1);
        QCOMPARE(memberNum(dm, "00001", "Incount"), 1.0);
        QCOMPARE(memberNum(dm, "00001", "Jancount"), usesAfter);
        QCOMPARE(memberText(dm, "00001", "Status"), QString("True")); // not worked out again
        QCOMPARE(memberText(dm, "00001", "LastDate"), QString("2024-07-14"));
    }

    // Deleting a "매출" row takes its OutPay and MiPay off the member and its Point off BonusJanPay:
    // 100000 − 30000 = 70000, 40000 − 10000 = 30000 and 5000 − 300 = 4700.
    void goodsRow()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원",
                          {{"OutPay", 100000.0}, {"MiPay", 40000.0}, {"BonusJanPay", 5000.0}}));
        QVERIFY(addRow(dm.DbInout, {{"Gono", "00001"},
                                    {"Gjong", "매출"},
                                    {"OutPay", 30000.0},
                                    {"InPay", 20000.0},
                                    {"MiPay", 10000.0},
                                    {"Point", 300.0}}));
        QVERIFY(DeleteSaleOrPayment(dm).ok);
        QCOMPARE(count(dm, "Inout"), 0);
        QCOMPARE(memberNum(dm, "00001", "OutPay"), 70000.0);
        QCOMPARE(memberNum(dm, "00001", "MiPay"), 30000.0);
        QCOMPARE(memberNum(dm, "00001", "BonusJanPay"), 4700.0);
    }

    // A row of kind "기타" is deleted without changing any of the six totals.
    void rowOfOtherKindChangesNoMember()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원", {{"OutPay", 100000.0}}));
        QVERIFY(addRow(dm.DbInout, {{"Gono", "00001"},
                                    {"Gjong", "기타"},
                                    {"OutPay", 30000.0},
                                    {"InPay", 20000.0},
                                    {"Point", 300.0}}));
        const QVariantMap before = totals(dm, "00001");
        QVERIFY(DeleteSaleOrPayment(dm).ok);
        QCOMPARE(count(dm, "Inout"), 0);
        QCOMPARE(totals(dm, "00001"), before);
    }

    // What the desk posts, deleted again, leaves every total where it started.
    void postedThenDeleted_data()
    {
        // Each posting must change some total, and deleting the one Inout row it wrote must bring
        // all six back exactly.
        QTest::addColumn<QString>("what");
        QTest::newRow("cash payment of 20,000") << "cash payment";
        QTest::newRow("points payment of 20,000") << "points payment";
        QTest::newRow("sale 15,500 x 2 in cash") << "cash sale";
        QTest::newRow("sale by card, part paid") << "card sale";
        QTest::newRow("sale from points") << "points sale";
    }
    void postedThenDeleted()
    {
        QFETCH(QString, what);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원",
                          {{"OutPay", 120000.0}, {"MiPay", 50000.0}, {"BonusJanPay", 30000.0}}));
        const QVariantMap start = totals(dm, "00001");
        const QTime now(12, 0);
        OpResult r;
        if (what == "cash payment")
            r = PostPayment(dm, {"2024-07-15", "", 20000, "현금"}, today, now);
        else if (what == "points payment")
            r = PostPayment(dm, {"2024-07-15", "", 20000, "적립금"}, today, now);
        else if (what == "cash sale")
            r = PostGoodsSale(dm, {"2024-07-15", "1", "a", 15500, 2, 31000, 31000, 0, "현금"}, now);
        else if (what == "card sale")
            r = PostGoodsSale(
                dm, {"2024-07-15", "1", "a", 15500, 2, 31000, 20000, 11000, "신용카드"}, now);
        else
            r = PostGoodsSale(dm, {"2024-07-15", "1", "a", 15500, 2, 31000, 31000, 0, "적립금"},
                              now);
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(totals(dm, "00001") != start);
        // Paying 20000 from points lowers both MiPay (50000 → 30000) and BonusJanPay (30000 →
        // 10000), and the delete must restore both.
        if (what == "points payment") {
            QCOMPARE(memberNum(dm, "00001", "MiPay"), 30000.0);
            QCOMPARE(memberNum(dm, "00001", "BonusJanPay"), 10000.0);
        }
        // The table object holds the posted row, which DeleteSaleOrPayment then deletes as the
        // current row.
        QCOMPARE(dm.DbInout->recordCount(), 1);
        QVERIFY(DeleteSaleOrPayment(dm).ok);
        QCOMPARE(count(dm, "Inout"), 0);
        QCOMPARE(totals(dm, "00001"), start);
    }

    // Deleting the coupon sale takes its OutPay and Cnt off the member: 150000 − 50000 = 100000
    // and Outcount 30 − 10 = 20. Jancount goes 4 − 10 = −6, since no lower bound is applied.
    void couponSale()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(
            dm, "00001", "홍길동", "쿠폰회원",
            {{"OutPay", 150000.0}, {"Outcount", 30.0}, {"Jancount", 4.0}, {"Status", "True"}}));
        QVERIFY(
            addRow(dm.DbInout3,
                   {{"Gono", "00001"}, {"GDate", "2024-07-01"}, {"OutPay", 50000.0}, {"Cnt", 10}}));
        QVERIFY(DeleteCouponSale(dm).ok);
        QCOMPARE(count(dm, "Inout3"), 0);
        QCOMPARE(memberNum(dm, "00001", "OutPay"), 100000.0);
        QCOMPARE(memberNum(dm, "00001", "Outcount"), 20.0);
        QCOMPARE(memberNum(dm, "00001", "Jancount"), -6.0);           // no lower bound
        QCOMPARE(memberText(dm, "00001", "Status"), QString("True")); // not worked out again
    }

    // Assigning locker 12 writes one RacaUsed row. Deleting that history must leave the Raca rows
    // and the member's RacaNo as they were, and deleting the daily ticket must leave the member's
    // totals unchanged.
    void lockerHistoryAndTicketRowsChangeNothingElse()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(CreateLockers(dm).ok);
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원"));
        LockerEntry e = OpenLocker(dm, 12);
        e.pay = 30000;
        e.prePay = 10000;
        QVERIFY(AssignLocker(dm, e, today, QTime(9, 0)).ok);
        QVERIFY(PostDayTicket(dm, {"0001", "헬스", 5000, 3, 15000}, today, QTime(9, 0)).ok);
        QCOMPARE(dm.DbRacaUsed->recordCount(), 1);
        // The "\n" after "## Raca" keeps the match off the "## RacaUsed" heading, so the section
        // is exactly the Raca table's rows.
        const QString raca = snapshot(dm).section("## Raca\n", 1).section("## RacaUsed", 0, 0);
        const QVariantMap before = totals(dm, "00001");

        QVERIFY(DeleteLockerHistory(dm).ok);
        QCOMPARE(count(dm, "RacaUsed"), 0);
        QCOMPARE(snapshot(dm).section("## Raca\n", 1).section("## RacaUsed", 0, 0), raca);
        QCOMPARE(memberText(dm, "00001", "RacaNo"), QString("12"));

        QVERIFY(DeleteDayTicket(dm).ok);
        QCOMPARE(count(dm, "Inout2"), 0);
        QCOMPARE(totals(dm, "00001"), before);
    }

    // On fresh data every target is empty. With one member added, each target from 1 on still has
    // no row, so each DeleteCurrent must fail without writing anything.
    void emptyLists()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        for (int t = 0; t <= int(DeleteTarget::LockerHistory); ++t)
            QVERIFY(Deletion::isEmpty(dm, DeleteTarget(t)));
        QVERIFY(addMember(dm, "00001", "홍길동"));
        QVERIFY(!Deletion::isEmpty(dm, DeleteTarget::Member));
        QVERIFY(Deletion::isEmpty(dm, DeleteTarget::SaleOrPayment));
        const QString before = snapshot(dm);
        for (int t = 1; t <= int(DeleteTarget::LockerHistory); ++t)
            QVERIFY(!DeleteCurrent(dm, DeleteTarget(t), today).ok);
        QCOMPARE(snapshot(dm), before);
    }

    // Member 00001 gets three RacaUsed rows from assigning, reclaiming and assigning locker 17
    // again, plus rows in each other table and a photo file. The delete must remove all of them,
    // reset locker 17 to empty, and keep member 00002, its locker 18 and the daily tickets.
    // Afterwards 00002 is the current member, with its one visit and no registrations.
    void memberCascade()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(CreateLockers(dm).ok);
        QVERIFY(addMember(dm, "00002", "이몽룡", "기간회원"));
        QVERIFY(addRow(dm.DbVisit, {{"Gono", "00002"}, {"InDate", "2024-07-01"}}));
        QVERIFY(addRow(dm.DbInout, {{"Gono", "00002"}, {"Gjong", "매출"}, {"OutPay", 1.0}}));
        LockerEntry other = OpenLocker(dm, 18);
        QVERIFY(AssignLocker(dm, other, today, QTime(9, 0)).ok);

        QVERIFY(addMember(dm, "00001", "홍길동", "쿠폰회원", {{"imgpath", "00001.jpg"}}));
        LockerEntry e = OpenLocker(dm, 17);
        e.prePay = 10000;
        QVERIFY(AssignLocker(dm, e, today, QTime(9, 0)).ok);
        QVERIFY(ReclaimLocker(dm, OpenLocker(dm, 17), today, QTime(9, 5)).ok);
        e = OpenLocker(dm, 17);
        e.pay = 20000;
        QVERIFY(AssignLocker(dm, e, today, QTime(9, 6)).ok);
        QCOMPARE(count(dm, "RacaUsed WHERE Gono = '00001'"), 3);
        QVERIFY(addRow(dm.DbVisit, {{"Gono", "00001"}, {"InDate", "2024-07-01"}}));
        QVERIFY(addRow(dm.DbVisit, {{"Gono", "00001"}, {"InDate", "2024-07-02"}}));
        QVERIFY(addRow(dm.DbRegistry, {{"Gono", "00001"}, {"EndDate", "2024-12-31"}}));
        QVERIFY(addRow(dm.DbInout, {{"Gono", "00001"}, {"Gjong", "매출"}, {"OutPay", 1.0}}));
        QVERIFY(addRow(dm.DbInout, {{"Gono", "00001"}, {"Gjong", "입금"}, {"InPay", 1.0}}));
        QVERIFY(addRow(dm.DbInout3, {{"Gono", "00001"}, {"Cnt", 10}}));
        QVERIFY(PostDayTicket(dm, {"0001", "헬스", 5000, 3, 15000}, today, QTime(9, 0)).ok);
        // The photo is written under the member's imgpath name in the photo folder, so the cascade
        // has a file to remove.
        QDir().mkpath(dm.photoFolder());
        const QString photo = QDir(dm.photoFolder()).filePath("00001.jpg");
        {
            QFile f(photo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("jpeg");
        }
        // DeleteMember works on the current member, so 00001 is made current after 00002 was
        // added.
        QVERIFY(selectMember(dm, "00001"));
        QCOMPARE(dm.DbVisit->recordCount(), 2);

        const OpResult r = DeleteMember(dm);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(count(dm, "Gomast WHERE Gono = '00001'"), 0);
        for (const char *t : {"RacaUsed", "Registry", "Inout", "Inout3", "Visit"})
            QCOMPARE(count(dm, QString("%1 WHERE Gono = '00001'").arg(t)), 0);
        QCOMPARE(count(dm, "Raca WHERE RacaNo = 17 AND Status = 0 AND Gono = '' AND Name = '' "
                           "AND sDate = '' AND eDate = '' AND Pay = 0 AND prePay = 0"),
                 1);
        QVERIFY(!QFile::exists(photo));
        // the other member, the daily tickets and the cash book stay
        QCOMPARE(count(dm, "Gomast"), 1);
        QCOMPARE(count(dm, "Visit WHERE Gono = '00002'"), 1);
        QCOMPARE(count(dm, "Inout WHERE Gono = '00002'"), 1);
        QCOMPARE(count(dm, "RacaUsed WHERE Gono = '00002'"), 1);
        QCOMPARE(count(dm, "Raca WHERE RacaNo = 18 AND Gono = '00002' AND Status = 1"), 1);
        QCOMPARE(count(dm, "Inout2"), 1);
        // the window's lists show the member now current
        QCOMPARE(dm.DbGomast->text("Gono"), QString("00002"));
        QCOMPARE(dm.DbVisit->recordCount(), 1);
        QCOMPARE(dm.DbRegistry->recordCount(), 0);
    }

    // Deleting the only member, who has no locker and an empty imgpath, removes the member and the
    // visits and empties the visit list, while the photo folder stays.
    void cascadeOfTheLastMember()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원", {{"imgpath", ""}}));
        QVERIFY(addRow(dm.DbVisit, {{"Gono", "00001"}, {"InDate", "2024-07-01"}}));
        QVERIFY(QDir().mkpath(dm.photoFolder())); // the folder of other photos
        QVERIFY(DeleteMember(dm).ok);             // no lockers, no photo
        QCOMPARE(count(dm, "Gomast"), 0);
        QCOMPARE(count(dm, "Visit"), 0);
        QCOMPARE(dm.DbVisit->recordCount(), 0);
        QVERIFY(QDir(dm.photoFolder()).exists()); // the folder itself is never removed
    }

    // A data folder without a "Data" part keeps the photos in the data folder itself, whose
    // path has no separator at its end: the photo inside it goes, a file of the same name run
    // together with the folder's name (beside the folder) stays.
    void photoInAFolderWithoutSeparator()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        const QString folder = env.path("Store");
        // Renaming the data folder to "Store" and opening a new TDm on it gives a store whose
        // photo folder is the data folder itself.
        QVERIFY(QDir().rename(env.dataFolder(), folder));
        TDm dm;
        QVERIFY2(dm.open(folder), qPrintable(dm.lastError()));
        QVERIFY(!dm.photoFolder().endsWith('/'));
        QCOMPARE(QDir(dm.photoFolder()).absolutePath(), QDir(folder).absolutePath());

        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원", {{"imgpath", "00001.jpg"}}));
        const QString photo = QDir(folder).filePath("00001.jpg");
        // The name formed by joining the folder and the file with no separator, e.g.
        // ".../Store00001.jpg", lies beside the folder and must survive the delete.
        const QString beside = folder + "00001.jpg";
        for (const QString &file : {photo, beside}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("jpeg");
        }
        QVERIFY(selectMember(dm, "00001"));

        const OpResult r = DeleteMember(dm);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(count(dm, "Gomast"), 0);
        QVERIFY(!QFile::exists(photo));
        QVERIFY(QFile::exists(beside));
    }

    // Each row aborts one step of a delete. The status row fires only when Status is set to
    // 'False', which deleting the member's only registration does on 2024-07-15, after the totals
    // update has already passed.
    void failureChangesNothing_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("when");
        QTest::newRow("cascade: locker") << int(DeleteTarget::Member) << "BEFORE UPDATE ON Raca";
        QTest::newRow("cascade: history") << int(DeleteTarget::Member) << "BEFORE DELETE ON Inout3";
        QTest::newRow("cascade: visits") << int(DeleteTarget::Member) << "BEFORE DELETE ON Visit";
        QTest::newRow("cascade: member") << int(DeleteTarget::Member) << "BEFORE DELETE ON Gomast";
        QTest::newRow("registration: totals")
            << int(DeleteTarget::Registration) << "BEFORE UPDATE ON Gomast";
        QTest::newRow("registration: status")
            << int(DeleteTarget::Registration)
            << "BEFORE UPDATE OF Status ON Gomast WHEN NEW.Status = 'False'";
        QTest::newRow("registration: row")
            << int(DeleteTarget::Registration) << "BEFORE DELETE ON Registry";
        QTest::newRow("visit: member") << int(DeleteTarget::Visit) << "BEFORE UPDATE ON Gomast";
        QTest::newRow("sale: row") << int(DeleteTarget::SaleOrPayment) << "BEFORE DELETE ON Inout";
        QTest::newRow("coupon: row") << int(DeleteTarget::CouponSale) << "BEFORE DELETE ON Inout3";
        QTest::newRow("ticket") << int(DeleteTarget::DayTicket) << "BEFORE DELETE ON Inout2";
        QTest::newRow("locker history")
            << int(DeleteTarget::LockerHistory) << "BEFORE DELETE ON RacaUsed";
    }
    // Everything a delete could touch is set up first: locker 17, a visit, a registration, sale
    // and coupon rows, a daily ticket and a photo file. After the injected failure, the message
    // must carry the trigger's text, and the snapshot, photo, Browse state, current member and
    // visit list must all be as before.
    void failureChangesNothing()
    {
        QFETCH(int, target);
        QFETCH(QString, when);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(CreateLockers(dm).ok);
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원",
                          {{"imgpath", "00001.jpg"},
                           {"OutPay", 300000.0},
                           {"MiPay", 50000.0},
                           {"Incount", 1.0},
                           {"Outcount", 10.0},
                           {"Jancount", 10.0},
                           {"StartDate", "2024-01-01"},
                           {"EndDate", "2024-12-31"},
                           {"Status", "True"}}));
        QVERIFY(AssignLocker(dm, OpenLocker(dm, 17), today, QTime(9, 0)).ok);
        QVERIFY(addRow(dm.DbVisit, {{"Gono", "00001"}, {"InDate", "2024-07-01"}}));
        QVERIFY(addRow(dm.DbRegistry, {{"Gono", "00001"},
                                       {"StartDate", "2024-01-01"},
                                       {"EndDate", "2024-12-31"},
                                       {"Outpay", 300000.0},
                                       {"MiPay", 50000.0}}));
        QVERIFY(addRow(dm.DbInout, {{"Gono", "00001"}, {"Gjong", "매출"}, {"OutPay", 1.0}}));
        QVERIFY(addRow(dm.DbInout3, {{"Gono", "00001"}, {"Cnt", 10}}));
        QVERIFY(PostDayTicket(dm, {"0001", "헬스", 5000, 3, 15000}, today, QTime(9, 0)).ok);
        // The photo must still exist after a failed member delete, so the file is only removed
        // when the database part succeeds.
        const QString photo = QDir(dm.photoFolder()).filePath("00001.jpg");
        {
            QDir().mkpath(dm.photoFolder());
            QFile f(photo);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(selectMember(dm, "00001"));
        const QString before = snapshot(dm);
        QVERIFY(injectFailure(dm, when));

        const OpResult r = DeleteCurrent(dm, DeleteTarget(target), today);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains("injected failure"), qPrintable(r.message));
        QCOMPARE(snapshot(dm), before);
        QVERIFY(QFile::exists(photo));
        QVERIFY(allBrowsing(dm));
        QCOMPARE(dm.DbGomast->text("Gono"), QString("00001"));
        QCOMPARE(dm.DbVisit->recordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_Deletion)
#include "tst_Deletion.moc"
