#pragma once

#include "reports/TMyCollection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TDm;

// What a report asks for before it opens.
enum class ReportPeriod {
    None,         // no period
    Range,        // the date-range dialog
    ProgramRange, // the programme and date-range dialog
    NoVisitDays,  // N days without a visit
};

// One report of the catalogue.
struct ReportInfo
{
    int code;
    const char *title; // window title; 103 and 205 build theirs (ReportTitle)
    ReportPeriod period;
    bool conditions; // conditions and sort take part in its statement
    bool opensWhere; // its base text has no WHERE clause: the first condition opens one
    bool sendList;   // it has a send list
    // the table whose columns it shows, against which condition and sort fields are
    // checked; empty when its columns are computed
    const char *source;
};

// the 25 reports in catalogue order
const QList<ReportInfo> &ReportInfos();
const ReportInfo *FindReport(int code);
// The window title of a report: N and "일 이상 미방문 고객" for 103, the programme's name
// and " 등록 회원 현황" for 205.
QString ReportTitle(int code, int noVisitDays = 0, const QString &programName = {});

// A statement of a report as it goes to the store: its lines and its bound values.
struct ReportStatement
{
    QStringList lines;
    QVariantMap params;
    QString error; // not empty: the statement cannot be built (a condition the report refuses)
    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// The report state of the program run and the two builders over it: OpenAnalyze puts a
// report's result into the data module's QrAnalyze, OpenSendList puts its send list into
// DmQuery. Report 601 fills the Temp work table first.
class ReportCatalogue
{
public:
    explicit ReportCatalogue(TDm &dm);

    TDm &dm() const { return m_dm; }

    int AnalyzeCode = 0;
    QString SortFieldName;
    QString SortOrder; // "ASC" or "DESC"
    QString PeriodStart;
    QString PeriodEnd;
    QString SelProgramCode;
    int NoVisitDays = 0;
    // The conditions: the launcher clears them, the analysis window adds and removes them,
    // and it clears them again when it closes. A report opens with the conditions it finds
    // here, whether a window is open or not.
    TMyCollection FilterList;

    // Tests fix the day the reports take as today; an invalid date means the system clock.
    void setToday(const QDate &day) { m_today = day; }
    QDate today() const;

    // Builds, opens and titles the result of the report. False when the code is not in the
    // catalogue (lastError() empty) or when the store or the builder refuses (lastError()
    // holds the message; QrAnalyze stays closed).
    bool OpenAnalyze(int code);
    // Builds and opens the send list of 101, 102, 103, 104, 105, 108, 205 and 401 into
    // DmQuery. False for other codes (DmQuery untouched) and when the store refuses.
    bool OpenSendList(int code);
    QString lastError() const { return m_error; }

    // The statements themselves, for the benchmark and for tests of the texts.
    ReportStatement analyzeStatement(int code) const;
    ReportStatement sendListStatement(int code) const;
    // the nine grouped statements of the daily takings, in order
    static QStringList dailyTakingsStatements();
    // Fills the Temp work table with the takings of the period, in one transaction.
    bool buildDailyTakings();

private:
    QVariantMap reportParams(int code) const;
    // a condition's or the sort's column reference, checked against the report's columns;
    // empty when the report has no such column
    QString columnRef(int code, const QString &field) const;
    // the term of one condition, its bounds added to params; false with the message
    bool conditionTerm(int code, const TMyCollectionItem &item, QString &term, QVariantMap &params,
                       QString *error) const;

    TDm &m_dm;
    QDate m_today;
    QString m_error;
};
