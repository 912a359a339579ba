// The table store on a busy club's data folder, each operation next to raw SQLite running
// the same statements: opening the data module, locating a member by number, moving the
// current member with its five detail tables following, and appending one visit.
#include "BenchData.h"

#include "data/SqlText.h"
#include "data/uDm.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <random>

using namespace BenchData;

namespace {

// QString::toStdString yields UTF-8, the encoding passed to sqlite3_prepare.
std::string utf8(const QString &s)
{
    return s.toStdString();
}

// What the raw baseline does when the current member changes: the member's row, then for
// every detail table its keys and its first row, with the statements the objects use.
struct RawFollow
{
    // The member row by rowid; column 1 is read as the member's number.
    Raw member;
    std::vector<std::unique_ptr<Raw>> keys;
    std::vector<std::unique_ptr<Raw>> rows;

    // Detail tables in the order Visit, Registry, Inout, Inout3, RacaUsed, with keys[i] and
    // rows[i] from the same table.
    RawFollow(sqlite3 *db, TDm &dm)
        : member(db, utf8(dm.DbGomast->rowSql()).c_str())
    {
        for (TTable *t : {dm.DbVisit, dm.DbRegistry, dm.DbInout, dm.DbInout3, dm.DbRacaUsed}) {
            keys.push_back(std::make_unique<Raw>(db, utf8(t->keySql()).c_str()));
            rows.push_back(std::make_unique<Raw>(db, utf8(t->rowSql()).c_str()));
        }
    }
    // Steps once, reads every column as text so values are converted, then resets; sqlite3_reset
    // keeps the bindings.
    static void readRow(Raw &r)
    {
        if (r.step() == SQLITE_ROW) {
            const int n = sqlite3_column_count(r.s);
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(r.s, i));
        }
        r.reset();
    }
    // When the rowid matches no member, gono stays empty and every detail key statement is bound
    // to the empty string.
    void follow(long long memberRowId)
    {
        member.bind(1, memberRowId);
        std::string gono;
        if (member.step() == SQLITE_ROW) {
            const int n = sqlite3_column_count(member.s);
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(member.s, i));
            gono = reinterpret_cast<const char *>(sqlite3_column_text(member.s, 1));
        }
        member.reset();
        for (size_t t = 0; t < keys.size(); ++t) {
            std::vector<long long> ids;
            keys[t]->bind(1, gono);
            while (keys[t]->step() == SQLITE_ROW)
                ids.push_back(sqlite3_column_int64(keys[t]->s, 0));
            keys[t]->reset();
            // Only each detail list's first row is read, and only when the list has rows.
            if (!ids.empty()) {
                rows[t]->bind(1, ids.front());
                readRow(*rows[t]);
            }
        }
    }
};

// Each iteration builds, opens and destroys a whole data module; resident memory is sampled after
// the last open and reported once.
void BM_OpenDataModule(benchmark::State &state)
{
    useProgramFolder();
    double rss = 0;
    for (auto _ : state) {
        TDm dm;
        // A failed open marks the run as an error but does not leave the loop.
        if (!dm.open(dataFolder()))
            state.SkipWithError(qPrintable(dm.lastError()));
        rss = residentMB();
    }
    state.counters["rss_MB"] = rss;
}

// The same statements: every table's columns (the objects learn their fields from the
// store), its keys in its order, the first row of each, and the current member's detail rows.
void BM_OpenDataModuleRaw(benchmark::State &state)
{
    // The model is opened untimed only to collect each table's statements and the first member's
    // number.
    useProgramFolder();
    TDm model;
    model.open(dataFolder());
    struct TableStatements
    {
        std::string columns, keys, row;
    };
    std::vector<TableStatements> statements;
    for (TTable *t : model.tables())
        statements.push_back({"PRAGMA table_info(" + utf8(quoteIdent(t->tableName())) + ")",
                              utf8(t->keySql()), utf8(t->rowSql())});
    // The current member after opening; it is bound only to key statements that take a parameter.
    const std::string firstGono = utf8(model.DbGomast->text(QStringLiteral("Gono")));
    // One untimed open and close before the loop, so the first timed iteration does not open the
    // connection for the first time.
    sqlite3_close(openRaw()); // learns how the program opens its connection, untimed
    for (auto _ : state) {
        sqlite3 *db = openRaw();
        for (size_t i = 0; i < statements.size(); ++i) {
            {
                Raw columns(db, statements[i].columns.c_str());
                while (columns.step() == SQLITE_ROW)
                    for (int c = 0; c < 6; ++c)
                        benchmark::DoNotOptimize(sqlite3_column_text(columns.s, c));
            }
            Raw keys(db, statements[i].keys.c_str());
            if (sqlite3_bind_parameter_count(keys.s) > 0)
                keys.bind(1, firstGono);
            std::vector<long long> ids;
            while (keys.step() == SQLITE_ROW)
                ids.push_back(sqlite3_column_int64(keys.s, 0));
            if (!ids.empty()) {
                Raw row(db, statements[i].row.c_str());
                row.bind(1, ids.front());
                RawFollow::readRow(row);
            }
        }
        sqlite3_close(db);
    }
}

// Opens the data module and a raw connection on the same folder; seed 7 gives the same member
// sequence on every run.
struct Fixture
{
    TDm dm;
    sqlite3 *raw = nullptr;
    std::vector<std::string> numbers;
    std::mt19937 rng{7};
    Fixture()
    {
        useProgramFolder();
        dm.open(dataFolder());
        raw = openRaw();
        numbers = memberNumbers(raw);
    }
    ~Fixture() { sqlite3_close(raw); }
    // Picks a member number uniformly by modulo over the loaded list.
    const std::string &anyNumber() { return numbers[rng() % numbers.size()]; }
};

void BM_LocateMember(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state) {
        const QString g = QString::fromStdString(f.anyNumber());
        if (!f.dm.DbGomast->locate(QStringLiteral("Gono"), g))
            state.SkipWithError("not found");
    }
}

void BM_LocateMemberRaw(benchmark::State &state)
{
    Fixture f;
    Raw find(f.raw, utf8(f.dm.DbGomast->matchSql(QStringLiteral("\"Gono\" = ?"))).c_str());
    RawFollow follow(f.raw, f.dm);
    // Each iteration searches this list linearly for the found rowid.
    std::vector<long long> keys; // the member list's order, as the object holds it
    {
        Raw all(f.raw, utf8(f.dm.DbGomast->keySql()).c_str());
        while (all.step() == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(all.s, 0));
    }
    for (auto _ : state) {
        find.bind(1, f.anyNumber());
        long long id = -1;
        if (find.step() == SQLITE_ROW)
            id = sqlite3_column_int64(find.s, 0);
        find.reset();
        benchmark::DoNotOptimize(std::find(keys.begin(), keys.end(), id));
        follow.follow(id);
    }
}

// Moves to a random position in [0, recordCount).
void BM_MoveMember(benchmark::State &state)
{
    Fixture f;
    const int n = f.dm.DbGomast->recordCount();
    for (auto _ : state)
        f.dm.DbGomast->moveTo(int(f.rng() % unsigned(n)));
}

void BM_MoveMemberRaw(benchmark::State &state)
{
    Fixture f;
    RawFollow follow(f.raw, f.dm);
    std::vector<long long> keys;
    {
        Raw all(f.raw, utf8(f.dm.DbGomast->keySql()).c_str());
        while (all.step() == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(all.s, 0));
    }
    // Follows a random member rowid.
    for (auto _ : state)
        follow.follow(keys[f.rng() % keys.size()]);
}

void BM_AppendVisit(benchmark::State &state)
{
    Fixture f;
    // Makes numbers[100] the current member, so the folder needs at least 101 members.
    f.dm.DbGomast->locate(QStringLiteral("Gono"), QString::fromStdString(f.numbers[100]));
    TTable *v = f.dm.DbVisit;
    for (auto _ : state) {
        v->append();
        v->setText(QStringLiteral("Name"), QStringLiteral("Bench"));
        v->setNum(QStringLiteral("Incount"), 1);
        v->setText(QStringLiteral("InDate"), QStringLiteral("2030-01-01"));
        v->setText(QStringLiteral("InMonth"), QStringLiteral("2030-01"));
        v->setText(QStringLiteral("InTime"), QStringLiteral("10:00:00"));
        v->setText(QStringLiteral("InWeek"), QString::fromUtf8("화"));
        if (!v->post())
            state.SkipWithError(qPrintable(v->lastError()));
    }
    // Removes every Visit row dated 2030-01-01, the date each appended row carries.
    f.dm.Database.exec(QStringLiteral("DELETE FROM Visit WHERE InDate = '2030-01-01'"));
}

void BM_AppendVisitRaw(benchmark::State &state)
{
    Fixture f;
    f.dm.DbGomast->locate(QStringLiteral("Gono"), QString::fromStdString(f.numbers[100]));
    // The same member number the data module was located on.
    const std::string gono = f.numbers[100];
    Raw insert(f.raw, "INSERT INTO \"Visit\" (\"Gono\", \"Name\", \"Incount\", \"InDate\", "
                      "\"InMonth\", \"InTime\", \"InWeek\") VALUES (?, ?, ?, ?, ?, ?, ?)");
    Raw keys(f.raw, utf8(f.dm.DbVisit->keySql()).c_str());
    Raw row(f.raw, utf8(f.dm.DbVisit->rowSql()).c_str());
    for (auto _ : state) {
        insert.bind(1, gono);
        insert.bind(2, std::string("Bench"));
        // Incount is bound as a double, 1.
        sqlite3_bind_double(insert.s, 3, 1);
        insert.bind(4, std::string("2030-01-01"));
        insert.bind(5, std::string("2030-01"));
        insert.bind(6, std::string("10:00:00"));
        insert.bind(7, std::string("화"));
        insert.step();
        insert.reset();
        const long long id = sqlite3_last_insert_rowid(f.raw);
        keys.bind(1, gono);
        std::vector<long long> ids;
        while (keys.step() == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(keys.s, 0));
        keys.reset();
        // The new row is searched for in the member's visit keys, then read back.
        benchmark::DoNotOptimize(std::find(ids.begin(), ids.end(), id));
        row.bind(1, id);
        RawFollow::readRow(row);
    }
    // Removes every Visit row dated 2030-01-01, the date each inserted row carries.
    sqlite3_exec(f.raw, "DELETE FROM Visit WHERE InDate = '2030-01-01'", nullptr, nullptr, nullptr);
}

} // namespace

BENCHMARK(BM_OpenDataModule)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenDataModuleRaw)->Unit(benchmark::kMillisecond)->Iterations(5);
// No fixed count: the library chooses the iterations.
BENCHMARK(BM_LocateMember)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateMemberRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveMember)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveMemberRaw)->Unit(benchmark::kMicrosecond);
// 300 rows are appended per run, then deleted.
BENCHMARK(BM_AppendVisit)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_AppendVisitRaw)->Unit(benchmark::kMicrosecond)->Iterations(300);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // our layers over the store stay within half again the raw statements' time
    for (const char *name :
         {"BM_OpenDataModule", "BM_LocateMember", "BM_MoveMember", "BM_AppendVisit"})
        setTarget(name, {1.5, 0});
    return runWithRatios(argc, argv);
}
