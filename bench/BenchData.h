#pragma once

#include <QString>

#include <sqlite3.h>

#include <string>
#include <vector>

class TDm;

// The large data folder the benchmarks run on: $FIT_BENCH_DATA (a program folder made by
// fit_gendata), by default ./benchdata. Points the program folder and the store's alias at
// it.
namespace BenchData {

QString programFolder();
QString dataFolder();
void useProgramFolder();
// A raw connection to the same database file, opened the way the program opens its own: the
// same open flags (no connection mutex when the program's connection has none) and the same
// settings (journal, sync, cache, temporary store, busy timeout), read from a connection the
// program opened. The first call reads them; make it before a timed loop.
sqlite3 *openRaw();
// member numbers of the folder, in member-number order
std::vector<std::string> memberNumbers(sqlite3 *db);
// resident set size of this process in megabytes
double residentMB();

// A prepared statement of the raw baseline.
struct Raw
{
    sqlite3_stmt *s = nullptr;
    Raw(sqlite3 *db, const char *sql);
    ~Raw();
    void bind(int i, const std::string &text);
    void bind(int i, long long v);
    int step() { return sqlite3_step(s); }
    void reset()
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// What a measure must meet: at most `maxRatio` times its raw twin "BM_XRaw", or at most
// `maxMs` milliseconds (median wall time of one iteration); zero means no such bound.
struct Target
{
    double maxRatio = 0;
    double maxMs = 0;
};
void setTarget(const std::string &benchmark, Target target);

// Runs the registered benchmarks, each repeated (5 times unless --benchmark_repetitions says
// otherwise, the repetitions of all benchmarks interleaved in random order so that a change
// in the machine's load falls on both sides of a pair), then prints one line per measure:
// median wall and CPU time of one iteration, the spread of the repetitions, the same for its
// raw twin, the ratio of the medians, the target and whether it holds. With
// $FIT_BENCH_SUMMARY set the lines are also appended to that file, tab-separated, for
// bench/run.sh's closing table. A benchmark may report the CPU time it measured itself
// (another process's) in the counter "cpu_ms".
int runWithRatios(int argc, char **argv);

} // namespace BenchData
