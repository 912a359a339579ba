/*
 * Tests a report catalogue against a club data store. Each test points a ReportCatalogue at one of
 * two stores: a shared store filled once in initTestCase, or a store of the test's own built by
 * fresh(). Tests open reports by code through open(), which sets the period only for reports that
 * take one, then check the rows, captions and display formats of the one result query
 * dm().QrAnalyze. Helpers read result columns and run a built statement directly on the store. One
 * helper drops the visit indexes inside a rolled-back transaction to get a reference result.
 * init() fixes the catalogue's date at 10 May 2024, so reports that depend on today give fixed
 * answers.
 */
#include "ClubData.h"
#include "support/TestEnv.h"

#include "data/uDm.h"
#include "reports/ReportCatalogue.h"
#include "reports/TMyCollection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <QTest>
#include <algorithm>

using ClubData::u;

// Qt Test calls init before and cleanup after every private slot, so each test starts with a new
// catalogue over whichever store dm() picks at that moment.
class tst_ReportCatalogue : public QObject
{
    Q_OBJECT

private:
    // Built in initTestCase and freed only in cleanupTestCase, so tests that write rows must use
    // fresh() instead of changing it.
    std::unique_ptr<TestEnv> m_env; // the shared club
    // Null except between fresh() and cleanup(); while it is set, dm(), every helper and the
    // catalogue all use it instead of m_env.
    std::unique_ptr<TestEnv> m_own; // a store of one test's own
    // Rebuilt for every test by init(), and by fresh() after the store changes; cleanup resets it
    // before the store it was built over.
    std::unique_ptr<ReportCatalogue> m_cat;

    // Prefers the test's own store whenever one exists, so the same helpers serve read-only and
    // writing tests alike.
    TDm &dm() { return m_own ? m_own->dm() : m_env->dm(); }
    // Every report opens into this one query, so each open replaces what the previous report
    // showed.
    TQuery &result() { return *dm().QrAnalyze; }

    // opens a report over May 2024 as a launcher would
    bool open(int code, const QString &start = "2024-05-01", const QString &end = "2024-05-31")
    {
        m_cat->AnalyzeCode = code;
        const ReportInfo *info = FindReport(code);
        // Reports with no period, or with a no-visit-days setting instead of one, get both bounds
        // cleared. This stops a period left by an earlier open in the same test from reaching
        // them; for example, open(103) after open(401) sends empty bounds.
        if (info && info->period != ReportPeriod::None &&
            info->period != ReportPeriod::NoVisitDays) {
            m_cat->PeriodStart = start;
            m_cat->PeriodEnd = end;
        } else {
            m_cat->PeriodStart.clear();
            m_cat->PeriodEnd.clear();
        }
        // The result is what OpenAnalyze returns; on false the tests print lastError() as the
        // reason.
        return m_cat->OpenAnalyze(code);
    }

    QStringList column(TDataSet &ds, const QString &field)
    {
        QStringList out;
        // An unknown field gives -1, and QVector::value(-1) yields an invalid QVariant, so every
        // row reads as an empty text instead of failing here.
        const int col = ds.fieldIndex(field);
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.rowValues(r).value(col).toString();
        return out;
    }

    // the Temp row of a day as "field=value" for every number that is not 0
    QMap<QString, double> takings(const QString &day)
    {
        QMap<QString, double> out;
        // Rows match by the text of Gdate, so day must be written as yyyy-MM-dd, as the report
        // returns it.
        const int dateCol = result().fieldIndex("Gdate");
        for (int r = 0; r < result().recordCount(); ++r) {
            const QVector<QVariant> row = result().rowValues(r);
            if (row.at(dateCol).toString() != day)
                continue;
            // The date column and every value that converts to 0 are left out. A comparison
            // therefore names only the amounts the day took, and a column that is zero that day is
            // never checked for being present.
            for (int c = 0; c < row.size(); ++c)
                if (c != dateCol && row.at(c).toDouble() != 0)
                    out.insert(result().fields().at(c).name, row.at(c).toDouble());
        }
        return out;
    }

    // every row of a statement as the store gives it, with its column names first
    QList<QVariantList> rowsOf(const ReportStatement &st)
    {
        // A separate query on the same database, so running a statement here leaves the report's
        // result untouched.
        TQuery q(dm().Database);
        // Lines and named parameters are copied as built, so the rows are what the store gives for
        // exactly the catalogue's statement.
        q.sql() = st.lines;
        for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
            q.setParam(it.key(), it.value());
        QList<QVariantList> rows;
        // A failed open becomes a single row of the word error and the error. It then differs from
        // any real result in a comparison, instead of stopping the helper.
        if (!q.open()) {
            rows.append({QStringLiteral("error"), q.lastError()});
            return rows;
        }
        QVariantList names;
        for (const TFieldInfo &f : q.fields())
            names << f.name;
        // The first row holds the column names, so comparing two results also compares their
        // columns; data row r of the store is rows[r + 1].
        rows.append(names);
        for (int r = 0; r < q.recordCount(); ++r) {
            const QVector<QVariant> row = q.rowValues(r);
            rows.append(QVariantList(row.cbegin(), row.cend()));
        }
        return rows;
    }

    // The rows of a statement on the store as it was before the visit reports had indexes of
    // their own: the indexes are dropped inside a transaction that is then rolled back.
    QList<QVariantList> rowsWithoutVisitIndexes(const ReportStatement &st)
    {
        QSqlDatabase db = dm().Database.db();
        QList<QVariantList> rows;
        // Without a transaction the drops below could not be undone, so the helper returns one
        // error row instead.
        if (!db.transaction())
            return {{QStringLiteral("error"), db.lastError().text()}};
        QSqlQuery q(db);
        // Each drop that fails adds an error row. Any error row keeps the statement from running,
        // so the reference is never taken while one of the three indexes still exists.
        for (const char *index : {"Visit_IInDate", "Visit_IInDate_Count", "Gomast_IGono_HandPhone"})
            if (!q.exec(QStringLiteral("DROP INDEX ") + QLatin1String(index)))
                rows.append({QStringLiteral("error"), q.lastError().text()});
        // Releases q's statement before the reference query runs and the transaction ends.
        q.finish();
        if (rows.isEmpty())
            rows = rowsOf(st);
        // The rollback brings the three indexes back for the rest of the test. If it fails, an
        // error row is appended, so the caller's size check fails.
        if (!db.rollback())
            rows.append({QStringLiteral("error"), db.lastError().text()});
        return rows;
    }

    // rows as texts, sorted: the same rows whatever their order
    static QStringList rowSet(const QList<QVariantList> &rows)
    {
        // Values are joined with the control character 0x1f and nulls written as <null>, so a null
        // and an empty text never compare equal.
        QStringList out;
        for (const QVariantList &row : rows) {
            QStringList values;
            for (const QVariant &v : row)
                values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << values.join(QChar(0x1f));
        }
        // Sorting drops the order: two results compare equal exactly when they hold the same rows
        // the same number of times. The header row is sorted in with the data rows.
        std::sort(out.begin(), out.end());
        return out;
    }

    // More visitors for the visit reports, where a shortcut could go wrong: members who share
    // a number with the same or other details (numbers are not unique in the store), a visit
    // whose member is gone, a visit typed in later for an earlier day, a number typed in
    // another case, several visits on one day, the period's first and last day.
    void addVisitors()
    {
        QSqlQuery q(dm().Database.db());
        // 00005 appears twice with identical details, 00006 twice with different names and phones,
        // and A100 is in capitals while some of its visits below use a100.
        const QStringList members = {
            "('00005', '정다은', '02-555-0005', '010-5555-0005', 3)",
            "('00005', '정다은', '02-555-0005', '010-5555-0005', 3)",
            "('00006', '최민', '', '010-9999-0006', 0)",
            "('00006', '최민호', '', '010-1111-0006', 0)",
            "('A100', '강카드', '', '010-7777-0100', 1)",
        };
        // A failed insert records a failure and leaves addVisitors only; the calling test keeps
        // running.
        for (const QString &m : members)
            QVERIFY2(
                q.exec("INSERT INTO Gomast (Gono, Name, Tel1, HandPhone, Jancount) VALUES " + m),
                qPrintable(q.lastError().text()));
        // Twelve visits. Three are on 5 May, two of a100/A100 fall on 9 May, and 00099 has no
        // member. Others fall on the period's first and last day and on 1 June just after it, and
        // a 1 May visit of 00001 is inserted last.
        const QStringList visits = {
            "('00005', '정다은', 1, '2024-05-03', '10:00:00')",
            "('00006', '최민', 1, '2024-05-01', '06:00:00')",
            "('00002', '김철수', 1, '2024-05-05', '07:00:00')",
            "('a100', '강카드', 1, '2024-05-05', '08:00:00')",
            "('00006', '최민', 1, '2024-05-05', '09:00:00')",
            "('00099', '탈퇴자', 1, '2024-05-04', '10:00:00')",
            "('00005', '정다은', 1, '2024-05-08', '11:00:00')",
            "('A100', '강카드', 1, '2024-05-09', '12:00:00')",
            "('a100', '강카드', 1, '2024-05-09', '19:00:00')",
            "('00006', '최민호', 1, '2024-05-31', '22:00:00')",
            "('00006', '최민호', 1, '2024-06-01', '06:00:00')",
            "('00001', '홍길동', 1, '2024-05-01', '06:30:00')", // typed in later
        };
        for (const QString &v : visits)
            QVERIFY2(q.exec("INSERT INTO Visit (Gono, Name, Incount, InDate, InTime) VALUES " + v),
                     qPrintable(q.lastError().text()));
    }

    // a store of the test's own, with or without the club
    void fresh(bool withClub)
    {
        // The old catalogue goes first, since the store dm() returns changes on the next line.
        m_cat.reset();
        m_own = std::make_unique<TestEnv>();
        // Given the same date as the shared store in initTestCase.
        QVERIFY(m_own->createData(QDate(2024, 5, 10)));
        // Without the club the store stays as createData makes it, for tests that add every row
        // themselves.
        if (withClub)
            QVERIFY(ClubData::fill(dm()));
        // Builds a catalogue over the new store, as the slot did over the old one.
        init();
    }

    // A parameter the catalogue bound on the result query, as text; empty when the name is not
    // bound.
    QString m_dm_param(const QString &name) { return result().params().value(name).toString(); }

    void addCondition(const QString &field, ConditionKind kind, const QString &start,
                      const QString &end)
    {
        // The field must be a column of the report now open, so open the report first.
        const TFieldInfo *f = result().fieldInfo(field);
        QVERIFY2(f, qPrintable(field));
        // Conditions are keyed by the field's caption. Deleting then adding replaces an older
        // condition on the same field and moves it to the end of the list.
        const QString caption = f->displayLabel();
        m_cat->FilterList.deleteByName(caption);
        m_cat->FilterList.add(MakeCondition(f->name, caption, kind, start, end));
    }

private slots:
    // One club serves every test that only reads; a test that changes the store makes its
    // own (fresh()).
    void initTestCase()
    {
        // Filled once; every test that only reads shares it.
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData(QDate(2024, 5, 10)));
        QVERIFY(ClubData::fill(dm()));
    }
    void init()
    {
        // init also runs from fresh(), so the catalogue always sits over the store dm() returns.
        m_cat = std::make_unique<ReportCatalogue>(dm());
        // A fixed today keeps birthdays, expiry, validity and no-visit days stable whatever the
        // real date.
        m_cat->setToday(QDate(2024, 5, 10));
    }
    void cleanup()
    {
        // The test's own store is freed after its catalogue; m_env lives on for the next test.
        m_cat.reset();
        m_own.reset();
    }
    void cleanupTestCase() { m_env.reset(); }

    void everyReportOpens_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("noVisitDays");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QStringList>("keys"); // the key column of every row, in order
        // The keys list the key column in result order, so each row also checks the row count and
        // the report's ordering.
        QTest::newRow("101 all members")
            << 101 << 0 << "Gono" << QStringList{"00001", "00002", "00003", "00004"};
        QTest::newRow("102 owing") << 102 << 0 << "Gono" << QStringList{"00002", "00003"};
        // With three days only 00002 is listed; with one day 00001 joins it.
        QTest::newRow("103 three days") << 103 << 3 << "Gono" << QStringList{"00002"};
        QTest::newRow("103 one day") << 103 << 1 << "Gono" << QStringList{"00001", "00002"};
        QTest::newRow("104 birthdays") << 104 << 0 << "Gono" << QStringList{"00001", "00003"};
        QTest::newRow("105 expiring") << 105 << 0 << "Gono" << QStringList{"00002"};
        QTest::newRow("108 valid today") << 108 << 0 << "Gono" << QStringList{"00001", "00002"};
        // goods sales only, ascending by the sum
        QTest::newRow("106 sales per member")
            << 106 << 0 << "Gono" << QStringList{"00001", "00004", "00003"};
        QTest::newRow("107 registrations per member")
            << 107 << 0 << "Gono" << QStringList{"00002", "00001"};
        QTest::newRow("201 programmes") << 201 << 0 << "ProgramCode" << QStringList{"0001", "0002"};
        QTest::newRow("202 registrations") << 202 << 0 << "Gono" << QStringList{"00001", "00002"};
        QTest::newRow("204 coupons") << 204 << 0 << "Gono" << QStringList{"00003"};
        QTest::newRow("205 registrants") << 205 << 0 << "Gono" << QStringList{"00001", "00002"};
        QTest::newRow("206 per day")
            << 206 << 0 << "Gdate" << QStringList{"2024-05-02", "2024-05-03"};
        QTest::newRow("207 per month") << 207 << 0 << "Gmonth" << QStringList{"2024-05"};
        // The key field is written in lower case here, as the report names its column.
        QTest::newRow("208 per programme") << 208 << 0 << "programcode" << QStringList{"0001"};
        QTest::newRow("301 goods") << 301 << 0 << "SangCode" << QStringList{"0001", "0002"};
        QTest::newRow("302 sales and payments")
            << 302 << 0 << "Gono" << QStringList{"00004", "00003", "00002", "00001"};
        QTest::newRow("303 tickets") << 303 << 0 << "GDate" << QStringList{"2024-05-05"};
        QTest::newRow("304 sales per day")
            << 304 << 0 << "Gdate" << QStringList{"2024-05-02", "2024-05-03", "2024-05-04"};
        QTest::newRow("305 sales per month") << 305 << 0 << "Gmonth" << QStringList{"2024-05"};
        // the period's visits are read by their date
        QTest::newRow("401 visits")
            << 401 << 0 << "InDate" << QStringList{"2024-05-02", "2024-05-06", "2024-05-07"};
        QTest::newRow("402 visit counts") << 402 << 0 << "Gono" << QStringList{"00001", "00002"};
        QTest::newRow("501 lockers") << 501 << 0 << "RacaNo" << QStringList{"1", "2"};
        QTest::newRow("502 locker rentals") << 502 << 0 << "Gono" << QStringList{"00001"};
        QTest::newRow("601 daily takings")
            << 601 << 0 << "Gdate"
            << QStringList{"2024-05-02", "2024-05-03", "2024-05-04", "2024-05-05"};
    }
    void everyReportOpens()
    {
        QFETCH(int, code);
        QFETCH(int, noVisitDays);
        QFETCH(QString, keyField);
        QFETCH(QStringList, keys);
        // Both settings are set for every row; noVisitDays is 0 except in the 103 rows.
        m_cat->NoVisitDays = noVisitDays;
        m_cat->SelProgramCode = "0001";
        QVERIFY2(open(code), qPrintable(m_cat->lastError()));
        QVERIFY(result().isActive());
        // Compared in order, so a report that changes its ordering fails here.
        QCOMPARE(column(result(), keyField), keys);
        // every number column carries the money format
        for (const TFieldInfo &f : result().fields())
            if (f.type == Schema::FieldType::Number)
                QCOMPARE(f.displayFormat, QStringLiteral(",0.;-,0."));
    }

    // What OpenAnalyze sends for the visit reports gives the rows of the report's own
    // statement, row for row and in the same order (402 sums each number's visits before it
    // joins the members).
    void visitReportsGiveTheirStatementsRows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("condition"); // "field=value", on 401
        QTest::addColumn<QString>("sort");      // "field ORDER", on 401
        // Expected data rows, without the header row the helpers add.
        QTest::addColumn<int>("rows");
        // 18 fits the data: 3 club visits and 11 added ones in May give 14, less the visit of
        // 00099 whose member is gone. Add one more row for each visit of a number shared by two
        // members: 2 for 00005, 3 for 00006.
        QTest::newRow("401 the month") << 401 << "2024-05-01"
                                       << "2024-05-31"
                                       << ""
                                       << "" << 18;
        QTest::newRow("401 one day") << 401 << "2024-05-05"
                                     << "2024-05-05"
                                     << ""
                                     << "" << 4;
        // Six rows: the three May visits of 00006, each joined to both members numbered 00006.
        QTest::newRow("401 one number") << 401 << "2024-05-01"
                                        << "2024-05-31"
                                        << "Gono=00006"
                                        << "" << 6;
        QTest::newRow("401 by name") << 401 << "2024-05-01"
                                     << "2024-05-31"
                                     << ""
                                     << "Name DESC" << 18;
        QTest::newRow("402 the month") << 402 << "2024-05-01"
                                       << "2024-05-31"
                                       << ""
                                       << "" << 6;
        QTest::newRow("402 one day") << 402 << "2024-05-05"
                                     << "2024-05-05"
                                     << ""
                                     << "" << 4;
        QTest::newRow("402 every year") << 402 << "2000-01-01"
                                        << "2099-12-31"
                                        << ""
                                        << "" << 7;
        // A start after the end selects no visit at all, yet the report still opens.
        QTest::newRow("402 reversed") << 402 << "2024-05-31"
                                      << "2024-05-01"
                                      << ""
                                      << "" << 0;
    }
    void visitReportsGiveTheirStatementsRows()
    {
        QFETCH(int, code);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, condition);
        QFETCH(QString, sort);
        QFETCH(int, rows);
        // addVisitors writes rows, so this test needs a store of its own.
        fresh(true);
        addVisitors();
        // The first open gives the result its fields, which addCondition looks up.
        QVERIFY2(open(code, start, end), qPrintable(m_cat->lastError()));
        if (!condition.isEmpty()) {
            const QStringList c = condition.split('=');
            addCondition(c.at(0), ConditionKind::Text, c.at(1), c.at(1));
        }
        if (!sort.isEmpty()) {
            m_cat->SortFieldName = sort.section(' ', 0, 0);
            m_cat->SortOrder = sort.section(' ', 1, 1);
        }
        // Reopens with the condition and sort in place; these are what the compared statements
        // carry.
        QVERIFY2(m_cat->OpenAnalyze(code), qPrintable(m_cat->lastError()));

        // The reference is the report's own statement on the store without the added
        // indexes, as it ran before them. The visit counts (402) keep every row and its place:
        // they come in the order of their grouping and show each number as typed at the
        // member's newest visit, however the visits are read. The visits of the period (401)
        // are the same rows, none lost or doubled, and what is sent is the report's own
        // statement; it orders them by nothing, so they come in the order they are read: by
        // date now, member by member before. A sort the clerk chose orders both alike.
        const QList<QVariantList> before = rowsWithoutVisitIndexes(m_cat->analyzeStatement(code));
        // One extra row for the column names.
        QCOMPARE(before.size(), rows + 1);
        // The statement OpenAnalyze actually sent, run again with its own parameters.
        const QList<QVariantList> sent = rowsOf(m_cat->sentStatement(code));
        QList<QVariantList> own = sent;
        if (code == 402) {
            // 402 must match the reference row for row, order included.
            QCOMPARE(sent, before);
        } else {
            // For 401 the sent statement must give the report's own rows. Only the row set is
            // compared with the reference, because without the indexes the rows come in another
            // order.
            own = rowsOf(m_cat->analyzeStatement(code));
            QCOMPARE(sent, own);
            QCOMPARE(rowSet(own), rowSet(before));
            // With a sort, the sorted column matches position by position; rows tied on it may
            // still differ in other columns.
            if (!sort.isEmpty()) {
                const int col = int(own.first().indexOf(sort.section(' ', 0, 0)));
                QVERIFY(col >= 0);
                for (int r = 1; r < own.size(); ++r)
                    QCOMPARE(own.at(r).at(col), before.at(r).at(col));
            }
        }
        QVariantList names;
        for (const TFieldInfo &f : result().fields())
            names << f.name;
        // The report's fields are the statement's columns, in the same order.
        QCOMPARE(names, own.first());
        QCOMPARE(result().recordCount(), rows);
        for (int r = 0; r < rows; ++r) {
            const QVector<QVariant> row = result().rowValues(r);
            // Result row r is the helper's row r + 1, past the header.
            QCOMPARE(QVariantList(row.cbegin(), row.cend()), own.at(r + 1));
        }
    }

    // The visits of the period are read by their date and the member's mobile number from an
    // index, however long the history: what keeps 401 and 402 quick on a busy club's years.
    void visitReportsReadThePeriodByDate()
    {
        // No report is opened: sentStatement reads the period directly from the catalogue.
        for (int code : {401, 402}) {
            m_cat->PeriodStart = "2024-05-01";
            m_cat->PeriodEnd = "2024-05-31";
            const ReportStatement st = m_cat->sentStatement(code);
            QSqlQuery q(dm().Database.db());
            // SQLite returns the planner's steps instead of running the statement.
            QVERIFY(q.prepare("EXPLAIN QUERY PLAN " + st.text()));
            for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
                q.bindValue(':' + it.key(), it.value());
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QStringList plan;
            while (q.next())
                plan << q.value(3).toString();
            const QString text = plan.join('\n');
            // 402 sums the visits from the date index alone
            QVERIFY2(text.contains(code == 402 ? "USING COVERING INDEX Visit_IInDate_Count"
                                               : "USING INDEX Visit_IInDate"),
                     qPrintable(text));
            // not every member with its visits, not every visit
            QVERIFY2(!text.contains("SCAN G") && !text.contains("SCAN Visit"), qPrintable(text));
            if (code == 401)
                QVERIFY2(text.contains("COVERING INDEX Gomast_IGono_HandPhone"), qPrintable(text));
        }
    }

    void sumsAndValues()
    {
        QVERIFY(open(106));
        QCOMPARE(result().fieldInfo("Sumpay")->displayLabel(), u("합계금액"));
        const int col = result().fieldIndex("Sumpay");
        // Row 2 is the third member in ascending order of the sum; the raw value is shown with
        // separators only through displayText.
        QCOMPARE(result().displayText(col, result().rowValues(2).at(col)), QString("10,000"));
        QVERIFY(open(402));
        // In the shared store 00001 has two May visits and 00002 one.
        QCOMPARE(column(result(), "Su"), (QStringList{"2", "1"}));
        QCOMPARE(result().fieldInfo("Su")->displayLabel(), u("방문횟수"));
        QVERIFY(open(208));
        // column() uses toString, not displayText, so the value shows no separators.
        QCOMPARE(column(result(), "sumpay"), QStringList{"310000"});
    }

    void captions()
    {
        QVERIFY(open(101));
        // Each of these fields must exist in 101's result, since fieldInfo is dereferenced without
        // a null check.
        for (const char *hidden :
             {"No", "Outcount", "Jancount", "Memo", "imgpath", "Status", "DamdangNo", "RacaStart"})
            QVERIFY2(!result().fieldInfo(hidden)->visible, hidden);
        QCOMPARE(result().fieldInfo("yBirthDay")->displayLabel(), u("올해생일"));
        QCOMPARE(result().fieldInfo("Company")->displayLabel(), u("회사"));
        QCOMPARE(result().fieldInfo("LastDate")->displayLabel(), u("최종방문일"));
        QVERIFY(result().fieldInfo("Name")->visible);
        const int pay = result().fieldIndex("OutPay");
        // displayText formats any value given to it, not only one read from the result.
        QCOMPARE(result().displayText(pay, 300000.0), QString("300,000"));

        QVERIFY(open(204));
        QCOMPARE(result().fieldInfo("Cnt")->displayLabel(), u("횟수"));
        QVERIFY(!result().fieldInfo("Point")->visible);
        QVERIFY(open(401));
        QCOMPARE(result().fieldInfo("HandPhone")->displayLabel(), u("휴대폰"));
        QCOMPARE(result().fieldInfo("Name")->displayLabel(), u("회원성명"));
        QVERIFY(open(501));
        QVERIFY(!result().fieldInfo("Status")->visible);
        QCOMPARE(result().fieldInfo("Status")->type, Schema::FieldType::Logical);
        QVERIFY(open(601));
        QCOMPARE(result().fieldInfo("TotalCreditPay")->displayLabel(), u("카드합계"));
        // the window title of the reports that build theirs
        QCOMPARE(ReportTitle(103, 3), u("3일 이상 미방문 고객"));
        QCOMPARE(ReportTitle(205, 0, u("요가")), u("요가 등록 회원 현황"));
        QCOMPARE(ReportTitle(108), u("현재 유효 회원 현황"));
    }

    // A member of a result that lacks a captioned field still opens: a Gomast from before
    // the photo field.
    void missingFieldIsSkipped()
    {
        fresh(true);
        QSqlQuery q(dm().Database.db());
        // Changes the schema, hence fresh(true); the report must open without the dropped
        // captioned field.
        QVERIFY(q.exec("ALTER TABLE Gomast DROP COLUMN imgpath"));
        QVERIFY2(open(101), qPrintable(m_cat->lastError()));
        QVERIFY(!result().fieldInfo("imgpath"));
        QCOMPARE(result().fieldInfo("Name")->displayLabel(), u("성명"));
    }

    void noVisitBoundary()
    {
        // N = 3 on 10 May: last seen 7 May is not listed, 6 May is
        m_cat->NoVisitDays = 3;
        QVERIFY(open(103));
        // LastVisit is today minus N days: 10 May minus 3 is 7 May. Only members last seen before
        // it are listed, so 7 May stays out and 6 May is listed.
        QCOMPARE(m_dm_param("LastVisit"), QString("2024-05-07"));
        QCOMPARE(column(result(), "LastDate"), QStringList{"2024-05-06"});
    }

    void reversedPeriodIsEmpty()
    {
        // Reports that take a period; each opens successfully with a start after its end and gives
        // an active, empty result.
        for (int code : {104, 202, 401, 601}) {
            QVERIFY2(open(code, "2024-05-31", "2024-05-01"), qPrintable(m_cat->lastError()));
            QVERIFY(result().isActive());
            QCOMPARE(result().recordCount(), 0);
        }
    }

    void statementTexts()
    {
        // string constants are single-quoted: no double quote in any base statement
        for (const ReportInfo &r : ReportInfos()) {
            // Set so that 103 builds its statement like the others.
            m_cat->NoVisitDays = 3;
            const ReportStatement st = m_cat->analyzeStatement(r.code);
            QVERIFY2(!st.text().contains('"'), qPrintable(st.text()));
            // Every base statement is one line; conditions and sort add lines after it.
            QCOMPARE(st.lines.size(), 1);
            const ReportStatement send = m_cat->sendListStatement(r.code);
            // Exactly the reports whose entry has sendList build a send-list statement.
            QCOMPARE(send.lines.isEmpty(), !r.sendList);
            QVERIFY(!send.text().contains('"'));
        }
        QCOMPARE(m_cat->analyzeStatement(101).text(), QString("SELECT * FROM  Gomast"));
        // 601 reads the work table Temp, which opening the report fills.
        QCOMPARE(m_cat->analyzeStatement(601).text(), QString("Select * from Temp"));
        QVERIFY(m_cat->analyzeStatement(106).text().contains("(Gjong = '매출')"));
        QCOMPARE(m_cat->sendListStatement(102).text(),
                 QString("Select Gono, Name, Post1, Post2, Juso11, Juso12, Juso21, Juso22, Tel1, "
                         "HandPhone, Email, ybirthday, Enddate, Dmto from  Gomast WHERE dmyn = "
                         "'발송함' AND mipay > 0 ORDER BY Post1"));
    }

    void conditionsOpenWhereThenAnd()
    {
        QVERIFY(open(101));
        // Blanks around a text bound are trimmed, as ConditionLine shows below.
        addCondition("Name", ConditionKind::Text, u(" 김철수 "), u("이영희"));
        // Thousands separators are dropped, so 1,000 is kept as 1000.
        addCondition("MiPay", ConditionKind::Numeric, "1,000", "50,000");
        QVERIFY2(m_cat->OpenAnalyze(101), qPrintable(m_cat->lastError()));
        QCOMPARE(column(result(), "Gono"), (QStringList{"00002", "00003"}));
        // The base statement plus one line per condition; 101 has no WHERE of its own, so the
        // first condition opens one.
        QCOMPARE(result().sql().size(), 3);
        QVERIFY(result().sql().at(1).startsWith("WHERE "));
        QVERIFY(result().sql().at(2).startsWith("AND "));
        // the bounds are parameters, never part of the text
        QVERIFY(!result().sqlText().contains(u("김철수")));
        QVERIFY(!result().sqlText().contains("1000"));
        QCOMPARE(ConditionLine(m_cat->FilterList.item(0)),
                 u("성명  :  (\"김철수 <= 조건 <= 이영희\")"));
        QCOMPARE(ConditionLine(m_cat->FilterList.item(1)),
                 u("미수금액  :  (\"1000 <= 조건 <= 50000\")"));

        // a new condition on the same column replaces the first and goes to the end
        addCondition("Name", ConditionKind::Text, u("박"), u("홍"));
        QCOMPARE(m_cat->FilterList.count(), 2);
        QCOMPARE(m_cat->FilterList.item(0).Name, u("미수금액"));
        QCOMPARE(m_cat->FilterList.IndexOf(u("성명")), 1);
        QVERIFY(m_cat->OpenAnalyze(101));
        QCOMPARE(column(result(), "Gono"), QStringList{"00003"});

        // 102 ANDs both after its own WHERE
        m_cat->FilterList.clear();
        QVERIFY(open(102));
        addCondition("Name", ConditionKind::Text, u("김"), u("홍"));
        addCondition("MiPay", ConditionKind::Numeric, "2,000", "60000");
        QVERIFY(m_cat->OpenAnalyze(102));
        // 102 has its own WHERE, so both conditions begin with AND.
        QVERIFY(result().sql().at(1).startsWith("AND "));
        QVERIFY(result().sql().at(2).startsWith("AND "));
        QCOMPARE(column(result(), "Gono"), QStringList{"00002"});
    }

    void numericBounds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Only digits are kept: separators, sign, point and blanks are all dropped, so 1.5 becomes
        // 15 and -5 becomes 5.
        QTest::newRow("separators") << "1,000"
                                    << "1000";
        QTest::newRow("sign") << "-5"
                              << "5";
        QTest::newRow("point") << "1.5"
                               << "15";
        QTest::newRow("blanks") << " 2 000 "
                                << "2000";
        QTest::newRow("no digit") << "abc"
                                  << "";
    }
    void numericBounds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const TMyCollectionItem item =
            MakeCondition("MiPay", u("미수금액"), ConditionKind::Numeric, typed, typed);
        QCOMPARE(item.StartText, kept);
        QCOMPARE(item.FilterLabel, "(\"" + kept + u(" <= 조건 <= ") + kept + "\")");
        QVariant start, end;
        // boundValues fails when no digit is left; otherwise both bounds carry the kept number.
        QCOMPARE(item.boundValues(&start, &end), !kept.isEmpty());
        if (!kept.isEmpty())
            QCOMPARE(start.toDouble(), kept.toDouble());
    }

    void refusedConditionLeavesResultClosed()
    {
        QVERIFY(open(101));
        // A bound with no digit cannot be turned into a value, so OpenAnalyze refuses the whole
        // open. It closes the result and keeps the condition in the list.
        addCondition("MiPay", ConditionKind::Numeric, u("없음"), "100");
        QVERIFY(!m_cat->OpenAnalyze(101));
        QVERIFY(!m_cat->lastError().isEmpty());
        QVERIFY(!result().isActive());
        QCOMPARE(m_cat->FilterList.count(), 1);
        // clearing the conditions brings the result back
        m_cat->FilterList.clear();
        QVERIFY(m_cat->OpenAnalyze(101));
        QCOMPARE(result().recordCount(), 4);

        // a field that is not a column of the report never reaches the statement
        m_cat->FilterList.add(
            MakeCondition("Name) OR (1=1", u("성명"), ConditionKind::Text, "a", "b"));
        QVERIFY(!m_cat->OpenAnalyze(101));
        QVERIFY(!result().isActive());
        m_cat->FilterList.clear();
        // A sort field that is not a column is refused, as is a sort order other than a plain
        // direction.
        m_cat->SortFieldName = "Name; DROP TABLE Gomast";
        m_cat->SortOrder = "ASC";
        QVERIFY(!m_cat->OpenAnalyze(101));
        m_cat->SortFieldName = "Name";
        m_cat->SortOrder = "ASC; DELETE FROM Gomast";
        QVERIFY(!m_cat->OpenAnalyze(101));
        // Re-reading Gomast shows all four members still there after the refused opens.
        QVERIFY(dm().DbGomast->refresh());
        QCOMPARE(dm().DbGomast->recordCount(), 4);
    }

    void conditionsOnJoinsAndLogicals()
    {
        // 401 joins the member: Gono and Name are the visit's
        QVERIFY(open(401));
        // Gono here is the visit's number; 00001 has two visits, newest first when no sort is set.
        addCondition("Gono", ConditionKind::Text, "00001", "00001");
        QVERIFY2(m_cat->OpenAnalyze(401), qPrintable(m_cat->lastError()));
        QCOMPARE(column(result(), "InDate"), (QStringList{"2024-05-07", "2024-05-02"}));
        // HandPhone comes from the joined member, so a condition on it still keeps only 00001's
        // visits.
        addCondition("HandPhone", ConditionKind::Text, "010-1111-1111", "010-1111-1111");
        m_cat->SortFieldName = "InDate";
        m_cat->SortOrder = "ASC";
        QVERIFY2(m_cat->OpenAnalyze(401), qPrintable(m_cat->lastError()));
        QCOMPARE(column(result(), "InDate"), (QStringList{"2024-05-02", "2024-05-07"}));

        m_cat->FilterList.clear();
        m_cat->SortFieldName.clear();
        QVERIFY(open(501));
        // Logical bounds are trimmed before use, so True and " True " select the same lockers.
        addCondition("Status", ConditionKind::Logical, "True", " True ");
        QVERIFY2(m_cat->OpenAnalyze(501), qPrintable(m_cat->lastError()));
        QCOMPARE(column(result(), "RacaNo"), QStringList{"1"});
        QCOMPARE(result().displayText(result().fieldIndex("Status"),
                                      result().rowValues(0).at(result().fieldIndex("Status"))),
                 QString("True"));
    }

    void sorting()
    {
        QVERIFY(open(101));
        m_cat->SortFieldName = "Name";
        m_cat->SortOrder = "ASC";
        QVERIFY(m_cat->OpenAnalyze(101));
        // Sorting by Name ascending puts the four members in this order and adds an ORDER BY line
        // last.
        QCOMPARE(column(result(), "Gono"), (QStringList{"00002", "00004", "00003", "00001"}));
        QVERIFY(result().sql().last().startsWith("ORDER BY "));
        m_cat->SortFieldName = "MiPay";
        m_cat->SortOrder = "DESC";
        QVERIFY(m_cat->OpenAnalyze(101));
        QCOMPARE(column(result(), "Gono").first(), QString("00002"));
        // a report whose statement is fixed ignores the sort and the conditions
        addCondition("MiPay", ConditionKind::Numeric, "1", "2");
        QVERIFY(open(106));
        m_cat->SortFieldName = "Gono";
        m_cat->SortOrder = "DESC";
        QVERIFY(m_cat->OpenAnalyze(106));
        QCOMPARE(column(result(), "Gono"), (QStringList{"00001", "00004", "00003"}));
        // Only the fixed base statement was sent, with no condition or ORDER BY line.
        QCOMPARE(result().sql().size(), 1);
    }

    void dailyTakings()
    {
        QVERIFY(open(601));
        // One row per day with takings in May.
        QCOMPARE(result().recordCount(), 4);
        using M = QMap<QString, double>;
        // Card payments sum into TotalCreditPay and cash into TotalCashPay: 6000 + 15000 gives
        // 21000. An unpaid part such as ProMiPay counts in neither total.
        QCOMPARE(takings("2024-05-02"), (M{{"ProPayCredit", 160000},
                                           {"TotalCreditPay", 160000},
                                           {"SalePayCash", 6000},
                                           {"RacaPay", 15000},
                                           {"TotalCashPay", 21000}}));
        QCOMPARE(takings("2024-05-03"), (M{{"ProPayCash", 100000},
                                           {"ProMiPay", 51000},
                                           {"CupPayCredit", 50000},
                                           {"SalePayCredit", 9000},
                                           {"TotalCreditPay", 59000},
                                           {"TotalCashPay", 100000}}));
        // a receivable payment counts as goods paid in cash; points count in no total
        QCOMPARE(takings("2024-05-04"),
                 (M{{"SalePayCash", 20000}, {"TotalCashPay", 20000}, {"SalePayPoint", 3000}}));
        QCOMPARE(takings("2024-05-05"), (M{{"IpjangPay", 20000}, {"TotalCashPay", 20000}}));
        // a re-run over a shorter period rebuilds the whole work table
        QVERIFY(open(601, "2024-05-05", "2024-05-05"));
        QCOMPARE(result().recordCount(), 1);
        QVERIFY(dm().DbTemp->isActive());
        QCOMPARE(dm().DbTemp->recordCount(), 1);
    }

    void dailyTakingsEdgeCases()
    {
        // a fresh club: a ticket only
        fresh(false);
        // A ticket alone gives a day whose only takings are IpjangPay, counted as cash.
        QVERIFY(ClubData::add(dm().DbInout2, {{"GDate", "2024-05-09"}, {"OutPay", 7000}}));
        QVERIFY(open(601));
        QCOMPARE(result().recordCount(), 1);
        using M = QMap<QString, double>;
        QCOMPARE(takings("2024-05-09"), (M{{"IpjangPay", 7000}, {"TotalCashPay", 7000}}));

        // a card registration and a cash goods sale on one day: one row with both
        QVERIFY(ClubData::add(dm().DbGomast, {{"Gono", "00001"}, {"Name", u("홍길동")}}));
        // 120000 paid by card goes to ProPayCredit and TotalCreditPay; the unpaid 30000 appears
        // only as ProMiPay.
        QVERIFY(ClubData::add(dm().DbRegistry, {{"Gono", "00001"},
                                                {"GDate", "2024-05-08"},
                                                {"InPay", 120000},
                                                {"MiPay", 30000},
                                                {"PayGubun", u("신용카드")}}));
        // A cash goods sale of 5000 lands on the same day's row as SalePayCash and in
        // TotalCashPay.
        QVERIFY(ClubData::add(dm().DbInout, {{"Gono", "00001"},
                                             {"Gjong", u("매출")},
                                             {"GDate", "2024-05-08"},
                                             {"OutPay", 5000},
                                             {"InPay", 5000},
                                             {"PayGubun", u("현금")}}));
        QVERIFY(open(601));
        // One row per day, in date order, the registration and sale sharing 8 May.
        QCOMPARE(column(result(), "Gdate"), (QStringList{"2024-05-08", "2024-05-09"}));
        QCOMPARE(takings("2024-05-08"), (M{{"ProPayCredit", 120000},
                                           {"ProMiPay", 30000},
                                           {"TotalCreditPay", 120000},
                                           {"SalePayCash", 5000},
                                           {"TotalCashPay", 5000}}));
    }

    void sendLists_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("members"); // Gono in send order
        QTest::newRow("101 by postal code") << 101 << QStringList{"00002", "00001", "00004"};
        QTest::newRow("102 owing with consent") << 102 << QStringList{"00002"};
        QTest::newRow("103") << 103 << QStringList{"00002"};
        QTest::newRow("104") << 104 << QStringList{"00001"};
        QTest::newRow("105") << 105 << QStringList{"00002"};
        QTest::newRow("108") << 108 << QStringList{"00002", "00001"};
        QTest::newRow("205") << 205 << QStringList{"00001", "00002"};
        // a member who came twice is listed once
        QTest::newRow("401 each visitor once") << 401 << QStringList{"00001", "00002"};
    }
    void sendLists()
    {
        QFETCH(int, code);
        QFETCH(QStringList, members);
        // Set for every row; 103 uses the three days and programme reports the code.
        m_cat->NoVisitDays = 3;
        m_cat->SelProgramCode = "0001";
        // The report is opened first; OpenSendList then fills dm().DmQuery, not the result query.
        QVERIFY(open(code));
        QVERIFY2(m_cat->OpenSendList(code), qPrintable(m_cat->lastError()));
        QStringList got = column(*dm().DmQuery, "Gono");
        // 401's send list has no fixed order, so it is sorted before comparing.
        if (code == 401)
            got.sort();
        QCOMPARE(got, members);
        // Columns every send list must carry, whatever the report.
        for (const char *f : {"Gono", "Name", "HandPhone", "ybirthday", "Enddate"})
            QVERIFY2(dm().DmQuery->fieldIndex(f) >= 0, f);
    }

    void sendListsTakeConditions()
    {
        QVERIFY(open(101));
        addCondition("Name", ConditionKind::Text, u("홍길동"), u("홍길동"));
        // The send list takes the report's condition, so only the matching member is listed.
        QVERIFY(m_cat->OpenSendList(101));
        QCOMPARE(column(*dm().DmQuery, "Gono"), QStringList{"00001"});
        m_cat->FilterList.clear();
        QVERIFY(open(401));
        addCondition("Gono", ConditionKind::Text, "00002", "00002");
        // A condition on the visit's number limits 401's send list to that member.
        QVERIFY2(m_cat->OpenSendList(401), qPrintable(m_cat->lastError()));
        QCOMPARE(column(*dm().DmQuery, "Gono"), QStringList{"00002"});
        // 205 takes no conditions
        m_cat->FilterList.clear();
        m_cat->SelProgramCode = "0001";
        QVERIFY(open(205));
        addCondition("Gono", ConditionKind::Text, "00002", "00002");
        // The condition is ignored, so both registrants stay in the list.
        QVERIFY(m_cat->OpenSendList(205));
        QCOMPARE(dm().DmQuery->recordCount(), 2);

        // a report without a send list leaves the last one in place
        QVERIFY(!m_cat->OpenSendList(106));
        QVERIFY(dm().DmQuery->isActive());
        QCOMPARE(dm().DmQuery->recordCount(), 2);
        QVERIFY(!m_cat->OpenSendList(601));
        QCOMPARE(dm().DmQuery->recordCount(), 2);
    }

    void unknownCodeDoesNothing()
    {
        QVERIFY(open(101));
        // 203 is not in the catalogue: OpenAnalyze returns false, sets no error and leaves 101's
        // result open.
        QVERIFY(!m_cat->OpenAnalyze(203));
        QVERIFY(m_cat->lastError().isEmpty());
        QVERIFY(result().isActive());
        // The catalogue lists 25 reports.
        QCOMPARE(ReportInfos().size(), 25);
    }
};

// Runs every private slot without creating a GUI application.
QTEST_GUILESS_MAIN(tst_ReportCatalogue)
#include "tst_ReportCatalogue.moc"
