/*
 * Describes the analysis reports by number, then builds and opens the SQL for each one. A fixed
 * catalogue gives every report's title, period kind, flags and source table. A code's base text is
 * extended with the user's filter terms and sort from FilterList and SortFieldName, each column
 * checked against the schema, and the values go in as named parameters. OpenAnalyze sends the
 * result to the analysis query and labels its columns, while OpenSendList sends a report's
 * mailing-list variant to DmQuery. Report 601 first rebuilds the work table Temp from nine grouped
 * queries before it is read.
 */
#include "reports/ReportCatalogue.h"

#include "base/Routines.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "data/uDm.h"
#include "reports/ReportCaptions.h"
#include "reports/TMyCollection.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using P = ReportPeriod;

// The list is built once on the first call, and FindReport hands out pointers into it that stay
// valid for the program's life. The titles of 103 and 205 are empty because ReportTitle builds
// them from its arguments.
const QList<ReportInfo> &catalogue()
{
    static const QList<ReportInfo> list = {
        {101, "회원 등록 현황", P::None, true, true, true, "Gomast"},
        {102, "미수 회원 현황", P::None, true, false, true, "Gomast"},
        {103, "", P::NoVisitDays, true, false, true, "Gomast"},
        {104, "기간 생일 회원 현황", P::Range, true, false, true, "Gomast"},
        {105, "기간 만료 회원 현황", P::Range, true, false, true, "Gomast"},
        {108, "현재 유효 회원 현황", P::None, true, false, true, "Gomast"},
        {106, "회원별 기간 판매 합계", P::Range, false, false, false, ""},
        {107, "회원별 기간 등록 합계", P::Range, false, false, false, ""},
        {201, "프로그램 현황", P::None, true, true, false, "Program"},
        {202, "기간 프로그램 등록 현황", P::Range, true, false, false, "Registry"},
        {204, "기간 쿠폰 등록 현황", P::Range, true, false, false, "Inout3"},
        {205, "", P::ProgramRange, false, false, true, ""},
        {206, "일별 프로그램 등록 합계", P::Range, false, false, false, ""},
        {207, "월별 프로그램 등록 합계", P::Range, false, false, false, ""},
        {208, "프로그램별 등록 합계", P::Range, false, false, false, ""},
        {301, "상품 등록 현황", P::None, true, true, false, "Sangmast"},
        {302, "기간 상품 판매 현황", P::Range, true, false, false, "Inout"},
        {303, "기간 입장권 판매 현황", P::Range, true, false, false, "Inout2"},
        {304, "일별 상품 판매 합계", P::Range, false, false, false, ""},
        {305, "월별 상품 판매 합계", P::Range, false, false, false, ""},
        {401, "기간 방문 현황", P::Range, true, false, true, "Visit"},
        {402, "기간 회원 방문 횟수", P::Range, false, false, false, ""},
        {501, "라카 사용 현황", P::None, true, true, false, "Raca"},
        {502, "기간 라카 판매 현황", P::Range, true, false, false, "RacaUsed"},
        {601, "일별 매출 합계", P::Range, false, false, false, ""},
    };
    return list;
}

// The base texts. String constants are single-quoted literals of the store's SQL.
QString baseText(int code)
{
    // Every placeholder here needs a key in reportParams with the same spelling; 103 uses :sdate,
    // which reportParams inserts as "sdate".
    switch (code) {
    case 101:
        return QStringLiteral("SELECT * FROM  Gomast");
    case 102:
        return QStringLiteral("SELECT * FROM  Gomast WHERE Mipay > 0");
    case 103:
        return QStringLiteral("SELECT * FROM  Gomast WHERE (StartDate <= :sdate) AND (endDate >= "
                              ":eDate) AND ( LastDate < :LastVisit)");
    case 104:
        return QStringLiteral(
            "SELECT * FROM Gomast WHERE (yBirthday >= :sDate) AND (yBirthDay <= :eDate)");
    case 105:
        return QStringLiteral(
            "SELECT * FROM Gomast WHERE (EndDate >= :sDate) AND ( EndDate <= :eDate)");
    case 108:
        return QStringLiteral(
            "SELECT * FROM Gomast WHERE (StartDate <= :sDate) AND ( EndDate >= :eDate)");
    case 106:
        return QStringLiteral("SELECT Gono, Name, SUM(outpay) as Sumpay FROM inout  WHERE (gDate "
                              ">= :sDate) AND ( gDate <= :eDate) AND (Gjong = '매출') GROUP BY "
                              "Gono, Name ORDER BY sumpay");
    case 107:
        return QStringLiteral("SELECT Gono, Name, SUM(outpay) as Sumpay FROM Registry  WHERE "
                              "(gDate >= :sDate) AND ( gDate <= :eDate) GROUP BY Gono, Name "
                              "ORDER BY sumpay");
    case 201:
        return QStringLiteral("SELECT * FROM  Program");
    case 202:
        return QStringLiteral(
            "SELECT * FROM Registry WHERE (gDate >= :sDate) AND ( gDate <= :eDate)");
    case 204:
        return QStringLiteral(
            "SELECT * FROM Inout3 WHERE (gDate >= :sDate) AND ( gDate <= :eDate)");
    case 205:
        return QStringLiteral(
            "SELECT R.Gdate, R.programcode, R.programname, R.Gono, R.Name, G.Tel1, G.Handphone "
            "FROM Registry R, Gomast G WHERE (gDate >= :sDate) AND ( gDate <= :eDate) AND "
            "(programcode = :programcode) AND (R.gono = G.gono) ORDER BY R.gono");
    case 206:
        return QStringLiteral("SELECT Gdate, SUM(outpay) as sumpay FROM Registry WHERE (gDate >= "
                              ":sDate) AND ( gDate <= :eDate) GROUP BY gDate");
    case 207:
        return QStringLiteral("SELECT Gmonth, SUM(outpay) as sumpay FROM Registry WHERE (gDate "
                              ">= :sDate) AND ( gDate <= :eDate) GROUP BY gmonth");
    case 208:
        return QStringLiteral("SELECT programcode, programname, SUM(outpay) as sumpay FROM "
                              "Registry WHERE (gDate >= :sDate) AND ( gDate <= :eDate) GROUP BY "
                              "programcode, programname");
    case 301:
        return QStringLiteral("SELECT SangCode, SangpumName, Pay FROM  Sangmast");
    case 302:
        return QStringLiteral("SELECT * FROM inout WHERE (gDate >= :sDate) AND ( gDate <= :eDate)");
    case 303:
        return QStringLiteral(
            "SELECT * FROM Inout2 WHERE (gDate >= :sDate) AND ( gDate <= :eDate)");
    case 304:
        return QStringLiteral("SELECT Gdate, SUM(outpay) as sumpay FROM inout WHERE (gDate >= "
                              ":sDate) AND ( gDate <= :eDate) AND (Gjong = '매출') GROUP BY "
                              "gDate");
    case 305:
        return QStringLiteral("SELECT Gmonth, SUM(outpay) as sumpay FROM inout WHERE (gDate >= "
                              ":sDate) AND ( gDate <= :eDate) AND (Gjong = '매출') GROUP BY "
                              "gmonth");
    case 401:
        return QStringLiteral("SELECT V.*, G.HandPhone FROM Visit V, gomast G WHERE (inDate >= "
                              ":sDate) AND ( inDate <= :eDate) AND (V.gono = G.gono)");
    case 402:
        // the visits are counted from the visit rows, not from the member's own count
        return QStringLiteral(
            "SELECT V.gono, G.Name,G.Tel1, G.HandPhone, G.Jancount, Sum(V.InCount) as Su FROM "
            "Visit V, gomast G WHERE (InDate >= :sDate) AND ( InDate <= :eDate) AND (V.gono = "
            "G.gono) GROUP BY V.gono, G.Name, G.Tel1, G.HandPhone, G.Jancount");
    case 501:
        return QStringLiteral("SELECT * FROM  Raca");
    case 502:
        return QStringLiteral(
            "SELECT * FROM RacaUsed WHERE (gDate >= :sDate) AND ( gDate <= :eDate)");
    case 601:
        // Reads the work table that buildDailyTakings fills, so OpenAnalyze rebuilds it before
        // this text is sent.
        return QStringLiteral("Select * from Temp");
    default:
        // Unknown codes give empty text; every code in the catalogue has a case above.
        return {};
    }
}

// 402 as it is sent: the grouped statement over the visits' sums per member number. The
// outer grouping keeps the rows and their order: members who share a number and all of
// whose shown fields are equal still make one row holding the sum of both joins. Numbers
// are compared without case, so one member's visits may carry the number typed in either
// case; the row shows it as typed at the member's newest visit (the first typed that day),
// as the grouped join over the member's visits, newest first, always showed it: the bare
// copy of the number is taken from the row holding Max(InDate).
const QString visitCountsBySums = QStringLiteral(
    "SELECT V.Shown as Gono, G.Name,G.Tel1, G.HandPhone, G.Jancount, Sum(V.Su) as Su FROM "
    "(SELECT Gono, Gono || '' as Shown, Sum(InCount) as Su, Max(InDate) as Newest FROM Visit "
    "WHERE (InDate >= :sDate) AND ( InDate <= :eDate) GROUP BY Gono) V, gomast G WHERE "
    "(V.gono = G.gono) GROUP BY V.gono, G.Name, G.Tel1, G.HandPhone, G.Jancount");

// Ends in WHERE so that each member send-list base continues directly with a condition.
const QString memberSendColumns = QStringLiteral(
    "Select Gono, Name, Post1, Post2, Juso11, Juso12, Juso21, Juso22, Tel1, HandPhone, Email, "
    "ybirthday, Enddate, Dmto from  Gomast WHERE ");
// Only members marked for mailing appear on member send lists; 205 repeats this test inside its
// own text.
const QString consent = QStringLiteral("dmyn = '발송함'");

// the send list's base text (conditions follow it) and its tail
bool sendListText(int code, QString *base, QString *tail)
{
    // Every member list is ordered by Post1. Filter terms go between base and tail, so ORDER BY
    // always stays last.
    const QString byPost = QStringLiteral(" ORDER BY Post1");
    switch (code) {
    case 101:
        *base = memberSendColumns + consent;
        *tail = byPost;
        return true;
    case 102:
        *base = memberSendColumns + consent + QStringLiteral(" AND mipay > 0");
        *tail = byPost;
        return true;
    case 103:
        *base = memberSendColumns +
                QStringLiteral("(StartDate <= :sdate) AND (endDate >= :eDate) AND ( LastDate < "
                               ":LastVisit) AND ") +
                consent;
        *tail = byPost;
        return true;
    case 104:
        *base = memberSendColumns +
                QStringLiteral("(yBirthday >= :sDate) AND (yBirthDay <= :eDate) AND ") + consent;
        *tail = byPost;
        return true;
    case 105:
        *base = memberSendColumns +
                QStringLiteral("(EndDate >= :sDate) AND ( EndDate <= :eDate) AND ") + consent;
        *tail = byPost;
        return true;
    case 108:
        *base = memberSendColumns +
                QStringLiteral("(StartDate <= :sDate) AND ( EndDate >= :eDate) AND ") + consent;
        *tail = byPost;
        return true;
    case 205:
        *base = QStringLiteral(
            "SELECT R.Gdate, R.programcode, R.programname, R.Gono, R.Name, G.Tel1, G.Handphone, "
            "G.ybirthday, G.Enddate FROM Registry R, Gomast G WHERE (gDate >= :sDate) AND ( "
            "gDate <= :eDate) AND (programcode = :programcode) AND (R.gono = G.gono) AND "
            "(G.dmyn = '발송함')");
        *tail = QStringLiteral(" ORDER BY R.gono");
        return true;
    case 401:
        *base = QStringLiteral(
            "SELECT distinct V.Gono, V.Name, G.Post1, G.Post2, G.Juso11, G.Juso12, G.Juso21, "
            "G.Juso22, G.Tel1, G.HandPhone, G.Email, G.ybirthday, G.Enddate,G.Dmto FROM Visit V, "
            "gomast G WHERE (inDate >= :sDate) AND ( inDate <= :eDate) AND (V.gono = G.gono)");
        // The visit list carries its own WHERE clause and no ordering, so its tail is left empty.
        tail->clear();
        return true;
    default:
        // Codes without a send list return false and leave base and tail untouched.
        return false;
    }
}

} // namespace

const QList<ReportInfo> &ReportInfos()
{
    return catalogue();
}

const ReportInfo *FindReport(int code)
{
    // A linear search over the 25 entries; the result points into the static catalogue.
    for (const ReportInfo &r : catalogue())
        if (r.code == code)
            return &r;
    return nullptr;
}

QString ReportTitle(int code, int noVisitDays, const QString &programName)
{
    // With noVisitDays = 30, the title is "30" followed by the fixed suffix; for 205 the programme
    // name comes before its suffix.
    if (code == 103)
        return QString::number(noVisitDays) + QStringLiteral("일 이상 미방문 고객");
    if (code == 205)
        return programName + QStringLiteral(" 등록 회원 현황");
    const ReportInfo *r = FindReport(code);
    // An unknown code gives an empty title.
    return r ? QString::fromUtf8(r->title) : QString();
}

ReportCatalogue::ReportCatalogue(TDm &dm)
    : m_dm(dm)
{
}

QDate ReportCatalogue::today() const
{
    // An invalid m_today falls back to the current date, so setting m_today fixes the dates that
    // reports 103 and 108 bind.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

QVariantMap ReportCatalogue::reportParams(int code) const
{
    QVariantMap p;
    const QString todayText = DateText(today());
    switch (code) {
    case 103:
        p.insert(QStringLiteral("sdate"), todayText);
        p.insert(QStringLiteral("eDate"), todayText);
        // LastVisit is today minus NoVisitDays. With 30, the result holds members whose membership
        // spans today and whose last visit is more than 30 days back.
        p.insert(QStringLiteral("LastVisit"), DateText(today().addDays(-NoVisitDays)));
        break;
    case 108:
        p.insert(QStringLiteral("sDate"), todayText);
        p.insert(QStringLiteral("eDate"), todayText);
        break;
    // These base texts have no placeholders.
    case 101:
    case 102:
    case 201:
    case 301:
    case 501:
        break;
    // Every other code is bound to PeriodStart and PeriodEnd, and 205 also takes the chosen
    // programme code.
    default:
        p.insert(QStringLiteral("sDate"), PeriodStart);
        p.insert(QStringLiteral("eDate"), PeriodEnd);
        if (code == 205)
            p.insert(QStringLiteral("programcode"), SelProgramCode);
        break;
    }
    return p;
}

QString ReportCatalogue::columnRef(int code, const QString &field) const
{
    // Maps a user field name to quoted column text for the report's statement, or to an empty
    // string when the field may not be used; every empty result refuses the field.
    const ReportInfo *info = FindReport(code);
    if (!info || field.isEmpty())
        return {};
    const Schema::TableDef *def = Schema::table(QString::fromLatin1(info->source));
    const Schema::FieldDef *f = def ? def->field(field) : nullptr;
    // The column text comes from the schema's own field definition, not from the caller's string,
    // before it is quoted.
    QString column = f ? f->name : QString();
    // 301 selects only three Sangmast columns, so any other field would name a column missing from
    // the result.
    if (code == 301 && column.compare(QLatin1String("SangCode"), Qt::CaseInsensitive) != 0 &&
        column.compare(QLatin1String("SangPumName"), Qt::CaseInsensitive) != 0 &&
        column.compare(QLatin1String("Pay"), Qt::CaseInsensitive) != 0)
        return {};
    if (code == 401) {
        // the visit and the member share Gono and Name: the visit's columns are meant
        if (!column.isEmpty())
            return QStringLiteral("V.") + quoteIdent(column);
        // HandPhone is selected only from Gomast, so it is the one member column allowed, with the
        // G. prefix.
        if (field.compare(QLatin1String("HandPhone"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("G.") + quoteIdent(QStringLiteral("HandPhone"));
        return {};
    }
    return column.isEmpty() ? QString() : quoteIdent(column);
}

bool ReportCatalogue::conditionTerm(int code, const TMyCollectionItem &item, QString &term,
                                    QVariantMap &params, QString *error) const
{
    // Fails with a message naming the item when its field cannot be referenced or its values are
    // refused; nothing is added to params on failure.
    const QString ref = columnRef(code, item.FieldName);
    if (ref.isEmpty()) {
        *error = QStringLiteral("조건을 지정할 수 없는 필드입니다 : ") + item.Name;
        return false;
    }
    QVariant start, end;
    if (!item.boundValues(&start, &end)) {
        *error = QStringLiteral("조건 값이 올바르지 않습니다 : ") + item.Name;
        return false;
    }
    // Each item needs its own parameter names, because insert replaces an existing key of the same
    // name.
    params.insert(item.startParam(), start);
    params.insert(item.endParam(), end);
    term = item.term(ref);
    return true;
}

ReportStatement ReportCatalogue::analyzeStatement(int code) const
{
    ReportStatement st;
    const ReportInfo *info = FindReport(code);
    // An unknown code gives an empty statement with no error; OpenAnalyze refuses such codes
    // before calling.
    if (!info)
        return st;
    st.lines << baseText(code);
    st.params = reportParams(code);
    // Reports without the conditions flag skip filter terms and sorting alike.
    if (!info->conditions)
        return st;
    for (int i = 0; i < FilterList.count(); ++i) {
        QString term;
        // On a failing item, the statement returns with its error set and only the earlier terms,
        // so callers check error before using lines.
        if (!conditionTerm(code, FilterList.item(i), term, st.params, &st.error))
            return st;
        // opensWhere marks a base text that has no WHERE yet, so the first term opens the clause
        // and the rest join with AND. Otherwise every term joins the existing clause with AND.
        st.lines << (info->opensWhere && i == 0 ? QStringLiteral("WHERE ")
                                                : QStringLiteral("AND ")) +
                        term;
    }
    if (!SortFieldName.isEmpty()) {
        const QString ref = columnRef(code, SortFieldName);
        // The order is accepted in any case, so "desc" becomes DESC. Anything but ASC or DESC, or
        // a field that columnRef refuses, fails the statement.
        const QString order = SortOrder.toUpper();
        if (ref.isEmpty() || (order != QLatin1String("ASC") && order != QLatin1String("DESC"))) {
            st.error = QStringLiteral("정렬할 수 없는 필드입니다 : ") + SortFieldName;
            return st;
        }
        st.lines << QStringLiteral("ORDER BY ") + ref + QLatin1Char(' ') + order;
    }
    return st;
}

ReportStatement ReportCatalogue::sentStatement(int code) const
{
    ReportStatement st = analyzeStatement(code);
    // 402 keeps the parameters already built, which hold the sDate and eDate that the sum-of-sums
    // text uses. The text is swapped only when no error was found.
    if (code == 402 && st.error.isEmpty())
        st.lines = QStringList{visitCountsBySums};
    return st;
}

ReportStatement ReportCatalogue::sendListStatement(int code) const
{
    ReportStatement st;
    QString base, tail;
    // Codes without a send list give an empty statement and no error.
    if (!sendListText(code, &base, &tail))
        return st;
    st.params = reportParams(code);
    QString text = base;
    // Filter terms are never added to the 205 list, whose base already holds all its conditions.
    // Every other list joins each term with AND, since its base already contains WHERE.
    for (int i = 0; code != 205 && i < FilterList.count(); ++i) {
        QString term;
        if (!conditionTerm(code, FilterList.item(i), term, st.params, &st.error))
            return st;
        text += QStringLiteral(" AND ") + term;
    }
    // The statement is a single line: base, terms, then the ordering tail.
    st.lines << text + tail;
    return st;
}

bool ReportCatalogue::OpenAnalyze(int code)
{
    // Cleared first, so a false return with an empty m_error means the code is not in the
    // catalogue.
    m_error.clear();
    if (!FindReport(code))
        return false;
    // The analysis query is emptied before 601 rebuilds Temp; that rebuild uses QrTotal and its
    // own insert statements.
    TQuery *q = m_dm.QrAnalyze;
    q->close();
    q->sql().clear();
    q->clearParams();
    // Daily takings need Temp rebuilt for the current period before its select is sent, and a
    // failed rebuild leaves its message in m_error.
    if (code == 601 && !buildDailyTakings())
        return false;
    const ReportStatement st = sentStatement(code);
    if (!st.error.isEmpty()) {
        m_error = st.error;
        return false;
    }
    q->sql() = st.lines;
    for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
        q->setParam(it.key(), it.value());
    // views hear of the new result once its captions are in place
    q->disableControls();
    // Captions are set only on a successful open; on failure the query's own error text is kept.
    const bool ok = q->open();
    if (ok)
        ApplyReportCaptions(*q, code);
    else
        m_error = q->lastError();
    // Controls are enabled on both paths, so views are never left detached.
    q->enableControls();
    return ok;
}

bool ReportCatalogue::OpenSendList(int code)
{
    m_error.clear();
    const ReportInfo *info = FindReport(code);
    // Reports without the sendList flag are refused with m_error left empty; the steps follow
    // OpenAnalyze but use DmQuery and set no captions.
    if (!info || !info->sendList)
        return false;
    TQuery *q = m_dm.DmQuery;
    q->close();
    q->sql().clear();
    q->clearParams();
    const ReportStatement st = sendListStatement(code);
    if (!st.error.isEmpty()) {
        m_error = st.error;
        return false;
    }
    q->sql() = st.lines;
    for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
        q->setParam(it.key(), it.value());
    if (!q->open()) {
        m_error = q->lastError();
        return false;
    }
    return true;
}

namespace {

// the number fields of the work table, in its field order
enum TempField {
    // Positions index TempRow::v and follow tempFieldNames, which is also the insert column order
    // after Gdate.
    ProPayCash,
    ProPayCredit,
    CupPayCash,
    CupPayCredit,
    SalePayCash,
    SalePayCredit,
    SalePayPoint,
    IpjangPay,
    RacaPay,
    TotalCashPay,
    TotalCreditPay,
    ProMiPay,
    // Count of the number fields (12), sizing tempFieldNames and TempRow.
    TempFieldCount
};

// Temp column names in enum order, so index f is bound to placeholder f + 1.
const char *const tempFieldNames[TempFieldCount] = {
    "ProPayCash",   "ProPayCredit", "CupPayCash", "CupPayCredit", "SalePayCash",    "SalePayCredit",
    "SalePayPoint", "IpjangPay",    "RacaPay",    "TotalCashPay", "TotalCreditPay", "ProMiPay"};

// Says which column of a statement's row feeds an assignment; LockerSum adds Inpay1 and Inpay2.
enum class Source { Inpay, Mipay, LockerSum };

// One assignment of a step: on a new day the field takes the value; on a day already in
// the table it takes it, or adds it when `addOnFound`.
struct Assign
{
    TempField field;
    // When false, the value replaces whatever the field holds, even on a day already present.
    bool addOnFound;
    Source source;
};

struct Step
{
    QList<Assign> assigns;
};

// Step s applies to the rows of statement s of dailyTakingsStatements; both lists have nine
// entries in the same order.
const QList<Step> &takingsSteps()
{
    // Each field assigned without addOnFound is touched by a single step, so replacing never drops
    // another step's amount. Example: card registrations with Inpay 100 and Mipay 20, plus cash
    // with Inpay 50 and Mipay 10, give ProPayCredit 100, ProPayCash 50, ProMiPay 30,
    // TotalCreditPay 100 and TotalCashPay 50. A card coupon of 40 then raises TotalCreditPay to
    // 140.
    static const QList<Step> steps = {
        {{{ProPayCredit, false, Source::Inpay},
          {ProMiPay, false, Source::Mipay},
          {TotalCreditPay, false, Source::Inpay}}},
        {{{ProMiPay, true, Source::Mipay},
          {ProPayCash, false, Source::Inpay},
          {TotalCashPay, false, Source::Inpay}}},
        {{{CupPayCredit, false, Source::Inpay}, {TotalCreditPay, true, Source::Inpay}}},
        {{{CupPayCash, false, Source::Inpay}, {TotalCashPay, true, Source::Inpay}}},
        {{{ProMiPay, true, Source::Mipay},
          {SalePayCredit, false, Source::Inpay},
          {TotalCreditPay, true, Source::Inpay}}},
        {{{ProMiPay, true, Source::Mipay},
          {SalePayCash, false, Source::Inpay},
          {TotalCashPay, true, Source::Inpay}}},
        {{{ProMiPay, true, Source::Mipay}, {SalePayPoint, false, Source::Inpay}}},
        {{{IpjangPay, false, Source::Inpay}, {TotalCashPay, true, Source::Inpay}}},
        {{{RacaPay, false, Source::LockerSum}, {TotalCashPay, true, Source::LockerSum}}},
    };
    return steps;
}

struct TempRow
{
    // Zero-initialised, so a field no step touches for a day is written as 0.
    double v[TempFieldCount] = {};
};

} // namespace

QStringList ReportCatalogue::dailyTakingsStatements()
{
    // %1 takes the pay-type literal. The nine statements below keep the order of takingsSteps:
    // registrations, coupons and goods by pay type, then tickets, then lockers.
    const QString registrations = QStringLiteral(
        "SELECT Gdate, SUM(Inpay) as Inpay, SUM(Mipay) as Mipay from Registry WHERE ( GDate >= "
        ":sDate) AND ( GDate <= :eDate ) AND ( paygubun = '%1') Group by GDate");
    const QString coupons = QStringLiteral(
        "SELECT Gdate, SUM(OutPay) as Inpay from Inout3 WHERE ( GDate >= :sDate) AND ( GDate <= "
        ":eDate ) AND ( paygubun = '%1') Group by GDate");
    const QString goods = QStringLiteral(
        "SELECT Gdate, SUM(InPay) as Inpay,SUM(Mipay) as MiPay from Inout WHERE ( GDate >= "
        ":sDate) AND ( GDate <= :eDate ) AND ( paygubun = '%1') Group by GDate");
    const QString card = QStringLiteral("신용카드");
    const QString cash = QStringLiteral("현금");
    return {
        registrations.arg(card),
        registrations.arg(cash),
        coupons.arg(card),
        coupons.arg(cash),
        goods.arg(card),
        goods.arg(cash),
        goods.arg(QStringLiteral("적립금")),
        QStringLiteral("SELECT Gdate, SUM(OutPay) as Inpay from Inout2 WHERE ( GDate >= :sDate) "
                       "AND ( GDate <= :eDate ) Group by GDate"),
        QStringLiteral("SELECT Gdate, SUM(Pay) as Inpay1,SUM(prePay) as Inpay2 from RacaUsed "
                       "WHERE ( GDate >= :sDate) AND ( GDate <= :eDate ) Group by GDate"),
    };
}

bool ReportCatalogue::buildDailyTakings()
{
    // The days are gathered in order of their date and written in that order, so that the
    // work table reads back in date order.
    QMap<QString, TempRow> days;
    const QStringList statements = dailyTakingsStatements();
    TQuery *q = m_dm.QrTotal;
    // Each statement is run on QrTotal with the same period, its rows are folded into days, and
    // the query is closed before the next one.
    for (int s = 0; s < statements.size(); ++s) {
        q->close();
        q->setSql(statements.at(s));
        q->clearParams();
        q->setParam(QStringLiteral("sDate"), PeriodStart);
        q->setParam(QStringLiteral("eDate"), PeriodEnd);
        if (!q->open()) {
            m_error = q->lastError();
            return false;
        }
        // Indexes are looked up per statement because each returns different columns; a column it
        // lacks reads as 0 through number.
        const int colDate = q->fieldIndex(QStringLiteral("Gdate"));
        const int colInpay = q->fieldIndex(QStringLiteral("Inpay"));
        const int colMipay = q->fieldIndex(QStringLiteral("Mipay"));
        const int colInpay1 = q->fieldIndex(QStringLiteral("Inpay1"));
        const int colInpay2 = q->fieldIndex(QStringLiteral("Inpay2"));
        auto number = [](const QVector<QVariant> &row, int col) {
            return col < 0 ? 0.0 : row.at(col).toDouble();
        };
        const Step &step = takingsSteps().at(s);
        for (int r = 0; r < q->recordCount(); ++r) {
            const QVector<QVariant> row = q->rowValues(r);
            const QString day = row.at(colDate).toString();
            // Rows with an empty date are skipped rather than kept as a day.
            if (day.isEmpty())
                continue;
            auto it = days.find(day);
            const bool found = it != days.end();
            // A day first seen in a later step starts from zeros, so its assignments all store
            // rather than add.
            if (!found)
                it = days.insert(day, TempRow());
            for (const Assign &a : step.assigns) {
                double value = 0;
                switch (a.source) {
                case Source::Inpay:
                    value = number(row, colInpay);
                    break;
                case Source::Mipay:
                    value = number(row, colMipay);
                    break;
                case Source::LockerSum:
                    value = number(row, colInpay1) + number(row, colInpay2);
                    break;
                }
                if (found && a.addOnFound)
                    it->v[a.field] += value;
                else
                    it->v[a.field] = value;
            }
        }
        q->close();
    }

    // empty the work table and fill it again, as one unit
    m_dm.DbTemp->close();
    bool ok = false;
    {
        // The transaction lives in this block. Only a run where every step succeeded calls commit;
        // otherwise it is left to TTransaction when the block ends.
        TTransaction tx(m_dm.Database);
        QSqlQuery del(m_dm.Database.db());
        ok = del.exec(QStringLiteral("DELETE FROM \"Temp\""));
        if (!ok)
            m_error = del.lastError().text();
        // Builds one insert naming Gdate and the 12 number columns, with 13 placeholders bound by
        // position below.
        QStringList columns{quoteIdent(QStringLiteral("Gdate"))};
        QStringList marks{QStringLiteral("?")};
        for (const char *name : tempFieldNames) {
            columns << quoteIdent(QString::fromLatin1(name));
            marks << QStringLiteral("?");
        }
        QSqlQuery ins(m_dm.Database.db());
        if (ok) {
            ok = ins.prepare(
                QStringLiteral("INSERT INTO \"Temp\" (%1) VALUES (%2)")
                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            if (!ok)
                m_error = ins.lastError().text();
        }
        // Stops at the first failing insert and keeps its message in m_error.
        for (auto it = days.cbegin(); ok && it != days.cend(); ++it) {
            ins.bindValue(0, it.key());
            for (int f = 0; f < TempFieldCount; ++f)
                ins.bindValue(f + 1, it->v[f]);
            ok = ins.exec();
            if (!ok)
                m_error = ins.lastError().text();
        }
        if (ok) {
            ok = tx.commit();
            if (!ok)
                m_error = tx.lastError();
        }
    }
    m_dm.DbTemp->open();
    return ok;
}
