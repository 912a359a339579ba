#include "BenchData.h"

#include "base/AppPaths.h"
#include "data/FastSql.h"
#include "data/StoreConfig.h"
#include "data/TDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <malloc.h>

namespace BenchData {

QString programFolder()
{
    const QString env = qEnvironmentVariable("FIT_BENCH_DATA");
    // An unset or empty variable falls back to the relative folder benchdata, which resolves
    // against the current directory.
    return env.isEmpty() ? QStringLiteral("benchdata") : env;
}

QString dataFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("Data"));
}

void useProgramFolder()
{
    const QString folder = QDir(programFolder()).absolutePath();
    // Only the database file is checked. Exit status 2 is the one every setup failure in this file
    // uses.
    if (!QFile::exists(QDir(folder).filePath(QStringLiteral("Data/fitdesk.db")))) {
        std::fprintf(stderr, "no data folder at %s: run fit_gendata first (bench/run.sh)\n",
                     qPrintable(folder));
        std::exit(2);
    }
    AppPaths::setProgramFolder(folder);
    StoreConfig::setConfigFile(QDir(folder).filePath(QStringLiteral("store/fitstore.cfg")));
}

namespace {

// How the program opens its connection, as the raw side repeats it.
struct OpenRecipe
{
    int flags = 0;
    std::vector<std::string> pragmas;
};

const OpenRecipe &recipe()
{
    // The lambda runs once, on the first call. Later calls, including those inside timed loops,
    // get the cached recipe without opening the program's connection again.
    static const OpenRecipe r = [] {
        OpenRecipe out;
        TDatabase program;
        if (!program.open(dataFolder())) {
            std::fprintf(stderr, "store: %s\n", qPrintable(program.lastError()));
            std::exit(2);
        }
        sqlite3 *h = FastSql::handleOf(program.db());
        if (!h) {
            std::fprintf(stderr, "the program's connection is not SQLite\n");
            std::exit(2);
        }
        // a connection opened without a mutex has none (multi-thread mode)
        out.flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE |
                    (sqlite3_db_mutex(h) ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX);
        for (const char *name :
             {"journal_mode", "synchronous", "cache_size", "temp_store", "busy_timeout"}) {
            QSqlQuery q(program.db());
            if (q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) && q.next())
                out.pragmas.push_back(std::string("PRAGMA ") + name + " = " +
                                      q.value(0).toString().toStdString());
        }
        return out;
    }();
    return r;
}

} // namespace

sqlite3 *openRaw()
{
    const OpenRecipe &how = recipe();
    sqlite3 *db = nullptr;
    const QByteArray file =
        QDir(dataFolder()).absoluteFilePath(QStringLiteral("fitdesk.db")).toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, how.flags, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", file.constData(), sqlite3_errmsg(db));
        std::exit(2);
    }
    for (const std::string &p : how.pragmas)
        sqlite3_exec(db, p.c_str(), nullptr, nullptr, nullptr);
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
    // The second field of statm is the resident page count, taken here as 4096-byte pages: 25600
    // pages give 25600 * 4096 / 1048576 = 100 MB. An unreadable file gives 0.
    return parts.size() > 1 ? parts.at(1).toDouble() * 4096.0 / (1024 * 1024) : 0;
}

Raw::Raw(sqlite3 *db, const char *sql)
{
    // Length -1 makes SQLite read the SQL up to its terminating null. A statement that fails to
    // prepare ends the process, so every constructed Raw holds a prepared statement.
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
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may be destroyed
    // before step. The explicit size binds exactly text.size() bytes.
    sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void Raw::bind(int i, long long v)
{
    sqlite3_bind_int64(s, i, v);
}

namespace {

std::map<std::string, Target> &targets()
{
    // This is a function-local static, so the setTarget calls made from main before the run fill
    // the same map that runWithRatios reads afterwards.
    static std::map<std::string, Target> t;
    return t;
}

// The repetitions of one benchmark: wall and CPU milliseconds of one iteration.
struct Samples
{
    std::vector<double> wall, cpu;
    bool failed = false;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // With {4, 1, 3, 2}, the sorted copy is 1 2 3 4 and the even count gives (2 + 3) / 2 = 2.5. An
    // odd count takes the middle element.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, Samples> samples;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // Aggregate rows that repetitions produce, such as mean, median and stddev, are
            // skipped; only per-repetition rows become samples.
            if (r.run_type != Run::RT_Iteration)
                continue;
            // Keyed by function name, so all repetitions of one benchmark collect in one entry
            // even when interleaved with other benchmarks.
            Samples &s = samples[r.run_name.function_name];
            if (r.error_occurred) {
                s.failed = true;
                continue;
            }
            // GetTimeUnitMultiplier gives 1 for seconds and 1e3 for milliseconds. A run reported
            // as 2.5 s therefore becomes 2.5 * 1000 = 2500 ms, and one reported in ms stays as it
            // is.
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            s.wall.push_back(r.GetAdjustedRealTime() * toMs);
            auto own = r.counters.find("cpu_ms");
            s.cpu.push_back(own != r.counters.end() ? double(own->second)
                                                    : r.GetAdjustedCPUTime() * toMs);
        }
    }
};

std::string ms(double v)
{
    char b[32];
    // Precision shrinks as the value grows: 123.4 prints 123, 12.34 prints 12.3, 1.234 prints 1.23
    // and 0.1234 prints 0.123.
    if (v >= 100)
        std::snprintf(b, sizeof b, "%.0f", v);
    else if (v >= 10)
        std::snprintf(b, sizeof b, "%.1f", v);
    else if (v >= 1)
        std::snprintf(b, sizeof b, "%.2f", v);
    else
        std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// half the range of the repetitions, relative to their median
std::string spread(const std::vector<double> &v)
{
    if (v.size() < 2)
        return "-";
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const double m = median(v);
    char b[32];
    // For {90, 100, 110}, the median is 100 and (110 - 90) / 2 / 100 * 100 gives "+-10% n=3". A
    // zero median reports 0%.
    std::snprintf(b, sizeof b, "+-%.0f%% n=%zu", m > 0 ? (*hi - *lo) / 2 / m * 100 : 0.0, v.size());
    return b;
}

bool hasFlag(int argc, char **argv, const char *flag)
{
    // This is a prefix match, so "--benchmark_repetitions=3" counts as the flag being given.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    return false;
}

} // namespace

void setTarget(const std::string &benchmark, Target target)
{
    targets()[benchmark] = target;
}

int runWithRatios(int argc, char **argv)
{
    // A long-running program keeps the memory it has used; a benchmark loop that frees
    // everything at the end of each iteration would have the allocator hand it back to the
    // system and fault it in again at the next, on one side of a pair more than on the other.
    // Neither side gives memory back during the run.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    std::vector<char *> args(argv, argv + argc);
    // Static arrays give writable char pointers that outlive Initialize, which takes a char**
    // argument list.
    static char reps[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!hasFlag(argc, argv, "--benchmark_repetitions"))
        args.push_back(reps);
    if (!hasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleave);
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    FILE *summary = nullptr;
    if (const char *path = std::getenv("FIT_BENCH_SUMMARY"); path && *path)
        summary = std::fopen(path, "a");
    std::printf("\n%-22s %9s %9s %12s %9s %9s %6s %16s %6s %s\n", "measure (ms)", "ours",
                "ours CPU", "spread", "raw", "raw CPU", "ratio", "target", "result", "on CPU");
    for (const auto &[name, ours] : reporter.samples) {
        // A name ending in Raw is skipped only when its base measure exists; an unpaired Raw
        // benchmark gets its own line.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "Raw") == 0 &&
            reporter.samples.count(name.substr(0, name.size() - 3)))
            continue; // shown beside its measure
        const auto rawIt = reporter.samples.find(name + "Raw");
        const Samples *raw = rawIt != reporter.samples.end() ? &rawIt->second : nullptr;
        const double w = median(ours.wall), c = median(ours.cpu);
        const double rw = raw ? median(raw->wall) : 0, rc = raw ? median(raw->cpu) : 0;
        // Without a raw twin, both ratios stay 0, which fails any maxRatio bound below. For
        // example, 130 ms against a raw 100 ms gives 1.30.
        const double ratio = rw > 0 ? w / rw : 0, cpuRatio = rc > 0 ? c / rc : 0;
        // The target is judged on wall time, what the desk waits for; judged again on CPU
        // time it tells what the work costs when other programs crowd the machine.
        std::string target = "-", verdict = "-", cpuVerdict = "-";
        if (auto t = targets().find(name); t != targets().end()) {
            bool ok = true, cpuOk = true;
            target.clear();
            if (t->second.maxRatio > 0) {
                char b[32];
                // %.2g prints 1.3 as 1.3, so the column reads "<=1.3x raw". With a maxMs as well,
                // it becomes "<=1.3x raw <200 ms".
                std::snprintf(b, sizeof b, "<=%.2gx raw", t->second.maxRatio);
                target = b;
                ok = ok && ratio > 0 && ratio <= t->second.maxRatio;
                cpuOk = cpuOk && cpuRatio > 0 && cpuRatio <= t->second.maxRatio;
            }
            if (t->second.maxMs > 0) {
                target += (target.empty() ? "<" : " <") + ms(t->second.maxMs) + " ms";
                ok = ok && w > 0 && w < t->second.maxMs;
                cpuOk = cpuOk && c > 0 && c < t->second.maxMs;
            }
            verdict = ok ? "pass" : "FAIL";
            cpuVerdict = cpuOk ? "pass" : "FAIL";
        }
        // An error on either side overrides both verdicts, even for a measure with no target.
        if (ours.failed || (raw && raw->failed))
            verdict = cpuVerdict = "error";
        const std::string measure = name.rfind("BM_", 0) == 0 ? name.substr(3) : name;
        char ratioText[16] = "-";
        if (ratio > 0)
            std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
        const std::string cols[] = {
            measure,   ms(w),  ms(c),   spread(ours.wall), raw ? ms(rw) : "-", raw ? ms(rc) : "-",
            ratioText, target, verdict, cpuVerdict};
        std::printf("%-22s %9s %9s %12s %9s %9s %6s %16s %6s %s\n", cols[0].c_str(),
                    cols[1].c_str(), cols[2].c_str(), cols[3].c_str(), cols[4].c_str(),
                    cols[5].c_str(), cols[6].c_str(), cols[7].c_str(), cols[8].c_str(),
                    cols[9].c_str());
        if (summary) {
            for (size_t i = 0; i < std::size(cols); ++i)
                std::fprintf(summary, "%s%s", cols[i].c_str(),
                             i + 1 < std::size(cols) ? "\t" : "\n");
        }
    }
    if (summary)
        std::fclose(summary);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchData
