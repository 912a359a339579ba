// A full front-desk admission on a busy club's data folder: locate the member by number (the
// member window's lists follow), decide, append the visit and update the member in one
// transaction; next to raw SQLite running the same statements. Every iteration admits a
// different period member; the 50th and 99th percentiles of one admission are reported.
//
// The folder is changed for the run and put back afterwards: a sample of period members get
// a period and a registration in 2030, and the visits of the bench day are removed again.
#include "BenchData.h"

#include "checkin/CheckIn.h"
#include "data/uDm.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

using namespace BenchData;

namespace {

// At most this many period members are prepared, and it is also each benchmark's iteration count.
// With fewer members, i % size wraps around and a member comes up a second time on the bench day.
constexpr int kMembers = 1500;
// The date lies inside the 2030-01-01..2030-12-31 period given to the members, and 10:00 lies
// inside their 06:00–23:00 hours.
const QDateTime kNow(QDate(2030, 1, 7), QTime(10, 0, 0)); // a Monday
// This is the date as stored text, used for the visits' InDate and for undoVisits' delete.
const char *const kDay = "2030-01-07";

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// Any failing statement prints the SQL and the error and exits with status 2. Callers never see a
// failure.
void exec(sqlite3 *db, const std::string &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), err);
        std::exit(2);
    }
}

// Period members made admissible on the bench day, and everything needed to put them back.
class BenchMembers
{
public:
    // The constructor works on the raw connection in one transaction. For each sampled member it
    // saves the original columns, sets a 2030 period, and adds a BENCH registration. It also
    // switches printing off.
    explicit BenchMembers(sqlite3 *db)
        : m_db(db)
    {
        std::vector<std::string> all;
        {
            // Members are read in Gono order, and the shuffle uses the fixed seed 11. On the same
            // data, every run samples the same members in the same order.
            Raw q(db, "SELECT Gono FROM Gomast WHERE Gubun = '기간회원' ORDER BY Gono");
            while (q.step() == SQLITE_ROW)
                all.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(q.s, 0)));
        }
        std::mt19937 rng(11);
        std::shuffle(all.begin(), all.end(), rng);
        // The list is cut to min(count, 1,500) after the shuffle, so the sample is spread across
        // the numbers instead of being the first 1,500.
        all.resize(std::min<size_t>(all.size(), kMembers));
        numbers = all;
        exec(db, "BEGIN");
        // WHERE 0 copies only the columns, giving an empty table. As a TEMP table it belongs to
        // this connection. rowid is kept as id so the rows can be restored by rowid.
        exec(db, "CREATE TEMP TABLE bench_saved AS SELECT rowid AS id, StartDate, EndDate, "
                 "StartTime, EndTime, Incount, LastDate FROM Gomast WHERE 0");
        Raw save(db, "INSERT INTO bench_saved SELECT rowid, StartDate, EndDate, StartTime, "
                     "EndTime, Incount, LastDate FROM Gomast WHERE Gono = ?");
        Raw set(db, "UPDATE Gomast SET StartDate = '2030-01-01', EndDate = '2030-12-31', "
                    "StartTime = '06:00', EndTime = '23:00' WHERE Gono = ?");
        // The Week text holds every weekday name. The raw decision looks in it for "월", the same
        // text bound as the visit's InWeek.
        Raw reg(db, "INSERT INTO Registry (Gono, ProgramName, GDate, GMonth, StartDate, EndDate, "
                    "StartTime, EndTime, Week) VALUES (?, 'BENCH', '2030-01-01', '2030-01', "
                    "'2030-01-01', '2030-12-31', '06:00', '23:00', '월화수목금토일')");
        // For each member, save runs before set, so the original period is stored before it is
        // overwritten. All three statements bind the member number as parameter 1.
        for (const std::string &g : numbers) {
            for (Raw *r : {&save, &set, &reg}) {
                r->bind(1, g);
                r->step();
                r->reset();
            }
        }
        Raw setup(db, "SELECT PrinterUse FROM Setup");
        // The setting is 0 when Setup has no row. The destructor writes this value back.
        m_printerUse = setup.step() == SQLITE_ROW ? sqlite3_column_int(setup.s, 0) : 0;
        exec(db, "UPDATE Setup SET PrinterUse = 0");
        exec(db, "COMMIT");
    }
    // the visits of the bench day and the members' totals go back as they were
    void undoVisits()
    {
        exec(m_db, std::string("DELETE FROM Visit WHERE InDate = '") + kDay + "'");
        exec(m_db, "UPDATE Gomast SET Incount = (SELECT Incount FROM bench_saved WHERE id = "
                   "Gomast.rowid), LastDate = (SELECT LastDate FROM bench_saved WHERE id = "
                   "Gomast.rowid) WHERE rowid IN (SELECT id FROM bench_saved)");
    }
    // This must run while m_db is still open. Both benchmarks keep BenchMembers in an inner block
    // that ends before sqlite3_close. It restores the period columns, removes the BENCH
    // registrations and the saved printer setting, and drops the temp table.
    ~BenchMembers()
    {
        undoVisits();
        exec(m_db, "UPDATE Gomast SET StartDate = (SELECT StartDate FROM bench_saved WHERE id = "
                   "Gomast.rowid), EndDate = (SELECT EndDate FROM bench_saved WHERE id = "
                   "Gomast.rowid), StartTime = (SELECT StartTime FROM bench_saved WHERE id = "
                   "Gomast.rowid), EndTime = (SELECT EndTime FROM bench_saved WHERE id = "
                   "Gomast.rowid) WHERE rowid IN (SELECT id FROM bench_saved)");
        exec(m_db, "DELETE FROM Registry WHERE ProgramName = 'BENCH'");
        exec(m_db, "UPDATE Setup SET PrinterUse = " + std::to_string(m_printerUse));
        exec(m_db, "DROP TABLE bench_saved");
    }

    // These are the sampled Gono values in shuffled order. The iterations cycle through them by
    // index.
    std::vector<std::string> numbers;

private:
    // This connection is not owned. Its caller closes it after this object is destroyed.
    sqlite3 *m_db;
    int m_printerUse = 0;
};

// Latencies of single admissions, reported as percentiles.
class Latencies
{
public:
    void add(std::chrono::steady_clock::duration d)
    {
        m_us.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    void report(benchmark::State &state)
    {
        // No counters are set when nothing was timed.
        if (m_us.empty())
            return;
        // After sorting, p * n picks the index, clamped to n − 1. With 1,500 samples, p50 is index
        // 750 and p99 is index 1,485.
        std::sort(m_us.begin(), m_us.end());
        auto at = [&](double p) {
            return m_us[std::min(m_us.size() - 1, size_t(p * m_us.size()))];
        };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = m_us.back();
    }

private:
    std::vector<double> m_us;
};

void BM_Admission(benchmark::State &state)
{
    useProgramFolder();
    sqlite3 *raw = openRaw();
    {
        // BenchMembers commits its changes before dm opens.
        BenchMembers members(raw);
        TDm dm;
        if (!dm.open(dataFolder())) {
            state.SkipWithError(qPrintable(dm.lastError()));
            // Returning here still runs BenchMembers' destructor, which puts the folder back.
            return;
        }
        Latencies lat;
        size_t i = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            const QString gono =
                QString::fromStdString(members.numbers[i++ % members.numbers.size()]);
            // A member that cannot be located ends the run before its time is added.
            if (!dm.DbGomast->locate(QStringLiteral("Gono"), gono)) {
                state.SkipWithError("member not found");
                break;
            }
            const CheckInRun run = runCheckIn(dm, CheckInKind::Period, kNow);
            // The time is added before the checks, so a refused admission's duration still counts.
            lat.add(std::chrono::steady_clock::now() - t0);
            if (!run.decision.admitted() || !run.posted) {
                state.SkipWithError(qPrintable(QStringLiteral("not admitted: ") +
                                               run.decision.messageLine + run.posted.message));
                break;
            }
        }
        lat.report(state);
        // The data module is closed before undoVisits and the destructor write through the raw
        // connection.
        dm.closeAllTables();
        dm.Database.close();
        members.undoVisits();
    }
    sqlite3_close(raw);
}

// The same statements by hand: the member by number and its row, the five detail lists'
// keys and first rows, the decision's reads, then in one transaction the visit row (with the
// visit list's keys and the new row read back) and the member's update (row read before and
// after).
void BM_AdmissionRaw(benchmark::State &state)
{
    useProgramFolder();
    sqlite3 *raw = openRaw();
    {
        BenchMembers members(raw);
        // The data module is opened only to obtain the SQL text its tables generate. It is closed
        // again before timing starts.
        TDm model; // only for the statements the objects run
        model.open(dataFolder());
        TTable *g = model.DbGomast;
        Raw find(raw, utf8(g->matchSql(QStringLiteral("\"Gono\" = ?"))).c_str());
        Raw memberRow(raw, utf8(g->rowSql()).c_str());
        // keys and rows share one index per table. Index 0 is Visit, which is used again after the
        // insert.
        std::vector<std::unique_ptr<Raw>> keys, rows;
        for (TTable *t :
             {model.DbVisit, model.DbRegistry, model.DbInout, model.DbInout3, model.DbRacaUsed}) {
            keys.push_back(std::make_unique<Raw>(raw, utf8(t->keySql()).c_str()));
            rows.push_back(std::make_unique<Raw>(raw, utf8(t->rowSql()).c_str()));
        }
        // All member keys are loaded once before timing. The std::find over them stands for
        // finding the located row's position in the list.
        std::vector<long long> memberKeys;
        {
            Raw all(raw, utf8(g->keySql()).c_str());
            while (all.step() == SQLITE_ROW)
                memberKeys.push_back(sqlite3_column_int64(all.s, 0));
        }
        model.closeAllTables();
        model.Database.close();

        Raw newest(raw, "SELECT InDate FROM Visit WHERE Gono = ? ORDER BY InDate DESC LIMIT 1");
        Raw regs(raw, "SELECT StartDate, EndDate, Week FROM Registry WHERE Gono = ? ORDER BY No");
        Raw begin(raw, "BEGIN IMMEDIATE");
        Raw commit(raw, "COMMIT");
        Raw insert(raw, "INSERT INTO \"Visit\" (\"Gono\", \"Name\", \"Incount\", \"InDate\", "
                        "\"InMonth\", \"InTime\", \"InWeek\") VALUES (?, ?, ?, ?, ?, ?, ?)");
        Raw update(raw, "UPDATE \"Gomast\" SET \"Incount\" = ?, \"LastDate\" = ? WHERE rowid = ?");

        // readRow binds the id and reads every column as text. Its outputs come from columns 1, 4
        // and 29 of the row, so they depend on rowSql's column order. When no row is found, the
        // outputs stay unchanged.
        auto readRow = [](Raw &r, long long id, std::string *gono, std::string *name,
                          double *incount) {
            r.bind(1, id);
            if (r.step() == SQLITE_ROW) {
                const int n = sqlite3_column_count(r.s);
                for (int c = 0; c < n; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(r.s, c));
                if (gono)
                    *gono = reinterpret_cast<const char *>(sqlite3_column_text(r.s, 1));
                if (name)
                    *name = reinterpret_cast<const char *>(sqlite3_column_text(r.s, 4));
                if (incount)
                    *incount = sqlite3_column_double(r.s, 29);
            }
            r.reset();
        };
        // This returns the member's keys for detail table t, in the statement's order. The first
        // key then stands for the list's first row.
        auto detailKeys = [&](size_t t, const std::string &gono) {
            std::vector<long long> ids;
            keys[t]->bind(1, gono);
            while (keys[t]->step() == SQLITE_ROW)
                ids.push_back(sqlite3_column_int64(keys[t]->s, 0));
            keys[t]->reset();
            return ids;
        };

        Latencies lat;
        size_t i = 0;
        const std::string today = kDay;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            const std::string &number = members.numbers[i++ % members.numbers.size()];
            // locate: the member, its row, the detail lists following
            find.bind(1, number);
            // id stays −1 for an unknown number. gono then stays empty, no registration is found,
            // and the run ends as not admitted.
            long long id = -1;
            if (find.step() == SQLITE_ROW)
                id = sqlite3_column_int64(find.s, 0);
            find.reset();
            benchmark::DoNotOptimize(std::find(memberKeys.begin(), memberKeys.end(), id));
            std::string gono, name;
            double incount = 0;
            readRow(memberRow, id, &gono, &name, &incount);
            for (size_t t = 0; t < keys.size(); ++t) {
                const std::vector<long long> ids = detailKeys(t, gono);
                if (!ids.empty())
                    readRow(*rows[t], ids.front(), nullptr, nullptr, nullptr);
            }
            // the decision's reads
            newest.bind(1, gono);
            // visited is true when the member's newest visit is dated on the bench day.
            bool visited =
                newest.step() == SQLITE_ROW &&
                today == reinterpret_cast<const char *>(sqlite3_column_text(newest.s, 0));
            newest.reset();
            bool weekday = false;
            regs.bind(1, gono);
            while (regs.step() == SQLITE_ROW) {
                const std::string s =
                    reinterpret_cast<const char *>(sqlite3_column_text(regs.s, 0));
                const std::string e =
                    reinterpret_cast<const char *>(sqlite3_column_text(regs.s, 1));
                const std::string w =
                    reinterpret_cast<const char *>(sqlite3_column_text(regs.s, 2));
                // ISO date strings compare correctly as text: "2030-01-01" <= "2030-01-07" <=
                // "2030-12-31".
                if (s <= today && today <= e && w.find("월") != std::string::npos)
                    weekday = true;
            }
            regs.reset();
            if (visited || !weekday) {
                state.SkipWithError("raw: not admitted");
                break;
            }
            // the posting
            begin.step();
            begin.reset();
            insert.bind(1, gono);
            insert.bind(2, name);
            sqlite3_bind_double(insert.s, 3, 1);
            insert.bind(4, today);
            insert.bind(5, std::string("2030-01"));
            insert.bind(6, std::string("10:00:00"));
            insert.bind(7, std::string("월"));
            insert.step();
            insert.reset();
            // This is the new visit's rowid on this connection. It is looked for among the
            // member's visit keys and then read back.
            const long long visitId = sqlite3_last_insert_rowid(raw);
            const std::vector<long long> visitIds = detailKeys(0, gono);
            benchmark::DoNotOptimize(std::find(visitIds.begin(), visitIds.end(), visitId));
            readRow(*rows[0], visitId, nullptr, nullptr, nullptr);
            // Incount is read again inside the transaction, and the update writes that value plus
            // 1.
            readRow(memberRow, id, nullptr, nullptr, &incount);
            sqlite3_bind_double(update.s, 1, incount + 1);
            update.bind(2, today);
            update.bind(3, id);
            update.step();
            update.reset();
            readRow(memberRow, id, nullptr, nullptr, nullptr);
            if (commit.step() != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(raw));
                break;
            }
            commit.reset();
            // The latency includes the commit.
            lat.add(std::chrono::steady_clock::now() - t0);
        }
        lat.report(state);
        members.undoVisits();
    }
    sqlite3_close(raw);
}

} // namespace

// One admission runs per sampled member.
BENCHMARK(BM_Admission)->Unit(benchmark::kMicrosecond)->Iterations(kMembers);
BENCHMARK(BM_AdmissionRaw)->Unit(benchmark::kMicrosecond)->Iterations(kMembers);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setTarget("BM_Admission", {1.5, 0});
    return runWithRatios(argc, argv);
}
