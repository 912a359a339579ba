// The cash book at ten years of a busy club: 300,000 entries made in date order. One
// "저장F9" as the entry dialog runs it (the entry stored, every balance of the book
// recomputed, the week's list reloaded) next to raw SQLite running the same statements; and
// the worst case, an entry dated before all others, whose recomputation rewrites every
// balance. The benchmark makes its own data folder, so it needs no generated one.
#include "BenchData.h"

#include "base/AppPaths.h"
#include "base/Routines.h"
#include "cashbook/CashBook.h"
#include "data/DbCreate.h"
#include "data/StoreConfig.h"
#include "data/TQuery.h"
#include "data/uDm.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace BenchData;

namespace {

// The generator spreads entries evenly over the days: entry i falls on FirstDay + i * Days /
// Entries, so entry 150,000 lands on day 1,826. The integer division keeps the dates
// non-decreasing as i grows.
constexpr int Entries = 300000;
// entryDay(true) dates its entry one day before this, so that entry sorts ahead of every generated
// row.
const QDate FirstDay(2015, 1, 1);
// ten years of days, about 82 entries a day
constexpr int Days = 3652;

// Built once by book(). The constructor works in this order: the folders are set, DbCreate makes
// the database, generate fills it through a separate raw connection, and only then is the data
// module opened over the filled book.
struct Book
{
    // The folder holds the whole database. Because Book lives in a function-local static, the
    // folder stays until the program exits.
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TDm> dm;
    // This is set by generate to the day of the last entry. entryDay(false) uses the day after it,
    // so that entry sorts after every row.
    QDate lastDay;

    Book()
    {
        // Both settings are made before DbCreate::run and TDm::open. From then on, the data folder
        // used is the one the outcome reports.
        AppPaths::setProgramFolder(dir.path());
        StoreConfig::setConfigFile(QDir(dir.path()).filePath(QStringLiteral("store/fitstore.cfg")));
        const DbCreate::Outcome o = DbCreate::run(QDate::currentDate());
        // A failure ends the process with status 2 before any benchmark runs, since none of them
        // can work without the book.
        if (!o.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(o.message));
            std::exit(2);
        }
        // generate and openRaw open this database file directly, bypassing the data module.
        file = QDir(o.dataFolder).absoluteFilePath(QStringLiteral("fitdesk.db"));
        // generate commits and closes its connection before dm is made, so the data module opens a
        // book that is already complete.
        generate();
        dm = std::make_unique<TDm>();
        if (!dm->open(o.dataFolder)) {
            std::fprintf(stderr, "%s\n", qPrintable(dm->lastError()));
            std::exit(2);
        }
    }

    // entries in date order with their balances, as years of daily use leave them
    void generate()
    {
        // All 6 accounts and 300,000 entries go in between one BEGIN and one COMMIT, instead of
        // one commit per row.
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        {
            Raw account(db, "INSERT INTO GAEJUNG (GaejungCode, GaejungName, InorOut) VALUES "
                            "(?, ?, ?)");
            const char *names[] = {"회비", "상품 판매", "소모품", "임대료", "급여", "수리비"};
            for (int i = 0; i < 6; ++i) {
                account.bind(
                    1, QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')).toStdString());
                account.bind(2, std::string(names[i]));
                account.bind(3, std::string(i < 2 ? "수입" : "지출"));
                account.step();
                account.reset();
            }
            Raw entry(db, "INSERT INTO Account (GDate, GaejungCode, GaejungName, InOutText, "
                          "Inpay, Outpay, Janpay) VALUES (?, ?, ?, ?, ?, ?, ?)");
            double balance = 0;
            for (int i = 0; i < Entries; ++i) {
                // The product is taken in 64 bits. For the last entry, i = 299,999 gives
                // 1,095,596,348 / 300,000 = 3,651, so lastDay becomes FirstDay + 3,651.
                const QDate day = FirstDay.addDays(qint64(i) * Days / Entries);
                // kind cycles through 0..5. Kinds 0 and 1 are income: for i = 6, in is 10,000 * 7
                // = 70,000. Every other kind is expense, for example 5,000 * (1 + i % 13).
                const int kind = i % 6;
                const double in = kind < 2 ? 10000.0 * (1 + i % 17) : 0;
                const double out = kind < 2 ? 0 : 5000.0 * (1 + i % 13);
                // Janpay is the running sum in insertion order. That order is also date order, so
                // every stored balance is already correct before the benchmarks start.
                balance += in - out;
                entry.bind(1, DateText(day).toStdString());
                entry.bind(
                    2, QStringLiteral("%1").arg(kind + 1, 4, 10, QLatin1Char('0')).toStdString());
                entry.bind(3, std::string(kind < 2 ? "회비" : "소모품"));
                entry.bind(4, std::string("일일 정산"));
                sqlite3_bind_double(entry.s, 5, in);
                sqlite3_bind_double(entry.s, 6, out);
                sqlite3_bind_double(entry.s, 7, balance);
                entry.step();
                entry.reset();
                lastDay = day;
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // Each call opens a new connection with WAL and synchronous=FULL, and the caller closes it.
    // saveF9Raw's inserts go into the same file the data module uses.
    sqlite3 *openRaw() const
    {
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr,
                     nullptr);
        return db;
    }
};

// This is constructed on the first call and lives until exit. main calls it before any timing, so
// the 300,000 inserts are never measured.
Book &book()
{
    static Book b;
    return b;
}

// An early entry precedes every row, so each balance after it moves by its amount. A late entry
// follows every row, so only its own balance is new.
QString entryDay(bool early)
{
    return DateText(early ? FirstDay.addDays(-1) : book().lastDay.addDays(1));
}

// "저장F9": the entry with its recomputation in one unit, then the list of the entry's week.
void saveF9(benchmark::State &state, bool early)
{
    // Every iteration stores one more entry in the shared file. Entries from earlier benchmarks
    // remain, so the book grows across the whole run.
    Book &b = book();
    TQuery list(b.dm->Database);
    // The week is computed once, outside the timing. entryDay returns the same date on every call.
    const CashBook::Period week = CashBook::weekOf(TextToDate(entryDay(early)));
    int rows = 0;
    for (auto _ : state) {
        const CashBook::Entry e{entryDay(early),
                                QStringLiteral("0003"),
                                QStringLiteral("소모품"),
                                QStringLiteral("세제"),
                                0,
                                12000};
        const OpResult r = CashBook::addEntry(*b.dm, e, true);
        // A failed store stops the loop, and the benchmark reports the message instead of timings.
        if (!r) {
            state.SkipWithError(qPrintable(r.message));
            break;
        }
        CashBook::openPeriod(list, DateText(week.from), DateText(week.to));
        // Only the last iteration's count is kept for the counter.
        rows = list.recordCount();
    }
    // The counters are read after the timed loop, so counting costs no time.
    state.counters["entries"] = b.dm->DbAccount->recordCount();
    state.counters["week_rows"] = rows;
}

// The same statements straight on SQLite: the insert, the walk of the book in balance order,
// one prepared update per changed balance, the commit, the week's list.
void saveF9Raw(benchmark::State &state, bool early)
{
    Book &b = book();
    // This is a second connection next to the data module's. Both write the same book.
    sqlite3 *db = b.openRaw();
    const CashBook::Period week = CashBook::weekOf(TextToDate(entryDay(early)));
    {
        Raw insert(db, "INSERT INTO Account (GDate, GaejungCode, GaejungName, InOutText, Inpay, "
                       "Outpay, Janpay) VALUES (?, '0003', '소모품', '세제', 0, 12000, 0)");
        // Rows are walked in balance order, by date and then by Num. Each balance is the previous
        // one plus Inpay minus Outpay.
        Raw walk(db, "SELECT Num, Inpay, Outpay, Janpay FROM Account ORDER BY GDate, Num");
        Raw update(db, "UPDATE Account SET Janpay = ? WHERE Num = ?");
        Raw listQ(db, "SELECT Num, Gdate,GaejungCode,GaejungName,Inpay, OutPay, JanPay, "
                      "InOutText From Account WHERE (Gdate >= ?) AND (Gdate <= ?) ORDER BY "
                      "Gdate, Num");
        // Changes are gathered first and written after the walk resets, so no row is updated while
        // the walk is still stepping over the table.
        std::vector<std::pair<long long, double>> changed;
        int rows = 0;
        for (auto _ : state) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            insert.bind(1, entryDay(early).toStdString());
            insert.step();
            insert.reset();
            changed.clear();
            double balance = 0;
            while (walk.step() == SQLITE_ROW) {
                balance =
                    balance + sqlite3_column_double(walk.s, 1) - sqlite3_column_double(walk.s, 2);
                // The new row is inserted with Janpay 0, so for a late entry it is usually the
                // only row that differs. For the early entry, every later balance is lower by
                // 12,000, so all rows are rewritten.
                if (sqlite3_column_type(walk.s, 3) == SQLITE_NULL ||
                    sqlite3_column_double(walk.s, 3) != balance)
                    changed.emplace_back(sqlite3_column_int64(walk.s, 0), balance);
            }
            walk.reset();
            for (const auto &[num, value] : changed) {
                sqlite3_bind_double(update.s, 1, value);
                sqlite3_bind_int64(update.s, 2, num);
                update.step();
                update.reset();
            }
            // The commit comes before the list, as in saveF9, where the list is read after the
            // store.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            listQ.bind(1, DateText(week.from).toStdString());
            listQ.bind(2, DateText(week.to).toStdString());
            rows = 0;
            while (listQ.step() == SQLITE_ROW) {
                // All eight columns are read as text, so each row's values are actually fetched.
                for (int c = 0; c < 8; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(listQ.s, c));
                ++rows;
            }
            listQ.reset();
        }
        state.counters["week_rows"] = rows;
    }
    sqlite3_close(db);
}

void BM_SaveF9(benchmark::State &state)
{
    saveF9(state, false);
}
void BM_SaveF9Raw(benchmark::State &state)
{
    saveF9Raw(state, false);
}
void BM_SaveF9Earliest(benchmark::State &state)
{
    saveF9(state, true);
}
void BM_SaveF9EarliestRaw(benchmark::State &state)
{
    saveF9Raw(state, true);
}

} // namespace

// The earliest-date cases rewrite every balance, so they run fewer fixed iterations. Every
// iteration of every case leaves one more row behind.
BENCHMARK(BM_SaveF9)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SaveF9Raw)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SaveF9Earliest)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveF9EarliestRaw)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    book(); // the data folder is made before any timing
    return runWithRatios(argc, argv);
}
