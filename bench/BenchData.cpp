#include "BenchData.h"

#include "base/AppPaths.h"
#include "data/StoreConfig.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace BenchData {

QString programFolder()
{
    const QString env = qEnvironmentVariable("FIT_BENCH_DATA");
    return env.isEmpty() ? QStringLiteral("benchdata") : env;
}

QString dataFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("Data"));
}

void useProgramFolder()
{
    const QString folder = QDir(programFolder()).absolutePath();
    if (!QFile::exists(QDir(folder).filePath(QStringLiteral("Data/fitdesk.db")))) {
        std::fprintf(stderr, "no data folder at %s: run fit_gendata first (bench/run.sh)\n",
                     qPrintable(folder));
        std::exit(2);
    }
    AppPaths::setProgramFolder(folder);
    StoreConfig::setConfigFile(QDir(folder).filePath(QStringLiteral("store/fitstore.cfg")));
}

sqlite3 *openRaw()
{
    sqlite3 *db = nullptr;
    const QByteArray file =
        QDir(dataFolder()).absoluteFilePath(QStringLiteral("fitdesk.db")).toUtf8();
    sqlite3_open(file.constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-16000",
                 nullptr, nullptr, nullptr);
    return db;
}

std::vector<std::string> memberNumbers(sqlite3 *db)
{
    std::vector<std::string> out;
    Raw q(db, "SELECT Gono FROM Gomast ORDER BY Gono");
    while (q.step() == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(q.s, 0)));
    return out;
}

double residentMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toDouble() * 4096.0 / (1024 * 1024) : 0;
}

Raw::Raw(sqlite3 *db, const char *sql)
{
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(2);
    }
}

Raw::~Raw()
{
    sqlite3_finalize(s);
}

void Raw::bind(int i, const std::string &text)
{
    sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void Raw::bind(int i, long long v)
{
    sqlite3_bind_int64(s, i, v);
}

} // namespace BenchData

#include <benchmark/benchmark.h>

#include <map>

namespace BenchData {
namespace {
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};
} // namespace

int runWithRatios(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-36s %12s\n", "ratio to raw SQLite", "x");
    for (const auto &[name, t] : reporter.times) {
        auto raw = reporter.times.find(name + "Raw");
        if (raw != reporter.times.end() && raw->second > 0)
            std::printf("%-36s %12.2f\n", name.c_str(), t / raw->second);
    }
    benchmark::Shutdown();
    return 0;
}
} // namespace BenchData
