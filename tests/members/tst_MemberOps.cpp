/*
 * Tests the member operations against a new data store for each test: number assignment,
 * new-member defaults and save rules, renaming and renumbering across the history tables, counts,
 * row tones, visit routing, lookups, searches, resident-number masking and photo files. Each test
 * builds a TestEnv and takes its TDm. It seeds rows with TestData::addMember, addHistory or raw
 * SQL, calls one MemberOps function, and then checks both the returned result and the stored rows
 * through countWhere and TestData::stored. Failures in the middle of multi-table writes are forced
 * by SQLite triggers that RAISE(ABORT). The tests then check that nothing was half written and
 * that DbGomast keeps its state and the values typed into it.
 */
#include "members/MemberOps.h"

#include "base/PhotoFolder.h"
#include "catalogues/CatalogueOps.h"
#include "data/uDm.h"
#include "sales/Deletion.h"
#include "support/TestData.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace MemberOps;

namespace {

using TestData::addMember;

// Writes the ReadEnd setting, the width that nextNumber_data treats as the number mask, into the
// first row of DbSetUp. Returns false if that row cannot be put into edit mode, otherwise whatever
// post() reports.
bool setReadEnd(TDm &dm, int digits)
{
    TTable *s = dm.DbSetUp;
    // Moves to the first row so that edit() and post() act on it rather than on wherever the
    // cursor was left.
    s->first();
    if (!s->edit())
        return false;
    s->setNum(QStringLiteral("ReadEnd"), digits);
    return s->post();
}

// Counts the rows of `table` that match a raw SQL `where` clause; callers pass literal text such
// as "Gono = '00012'", or "1 = 1" for every row. Both values are pasted into the statement
// unescaped. Because arg(table, where) fills %1 and %2 in one pass, a '%' inside the clause is not
// replaced a second time.
int countWhere(TDm &dm, const QString &table, const QString &where)
{
    return TestData::count(dm,
                           QStringLiteral("SELECT Count(*) FROM %1 WHERE %2").arg(table, where));
}

// history of one member in every table that carries the member number
bool addHistory(TDm &dm, const QString &gono, const QString &name)
{
    // Seven rows per member: two visits, one registry entry, a sale and a payment in Inout, one
    // Inout3 row and one RacaUsed row. Later tests rely on these counts, for example two Inout
    // rows and two visits after a number change. gono and name are pasted in with arg, so they
    // must not contain a single quote.
    const QStringList sql{
        QStringLiteral("INSERT INTO Visit (Gono, Name, InDate) VALUES ('%1', '%2', '2024-01-02')"),
        QStringLiteral("INSERT INTO Visit (Gono, Name, InDate) VALUES ('%1', '%2', '2024-01-03')"),
        QStringLiteral(
            "INSERT INTO Registry (Gono, Name, GDate) VALUES ('%1', '%2', '2024-01-01')"),
        QStringLiteral("INSERT INTO Inout (Gono, Name, Gjong, GDate) VALUES ('%1', '%2', '매출', "
                       "'2024-01-04')"),
        QStringLiteral("INSERT INTO Inout (Gono, Name, Gjong, GDate) VALUES ('%1', '%2', '입금', "
                       "'2024-01-05')"),
        QStringLiteral("INSERT INTO Inout3 (Gono, Name, GDate) VALUES ('%1', '%2', '2024-01-06')"),
        QStringLiteral("INSERT INTO RacaUsed (Gono, Name, GDate, RacaNo) VALUES ('%1', '%2', "
                       "'2024-01-07', 5)"),
    };
    // Stops at the first statement that fails and leaves the earlier inserts in place; callers
    // only check the returned bool.
    for (const QString &s : sql)
        if (!dm.Database.exec(s.arg(gono, name)))
            return false;
    return true;
}

// The tables that carry a member's number and name as history. Raca is kept out because only the
// first locker follows a number change, so tests add Raca by hand where every row must match.
const QStringList kHistory{QStringLiteral("Visit"), QStringLiteral("Registry"),
                           QStringLiteral("Inout"), QStringLiteral("Inout3"),
                           QStringLiteral("RacaUsed")};

} // namespace

class tst_MemberOps : public QObject
{
    Q_OBJECT
private slots:
    // Each case gives the existing numbers, the ReadEnd mask width and the expected next number,
    // worked out from the highest existing Gono plus one and zero-padded to the mask.
    void nextNumber_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("readEnd");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty, five digits") << QStringList() << 5 << "00001";
        QTest::newRow("after the first") << QStringList{"00001"} << 5 << "00002";
        // Mask width 3: 99 + 1 = 100 already has three digits, so the leading zeros of "00099" are
        // not carried over.
        QTest::newRow("mask sets the minimum width") << QStringList{"00099"} << 3 << "100";
        // 999 + 1 = 1000 is wider than the mask of 3, and the number simply grows instead of being
        // cut.
        QTest::newRow("wider than the mask") << QStringList{"00999"} << 3 << "1000";
        QTest::newRow("gaps are not filled") << QStringList{"00001", "00005"} << 5 << "00006";
        // ReadEnd 0 here and 26 in the next row lie outside 1..25, so no zero padding is applied:
        // 7 + 1 gives "8".
        QTest::newRow("no mask below 1") << QStringList{"00007"} << 0 << "8";
        QTest::newRow("no mask above 25") << QStringList() << 26 << "1";
        // As text, "12" sorts after "00099", so the highest number by index is 12 and its
        // successor 13 is padded to "00013".
        QTest::newRow("card number sorts last, next is free")
            << QStringList{"00099", "12"} << 5 << "00013";
        // "12" sorts after "00099", and 13 is taken: the number is never given twice
        QTest::newRow("card number sorts last, next is taken")
            << QStringList{"00099", "00013", "12"} << 5 << "00100";
    }
    // Every data row starts from a new store with ReadEnd set before the members are added. The
    // last check shows that nextMemberNumber leaves DbGomast on the IGono index.
    void nextNumber()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, readEnd);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(setReadEnd(dm, readEnd));
        for (const QString &gono : existing)
            QVERIFY(addMember(dm, gono, QStringLiteral("회원") + gono));
        const NextNumber n = nextMemberNumber(dm);
        QVERIFY(n.ok);
        // QTEST compares against the "next" column of the current data row.
        QTEST(n.gono, "next");
        QCOMPARE(dm.DbGomast->indexName(), QStringLiteral("IGono"));
    }

    // With "A123" as the highest number, no next number can be computed. beginNewMember refuses,
    // names the offending number in its message, and leaves DbGomast browsing with only the two
    // seeded rows.
    void nonNumericHighestStopsNewMember()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, QStringLiteral("00001"), QStringLiteral("가")));
        QVERIFY(addMember(dm, QStringLiteral("A123"), QStringLiteral("나")));
        const OpResult r = beginNewMember(dm, QStringLiteral("다"), QDate(2024, 5, 1));
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains(QStringLiteral("A123")));
        QCOMPARE(dm.DbGomast->state(), TTable::State::Browse);
        QCOMPARE(countWhere(dm, "Gomast", "1 = 1"), 2);
    }

    // beginNewMember puts DbGomast into Insert with the next number, the given name and the given
    // date as FirstDate and LastDate. cancel() drops the pending row, so only the seeded member
    // remains.
    void newMemberDefaultsAndCancel()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, QStringLiteral("00001"), QStringLiteral("가")));
        QVERIFY(beginNewMember(dm, QStringLiteral("홍길동"), QDate(2024, 5, 1)).ok);
        TTable *g = dm.DbGomast;
        QCOMPARE(g->state(), TTable::State::Insert);
        QCOMPARE(g->text("Gono"), QStringLiteral("00002"));
        QCOMPARE(g->text("Name"), QStringLiteral("홍길동"));
        QCOMPARE(g->text("Gubun"), KindPeriod);
        QCOMPARE(g->text("Status"), QStringLiteral("F"));
        QCOMPARE(g->text("FirstDate"), QStringLiteral("2024-05-01"));
        QCOMPARE(g->text("LastDate"), QStringLiteral("2024-05-01"));
        // A blank start or end date is stored as a single space, not an empty string. statusByKind
        // and rowTones both feed this " " form back in as "no date".
        QCOMPARE(g->text("StartDate"), QStringLiteral(" "));
        QCOMPARE(g->text("EndDate"), QStringLiteral(" "));
        QCOMPARE(g->text("Dmto"), QStringLiteral("자택"));
        QCOMPARE(g->text("Dmyn"), QStringLiteral("발송함"));
        for (const char *f :
             {"Incount", "Outcount", "Jancount", "OutPay", "BonusJanPay", "MiPay", "Nai"}) {
            // Each counter and money field must be set to zero, not left NULL.
            QVERIFY2(!g->isNull(f), f);
            QCOMPARE(g->num(f), 0.0);
        }
        g->cancel();
        QCOMPARE(countWhere(dm, "Gomast", "1 = 1"), 1);

        // a number read from a card is kept as read
        QVERIFY(appendNewMember(dm, QStringLiteral("12"), QString(), QDate(2024, 5, 1)).ok);
        g->setText("Gubun", KindGeneral);
        QVERIFY(saveMember(dm, {}, QDate(2024, 5, 1)).ok);
        // Name = '' finds the row because the name was passed in empty.
        QCOMPARE(TestData::stored(dm, "SELECT Gono FROM Gomast WHERE Name = ''"),
                 QStringLiteral("12"));
    }

    // A period member's status is "True" only when today lies within start..end, both ends
    // included: 2024-01-01 and 2024-01-31 give True, while 2023-12-31 and 2024-02-01 give False.
    // Blank or impossible dates such as "2024-02-30" give False. A coupon's status follows its
    // remaining uses, whatever its dates. The general kind always gives "Anyall".
    void statusByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("uses");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("status");
        QTest::newRow("period, saved the day after the end")
            << KindPeriod << "2024-01-01"
            << "2024-01-31" << 0.0 << QDate(2024, 2, 1) << "False";
        QTest::newRow("period, on the last day")
            << KindPeriod << "2024-01-01"
            << "2024-01-31" << 0.0 << QDate(2024, 1, 31) << "True";
        QTest::newRow("period, on the first day")
            << KindPeriod << "2024-01-01"
            << "2024-01-31" << 0.0 << QDate(2024, 1, 1) << "True";
        QTest::newRow("period, before it starts")
            << KindPeriod << "2024-01-01"
            << "2024-01-31" << 0.0 << QDate(2023, 12, 31) << "False";
        QTest::newRow("period, blank dates") << KindPeriod << " "
                                             << " " << 0.0 << QDate(2024, 1, 5) << "False";
        QTest::newRow("period, no calendar date")
            << KindPeriod << "2024-02-30"
            << "2024-03-31" << 0.0 << QDate(2024, 3, 5) << "False";
        QTest::newRow("coupon with uses") << KindCoupon << " "
                                          << " " << 3.0 << QDate(2024, 1, 5) << "True";
        QTest::newRow("coupon without uses") << KindCoupon << "2024-01-01"
                                             << "2024-12-31" << 0.0 << QDate(2024, 1, 5) << "False";
        QTest::newRow("general") << KindGeneral << " "
                                 << " " << 0.0 << QDate(2024, 1, 5) << "Anyall";
    }
    // saveMember's second argument carries the birthday, start and end as typed text. The test
    // checks that the birthday and start are stored unchanged, while Status is derived from the
    // kind, the dates, Jancount and today.
    void statusByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(double, uses);
        QFETCH(QDate, today);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // today is passed to beginNewMember as well as to saveMember, so FirstDate and the status
        // check use the same day.
        QVERIFY(beginNewMember(dm, QStringLiteral("홍길동"), today).ok);
        dm.DbGomast->setText("Gubun", kind);
        dm.DbGomast->setNum("Jancount", uses);
        QVERIFY(saveMember(dm, {QStringLiteral("1990-01-01"), start, end}, today).ok);
        QTEST(TestData::stored(dm, "SELECT Status FROM Gomast"), "status");
        QCOMPARE(TestData::stored(dm, "SELECT StartDate FROM Gomast"), start);
        QCOMPARE(TestData::stored(dm, "SELECT BirthDay FROM Gomast"), QStringLiteral("1990-01-01"));
    }

    // A Gubun value that is not one of the known kinds makes saveMember refuse with a prompt. The
    // row stays in Insert so the form can be corrected, and nothing is written.
    void missingKindSavesNothing()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(beginNewMember(dm, QStringLiteral("홍길동"), QDate(2024, 5, 1)).ok);
        dm.DbGomast->setText("Gubun", QStringLiteral("회원"));
        const OpResult r = saveMember(dm, {}, QDate(2024, 5, 1));
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("회원구분을 입력하세요"));
        QCOMPARE(dm.DbGomast->state(), TTable::State::Insert);
        QCOMPARE(countWhere(dm, "Gomast", "1 = 1"), 0);
    }

    // Saving a changed name copies it into every history table and Raca, for that member number
    // only; member 00002's history keeps its own name. The last check reads the open DbVisit
    // object, so the save is expected to refresh the detail views as well.
    void renameReachesEveryHistoryTable()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, QStringLiteral("00001"), QStringLiteral("홍길동"),
                          {{"Gubun", KindGeneral}}));
        QVERIFY(addMember(dm, QStringLiteral("00002"), QStringLiteral("김철수")));
        QVERIFY(addHistory(dm, QStringLiteral("00001"), QStringLiteral("홍길동")));
        QVERIFY(addHistory(dm, QStringLiteral("00002"), QStringLiteral("김철수")));
        QVERIFY(dm.Database.exec("INSERT INTO Raca (RacaNo, Gono, Name) VALUES (5, '00001', "
                                 "'홍길동')"));
        QVERIFY(selectMember(dm, QStringLiteral("00001")));
        QVERIFY(dm.DbGomast->edit());
        dm.DbGomast->setText("Name", QStringLiteral("홍길순"));
        QVERIFY(saveMember(dm, {}, QDate(2024, 5, 1)).ok);
        // No row of 00001 may keep the old name. Each table must also still hold at least one row,
        // so a table that was emptied cannot pass.
        for (const QString &t : kHistory + QStringList{QStringLiteral("Raca")}) {
            QVERIFY2(countWhere(dm, t, "Gono = '00001' AND Name <> '홍길순'") == 0, qPrintable(t));
            QVERIFY2(countWhere(dm, t, "Gono = '00001'") > 0, qPrintable(t));
        }
        for (const QString &t : kHistory)
            QVERIFY2(countWhere(dm, t, "Gono = '00002' AND Name = '김철수'") > 0, qPrintable(t));
        // the detail objects show the new name at once
        QCOMPARE(dm.DbVisit->text("Name"), QStringLiteral("홍길순"));
    }

    // A trigger makes the Visit update abort, so the name copy fails partway. saveMember must undo
    // the member row too: Gomast keeps the old name and Inout has no row with the new one.
    // DbGomast stays in Edit with the typed name so the user can try again.
    void failedNameCopyUndoesTheSave()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, QStringLiteral("00001"), QStringLiteral("홍길동"),
                          {{"Gubun", KindGeneral}}));
        QVERIFY(addHistory(dm, QStringLiteral("00001"), QStringLiteral("홍길동")));
        QVERIFY(dm.Database.exec("CREATE TRIGGER fail_visit BEFORE UPDATE ON Visit BEGIN "
                                 "SELECT RAISE(ABORT, 'visit is locked'); END"));
        QVERIFY(selectMember(dm, QStringLiteral("00001")));
        QVERIFY(dm.DbGomast->edit());
        dm.DbGomast->setText("Name", QStringLiteral("홍길순"));
        const OpResult r = saveMember(dm, {}, QDate(2024, 5, 1));
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains(QStringLiteral("visit is locked")));
        QCOMPARE(TestData::stored(dm, "SELECT Name FROM Gomast"), QStringLiteral("홍길동"));
        QCOMPARE(countWhere(dm, "Inout", "Name = '홍길순'"), 0);
        // the form goes on with what was typed
        QCOMPARE(dm.DbGomast->state(), TTable::State::Edit);
        QCOMPARE(dm.DbGomast->text("Name"), QStringLiteral("홍길순"));

        // a new member whose save failed is still a new row with its values
        dm.DbGomast->cancel();
        // The first trigger is dropped so that only the Inout3 trigger below can fail the second
        // save.
        QVERIFY(dm.Database.exec("DROP TRIGGER fail_visit"));
        QVERIFY(dm.Database.exec("CREATE TRIGGER fail_inout BEFORE UPDATE ON Inout3 BEGIN "
                                 "SELECT RAISE(ABORT, 'locked'); END"));
        // An Inout3 row already carrying number 00002 is placed before the new member exists, so
        // that saving new member 00002 runs into the Inout3 trigger.
        QVERIFY(dm.Database.exec("INSERT INTO Inout3 (Gono, Name) VALUES ('00002', 'x')"));
        QVERIFY(beginNewMember(dm, QStringLiteral("새회원"), QDate(2024, 5, 1)).ok);
        QCOMPARE(dm.DbGomast->text("Gono"), QStringLiteral("00002"));
        QVERIFY(!saveMember(dm, {}, QDate(2024, 5, 1)).ok);
        QCOMPARE(dm.DbGomast->state(), TTable::State::Insert);
        QCOMPARE(dm.DbGomast->text("Name"), QStringLiteral("새회원"));
        QCOMPARE(countWhere(dm, "Gomast", "1 = 1"), 1);
    }

    // Renumbering 00012 to 00100 moves every history row, renames the photo file and imgpath, and
    // also stores a field that was typed into the open Edit row. Member 00013's rows are left
    // untouched.
    void numberChangeMovesEverything()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, QStringLiteral("00012"), QStringLiteral("홍길동"),
                          {{"imgpath", QStringLiteral("00012.jpg")}}));
        QVERIFY(addMember(dm, QStringLiteral("00013"), QStringLiteral("김철수")));
        QVERIFY(addHistory(dm, QStringLiteral("00012"), QStringLiteral("홍길동")));
        QVERIFY(addHistory(dm, QStringLiteral("00013"), QStringLiteral("김철수")));
        QVERIFY(dm.Database.exec("INSERT INTO Raca (RacaNo, Gono) VALUES (3, '00012')"));
        QVERIFY(dm.Database.exec("INSERT INTO Raca (RacaNo, Gono) VALUES (4, '00012')"));
        // A locker row with an empty number; the change must not pick it up.
        QVERIFY(dm.Database.exec("INSERT INTO Raca (RacaNo, Gono) VALUES (9, '')"));
        // The photo folder path comes from the store. The file is created here so that the rename
        // has something to move.
        const QDir photos(dm.photoFolder());
        QVERIFY(QDir().mkpath(photos.path())); // made when the photo was stored
        QFile photo(photos.filePath("00012.jpg"));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("jpeg");
        photo.close();

        QVERIFY(selectMember(dm, QStringLiteral("00012")));
        QVERIFY(dm.DbGomast->edit());
        dm.DbGomast->setText("Tel1", QStringLiteral("02-555-1234")); // typed before "변경"
        const NumberChange c =
            changeMemberNumber(dm, QStringLiteral("00012"), QStringLiteral("00100"));
        QCOMPARE(int(c.outcome), int(NumberChange::Outcome::Changed));
        QVERIFY(c.photoRenamed);
        TTable *g = dm.DbGomast;
        QCOMPARE(g->state(), TTable::State::Edit);
        QCOMPARE(g->text("Gono"), QStringLiteral("00100"));
        QCOMPARE(g->text("imgpath"), QStringLiteral("00100.jpg"));
        QCOMPARE(TestData::stored(dm, "SELECT Tel1 FROM Gomast WHERE Gono = '00100'"),
                 QStringLiteral("02-555-1234"));
        for (const QString &t : kHistory) {
            QVERIFY2(countWhere(dm, t, "Gono = '00012'") == 0, qPrintable(t));
            QVERIFY2(countWhere(dm, t, "Gono = '00100'") > 0, qPrintable(t));
            QVERIFY2(countWhere(dm, t, "Gono = '00013'") > 0, qPrintable(t));
        }
        // The sale and the payment seeded by addHistory both move.
        QCOMPARE(countWhere(dm, "Inout", "Gono = '00100'"), 2); // sale and payment
        // only the first locker of the old number follows
        QCOMPARE(TestData::stored(dm, "SELECT RacaNo FROM Raca WHERE Gono = '00100'"),
                 QStringLiteral("3"));
        // Locker 4 stays on the old number, and the locker with the empty number keeps its blank
        // Gono.
        QCOMPARE(countWhere(dm, "Raca", "Gono = '00012'"), 1);
        QCOMPARE(countWhere(dm, "Raca", "Gono = ''"), 1);
        QVERIFY(!QFile::exists(photos.filePath("00012.jpg")));
        QVERIFY(QFile::exists(photos.filePath("00100.jpg")));
        // the detail lists follow the member under the new number, locker history included
        g->cancel();
        QCOMPARE(dm.DbVisit->recordCount(), 2);
        QCOMPARE(dm.DbRacaUsed->recordCount(), 1);
    }

    // Three refusals, each leaving the member where it was: a number that is already taken
    // (Exists), a blank number (Refused), and a store error halfway through (Failed). In the last
    // case a Registry trigger aborts after other tables could already have been written, so every
    // change must be rolled back.
    void numberChangeRefusals()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, QStringLiteral("00012"), QStringLiteral("홍길동"),
                          {{"imgpath", QStringLiteral("00012.jpg")}}));
        QVERIFY(addMember(dm, QStringLiteral("00100"), QStringLiteral("김철수")));
        QVERIFY(addHistory(dm, QStringLiteral("00012"), QStringLiteral("홍길동")));
        QVERIFY(selectMember(dm, QStringLiteral("00012")));
        // The rowId is kept to prove that the cursor is not moved onto the member who already
        // holds 00100.
        const qint64 member = dm.DbGomast->rowId();
        QVERIFY(dm.DbGomast->edit());

        NumberChange c = changeMemberNumber(dm, QStringLiteral("00012"), QStringLiteral("00100"));
        QCOMPARE(int(c.outcome), int(NumberChange::Outcome::Exists));
        QCOMPARE(c.message, QStringLiteral("이미 있는 번호입니다.\r\r다른 번호를 입력하세요"));
        QCOMPARE(dm.DbGomast->rowId(), member);
        QCOMPARE(dm.DbGomast->state(), TTable::State::Edit);
        QCOMPARE(countWhere(dm, "Visit", "Gono = '00012'"), 2);

        // Two spaces count as no number at all.
        c = changeMemberNumber(dm, QStringLiteral("00012"), QStringLiteral("  "));
        QCOMPARE(int(c.outcome), int(NumberChange::Outcome::Refused));
        QCOMPARE(countWhere(dm, "Gomast", "Gono = '00012'"), 1);

        // a store error in the middle changes nothing at all
        QVERIFY(dm.Database.exec("CREATE TRIGGER fail_reg BEFORE UPDATE ON Registry BEGIN "
                                 "SELECT RAISE(ABORT, 'registry is locked'); END"));
        // Registry is one of the history tables, so the renumbering reaches it and the trigger
        // aborts the whole change.
        c = changeMemberNumber(dm, QStringLiteral("00012"), QStringLiteral("00200"));
        QCOMPARE(int(c.outcome), int(NumberChange::Outcome::Failed));
        QVERIFY(c.message.contains(QStringLiteral("registry is locked")));
        QCOMPARE(countWhere(dm, "Gomast", "Gono = '00012'"), 1);
        QCOMPARE(countWhere(dm, "Visit", "Gono = '00012'"), 2);
        QCOMPARE(countWhere(dm, "Inout", "Gono = '00012'"), 2);
        QCOMPARE(dm.DbGomast->rowId(), member);
        QCOMPARE(dm.DbGomast->text("Gono"), QStringLiteral("00012"));
    }

    // A name typed before the number change is saved together with its copy in the history:
    // both are written when the change goes through or the number is taken, neither when the
    // change fails.
    void numberChangeSavesTheName_data()
    {
        // "newNo" is the number asked for, "failure" is the timing and target of an aborting
        // trigger (empty for none), and storedNo/storedName are what Gomast and every history
        // table must hold afterwards.
        QTest::addColumn<QString>("newNo");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("storedNo");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("changed") << "00100"
                                 << "" << int(NumberChange::Outcome::Changed) << "00100"
                                 << "홍길순";
        // The number is taken, so the change is refused, yet the typed name is still saved under
        // the old number 00012.
        QTest::newRow("number taken") << "00013"
                                      << "" << int(NumberChange::Outcome::Exists) << "00012"
                                      << "홍길순";
        // BEFORE UPDATE OF Gono fires only when the number column is written, so the renumbering
        // step fails while name updates to Registry would pass.
        QTest::newRow("renumbering fails")
            << "00200"
            << "BEFORE UPDATE OF Gono ON Registry" << int(NumberChange::Outcome::Failed) << "00012"
            << "홍길동";
        // BEFORE UPDATE OF Name fires only on the name copy into RacaUsed, so this case fails the
        // other step.
        QTest::newRow("name copy fails")
            << "00200"
            << "BEFORE UPDATE OF Name ON RacaUsed" << int(NumberChange::Outcome::Failed) << "00012"
            << "홍길동";
    }
    // The trigger text is pasted after "CREATE TRIGGER fail_it", so the data column supplies the
    // timing and the table. Afterwards, for each table, the rows under storedNo must exist and
    // must all carry storedName.
    void numberChangeSavesTheName()
    {
        QFETCH(QString, newNo);
        QFETCH(QString, failure);
        QFETCH(int, outcome);
        QFETCH(QString, storedNo);
        QFETCH(QString, storedName);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00012", "홍길동"));
        QVERIFY(addMember(dm, "00013", "김철수"));
        QVERIFY(addHistory(dm, "00012", "홍길동"));
        QVERIFY(dm.Database.exec("INSERT INTO Raca (RacaNo, Gono, Name) VALUES (3, '00012', "
                                 "'홍길동')"));
        if (!failure.isEmpty())
            QVERIFY(dm.Database.exec(QStringLiteral("CREATE TRIGGER fail_it %1 BEGIN SELECT "
                                                    "RAISE(ABORT, 'store is locked'); END")
                                         .arg(failure)));

        QVERIFY(selectMember(dm, "00012"));
        QVERIFY(dm.DbGomast->edit());
        dm.DbGomast->setText("Name", QStringLiteral("홍길순"));
        const NumberChange c = changeMemberNumber(dm, "00012", newNo);
        QCOMPARE(int(c.outcome), outcome);

        QCOMPARE(TestData::stored(
                     dm, QStringLiteral("SELECT Name FROM Gomast WHERE Gono = '%1'").arg(storedNo)),
                 storedName);
        for (const QString &t : kHistory + QStringList{QStringLiteral("Raca")}) {
            const QString mine = QStringLiteral("Gono = '%1'").arg(storedNo);
            QVERIFY2(countWhere(dm, t, mine) > 0, qPrintable(t));
            QVERIFY2(
                countWhere(dm, t, mine + QStringLiteral(" AND Name <> '%1'").arg(storedName)) == 0,
                qPrintable(t));
        }
        // the form goes on with the name it shows
        QCOMPARE(dm.DbGomast->state(), TTable::State::Edit);
        QCOMPARE(dm.DbGomast->text("Name"), QStringLiteral("홍길순"));
        QCOMPARE(dm.DbGomast->text("Gono"), storedNo);
        // DbVisit is only checked when the change went through or the number was taken.
        if (outcome != int(NumberChange::Outcome::Failed)) {
            // the history lists show what is stored
            QVERIFY(dm.DbVisit->first());
            QCOMPARE(dm.DbVisit->text("Name"), storedName);
        }
    }

    // When a file named for the new number already exists, the change still goes through and
    // imgpath becomes "00100.jpg". The old file is not renamed over the existing one, so
    // photoRenamed is false and 00012.jpg stays.
    void photoOfTheNewNameAlreadyThere()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, QStringLiteral("00012"), QStringLiteral("홍길동"),
                          {{"imgpath", QStringLiteral("00012.jpg")}}));
        const QDir photos(dm.photoFolder());
        QVERIFY(QDir().mkpath(photos.path())); // made when the photos were stored
        for (const char *name : {"00012.jpg", "00100.jpg"}) {
            QFile f(photos.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each file is written with its own name as content, so the two files differ.
            f.write(name);
        }
        QVERIFY(selectMember(dm, QStringLiteral("00012")));
        const NumberChange c =
            changeMemberNumber(dm, QStringLiteral("00012"), QStringLiteral("00100"));
        QCOMPARE(int(c.outcome), int(NumberChange::Outcome::Changed));
        QVERIFY(!c.photoRenamed);
        QCOMPARE(dm.DbGomast->text("imgpath"), QStringLiteral("00100.jpg"));
        QVERIFY(QFile::exists(photos.filePath("00012.jpg")));

        // without a photo file imgpath is left alone
        QVERIFY(addMember(dm, QStringLiteral("00020"), QStringLiteral("사진없음"),
                          {{"imgpath", QStringLiteral("gone.jpg")}}));
        QVERIFY(selectMember(dm, QStringLiteral("00020")));
        QCOMPARE(int(changeMemberNumber(dm, "00020", "00021").outcome),
                 int(NumberChange::Outcome::Changed));
        QCOMPARE(dm.DbGomast->text("imgpath"), QStringLiteral("gone.jpg"));
    }

    // On 2024-05-31, two period members are within May and one coupon member has uses left. 00003
    // starts in June, 00005 has no uses and 00006 is general, so none of those count.
    void counts()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        const QVariantMap inPeriod{
            {"Gubun", KindPeriod}, {"StartDate", "2024-05-01"}, {"EndDate", "2024-05-31"}};
        QVERIFY(addMember(dm, "00001", "가", inPeriod));
        QVERIFY(addMember(dm, "00002", "나", inPeriod));
        QVERIFY(addMember(
            dm, "00003", "다",
            {{"Gubun", KindPeriod}, {"StartDate", "2024-06-01"}, {"EndDate", "2024-06-30"}}));
        QVERIFY(addMember(dm, "00004", "라", {{"Gubun", KindCoupon}, {"Jancount", 2}}));
        QVERIFY(addMember(dm, "00005", "마", {{"Gubun", KindCoupon}, {"Jancount", 0}}));
        QVERIFY(addMember(dm, "00006", "바", {{"Gubun", KindGeneral}, {"Jancount", 5}}));
        MemberCounts c = countMembers(dm, true, QDate(2024, 5, 31));
        QCOMPARE(c.total, 6);
        QCOMPARE(c.period, 2);
        QCOMPARE(c.coupon, 1);
        // On 2024-06-01 May has ended, and only 00003, whose period is June, counts.
        c = countMembers(dm, true, QDate(2024, 6, 1));
        QCOMPARE(c.period, 1);
        // With the kinds flag false, withKinds is false and the period count stays 0.
        c = countMembers(dm, false, QDate(2024, 6, 1));
        QVERIFY(!c.withKinds);
        QCOMPARE(c.period, 0);
        // countText groups thousands with commas: 1234567 gives "1,234,567", and 0 stays "0".
        QCOMPARE(countText(1234567), QStringLiteral("1,234,567"));
        QCOMPARE(countText(0), QStringLiteral("0"));
    }

    // Tones relative to the day 2024-05-01: general is blue; a period whose start and end are both
    // that day is normal, so the range includes both ends; a period that has ended or has a blank
    // start is red; a coupon with one use left is normal and one with none is red; an unknown kind
    // is normal.
    void rowTones_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("uses");
        QTest::addColumn<int>("tone");
        const int normal = int(RowTone::Normal), blue = int(RowTone::General),
                  red = int(RowTone::Expired);
        QTest::newRow("general") << KindGeneral << ""
                                 << "" << 0.0 << blue;
        QTest::newRow("period in") << KindPeriod << "2024-05-01"
                                   << "2024-05-01" << 0.0 << normal;
        QTest::newRow("period over") << KindPeriod << "2024-04-01"
                                     << "2024-04-30" << 0.0 << red;
        QTest::newRow("period blank start") << KindPeriod << " "
                                            << "2024-12-31" << 0.0 << red;
        QTest::newRow("coupon left") << KindCoupon << ""
                                     << "" << 1.0 << normal;
        QTest::newRow("coupon none") << KindCoupon << ""
                                     << "" << 0.0 << red;
        QTest::newRow("other") << "기타"
                               << ""
                               << "" << 0.0 << normal;
    }
    void rowTones()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(double, uses);
        // Today is passed as ISO text, the same form as the stored dates.
        QTEST(int(rowTone(kind, start, end, uses, QStringLiteral("2024-05-01"))), "tone");
    }

    // General goes to goods sale. A period with a bad start or end gives Nothing and a message
    // naming which date is wrong ("2024-13-01" has no month 13). A valid period goes to period
    // check-in, and a coupon goes to coupon check-in whatever its dates. An empty kind gives
    // Nothing.
    void visitRoutes()
    {
        QCOMPARE(int(visitRoute(KindGeneral, "", "").target), int(VisitRoute::Target::GoodsSale));
        VisitRoute r = visitRoute(KindPeriod, " ", "2024-12-31");
        QCOMPARE(int(r.target), int(VisitRoute::Target::Nothing));
        QCOMPARE(r.message,
                 QStringLiteral("등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다."));
        r = visitRoute(KindPeriod, "2024-01-01", "2024-13-01");
        QCOMPARE(r.message,
                 QStringLiteral("등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다."));
        QCOMPARE(int(visitRoute(KindPeriod, "2024-01-01", "2024-12-31").target),
                 int(VisitRoute::Target::PeriodCheckIn));
        QCOMPARE(int(visitRoute(KindCoupon, "", "").target),
                 int(VisitRoute::Target::CouponCheckIn));
        QCOMPARE(int(visitRoute("", "", "").target), int(VisitRoute::Target::Nothing));
    }

    // toggleCloth flips between the rental value and empty. Any other value, such as the one set
    // below, is left alone. With no member it succeeds and does nothing.
    void clothToggle()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(toggleCloth(dm).ok); // no member: nothing
        QVERIFY(addMember(dm, "00001", "가"));
        QVERIFY(toggleCloth(dm).ok);
        QCOMPARE(TestData::stored(dm, "SELECT Cloth FROM Gomast"), QStringLiteral("대여"));
        QVERIFY(toggleCloth(dm).ok);
        QCOMPARE(TestData::stored(dm, "SELECT Cloth FROM Gomast"), QString());
        QVERIFY(dm.DbGomast->edit());
        dm.DbGomast->setText("Cloth", QStringLiteral("분실"));
        QVERIFY(dm.DbGomast->post());
        QVERIFY(toggleCloth(dm).ok);
        QCOMPARE(TestData::stored(dm, "SELECT Cloth FROM Gomast"), QStringLiteral("분실"));
    }

    // locateName matches whole names, not prefixes: "홍길" finds 00002 although "홍길동" also starts
    // with it, and "홍" alone finds no one. Latin letters match regardless of case ("kim" finds
    // "Kim"). The lookup leaves DbGomast on the IName index.
    void nameLookup()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동"));
        QVERIFY(addMember(dm, "00002", "홍길"));
        QVERIFY(addMember(dm, "00003", "Kim"));
        QVERIFY(locateName(dm, QStringLiteral("홍길")));
        QCOMPARE(dm.DbGomast->text("Gono"), QStringLiteral("00002"));
        QCOMPARE(dm.DbGomast->indexName(), QStringLiteral("IName"));
        QVERIFY(locateName(dm, QStringLiteral("kim")));
        QVERIFY(!locateName(dm, QStringLiteral("홍")));
    }

    // by selects the field: 0 is the home phone Tel1, 1 is HandPhone, 2 is the name. A match is
    // any part of the field, so "김" finds both "김철수" and "박김".
    void search_data()
    {
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("name part") << 2 << "김" << QStringList{"00001", "00003"};
        QTest::newRow("home phone part") << 0 << "555" << QStringList{"00001"};
        QTest::newRow("mobile part") << 1 << "1234" << QStringList{"00002", "00003"};
        QTest::newRow("no row") << 2 << "최" << QStringList();
        QTest::newRow("quote removed") << 2 << "ONeil" << QStringList{"00004"};
        // typed wildcards are looked for as they are, not as "any text"
        QTest::newRow("percent itself") << 2 << "%" << QStringList{"00005"};
        QTest::newRow("underscore itself") << 2 << "_" << QStringList{"00006"};
        // The backslash finds nothing, so it is neither treated as an escape nor allowed to break
        // the query.
        QTest::newRow("escape character itself") << 2 << "\\" << QStringList();
        QTest::newRow("percent in a phone") << 1 << "12%4" << QStringList();
    }
    // The results land in QrAnalyze, one row per member in number order. Column 0 is Gono, and
    // there are four columns, the last labeled as the mobile phone.
    void search()
    {
        QFETCH(int, by);
        QFETCH(QString, text);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "김철수", {{"Tel1", "02-555-0000"}}));
        QVERIFY(addMember(dm, "00002", "이영희", {{"HandPhone", "010-1234-0000"}}));
        QVERIFY(addMember(dm, "00003", "박김", {{"HandPhone", "010-9999-1234"}}));
        QVERIFY(addMember(dm, "00004", "ONeil"));
        QVERIFY(addMember(dm, "00005", "100%회원"));
        QVERIFY(addMember(dm, "00006", "A_B"));
        QVERIFY(searchMembers(dm, FindBy(by), text).ok);
        QStringList got;
        for (int i = 0; i < dm.QrAnalyze->recordCount(); ++i)
            got << dm.QrAnalyze->rowValues(i).value(0).toString();
        QTEST(got, "found");
        QCOMPARE(dm.QrAnalyze->fields().size(), 4);
        QCOMPARE(dm.QrAnalyze->fields().at(3).displayLabel(), QStringLiteral("이동전화"));
    }

    // cleanSearchText trims the text and removes single quotes, so a lone quote becomes empty.
    void searchText()
    {
        QCOMPARE(cleanSearchText(QStringLiteral("  O'Neil ")), QStringLiteral("ONeil"));
        QCOMPARE(cleanSearchText(QStringLiteral("'")), QString());
    }

    // In the store as created, typed "7" is widened to "00007" and found, with DbGomast left on
    // the IGono index.
    void numberLookup()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00007", "가"));
        QVERIFY(addMember(dm, "8", "카드회원"));
        QVERIFY(addMember(dm, "00009", "다"));
        // The cursor is first moved to another member on the name index, so finding 00007 proves
        // that findByNumber both moved the cursor and switched the index.
        QVERIFY(locateName(dm, "다"));
        NumberLookup r = findByNumber(dm, QStringLiteral("7"));
        QCOMPARE(int(r.outcome), int(NumberLookup::Outcome::Found));
        QCOMPARE(dm.DbGomast->text("Gono"), QStringLiteral("00007"));
        QCOMPARE(dm.DbGomast->indexName(), QStringLiteral("IGono"));
        r = findByNumber(dm, QStringLiteral("abc"));
        QCOMPARE(r.message, QStringLiteral("고객번호를 잘못 입력하였습니다."));
        // a card number shorter than ReadEnd is found only by the other criteria
        r = findByNumber(dm, QStringLiteral("8"));
        QCOMPARE(int(r.outcome), int(NumberLookup::Outcome::NotFound));
        QCOMPARE(r.message, QStringLiteral("행당고객번호가 없습니다."));
    }
    // Whatever the caller, a resident number reaches the store masked after the sex digit.
    void residentNumberStoredMasked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typed");
        for (const char *table : {"Gomast", "Damdang"}) {
            QTest::addRow("%s dashed", table) << table << "850101-2234569";
            QTest::addRow("%s thirteen digits", table) << table << "8501012234569";
            QTest::addRow("%s with blanks", table) << table << " 850101 2234569 ";
            QTest::addRow("%s masked already", table) << table << "850101-2******";
        }
    }
    // Gomast is written through beginNewMember and saveMember, Damdang through the catalogue
    // append and postRow. Both must store the identical masked text, so the check covers both
    // write paths.
    void residentNumberStoredMasked()
    {
        QFETCH(QString, table);
        QFETCH(QString, typed);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        if (table == QLatin1String("Gomast")) {
            QVERIFY(beginNewMember(dm, QStringLiteral("김민지"), QDate(2024, 5, 1)));
            dm.DbGomast->setText("Juno", typed);
            QVERIFY(saveMember(dm, {}, QDate(2024, 5, 1)));
        } else {
            QVERIFY(CatalogueOps::appendCatalogueRow(dm, CatalogueOps::Catalogue::Trainer));
            dm.DbDamdang->setText("DamdangName", QStringLiteral("박코치"));
            dm.DbDamdang->setText("Juno", typed);
            QVERIFY(CatalogueOps::postRow(*dm.DbDamdang));
        }
        QCOMPARE(TestData::stored(dm, QStringLiteral("SELECT Juno FROM %1").arg(table)),
                 QStringLiteral("850101-2******"));
    }

    // One rule for a new number: it fits the number field whole, or it is refused; the
    // member and every history row then carry the very same text.
    void numberChangeLength_data()
    {
        // The limit is 20 bytes, with a Hangul syllable counted as two and a digit as one. So 10
        // syllables (20 bytes) are accepted, 11 syllables (22 bytes) and 21 digits are refused.
        QTest::addColumn<QString>("newNo");
        QTest::addColumn<bool>("changed");
        QTest::newRow("20 bytes of Hangul") << "가나다라마바사아자차" << true;
        QTest::newRow("20 digits") << "12345678901234567890" << true;
        QTest::newRow("22 bytes of Hangul") << "가나다라마바사아자차카" << false;
        QTest::newRow("21 digits") << "123456789012345678901" << false;
    }
    // A refused number leaves the member and its two visits under the old number. An accepted one
    // must be stored whole, equal to newNo, in Gomast and in every history table.
    void numberChangeLength()
    {
        QFETCH(QString, newNo);
        QFETCH(bool, changed);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00012", "홍길동"));
        QVERIFY(addHistory(dm, "00012", "홍길동"));
        QVERIFY(selectMember(dm, "00012"));
        const NumberChange c = changeMemberNumber(dm, "00012", newNo);
        if (!changed) {
            QCOMPARE(int(c.outcome), int(NumberChange::Outcome::Refused));
            QVERIFY2(c.message.contains("20바이트"), qPrintable(c.message));
            QCOMPARE(countWhere(dm, "Gomast", "Gono = '00012'"), 1);
            QCOMPARE(countWhere(dm, "Visit", "Gono = '00012'"), 2);
            return;
        }
        QCOMPARE(int(c.outcome), int(NumberChange::Outcome::Changed));
        QCOMPARE(TestData::stored(dm, "SELECT Gono FROM Gomast"), newNo);
        for (const QString &t : kHistory)
            QVERIFY2(countWhere(dm, t, QStringLiteral("Gono = '%1'").arg(newNo)) > 0,
                     qPrintable(t));
    }

    // imgpath comes from the store and may name anything; files outside the photo folder are
    // never deleted, moved or read as a member's photo.
    void photoPathOutsideTheFolder_data()
    {
        // Each of the three operations that touch a photo file is run with an absolute path and
        // with a relative path.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("absolute");
        for (const char *op : {"delete member", "number change", "delete photo"}) {
            QTest::addRow("%s, absolute path", op) << op << true;
            QTest::addRow("%s, ../../ path", op) << op << false;
        }
    }
    void photoPathOutsideTheFolder()
    {
        QFETCH(QString, operation);
        QFETCH(bool, absolute);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // the photo folder as storing a photo makes it, and a file in the program folder that
        // is no member's photo; the relative path climbs two folders up and back into it, so
        // that the test's files stay in its own folder
        QVERIFY(QDir().mkpath(dm.photoFolder()));
        const QString outside = env.path("victim.jpg");
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a member's photo");
        f.close();
        // The relative form climbs two levels from the photo folder and comes back down through
        // the program folder's own name.
        const QString imgpath = absolute ? QFileInfo(outside).absoluteFilePath()
                                         : QStringLiteral("../../%1/victim.jpg")
                                               .arg(QFileInfo(env.programFolder()).fileName());
        // Confirms that imgpath really resolves to the outside file, otherwise the test could pass
        // without reaching it.
        QVERIFY(QFileInfo(QDir(dm.photoFolder()).filePath(imgpath)).exists());
        QVERIFY(addMember(dm, "00012", "홍길동", {{"imgpath", imgpath}}));
        QVERIFY(selectMember(dm, "00012"));
        // The photo folder's file list is kept so the test can show afterwards that nothing was
        // moved into or out of it.
        const QStringList photosBefore = QDir(dm.photoFolder()).entryList(QDir::Files);

        if (operation == QLatin1String("delete member"))
            QVERIFY(DeleteMember(dm));
        else if (operation == QLatin1String("number change"))
            QCOMPARE(int(changeMemberNumber(dm, "00012", "00100").outcome),
                     int(NumberChange::Outcome::Changed));
        else
            QVERIFY(deletePhoto(dm)); // there is no photo: nothing to do
        // photoFile must be empty or lie inside the photo folder, checked as a text prefix of the
        // path.
        QVERIFY(photoFile(dm).isEmpty() || photoFile(dm).startsWith(dm.photoFolder()));
        QFile after(outside);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("not a member's photo"));
        QCOMPARE(QDir(dm.photoFolder()).entryList(QDir::Files), photosBefore);
    }

    // An existing photo must survive an overwrite that fails partway. The file-size limit makes a
    // 64 KB write fail after 4096 bytes. SIGXFSZ is ignored so that the process gets a write error
    // instead of being terminated by the signal.
    void replacedPhotoSurvivesAFailedWrite()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        const PhotoFolder photos(dm.photoFolder());
        QVERIFY(photos.write("00012.jpg", "the old photo"));
        // writes of this process stop at 4 KB, as on a disk that fills up
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        QString error;
        const bool written = photos.write("00012.jpg", QByteArray(64 * 1024, 'x'), &error);
        // The old limit is restored right away so that later file writes in this process are not
        // capped.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QFile f(QDir(dm.photoFolder()).filePath("00012.jpg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("the old photo"));
        // and nothing half-written is left beside it
        QCOMPARE(QDir(dm.photoFolder()).entryList(QDir::Files), QStringList{"00012.jpg"});
    }

    // With the photo folder unwritable, the file cannot be removed, so deletePhoto must fail with
    // a message. imgpath in the store is left as it was.
    void photoThatCannotBeDeletedSaysSo()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(PhotoFolder(dm.photoFolder()).write("00012.jpg", "photo"));
        QVERIFY(addMember(dm, "00012", "홍길동", {{"imgpath", "00012.jpg"}}));
        QVERIFY(selectMember(dm, "00012"));
        {
            // The guard is scoped, so the folder is writable again before the final check and the
            // cleanup of the test folder. The test is skipped where the folder cannot be locked.
            Unwritable locked(dm.photoFolder());
            if (!locked.ok())
                QSKIP("cannot make a folder unwritable here");
            const OpResult r = deletePhoto(dm);
            // OpResult is tested directly as a bool here, as in residentNumberStoredMasked.
            QVERIFY(!r);
            QVERIFY2(r.message.contains("사진 파일을 삭제할 수 없습니다"), qPrintable(r.message));
        }
        QCOMPARE(TestData::stored(dm, "SELECT imgpath FROM Gomast"), QStringLiteral("00012.jpg"));
    }
};

// Runs the tests without creating any windows.
QTEST_GUILESS_MAIN(tst_MemberOps)
#include "tst_MemberOps.moc"
