// Every report of the catalogue opened over one year of a busy club's data folder, each next
// to raw SQLite running the statement the report sends with the same bound values and
// reading every column of every row. The daily takings (601) build their work table first: its
// baseline runs the nine grouped statements, refills the work table and reads it back, all raw.
#include "BenchData.h"

#include "data/uDm.h"
#include "reports/ReportCatalogue.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <map>

using namespace BenchData;

namespace {

const QString kStart = QStringLiteral("2024-01-01");
const QString kEnd = QStringLiteral("2024-12-31");
const QDate kToday(2024, 12, 31);

TDm *g_dm = nullptr;
ReportCatalogue *g_cat = nullptr;
sqlite3 *g_raw = nullptr;

void setUp()
{
    if (g_dm)
        return;
    useProgramFolder();
    g_dm = new TDm;
    if (!g_dm->open(dataFolder())) {
        std::fprintf(stderr, "data module: %s\n", qPrintable(g_dm->lastError()));
        std::exit(2);
    }
    g_cat = new ReportCatalogue(*g_dm);
    g_cat->setToday(kToday);
    g_cat->NoVisitDays = 7;
    g_raw = openRaw();
    // the programme of report 205: the one registered most
    Raw q(g_raw, "SELECT ProgramCode FROM Registry GROUP BY ProgramCode ORDER BY COUNT(*) DESC "
                 "LIMIT 1");
    if (q.step() == SQLITE_ROW)
        g_cat->SelProgramCode =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.s, 0)));
}

void setPeriod(int code)
{
    const ReportInfo *info = FindReport(code);
    const bool period =
        info->period == ReportPeriod::Range || info->period == ReportPeriod::ProgramRange;
    g_cat->AnalyzeCode = code;
    g_cat->PeriodStart = period ? kStart : QString();
    g_cat->PeriodEnd = period ? kEnd : QString();
}

// Steps through every row, reading every column as its stored type.
long long readAll(sqlite3_stmt *s)
{
    long long rows = 0;
    const int n = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(s, i));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(s, i));
                break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(s, i));
                break;
            default:
                break;
            }
        }
        ++rows;
    }
    return rows;
}

// The statement with its values bound by name, the way the store binds them.
struct RawStatement
{
    sqlite3_stmt *s = nullptr;
    std::vector<std::string> values; // kept alive while bound

    RawStatement(const QString &sql, const QVariantMap &params)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(g_raw, text.constData(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", text.constData(), sqlite3_errmsg(g_raw));
            std::exit(2);
        }
        for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) {
            const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(s, i)).mid(1);
            const QVariant v = params.value(name);
            if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(s, i, v.toDouble());
            else
                sqlite3_bind_text(s, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
    }
    ~RawStatement() { sqlite3_finalize(s); }
};

void BM_Report(benchmark::State &state, int code)
{
    setUp();
    setPeriod(code);
    long long rows = 0;
    for (auto _ : state) {
        if (!g_cat->OpenAnalyze(code)) {
            state.SkipWithError(qPrintable(g_cat->lastError()));
            break;
        }
        rows = g_dm->QrAnalyze->recordCount();
        g_dm->QrAnalyze->close();
    }
    state.counters["rows"] = double(rows);
}

void BM_ReportRaw(benchmark::State &state, int code)
{
    setUp();
    setPeriod(code);
    // the statement the report sends, which for 402 is not its own text (same rows)
    const ReportStatement st = g_cat->sentStatement(code);
    long long rows = 0;
    for (auto _ : state) {
        // the statement is prepared on every run, as the store prepares it on every opening
        RawStatement q(st.text(), st.params);
        rows = readAll(q.s);
    }
    state.counters["rows"] = double(rows);
}

// The daily takings, raw: the nine grouped statements into a map, the work table emptied and
// refilled in one transaction, then read back.
void BM_Report601Raw(benchmark::State &state)
{
    setUp();
    setPeriod(601);
    const QStringList steps = ReportCatalogue::dailyTakingsStatements();
    const QVariantMap period{{QStringLiteral("sDate"), kStart}, {QStringLiteral("eDate"), kEnd}};
    long long rows = 0;
    for (auto _ : state) {
        std::map<std::string, std::array<double, 12>> days;
        for (int s = 0; s < steps.size(); ++s) {
            RawStatement q(steps.at(s), period);
            while (sqlite3_step(q.s) == SQLITE_ROW) {
                auto &d = days[reinterpret_cast<const char *>(sqlite3_column_text(q.s, 0))];
                d[size_t(s)] += sqlite3_column_double(q.s, 1);
                if (sqlite3_column_count(q.s) > 2)
                    d[11] += sqlite3_column_double(q.s, 2);
            }
        }
        sqlite3_exec(g_raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(g_raw, "DELETE FROM Temp", nullptr, nullptr, nullptr);
        {
            Raw ins(g_raw, "INSERT INTO Temp VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
            for (const auto &[day, v] : days) {
                sqlite3_bind_text(ins.s, 1, day.c_str(), -1, SQLITE_TRANSIENT);
                for (int i = 0; i < 12; ++i)
                    sqlite3_bind_double(ins.s, i + 2, v[size_t(i)]);
                ins.step();
                ins.reset();
            }
        }
        sqlite3_exec(g_raw, "COMMIT", nullptr, nullptr, nullptr);
        Raw all(g_raw, "Select * from Temp");
        rows = readAll(all.s);
    }
    state.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const ReportInfo &r : ReportInfos()) {
        const std::string name = "BM_Report" + std::to_string(r.code);
        benchmark::RegisterBenchmark(name.c_str(), BM_Report, r.code)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
        if (r.code == 601)
            benchmark::RegisterBenchmark((name + "Raw").c_str(), BM_Report601Raw)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
        else
            benchmark::RegisterBenchmark((name + "Raw").c_str(), BM_ReportRaw, r.code)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
        // every report opens well within a second; the visit reports over a year in half
        setTarget(name, {0, r.code == 401 || r.code == 402 ? 500.0 : 1000.0});
    }
    const int rc = runWithRatios(argc, argv);
    delete g_cat;
    delete g_dm;
    sqlite3_close(g_raw);
    return rc;
}
