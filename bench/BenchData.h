#pragma once

#include <QString>

#include <sqlite3.h>

#include <vector>

class TDm;

// The large data folder the benchmarks run on: $FIT_BENCH_DATA (a program folder made by
// fit_gendata), by default build/benchdata. Points the program folder and the store's
// alias at it.
namespace BenchData {

QString programFolder();
QString dataFolder();
void useProgramFolder();
// a raw connection to the same database file, for the baselines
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

} // namespace BenchData

namespace BenchData {
// Runs the registered benchmarks and then prints, for every pair "BM_X" / "BM_XRaw", the
// ratio of their times (per iteration).
int runWithRatios(int argc, char **argv);
} // namespace BenchData
