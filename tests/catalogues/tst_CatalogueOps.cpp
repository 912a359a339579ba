/*
 * Checks the catalogue operations with no window involved. It covers code numbering for the four
 * basic lists and for the catalogues, the checks on periods and weekday sets, cutting text to its
 * field, the copies a programme keeps, and the nearest-match finders for goods and towns. Each
 * test builds fresh data with TestEnv. runSteps then prepares a table, either through the
 * operation itself or by writing rows directly, so that codes older data might hold can be set up
 * before the operation under test is called once more. Results are read both from the table's
 * current row and, through rowCount, from the stored data with SQL.
 */
#include "catalogues/CatalogueOps.h"
#include "data/uDm.h"
#include "support/TestData.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace CatalogueOps;

namespace {

// Runs a script of steps on one list: "add" adds through the operation, "put:CODE" appends
// a row with that code as older data might hold it, "del:CODE" deletes the row with the code.
bool runSteps(TDm &dm, TTable *t, const QString &codeField, const QStringList &steps,
              const std::function<OpResult()> &add)
{
    for (const QString &step : steps) {
        if (step == QLatin1String("add")) {
            // A failed add is logged with its message, so the data row that broke the script shows
            // why it stopped before the operation under test ran.
            const OpResult r = add();
            if (!r) {
                qWarning("add failed: %s", qPrintable(r.message));
                return false;
            }
        } else if (step.startsWith(QLatin1String("put:"))) {
            // Writes the code exactly as given and bypasses the numbering, so a script can set up
            // gaps, codes out of order, codes past 0099 or codes that are not numbers at all.
            if (!t->append() || !t->setText(codeField, step.mid(4)) || !t->post())
                return false;
        } else if (step.startsWith(QLatin1String("del:"))) {
            // The script fails when no row carries the code, so a step naming a row that never
            // existed cannot pass silently.
            if (!t->locate(codeField, step.mid(4)) || !deleteCurrentRow(*t))
                return false;
        }
    }
    Q_UNUSED(dm);
    return true;
}

int rowCount(TDm &dm, const QString &table)
{
    // Counts through SQL rather than through the table object, so a test can compare what the
    // table shows with what the database actually holds.
    return TestData::count(dm, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
}

} // namespace

class tst_CatalogueOps : public QObject
{
    Q_OBJECT
private slots:
    void codeText_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // Codes are four digits padded with zeros: 1 becomes 0001, 10 becomes 0010, and 9999
        // already fills all four places.
        QTest::newRow("one") << 1 << "0001";
        QTest::newRow("ten") << 10 << "0010";
        QTest::newRow("last") << 9999 << "9999";
    }
    void codeText()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(CatalogueOps::codeText(number), text);
    }

    // Basic items: the code after that of the row added last.
    void basicItemCodes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("first") << QStringList{} << "0001";
        QTest::newRow("after three") << QStringList{"add", "add", "add"} << "0004";
        // After 0001 to 0003, deleting 0003 leaves 0002 as the last row, so 0003 is issued again.
        // Deleting 0002 instead leaves 0003 last, which gives 0004.
        QTest::newRow("last one deleted") << QStringList{"add", "add", "add", "del:0003"} << "0003";
        QTest::newRow("middle one deleted")
            << QStringList{"add", "add", "add", "del:0002"} << "0004";
        // With every row deleted, numbering starts over at 0001.
        QTest::newRow("all deleted") << QStringList{"add", "add", "del:0001", "del:0002"} << "0001";
        QTest::newRow("past 0009") << QStringList(9, QStringLiteral("add")) << "0010";
        QTest::newRow("past 0099") << QStringList{"put:0099"} << "0100";
        // The row added last decides, not the highest code: 0007 and then 0003 yields 0004.
        QTest::newRow("last added, not highest") << QStringList{"put:0007", "put:0003"} << "0004";
        QTest::newRow("code not a number passed over")
            << QStringList{"put:0005", "put:ab"} << "0006";
        QTest::newRow("9998 leaves one") << QStringList{"put:9998"} << "9999";
        // 9999 leaves no next four-digit code, so the add is refused.
        QTest::newRow("9999 is the last code") << QStringList{"put:9999"} << "";
    }
    void basicItemCodes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TTable *t = dm.DbGubun;
        // Every "add" step in the script adds the same name; only the codes matter here.
        QVERIFY(runSteps(dm, t, QStringLiteral("GubunCode"), steps, [&] {
            return addBasicItem(dm, BasicList::Category, QStringLiteral("요가"));
        }));
        // Taken after the script, so the refused case can show that neither the table nor the
        // stored data grew.
        const int before = t->recordCount();
        const OpResult r = addBasicItem(dm, BasicList::Category, QStringLiteral("필라테스"));
        if (expected.isEmpty()) {
            QVERIFY(!r);
            QVERIFY(!r.message.isEmpty());
            QCOMPARE(t->recordCount(), before);
            QCOMPARE(rowCount(dm, QStringLiteral("Gubun")), before);
            // A refused add must leave the table browsing, not halfway through an insert.
            QCOMPARE(t->state(), TTable::State::Browse);
            return;
        }
        QVERIFY2(r, qPrintable(r.message));
        // On success the new row is current, so its code and name are read straight from the
        // table.
        QCOMPARE(t->text(QStringLiteral("GubunCode")), expected);
        QCOMPARE(t->text(QStringLiteral("Gubun")), QStringLiteral("필라테스"));
        QCOMPARE(rowCount(dm, QStringLiteral("Gubun")), before + 1);
    }

    // The same rule holds for each of the four lists, each on its own table.
    void basicListsAreSeparate()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // Two categories but only one entry in each other list. Each list numbers from 0001 on its
        // own table, and a period is stored as an integer.
        QVERIFY(addBasicItem(dm, BasicList::Category, QStringLiteral("헬스")));
        QVERIFY(addBasicItem(dm, BasicList::Category, QStringLiteral("요가")));
        QVERIFY(addBasicItem(dm, BasicList::Target, QStringLiteral("성인")));
        QVERIFY(addBasicItem(dm, BasicList::Period, QStringLiteral("3")));
        QVERIFY(addBasicItem(dm, BasicList::Weekdays, QStringLiteral("월수금")));
        QCOMPARE(dm.DbDaesang->text(QStringLiteral("DaesangCode")), QStringLiteral("0001"));
        QCOMPARE(dm.DbProgramTime->text(QStringLiteral("TimeCode")), QStringLiteral("0001"));
        QCOMPARE(dm.DbProgramTime->integer(QStringLiteral("ProgramTime")), 3);
        QCOMPARE(dm.DbWeek->text(QStringLiteral("WeekCode")), QStringLiteral("0001"));
        QCOMPARE(dm.DbWeek->text(QStringLiteral("Week")), QStringLiteral("월수금"));
        QCOMPARE(dm.DbGubun->recordCount(), 2);
    }

    void periodValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored"); // 0: refused
        QTest::newRow("one month") << "1" << 1;
        QTest::newRow("a year") << "12" << 12;
        // Blanks around the number are trimmed. Anything other than a positive whole number,
        // including a unit suffix or a fraction, is refused.
        QTest::newRow("blanks around") << " 3 " << 3;
        QTest::newRow("with a unit") << "3개월" << 0;
        QTest::newRow("fraction") << "1.5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("letters") << "abc" << 0;
    }
    void periodValues()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // adding
        OpResult r = addBasicItem(dm, BasicList::Period, typed);
        // A refused period posts nothing, leaves the table browsing and reports the fixed
        // PeriodRefused message.
        if (stored == 0) {
            QVERIFY(!r);
            QCOMPARE(r.message, QString::fromUtf8(PeriodRefused));
            QCOMPARE(rowCount(dm, QStringLiteral("ProramTime")), 0);
            QCOMPARE(dm.DbProgramTime->state(), TTable::State::Browse);
        } else {
            QVERIFY(r);
            QCOMPARE(dm.DbProgramTime->integer(QStringLiteral("ProgramTime")), stored);
        }
        // editing an existing period
        QVERIFY(addBasicItem(dm, BasicList::Period, QStringLiteral("6")));
        // The 6 added just above is the current row. If the first add was refused, the 6 got code
        // 0001 and stays 6. Otherwise it got 0002 and now takes the typed value.
        r = changeBasicItem(dm, BasicList::Period, typed);
        QCOMPARE(bool(r), stored != 0);
        QCOMPARE(dm.DbProgramTime->state(), TTable::State::Browse);
        QCOMPARE(dm.DbProgramTime->text(QStringLiteral("TimeCode")),
                 stored == 0 ? QStringLiteral("0001") : QStringLiteral("0002"));
        QCOMPARE(dm.DbProgramTime->integer(QStringLiteral("ProgramTime")),
                 stored == 0 ? 6 : stored);
    }

    // A weekday set not written in day letters ("평일") does not admit on the days it means:
    // it is refused, adding and editing alike, and the list keeps what it had.
    void weekdayValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("three days") << "월수금" << true;
        QTest::newRow("one day") << "토" << true;
        QTest::newRow("a range written with its ends") << "월~금" << true;
        QTest::newRow("every day") << "월화수목금토일" << true;
        QTest::newRow("with commas and blanks") << "월, 수, 금" << true;
        QTest::newRow("weekdays as a word") << "평일" << false;
        QTest::newRow("weekend as a word") << "주말" << false;
        QTest::newRow("every day as a word") << "매일" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("Latin") << "Mon" << false;
    }
    void weekdayValues()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // An accepted set adds exactly one row. A refused one adds none and reports
        // WeekdaysRefused.
        OpResult r = addBasicItem(dm, BasicList::Weekdays, typed);
        QCOMPARE(bool(r), accepted);
        QCOMPARE(rowCount(dm, QStringLiteral("Week")), accepted ? 1 : 0);
        if (!accepted)
            QCOMPARE(r.message, QString::fromUtf8(WeekdaysRefused));
        QCOMPARE(dm.DbWeek->state(), TTable::State::Browse);

        // Adding 화목 makes it the current row. A refused edit must leave 화목 in place.
        QVERIFY(addBasicItem(dm, BasicList::Weekdays, QStringLiteral("화목")));
        r = changeBasicItem(dm, BasicList::Weekdays, typed);
        QCOMPARE(bool(r), accepted);
        QCOMPARE(dm.DbWeek->state(), TTable::State::Browse);
        QCOMPARE(dm.DbWeek->text(QStringLiteral("Week")),
                 accepted ? typed : QStringLiteral("화목"));
    }

    // A name longer than its field is cut at a character boundary, never refused.
    void valuesCutToTheirField()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // The name has 16 characters, and the stored field keeps its first 10.
        const QString longName = QStringLiteral("아주아주긴프로그램분류이름입니다");
        QVERIFY(addBasicItem(dm, BasicList::Category, longName));
        QCOMPARE(dm.DbGubun->text(QStringLiteral("Gubun")), longName.left(10));
        // Eleven day letters are still a valid set and are cut to ten, ending in 수.
        QVERIFY(addBasicItem(dm, BasicList::Weekdays, QStringLiteral("월화수목금토일월화수목")));
        QCOMPARE(dm.DbWeek->text(QStringLiteral("Week")), QStringLiteral("월화수목금토일월화수"));
    }

    void editAndDeleteOnEmptyList()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // With no rows, both edit and delete fail with an empty message, so a window calling them
        // has nothing to show.
        OpResult r = changeBasicItem(dm, BasicList::Target, QStringLiteral("성인"));
        QVERIFY(!r);
        QVERIFY(r.message.isEmpty());
        r = deleteBasicItem(dm, BasicList::Target);
        QVERIFY(!r);
        QVERIFY(r.message.isEmpty());
        QCOMPARE(rowCount(dm, QStringLiteral("Daesang")), 0);
    }

    // Programmes copy code and value; later changes to the list do not reach them.
    void programmesKeepCopiedItems()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addBasicItem(dm, BasicList::Category, QStringLiteral("헬스")));
        // appendCatalogueRow leaves a new programme row in insert state with its code filled in.
        // The test copies the category's code and name into it and then posts it.
        QVERIFY(appendCatalogueRow(dm, Catalogue::Program));
        TTable *p = dm.DbProgram;
        p->setText(QStringLiteral("ProgramName"), QStringLiteral("헬스 3개월"));
        p->setText(QStringLiteral("GubunCode"), dm.DbGubun->text(QStringLiteral("GubunCode")));
        p->setText(QStringLiteral("Gubun"), dm.DbGubun->text(QStringLiteral("Gubun")));
        QVERIFY(postRow(*p));

        QVERIFY(changeBasicItem(dm, BasicList::Category, QStringLiteral("피트니스")));
        QCOMPARE(dm.DbGubun->text(QStringLiteral("Gubun")), QStringLiteral("피트니스"));
        QCOMPARE(dm.DbGubun->text(QStringLiteral("GubunCode")), QStringLiteral("0001"));
        // Renaming keeps category code 0001. After a refresh the programme still shows the old
        // name 헬스, because it holds its own copy.
        QVERIFY(p->refresh());
        QCOMPARE(p->text(QStringLiteral("Gubun")), QStringLiteral("헬스"));
        QCOMPARE(p->text(QStringLiteral("GubunCode")), QStringLiteral("0001"));

        // Deleting the category removes neither the programme row nor its copied name.
        QVERIFY(deleteBasicItem(dm, BasicList::Category));
        QVERIFY(p->refresh());
        QCOMPARE(p->recordCount(), 1);
        QCOMPARE(p->text(QStringLiteral("Gubun")), QStringLiteral("헬스"));
    }

    // Catalogues: the code after the highest one.
    void catalogueCodes_data()
    {
        QTest::addColumn<int>("catalogue");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected"); // empty: refused
        // Each catalogue gets the same eight rows. Its enum value is carried as an int column, and
        // its name prefixes the row names.
        const std::pair<Catalogue, const char *> kinds[] = {{Catalogue::Program, "programme"},
                                                            {Catalogue::Ticket, "ticket"},
                                                            {Catalogue::Goods, "goods"},
                                                            {Catalogue::Trainer, "trainer"}};
        for (const auto &[c, name] : kinds) {
            const int k = int(c);
            QTest::addRow("%s: first", name) << k << QStringList{} << "0001";
            QTest::addRow("%s: 0001 to 0009", name)
                << k << QStringList(9, QStringLiteral("add")) << "0010";
            QStringList scrambled;
            // Codes 0001 to 0012 written in scrambled order still give 0013. For catalogues the
            // highest code counts, unlike the basic lists.
            for (int n : {7, 12, 1, 3, 9, 2, 11, 5, 4, 10, 8, 6})
                scrambled << QStringLiteral("put:%1").arg(n, 4, 10, QLatin1Char('0'));
            QTest::addRow("%s: 0001 to 0012 in any order", name) << k << scrambled << "0013";
            QTest::addRow("%s: highest deleted", name)
                << k << QStringList{"add", "add", "add", "del:0003"} << "0003";
            QTest::addRow("%s: lower deleted", name)
                << k << QStringList{"add", "add", "add", "del:0001"} << "0004";
            // As text, 12 sorts after 0013, but as a number it is smaller. The expected 0014 shows
            // that 13 counts as the highest.
            QTest::addRow("%s: a shorter code does not hide a higher one", name)
                << k << QStringList{"put:0013", "put:12"} << "0014";
            // X1 is not a number and is passed over, so 0002 decides.
            QTest::addRow("%s: code not a number passed over", name)
                << k << QStringList{"put:0002", "put:X1"} << "0003";
            QTest::addRow("%s: 9999 is the last code", name)
                << k << QStringList{"put:0001", "put:9999"} << "";
        }
    }
    void catalogueCodes()
    {
        QFETCH(int, catalogue);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        const auto c = Catalogue(catalogue);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TTable *t = catalogueTable(dm, c);
        const QString codeField = codeFieldOf(c);
        // Each "add" step appends and then posts. A failed append returns its own result and posts
        // nothing.
        QVERIFY(runSteps(dm, t, codeField, steps, [&] {
            OpResult r = appendCatalogueRow(dm, c);
            return r ? postRow(*t) : r;
        }));
        const int before = t->recordCount();
        const OpResult r = appendCatalogueRow(dm, c);
        if (expected.isEmpty()) {
            QVERIFY(!r);
            QVERIFY(!r.message.isEmpty());
            QCOMPARE(t->state(), TTable::State::Browse);
            QCOMPARE(t->recordCount(), before);
            return;
        }
        QVERIFY2(r, qPrintable(r.message));
        // A successful append stays in insert state, with its code in place, until postRow stores
        // it.
        QCOMPARE(t->state(), TTable::State::Insert);
        QCOMPARE(t->text(codeField), expected);
        if (c != Catalogue::Trainer)
            QCOMPARE(t->value(QStringLiteral("Pay")).toDouble(), 0.0);
        QVERIFY(postRow(*t));
        // the catalogue is ordered by its code from now on, the new row among the others
        QCOMPARE(t->orderFields(), QStringList{codeField});
        QCOMPARE(t->text(codeField), expected);
        QStringList shown;
        // Walks the whole table. The codes must come out sorted and must include the new one.
        for (bool more = t->first(); more; more = t->next())
            shown << t->text(codeField);
        QStringList sorted = shown;
        sorted.sort();
        QCOMPARE(shown, sorted);
        QVERIFY(shown.contains(expected));
    }

    void findGoods_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // Sorted by name, the rows run ABC 밴드, 단백질 음료, 생수, 수건, 회원 티셔츠. The finder stops at the
        // first name not before the typed text, ignoring case: 바 falls after 단백질 음료 and lands on
        // 생수. Text after every name lands on the last row, and empty text lands on the first.
        QTest::newRow("exact") << "생수"
                               << "생수";
        QTest::newRow("beginning of a name") << "단백"
                                             << "단백질 음료";
        QTest::newRow("between names") << "바"
                                       << "생수";
        QTest::newRow("before every name") << "ABC"
                                           << "ABC 밴드";
        QTest::newRow("case does not matter") << "abc"
                                              << "ABC 밴드";
        QTest::newRow("past the last name") << "힣"
                                            << "회원 티셔츠";
        QTest::newRow("empty") << ""
                               << "ABC 밴드";
    }
    void findGoods()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TTable *t = dm.DbSangMast;
        // The names are inserted out of name order, so the result depends on the finder ordering
        // by name.
        for (const char *name : {"회원 티셔츠", "생수", "단백질 음료", "ABC 밴드", "수건"}) {
            QVERIFY(appendCatalogueRow(dm, Catalogue::Goods));
            t->setText(QStringLiteral("SangPumName"), QString::fromUtf8(name));
            QVERIFY(postRow(*t));
        }
        CatalogueOps::findGoods(*t, typed);
        QCOMPARE(t->text(QStringLiteral("SangPumName")), found);
        // the list stays ordered by name
        QCOMPARE(t->orderFields(), QStringList{QStringLiteral("SangPumName")});
        t->first();
        QCOMPARE(t->text(QStringLiteral("SangPumName")), QStringLiteral("ABC 밴드"));
        t->last();
        QCOMPARE(t->text(QStringLiteral("SangPumName")), QStringLiteral("회원 티셔츠"));
    }

    void findTown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("position");
        QTest::newRow("exact") << "삼성동"
                               << "삼성동" << 3;
        // In town order the rows are 개포동, 논현동, 삼성동, 역삼동, 청담동, and recNo counts from 1. 서초동 falls
        // before 역삼동, so the finder lands on 4. Text past the last town stays on 5.
        QTest::newRow("missing town: the next one") << "서초동"
                                                    << "역삼동" << 4;
        QTest::newRow("before the first") << "가"
                                          << "개포동" << 1;
        QTest::newRow("past the last") << "힣힣"
                                       << "청담동" << 5;
    }
    void findTown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QFETCH(int, position);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // A table object of its own is opened on Zipcode for the finder to search.
        TTable zip(dm.Database, QStringLiteral("Zipcode"));
        QVERIFY(zip.open());
        for (const char *town : {"청담동", "삼성동", "개포동", "역삼동", "논현동"}) {
            QVERIFY(zip.append());
            zip.setText(QStringLiteral("Dong"), QString::fromUtf8(town));
            zip.setText(QStringLiteral("Sido"), QStringLiteral("서울"));
            QVERIFY(zip.post());
        }
        CatalogueOps::findTown(zip, typed);
        QCOMPARE(zip.text(QStringLiteral("Dong")), found);
        QCOMPARE(zip.recNo(), position);
        QCOMPARE(zip.orderFields(), QStringList{QStringLiteral("Dong")});
    }
};

// Runs without a GUI application, since these tests touch only data.
QTEST_GUILESS_MAIN(tst_CatalogueOps)
#include "tst_CatalogueOps.moc"
