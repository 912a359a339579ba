/*
 * Exercises the locker board and its operations against a freshly created data set. CreateLockers
 * builds 1,620 numbered lockers, shown as six pages of 27 rows by 10 columns. OpenLocker turns a
 * locker number and the current member into a LockerEntry whose mode says what may be done, and
 * AssignLocker, ReclaimLocker and ChangeLocker act on that entry. Assigning and reclaiming keep
 * the Raca row, the member's RacaNo and the RacaUsed history in step, while ResetLockers drops the
 * lockers but keeps the history. Each operation that fails midway must leave the database exactly
 * as it was, checked by comparing snapshots taken before and after an injected failure.
 */
#include "sales/Locker.h"

#include "data/uDm.h"
#include "sales/SalesTestData.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace SalesTest;

class tst_Locker : public QObject
{
    Q_OBJECT
    const QDate today{2008, 4, 2};
    // A fixed clock, so the history rows' GDate, GMonth and Gtime can be compared exactly.
    const QTime now{11, 45, 0};

    // lockers created, two period members; member 00001 current
    static void prepare(TDm &dm)
    {
        QVERIFY(CreateLockers(dm).ok);
        // Both are period members. Their StartDate and EndDate are the period that OpenLocker
        // proposes when a locker is opened for them.
        QVERIFY(addMember(dm, "00002", "이몽룡", "기간회원",
                          {{"StartDate", "2008-01-01"}, {"EndDate", "2008-12-31"}}));
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원",
                          {{"StartDate", "2008-03-01"}, {"EndDate", "2008-08-31"}}));
    }

    // Reads the Raca row straight through SQL rather than through the DbRaca dataset, so it sees
    // what was written whatever state the dataset is in. An unknown number gives an empty map,
    // whose fields then read as empty or zero.
    static QVariantMap locker(TDm &dm, int n)
    {
        QSqlQuery q(dm.Database.db());
        q.prepare("SELECT * FROM Raca WHERE RacaNo = ?");
        q.addBindValue(n);
        QVariantMap row;
        if (q.exec() && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                row.insert(q.record().fieldName(i), q.value(i));
        return row;
    }

    // Opens locker n for whichever member is current, sets the fee and deposit, and assigns it at
    // 10:00. A failure is only logged, not a test failure, so later checks on the locker, RacaNo
    // or snapshots have to catch it.
    static LockerEntry assign(TDm &dm, int n, double fee, double deposit, QDate today)
    {
        LockerEntry e = OpenLocker(dm, n);
        e.pay = fee;
        e.prePay = deposit;
        const OpResult r = AssignLocker(dm, e, today, QTime(10, 0));
        if (!r.ok)
            qWarning("%s", qPrintable(r.message));
        return e;
    }

private slots:
    void board_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("number");
        // Lockers are numbered page × 270 + row × 10 + column + 1. For example, page 5, row 26,
        // column 9 gives 1,350 + 260 + 9 + 1 = 1,620.
        QTest::newRow("first cell") << 0 << 0 << 0 << 1;
        QTest::newRow("end of first row") << 0 << 0 << 9 << 10;
        QTest::newRow("second row") << 0 << 1 << 0 << 11;
        QTest::newRow("end of page 0") << 0 << 26 << 9 << 270;
        QTest::newRow("page 1") << 1 << 0 << 0 << 271;
        QTest::newRow("last cell") << 5 << 26 << 9 << 1620;
    }
    void board()
    {
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, number);
        QCOMPARE(Locker::numberAt(page, row, column), number);
    }

    void createAndPages()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(!Locker::lockersExist(dm));
        // Even with no lockers, a page still yields 270 cells, all empty.
        QStringList empty = Locker::pageTexts(dm, 0);
        QCOMPARE(empty.size(), 270);
        QVERIFY(std::all_of(empty.cbegin(), empty.cend(),
                            [](const QString &s) { return s.isEmpty(); }));

        QVERIFY(CreateLockers(dm).ok);
        QVERIFY(Locker::lockersExist(dm));
        QCOMPARE(count(dm, "Raca"), 1620);
        // Every new locker starts free, with status 0 and no holder code or name. The DISTINCT
        // count shows that each number from 1 to 1,620 appears exactly once.
        QCOMPARE(count(dm, "Raca WHERE Status = 0 AND Gono = '' AND Name = ''"), 1620);
        QCOMPARE(count(dm, "(SELECT DISTINCT RacaNo FROM Raca WHERE RacaNo BETWEEN 1 AND 1620)"),
                 1620);
        // The DbRaca dataset must see the new rows too, not just the table.
        QCOMPARE(dm.DbRaca->recordCount(), 1620);

        // A cell reads as the four-digit number, a space and the holder's name, empty here. Index
        // 12 of page 0 is locker 13.
        const QStringList p0 = Locker::pageTexts(dm, 0);
        QCOMPARE(p0.size(), 270);
        QCOMPARE(p0.first(), QString("0001 "));
        QCOMPARE(p0.at(12), QString("0013 "));
        QCOMPARE(p0.last(), QString("0270 "));
        const QStringList p5 = Locker::pageTexts(dm, 5);
        QCOMPARE(p5.first(), QString("1351 "));
        QCOMPARE(p5.last(), QString("1620 "));

        // making them again starts over
        QVERIFY(addMember(dm, "00001", "홍길동"));
        assign(dm, 7, 0, 0, today);
        // Running creation again replaces the assigned locker 7 with a free one, so all 1,620 are
        // back to status 0.
        QVERIFY(CreateLockers(dm).ok);
        QCOMPARE(count(dm, "Raca"), 1620);
        QCOMPARE(count(dm, "Raca WHERE Status = 0"), 1620);
    }

    void assignAndReclaim_data()
    {
        QTest::addColumn<double>("deposit");
        QTest::addColumn<int>("refundRows");
        QTest::newRow("deposit 10,000 is refunded") << 10000.0 << 1;
        QTest::newRow("no deposit, no refund row") << 0.0 << 0;
    }
    void assignAndReclaim()
    {
        QFETCH(double, deposit);
        QFETCH(int, refundRows);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        prepare(dm);

        // A free locker opened for the current member proposes that member's own period, with fee
        // and deposit at zero for the desk to fill.
        LockerEntry e = OpenLocker(dm, 17);
        QCOMPARE(e.mode, LockerEntry::Mode::Assign);
        QCOMPARE(e.racaNo, 17);
        QCOMPARE(e.gono, QString("00001"));
        QCOMPARE(e.name, QString("홍길동"));
        QCOMPARE(e.sDate, QString("2008-03-01")); // the member's period is proposed
        QCOMPARE(e.eDate, QString("2008-08-31"));
        QCOMPARE(e.pay, 0.0);
        QCOMPARE(e.prePay, 0.0);

        e.pay = 30000;
        e.prePay = deposit;
        e.eDate = "2008-09-30";
        // One assignment touches three tables: the locker row takes status 1 and the holder, the
        // member's RacaNo takes the locker number as text, and one sale row goes into RacaUsed.
        QVERIFY(AssignLocker(dm, e, today, now).ok);
        QVariantMap l = locker(dm, 17);
        QCOMPARE(l["Status"].toInt(), 1);
        QCOMPARE(l["Gono"].toString(), QString("00001"));
        QCOMPARE(l["Name"].toString(), QString("홍길동"));
        QCOMPARE(l["sDate"].toString(), QString("2008-03-01"));
        QCOMPARE(l["eDate"].toString(), QString("2008-09-30"));
        QCOMPARE(l["Pay"].toDouble(), 30000.0);
        QCOMPARE(l["prePay"].toDouble(), deposit);
        QCOMPARE(memberText(dm, "00001", "RacaNo"), QString("17"));
        QCOMPARE(count(dm, "RacaUsed"), 1);
        QVariantMap h = lastRow(dm, "RacaUsed");
        QCOMPARE(h["Gubun"].toString(), QString("판매"));
        QCOMPARE(h["GDate"].toString(), QString("2008-04-02"));
        QCOMPARE(h["GMonth"].toString(), QString("2008-04"));
        QCOMPARE(h["Gtime"].toString(), QString("11:45"));
        QCOMPARE(h["RacaNo"].toInt(), 17);
        QCOMPARE(h["Gono"].toString(), QString("00001"));
        QCOMPARE(h["sDate"].toString(), QString("2008-03-01"));
        QCOMPARE(h["eDate"].toString(), QString("2008-09-30"));
        QCOMPARE(h["Pay"].toDouble(), 30000.0);
        QCOMPARE(h["prePay"].toDouble(), deposit);
        // Index 16 of page 0 is locker 17, which now shows its holder's name.
        QCOMPARE(Locker::pageTexts(dm, 0).at(16), QString("0017 홍길동"));
        QCOMPARE(dm.DbRacaUsed->recordCount(), 1); // the member window's list follows

        // the holder is shown whoever is current
        QVERIFY(selectMember(dm, "00002"));
        // An occupied locker's entry carries the holder and terms from the locker row, not from
        // the current member 00002.
        LockerEntry held = OpenLocker(dm, 17);
        QCOMPARE(held.mode, LockerEntry::Mode::Occupied);
        QCOMPARE(held.gono, QString("00001"));
        QCOMPARE(held.name, QString("홍길동"));
        QCOMPARE(held.eDate, QString("2008-09-30"));
        QCOMPARE(held.pay, 30000.0);
        QCOMPARE(held.prePay, deposit);

        const QDate later(2008, 10, 1);
        // Reclaiming on a later day clears every holder field and resets status to 0, and it does
        // not move the member window away from 00002.
        QVERIFY(ReclaimLocker(dm, held, later, QTime(8, 3)).ok);
        // the window stays on the member it was on
        QCOMPARE(dm.DbGomast->text("Gono"), QString("00002"));
        l = locker(dm, 17);
        QCOMPARE(l["Status"].toInt(), 0);
        QCOMPARE(l["Gono"].toString(), QString());
        QCOMPARE(l["Name"].toString(), QString());
        QCOMPARE(l["sDate"].toString(), QString());
        QCOMPARE(l["eDate"].toString(), QString());
        QCOMPARE(l["Pay"].toDouble(), 0.0);
        QCOMPARE(l["prePay"].toDouble(), 0.0);
        QCOMPARE(memberText(dm, "00001", "RacaNo"), QString());
        // A refund row is written only when there was a deposit. It returns the deposit as a
        // negative prePay, and the 30,000 fee is kept.
        QCOMPARE(count(dm, "RacaUsed WHERE Gubun = '환불'"), refundRows);
        if (refundRows) {
            h = lastRow(dm, "RacaUsed");
            QCOMPARE(h["GDate"].toString(), QString("2008-10-01"));
            QCOMPARE(h["GMonth"].toString(), QString("2008-10"));
            QCOMPARE(h["Gtime"].toString(), QString("08:03"));
            QCOMPARE(h["RacaNo"].toInt(), 17);
            QCOMPARE(h["Gono"].toString(), QString("00001"));
            QCOMPARE(h["Name"].toString(), QString("홍길동"));
            QCOMPARE(h["Pay"].toDouble(), 0.0); // the fee is not refunded
            QCOMPARE(h["prePay"].toDouble(), -deposit);
        }
        QCOMPARE(Locker::pageTexts(dm, 0).at(16), QString("0017 "));
    }

    void secondLockerRefused()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        prepare(dm);
        assign(dm, 5, 0, 0, today);
        QCOMPARE(memberText(dm, "00001", "RacaNo"), QString("5"));
        const QString before = snapshot(dm);

        // Member 00001 already holds locker 5, so opening locker 6 for them is refused with the
        // message shown.
        const LockerEntry e = OpenLocker(dm, 6);
        QCOMPARE(e.mode, LockerEntry::Mode::Refused);
        QCOMPARE(e.message, QString("이미 다른 라카를 사용중인 회원입니다."));
        // the operation refuses too, should it be reached another way
        LockerEntry forced{LockerEntry::Mode::Assign, {}, 6, "00001", "홍길동", "", "", 0, 0};
        const OpResult r = AssignLocker(dm, forced, today, now);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString("이미 다른 라카를 사용중인 회원입니다."));
        // and an occupied locker cannot be given to anyone else
        QVERIFY(selectMember(dm, "00002"));
        // Locker 5 is already held by 00001, so assigning it to 00002 must fail as well.
        LockerEntry taken{LockerEntry::Mode::Assign, {}, 5, "00002", "이몽룡", "", "", 0, 0};
        QVERIFY(!AssignLocker(dm, taken, today, now).ok);
        // None of the three refused attempts may leave any trace.
        QCOMPARE(snapshot(dm), before);
    }

    void staleNumberDoesNotBlock()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(CreateLockers(dm).ok);
        // RacaNo 99 names a locker that is free, so it does not count as a locker the member
        // already holds, and assigning locker 3 overwrites it.
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원", {{"RacaNo", "99"}}));
        LockerEntry e = OpenLocker(dm, 3);
        QCOMPARE(e.mode, LockerEntry::Mode::Assign);
        QVERIFY(AssignLocker(dm, e, today, now).ok);
        QCOMPARE(memberText(dm, "00001", "RacaNo"), QString("3"));
    }

    void nothingToOpen()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동"));
        QCOMPARE(OpenLocker(dm, 1).mode, LockerEntry::Mode::None); // no lockers yet
        QVERIFY(CreateLockers(dm).ok);
        // Only numbers 1 to 1,620 exist, so 1,621 opens nothing.
        QCOMPARE(OpenLocker(dm, 1621).mode, LockerEntry::Mode::None);
        QVERIFY(dm.Database.exec("DELETE FROM Gomast"));
        // The rows were deleted by raw SQL, so the dataset must be refreshed before OpenLocker
        // sees that there is no current member.
        QVERIFY(dm.DbGomast->refresh());
        QCOMPARE(OpenLocker(dm, 1).mode, LockerEntry::Mode::None); // no member to give it to
    }

    void change()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        prepare(dm);
        assign(dm, 200, 30000, 10000, today);
        LockerEntry e = OpenLocker(dm, 200);
        QCOMPARE(e.mode, LockerEntry::Mode::Occupied);
        e.sDate = "2008-09-01";
        e.eDate = "2009-02-28";
        e.pay = 45000;
        e.prePay = 5000;
        // A change rewrites the period, fee and deposit in place and keeps the holder.
        QVERIFY(ChangeLocker(dm, e).ok);
        const QVariantMap l = locker(dm, 200);
        QCOMPARE(l["sDate"].toString(), QString("2008-09-01"));
        QCOMPARE(l["eDate"].toString(), QString("2009-02-28"));
        QCOMPARE(l["Pay"].toDouble(), 45000.0);
        QCOMPARE(l["prePay"].toDouble(), 5000.0);
        QCOMPARE(l["Gono"].toString(), QString("00001"));
        // The only history row is the one from the original assignment.
        QCOMPARE(count(dm, "RacaUsed"), 1); // no history row for a change
    }

    void reclaimWithoutHolder()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        prepare(dm);
        assign(dm, 9, 30000, 10000, today);
        // The locker is pointed at a member code that has no Gomast row. The refresh makes DbRaca,
        // and so OpenLocker, see that code.
        QVERIFY(dm.Database.exec("UPDATE Raca SET Gono = '77777' WHERE RacaNo = 9"));
        QVERIFY(dm.DbRaca->refresh());
        const QString before = snapshot(dm);
        const LockerEntry e = OpenLocker(dm, 9);
        const OpResult r = ReclaimLocker(dm, e, today, now);
        QVERIFY(!r.ok);
        // Reclaiming needs the holder's member row, so it fails with this message and changes
        // nothing.
        QCOMPARE(r.message, QString("에러 라카를 회수 할 수 없습니다."));
        QCOMPARE(snapshot(dm), before);
    }

    void reset()
    {
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        prepare(dm);
        // Member 00001 takes locker 1. Then 00002 becomes current and takes locker 1,620, the last
        // cell of page 5.
        assign(dm, 1, 1000, 1000, today);
        QVERIFY(selectMember(dm, "00002"));
        assign(dm, 1620, 1000, 0, today);
        QCOMPARE(Locker::pageTexts(dm, 5).last(), QString("1620 이몽룡"));
        QCOMPARE(Locker::ResetQuestion, QString("락커의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"));
        // ResetQuestion is the confirmation text shown before this step.
        QVERIFY(ResetLockers(dm).ok);
        QCOMPARE(count(dm, "Raca"), 0);
        QCOMPARE(count(dm, "Gomast WHERE RacaNo <> ''"), 0);
        QCOMPARE(dm.DbGomast->text("RacaNo"), QString());
        // Reset removes every locker row and clears RacaNo for all members, including the row
        // DbGomast is on. The two sale rows from the assignments stay.
        QCOMPARE(count(dm, "RacaUsed"), 2); // the history stays
        QVERIFY(!Locker::lockersExist(dm));
        const QStringList cells = Locker::pageTexts(dm, 0);
        QVERIFY(std::all_of(cells.cbegin(), cells.cend(),
                            [](const QString &s) { return s.isEmpty(); }));
    }

    void failureChangesNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("when");
        QTest::newRow("assign: locker") << "assign"
                                        << "BEFORE UPDATE ON Raca";
        QTest::newRow("assign: member") << "assign"
                                        << "BEFORE UPDATE ON Gomast";
        QTest::newRow("assign: history") << "assign"
                                         << "BEFORE INSERT ON RacaUsed";
        QTest::newRow("reclaim: member") << "reclaim"
                                         << "BEFORE UPDATE ON Gomast";
        QTest::newRow("reclaim: refund") << "reclaim"
                                         << "BEFORE INSERT ON RacaUsed";
        QTest::newRow("reclaim: locker") << "reclaim"
                                         << "BEFORE UPDATE ON Raca";
        QTest::newRow("change") << "change"
                                << "BEFORE UPDATE ON Raca";
        QTest::newRow("create: 1000th locker") << "create"
                                               << "BEFORE INSERT ON Raca WHEN NEW.RacaNo = 1000";
        QTest::newRow("reset: members") << "reset"
                                        << "BEFORE UPDATE ON Gomast";
    }
    void failureChangesNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QString, when);
        TestEnv env;
        QVERIFY(env.createData(today));
        TDm &dm = env.dm();
        prepare(dm);
        // Assignment tries locker 31 for 00002, who holds none. Reclaim and change act on locker
        // 30, held by 00001.
        assign(dm, 30, 30000, 10000, today); // held by 00001
        QVERIFY(selectMember(dm, "00002"));
        const QString before = snapshot(dm);
        QVERIFY(injectFailure(dm, when));
        OpResult r;
        if (operation == "assign") {
            r = AssignLocker(dm, OpenLocker(dm, 31), today, now);
        } else if (operation == "reclaim") {
            r = ReclaimLocker(dm, OpenLocker(dm, 30), today, now);
        } else if (operation == "change") {
            LockerEntry e = OpenLocker(dm, 30);
            e.eDate = "2010-01-01";
            r = ChangeLocker(dm, e);
        } else if (operation == "create") {
            r = CreateLockers(dm);
        } else {
            r = ResetLockers(dm);
        }
        QVERIFY(!r.ok);
        // A snapshot equal to the earlier one shows that no write from the failed operation
        // survived, whichever write the trigger stopped.
        QCOMPARE(snapshot(dm), before);
        QVERIFY(allBrowsing(dm));
        QCOMPARE(dm.DbGomast->text("Gono"), QString("00002"));
        // The member window stays on 00002, and DbRaca still lists all 1,620 lockers even after a
        // failed reset or re-creation.
        QCOMPARE(dm.DbRaca->recordCount(), 1620);
    }
};

QTEST_GUILESS_MAIN(tst_Locker)
#include "tst_Locker.moc"
