// A goods sale at the front desk on a busy club's data folder: locate the member by number
// (the member window's lists follow), then in one transaction the sale row and the member's
// totals (sales, amount owed, points); next to raw SQLite running the same statements. Every
// iteration sells to a different member; the 50th and 99th percentiles are reported.
//
// The folder is put back afterwards: the sale rows of the bench are deleted and the totals of
// the members it sold to restored.
#include "BenchData.h"

#include "data/uDm.h"
#include "sales/GoodsSale.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

using namespace BenchData;

namespace {

// Number of members the bench sells to and also the iteration count of both sale benchmarks, so
// each iteration sells to a different member; a folder with fewer members makes the index wrap and
// sell to some of them again.
constexpr int kMembers = 1500;
// The sale date and goods name that mark the bench's sale rows: undoSales deletes every Inout row
// carrying both.
const char *const kDay = "2030-01-07";
const char *const kGoods = "BENCH";

// QString::toStdString yields UTF-8, the text encoding the SQLite calls here expect.
std::string utf8(const QString &s)
{
    return s.toStdString();
}

// Runs one or more statements that return no rows; any failure prints the statement and SQLite's
// message and ends the process with status 2, so a save or restore never continues half done.
void exec(sqlite3 *db, const std::string &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), err);
        std::exit(2);
    }
}

// Members the bench sells to, and their totals to put back.
class BenchMembers
{
public:
    // The fixed seed 17 makes the shuffle, and so the chosen members, the same on every run; the
    // totals are saved in one transaction before any sale is posted.
    explicit BenchMembers(sqlite3 *db)
        : m_db(db)
    {
        numbers = memberNumbers(db);
        std::mt19937 rng(17);
        std::shuffle(numbers.begin(), numbers.end(), rng);
        numbers.resize(std::min<size_t>(numbers.size(), kMembers));
        // the totals of the members sold to, keyed by row so that putting them back is quick
        exec(db, "BEGIN");
        // A TEMP table is seen only by the connection that created it, so undoSales and the
        // destructor must run on this same connection.
        exec(db, "CREATE TEMP TABLE bench_saved (id INTEGER PRIMARY KEY, OutPay, MiPay, "
                 "BonusJanPay)");
        // Keyed by Gomast rowid: a number matching several rows saves each row, and INSERT OR
        // IGNORE keeps the first saved copy if a row is reached twice.
        Raw save(db, "INSERT OR IGNORE INTO bench_saved SELECT rowid, OutPay, MiPay, BonusJanPay "
                     "FROM Gomast WHERE Gono = ?");
        for (const std::string &g : numbers) {
            save.bind(1, g);
            save.step();
            save.reset();
        }
        exec(db, "COMMIT");
    }
    // Deletes the bench's sale rows and copies the three saved totals back, in one transaction;
    // the WHERE rowid IN clause leaves members not sold to untouched. Running it twice is
    // harmless: the second pass deletes nothing and writes the same values.
    void undoSales()
    {
        exec(m_db, "BEGIN");
        exec(m_db, std::string("DELETE FROM Inout WHERE GDate = '") + kDay +
                       "' AND SangPumName = '" + kGoods + "'");
        // Each column is restored by its own correlated subquery on the row's rowid.
        exec(m_db, "UPDATE Gomast SET OutPay = (SELECT OutPay FROM bench_saved WHERE id = "
                   "Gomast.rowid), MiPay = (SELECT MiPay FROM bench_saved WHERE id = "
                   "Gomast.rowid), BonusJanPay = (SELECT BonusJanPay FROM bench_saved WHERE id = "
                   "Gomast.rowid) WHERE rowid IN (SELECT id FROM bench_saved)");
        exec(m_db, "COMMIT");
    }
    // Restores again, then drops the temp table; this needs m_db still open, which is why the
    // benchmarks close it only after this object's scope ends.
    ~BenchMembers()
    {
        undoSales();
        exec(m_db, "DROP TABLE bench_saved");
    }

    // Shuffled member numbers, at most kMembers of them.
    std::vector<std::string> numbers;

private:
    sqlite3 *m_db;
};

class Latencies
{
public:
    void add(std::chrono::steady_clock::duration d)
    {
        m_us.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    // Sorts the samples and reads the nearest rank at floor(p·n), clamped to n−1. With 1500
    // samples p50 is index 750, p99 index 1485, max the last; with no samples no counters are set.
    void report(benchmark::State &state)
    {
        if (m_us.empty())
            return;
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

// The same input for every iteration: price and outPay 3000, paid as inPay 2000 plus miPay 1000.
GoodsSaleInput sale()
{
    GoodsSaleInput in;
    in.saleDate = QString::fromLatin1(kDay);
    in.sangCode = QStringLiteral("0001");
    in.sangPumName = QString::fromLatin1(kGoods);
    in.danga = in.outPay = 3000;
    in.inPay = 2000;
    in.miPay = 1000;
    return in;
}

// The raw connection serves only to save and restore totals through BenchMembers; it is created
// before the data module so the totals are saved before any sale.
void BM_GoodsSale(benchmark::State &state)
{
    useProgramFolder();
    sqlite3 *raw = openRaw();
    {
        BenchMembers members(raw);
        TDm dm;
        if (!dm.open(dataFolder())) {
            state.SkipWithError(qPrintable(dm.lastError()));
            return;
        }
        const GoodsSaleInput in = sale();
        Latencies lat;
        size_t i = 0;
        // i counts iterations and wraps modulo the number of members.
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            const QString gono =
                QString::fromStdString(members.numbers[i++ % members.numbers.size()]);
            // The timed step includes this lookup by number before the sale is posted on dm.
            if (!dm.DbGomast->locate(QStringLiteral("Gono"), gono)) {
                state.SkipWithError("member not found");
                break;
            }
            const OpResult r = PostGoodsSale(dm, in, QTime(10, 0));
            // The time is recorded before the result is checked, so a failing sale's latency is
            // still counted before the run stops.
            lat.add(std::chrono::steady_clock::now() - t0);
            if (!r) {
                state.SkipWithError(qPrintable(r.message));
                break;
            }
        }
        lat.report(state);
        // The data module's tables and connection are closed before undoSales, so the restore runs
        // with the program's connection already shut.
        dm.closeAllTables();
        dm.Database.close();
        members.undoSales();
    }
    // Closed after the block so BenchMembers' destructor, which uses this connection, has already
    // run.
    sqlite3_close(raw);
}

// The same statements by hand: the member by number and its row, the five detail lists'
// keys and first rows, then in one transaction the sale row (with the sale list's keys and
// the new row read back) and the member's totals (row read before and after).
void BM_GoodsSaleRaw(benchmark::State &state)
{
    useProgramFolder();
    sqlite3 *raw = openRaw();
    {
        BenchMembers members(raw);
        // Opened untimed only to take its SQL text and member keys; it is closed again before
        // timing starts.
        TDm model; // only for the statements the objects run
        model.open(dataFolder());
        TTable *g = model.DbGomast;
        // Its first result column is read as the member's rowid.
        Raw find(raw, utf8(g->matchSql(QStringLiteral("\"Gono\" = ?"))).c_str());
        Raw memberRow(raw, utf8(g->rowSql()).c_str());
        // Detail lists with Inout first: index 0 is used again after the insert to read back the
        // sale list.
        std::vector<std::unique_ptr<Raw>> keys, rows;
        for (TTable *t :
             {model.DbInout, model.DbVisit, model.DbRegistry, model.DbInout3, model.DbRacaUsed}) {
            keys.push_back(std::make_unique<Raw>(raw, utf8(t->keySql()).c_str()));
            rows.push_back(std::make_unique<Raw>(raw, utf8(t->rowSql()).c_str()));
        }
        // Every member rowid in the member list's order; each iteration searches it linearly, so
        // its cost grows with the member count.
        std::vector<long long> memberKeys;
        {
            Raw all(raw, utf8(g->keySql()).c_str());
            while (all.step() == SQLITE_ROW)
                memberKeys.push_back(sqlite3_column_int64(all.s, 0));
        }
        model.closeAllTables();
        model.Database.close();

        // IMMEDIATE takes the write lock at the start of the transaction rather than at the first
        // write.
        Raw begin(raw, "BEGIN IMMEDIATE");
        Raw commit(raw, "COMMIT");
        Raw insert(raw, "INSERT INTO \"Inout\" (\"Gjong\", \"GDate\", \"GMonth\", \"GWeek\", "
                        "\"GTime\", \"Gono\", \"Name\", \"SangCode\", \"SangPumName\", \"Danga\", "
                        "\"su\", \"OutPay\", \"InPay\", \"MiPay\", \"Point\", \"PayGubun\") "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Raw update(raw, "UPDATE \"Gomast\" SET \"OutPay\" = COALESCE(\"OutPay\", 0) + ?, "
                        "\"MiPay\" = COALESCE(\"MiPay\", 0) + ?, \"BonusJanPay\" = "
                        "COALESCE(\"BonusJanPay\", 0) + ? WHERE rowid = ?");

        // Steps once and reads every column as text; columns 1 and 4 are taken as Gono and Name.
        // When no row comes back the outputs stay empty. Reset leaves the bindings for the next
        // call.
        auto readRow = [](Raw &r, long long id, std::string *gono, std::string *name) {
            r.bind(1, id);
            if (r.step() == SQLITE_ROW) {
                const int n = sqlite3_column_count(r.s);
                for (int c = 0; c < n; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(r.s, c));
                if (gono)
                    *gono = reinterpret_cast<const char *>(sqlite3_column_text(r.s, 1));
                if (name)
                    *name = reinterpret_cast<const char *>(sqlite3_column_text(r.s, 4));
            }
            r.reset();
        };
        // Rowids of detail table t for member gono, in that statement's order.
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
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            const std::string &number = members.numbers[i++ % members.numbers.size()];
            find.bind(1, number);
            // Stays −1 when the number matches no row.
            long long id = -1;
            if (find.step() == SQLITE_ROW)
                id = sqlite3_column_int64(find.s, 0);
            find.reset();
            benchmark::DoNotOptimize(std::find(memberKeys.begin(), memberKeys.end(), id));
            std::string gono, name;
            readRow(memberRow, id, &gono, &name);
            for (size_t t = 0; t < keys.size(); ++t) {
                const std::vector<long long> ids = detailKeys(t, gono);
                if (!ids.empty())
                    readRow(*rows[t], ids.front(), nullptr, nullptr);
            }
            begin.step();
            begin.reset();
            // Parameters are numbered from 1: the nine texts take 1–9, the six numbers 10–15
            // (Danga, su, OutPay, InPay, MiPay, Point), so c is 16 for PayGubun.
            int c = 1;
            for (const std::string &text :
                 {std::string("매출"), std::string(kDay), std::string("2030-01"), std::string("월"),
                  std::string("10:00"), gono, name, std::string("0001"), std::string(kGoods)})
                insert.bind(c++, text);
            for (double v : {3000.0, 1.0, 3000.0, 2000.0, 1000.0, 200.0})
                sqlite3_bind_double(insert.s, c++, v);
            insert.bind(c, std::string("현금"));
            insert.step();
            insert.reset();
            // The rowid of the sale just inserted on this connection.
            const long long saleId = sqlite3_last_insert_rowid(raw);
            const std::vector<long long> saleIds = detailKeys(0, gono);
            benchmark::DoNotOptimize(std::find(saleIds.begin(), saleIds.end(), saleId));
            readRow(*rows[0], saleId, nullptr, nullptr);
            // The member row is read once before the update and once after.
            readRow(memberRow, id, nullptr, nullptr);
            // Adds 3000 to OutPay, 1000 to MiPay and 200 to BonusJanPay; COALESCE counts a NULL
            // total as 0, so a NULL MiPay becomes 1000.
            sqlite3_bind_double(update.s, 1, 3000);
            sqlite3_bind_double(update.s, 2, 1000);
            sqlite3_bind_double(update.s, 3, 200);
            update.bind(4, id);
            update.step();
            update.reset();
            readRow(memberRow, id, nullptr, nullptr);
            if (commit.step() != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(raw));
                break;
            }
            commit.reset();
            // Only committed sales are timed.
            lat.add(std::chrono::steady_clock::now() - t0);
        }
        lat.report(state);
        members.undoSales();
    }
    sqlite3_close(raw);
}

} // namespace

// kMembers iterations: one sale per chosen member.
BENCHMARK(BM_GoodsSale)->Unit(benchmark::kMicrosecond)->Iterations(kMembers);
BENCHMARK(BM_GoodsSaleRaw)->Unit(benchmark::kMicrosecond)->Iterations(kMembers);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program's sale gets the same 1.5 target the store benchmarks give their layers against
    // raw statements.
    setTarget("BM_GoodsSale", {1.5, 0});
    return runWithRatios(argc, argv);
}
