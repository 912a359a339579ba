#include "ClubData.h"
#include "support/TestEnv.h"

#include "data/uDm.h"
#include "reports/ReportCatalogue.h"
#include "reports/TMyCollection.h"

#include <QSqlQuery>
#include <QTest>

using ClubData::u;

class tst_ReportCatalogue : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnv> m_env; // the shared club
    std::unique_ptr<TestEnv> m_own; // a store of one test's own
    std::unique_ptr<ReportCatalogue> m_cat;

    TDm &dm() { return m_own ? m_own->dm() : m_env->dm(); }
    TQuery &result() { return *dm().QrAnalyze; }

    // opens a report over May 2024 as a launcher would
    bool open(int code, const QString &start = "2024-05-01", const QString &end = "2024-05-31")
    {
        m_cat->AnalyzeCode = code;
        const ReportInfo *info = FindReport(code);
        if (info && info->period != ReportPeriod::None &&
            info->period != ReportPeriod::NoVisitDays) {
            m_cat->PeriodStart = start;
            m_cat->PeriodEnd = end;
        } else {
            m_cat->PeriodStart.clear();
            m_cat->PeriodEnd.clear();
        }
        return m_cat->OpenAnalyze(code);
    }

    QStringList column(TDataSet &ds, const QString &field)
    {
        QStringList out;
        const int col = ds.fieldIndex(field);
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.rowValues(r).value(col).toString();
        return out;
    }

    // the Temp row of a day as "field=value" for every number that is not 0
    QMap<QString, double> takings(const QString &day)
    {
        QMap<QString, double> out;
        const int dateCol = result().fieldIndex("Gdate");
        for (int r = 0; r < result().recordCount(); ++r) {
            const QVector<QVariant> row = result().rowValues(r);
            if (row.at(dateCol).toString() != day)
                continue;
            for (int c = 0; c < row.size(); ++c)
                if (c != dateCol && row.at(c).toDouble() != 0)
                    out.insert(result().fields().at(c).name, row.at(c).toDouble());
        }
        return out;
    }

    // a store of the test's own, with or without the club
    void fresh(bool withClub)
    {
        m_cat.reset();
        m_own = std::make_unique<TestEnv>();
        QVERIFY(m_own->createData(QDate(2024, 5, 10)));
        if (withClub)
            QVERIFY(ClubData::fill(dm()));
        init();
    }

    QString m_dm_param(const QString &name) { return result().params().value(name).toString(); }

    void addCondition(const QString &field, ConditionKind kind, const QString &start,
                      const QString &end)
    {
        const TFieldInfo *f = result().fieldInfo(field);
        QVERIFY2(f, qPrintable(field));
        const QString caption = f->displayLabel();
        m_cat->FilterList.deleteByName(caption);
        m_cat->FilterList.add(MakeCondition(f->name, caption, kind, start, end));
    }

private slots:
    // One club serves every test that only reads; a test that changes the store makes its
    // own (fresh()).
    void initTestCase()
    {
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData(QDate(2024, 5, 10)));
        QVERIFY(ClubData::fill(dm()));
    }
    void init()
    {
        m_cat = std::make_unique<ReportCatalogue>(dm());
        m_cat->setToday(QDate(2024, 5, 10));
    }
    void cleanup()
    {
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
        QTest::newRow("101 all members")
            << 101 << 0 << "Gono" << QStringList{"00001", "00002", "00003", "00004"};
        QTest::newRow("102 owing") << 102 << 0 << "Gono" << QStringList{"00002", "00003"};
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
        QTest::newRow("208 per programme") << 208 << 0 << "programcode" << QStringList{"0001"};
        QTest::newRow("301 goods") << 301 << 0 << "SangCode" << QStringList{"0001", "0002"};
        QTest::newRow("302 sales and payments")
            << 302 << 0 << "Gono" << QStringList{"00004", "00003", "00002", "00001"};
        QTest::newRow("303 tickets") << 303 << 0 << "GDate" << QStringList{"2024-05-05"};
        QTest::newRow("304 sales per day")
            << 304 << 0 << "Gdate" << QStringList{"2024-05-02", "2024-05-03", "2024-05-04"};
        QTest::newRow("305 sales per month") << 305 << 0 << "Gmonth" << QStringList{"2024-05"};
        QTest::newRow("401 visits")
            << 401 << 0 << "InDate" << QStringList{"2024-05-07", "2024-05-02", "2024-05-06"};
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
        m_cat->NoVisitDays = noVisitDays;
        m_cat->SelProgramCode = "0001";
        QVERIFY2(open(code), qPrintable(m_cat->lastError()));
        QVERIFY(result().isActive());
        QCOMPARE(column(result(), keyField), keys);
        // every number column carries the money format
        for (const TFieldInfo &f : result().fields())
            if (f.type == Schema::FieldType::Number)
                QCOMPARE(f.displayFormat, QStringLiteral(",0.;-,0."));
    }

    void sumsAndValues()
    {
        QVERIFY(open(106));
        QCOMPARE(result().fieldInfo("Sumpay")->displayLabel(), u("합계금액"));
        const int col = result().fieldIndex("Sumpay");
        QCOMPARE(result().displayText(col, result().rowValues(2).at(col)), QString("10,000"));
        QVERIFY(open(402));
        QCOMPARE(column(result(), "Su"), (QStringList{"2", "1"}));
        QCOMPARE(result().fieldInfo("Su")->displayLabel(), u("방문횟수"));
        QVERIFY(open(208));
        QCOMPARE(column(result(), "sumpay"), QStringList{"310000"});
    }

    void captions()
    {
        QVERIFY(open(101));
        for (const char *hidden :
             {"No", "Outcount", "Jancount", "Memo", "imgpath", "Status", "DamdangNo", "RacaStart"})
            QVERIFY2(!result().fieldInfo(hidden)->visible, hidden);
        QCOMPARE(result().fieldInfo("yBirthDay")->displayLabel(), u("올해생일"));
        QCOMPARE(result().fieldInfo("Company")->displayLabel(), u("회사"));
        QCOMPARE(result().fieldInfo("LastDate")->displayLabel(), u("최종방문일"));
        QVERIFY(result().fieldInfo("Name")->visible);
        const int pay = result().fieldIndex("OutPay");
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
        QCOMPARE(m_dm_param("LastVisit"), QString("2024-05-07"));
        QCOMPARE(column(result(), "LastDate"), QStringList{"2024-05-06"});
    }

    void reversedPeriodIsEmpty()
    {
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
            m_cat->NoVisitDays = 3;
            const ReportStatement st = m_cat->analyzeStatement(r.code);
            QVERIFY2(!st.text().contains('"'), qPrintable(st.text()));
            QCOMPARE(st.lines.size(), 1);
            const ReportStatement send = m_cat->sendListStatement(r.code);
            QCOMPARE(send.lines.isEmpty(), !r.sendList);
            QVERIFY(!send.text().contains('"'));
        }
        QCOMPARE(m_cat->analyzeStatement(101).text(), QString("SELECT * FROM  Gomast"));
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
        addCondition("Name", ConditionKind::Text, u(" 김철수 "), u("이영희"));
        addCondition("MiPay", ConditionKind::Numeric, "1,000", "50,000");
        QVERIFY2(m_cat->OpenAnalyze(101), qPrintable(m_cat->lastError()));
        QCOMPARE(column(result(), "Gono"), (QStringList{"00002", "00003"}));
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
        QVERIFY(result().sql().at(1).startsWith("AND "));
        QVERIFY(result().sql().at(2).startsWith("AND "));
        QCOMPARE(column(result(), "Gono"), QStringList{"00002"});
    }

    void numericBounds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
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
        QCOMPARE(item.boundValues(&start, &end), !kept.isEmpty());
        if (!kept.isEmpty())
            QCOMPARE(start.toDouble(), kept.toDouble());
    }

    void refusedConditionLeavesResultClosed()
    {
        QVERIFY(open(101));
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
        m_cat->SortFieldName = "Name; DROP TABLE Gomast";
        m_cat->SortOrder = "ASC";
        QVERIFY(!m_cat->OpenAnalyze(101));
        m_cat->SortFieldName = "Name";
        m_cat->SortOrder = "ASC; DELETE FROM Gomast";
        QVERIFY(!m_cat->OpenAnalyze(101));
        QVERIFY(dm().DbGomast->refresh());
        QCOMPARE(dm().DbGomast->recordCount(), 4);
    }

    void conditionsOnJoinsAndLogicals()
    {
        // 401 joins the member: Gono and Name are the visit's
        QVERIFY(open(401));
        addCondition("Gono", ConditionKind::Text, "00001", "00001");
        QVERIFY2(m_cat->OpenAnalyze(401), qPrintable(m_cat->lastError()));
        QCOMPARE(column(result(), "InDate"), (QStringList{"2024-05-07", "2024-05-02"}));
        addCondition("HandPhone", ConditionKind::Text, "010-1111-1111", "010-1111-1111");
        m_cat->SortFieldName = "InDate";
        m_cat->SortOrder = "ASC";
        QVERIFY2(m_cat->OpenAnalyze(401), qPrintable(m_cat->lastError()));
        QCOMPARE(column(result(), "InDate"), (QStringList{"2024-05-02", "2024-05-07"}));

        m_cat->FilterList.clear();
        m_cat->SortFieldName.clear();
        QVERIFY(open(501));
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
        QCOMPARE(result().sql().size(), 1);
    }

    void dailyTakings()
    {
        QVERIFY(open(601));
        QCOMPARE(result().recordCount(), 4);
        using M = QMap<QString, double>;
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
        QVERIFY(ClubData::add(dm().DbInout2, {{"GDate", "2024-05-09"}, {"OutPay", 7000}}));
        QVERIFY(open(601));
        QCOMPARE(result().recordCount(), 1);
        using M = QMap<QString, double>;
        QCOMPARE(takings("2024-05-09"), (M{{"IpjangPay", 7000}, {"TotalCashPay", 7000}}));

        // a card registration and a cash goods sale on one day: one row with both
        QVERIFY(ClubData::add(dm().DbGomast, {{"Gono", "00001"}, {"Name", u("홍길동")}}));
        QVERIFY(ClubData::add(dm().DbRegistry, {{"Gono", "00001"},
                                                {"GDate", "2024-05-08"},
                                                {"InPay", 120000},
                                                {"MiPay", 30000},
                                                {"PayGubun", u("신용카드")}}));
        QVERIFY(ClubData::add(dm().DbInout, {{"Gono", "00001"},
                                             {"Gjong", u("매출")},
                                             {"GDate", "2024-05-08"},
                                             {"OutPay", 5000},
                                             {"InPay", 5000},
                                             {"PayGubun", u("현금")}}));
        QVERIFY(open(601));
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
        m_cat->NoVisitDays = 3;
        m_cat->SelProgramCode = "0001";
        QVERIFY(open(code));
        QVERIFY2(m_cat->OpenSendList(code), qPrintable(m_cat->lastError()));
        QStringList got = column(*dm().DmQuery, "Gono");
        if (code == 401)
            got.sort();
        QCOMPARE(got, members);
        for (const char *f : {"Gono", "Name", "HandPhone", "ybirthday", "Enddate"})
            QVERIFY2(dm().DmQuery->fieldIndex(f) >= 0, f);
    }

    void sendListsTakeConditions()
    {
        QVERIFY(open(101));
        addCondition("Name", ConditionKind::Text, u("홍길동"), u("홍길동"));
        QVERIFY(m_cat->OpenSendList(101));
        QCOMPARE(column(*dm().DmQuery, "Gono"), QStringList{"00001"});
        m_cat->FilterList.clear();
        QVERIFY(open(401));
        addCondition("Gono", ConditionKind::Text, "00002", "00002");
        QVERIFY2(m_cat->OpenSendList(401), qPrintable(m_cat->lastError()));
        QCOMPARE(column(*dm().DmQuery, "Gono"), QStringList{"00002"});
        // 205 takes no conditions
        m_cat->FilterList.clear();
        m_cat->SelProgramCode = "0001";
        QVERIFY(open(205));
        addCondition("Gono", ConditionKind::Text, "00002", "00002");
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
        QVERIFY(!m_cat->OpenAnalyze(203));
        QVERIFY(m_cat->lastError().isEmpty());
        QVERIFY(result().isActive());
        QCOMPARE(ReportInfos().size(), 25);
    }
};

QTEST_GUILESS_MAIN(tst_ReportCatalogue)
#include "tst_ReportCatalogue.moc"
