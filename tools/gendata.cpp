// Builds a large data folder of a busy club for the benchmarks: by default 20,000 members,
// 5,000,000 visits over ten years, 300,000 goods rows, 100,000 registrations, and smaller
// coupon, ticket and locker histories. The folder is made by the program's own creation
// step, then filled with the raw SQLite API in one transaction.
//
// A club appends its history as it happens, so every history table is written in time
// order (date, then time of day): busier on weekdays than at weekends, at the start of the
// year than in summer, in the morning and the evening than at noon. Members differ in how
// often they come, and none is admitted twice on one day.
//
//   fit_gendata PROGRAM-FOLDER [members visits goods registrations]
#include "base/AppPaths.h"
#include "base/Routines.h"
#include "data/DbCreate.h"
#include "data/SqlText.h"
#include "data/StoreConfig.h"
#include "data/TDatabase.h"
#include "data/TableDdl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

// Name parts: each name joins one of the first ten entries with two drawn from all twenty.
const char *const kSyllables[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임",
                                  "민", "서", "준", "지", "현", "우", "영", "수", "희", "진"};
// Kinds are drawn uniformly by index, so the entry listed three times goes to about three members
// in five.
const char *const kKinds[] = {"기간회원", "기간회원", "기간회원", "쿠폰회원", "일반회원"};
// Indexed by QDate::dayOfWeek() % 7, so Sunday's 7 lands on entry 0 and Monday's 1 on entry 1.
const char *const kWeek[] = {"일", "월", "화", "수", "목", "금", "토"};

// Owns one prepared statement for the life of its block. A failed prepare or step prints SQLite's
// message and ends the process, so callers never check results.
struct Stmt
{
    sqlite3_stmt *s = nullptr;
    Stmt(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
            std::exit(1);
        }
    }
    ~Stmt() { sqlite3_finalize(s); }
    // Binds parameter i (counted from 1) as UTF-8; SQLITE_TRANSIENT makes SQLite copy the bytes,
    // which is needed because b is destroyed when this returns.
    void text(int i, const QString &v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(s, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    void num(int i, double v) { sqlite3_bind_double(s, i, v); }
    // The INSERT or UPDATE must finish with SQLITE_DONE. It is then reset for the next row; a
    // reset keeps the bindings, so a parameter not bound again repeats its previous value.
    void step()
    {
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::fprintf(stderr, "insert: %s\n", sqlite3_errmsg(sqlite3_db_handle(s)));
            std::exit(1);
        }
        sqlite3_reset(s);
    }
};

// For statements without parameters or result rows; any error ends the process.
void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err);
        std::exit(1);
    }
}

// Member numbers are five digits with leading zeros: 7 gives 00007. The field width pads but never
// cuts, so 123456 would stay six digits.
QString gono(int i)
{
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Seconds after midnight as HH:MM, dropping the seconds: 3725 gives 01:02.
QString hhmm(int second)
{
    return QStringLiteral("%1:%2")
        .arg(second / 3600, 2, 10, QLatin1Char('0'))
        .arg(second / 60 % 60, 2, 10, QLatin1Char('0'));
}

// The same with seconds: 3725 gives 01:02:05.
QString hhmmss(int second)
{
    return hhmm(second) + QStringLiteral(":%1").arg(second % 60, 2, 10, QLatin1Char('0'));
}

// How busy a day is: the weekday (Monday busiest, Sunday quietest) and the season (the new
// year's resolutions, the summer holidays, the year's end).
double dayWeight(const QDate &d)
{
    // Indexed by QDate::dayOfWeek(), 1 for Monday to 7 for Sunday; entry 0 is never read.
    static const double week[8] = {0, 1.15, 1.10, 1.05, 1.00, 0.90, 0.60, 0.40};
    // Indexed by month 1 to 12: a Monday in January weighs 1.15 × 1.25 = 1.4375, a Sunday in
    // December 0.40 × 0.80 = 0.32.
    static const double month[13] = {0,    1.25, 1.10, 1.10, 1.00, 1.00, 0.95,
                                     0.85, 0.85, 1.00, 1.00, 0.95, 0.80};
    // New Year's Day keeps a fifth of its weight, so one that falls on a Monday weighs 1.4375 ×
    // 0.2 = 0.2875.
    const double holiday = d.month() == 1 && d.day() == 1 ? 0.2 : 1.0;
    return week[d.dayOfWeek()] * month[d.month()] * holiday;
}

// The club is open from 06:00 to 23:00, busiest before work and after it.
const double kHourWeight[24] = {0, 0, 0, 0, 0, 0, 7, 9, 6, 4, 4, 3,
                                4, 3, 2, 2, 3, 5, 8, 9, 8, 6, 3, 0};

// The history of one kind of row over the club's days, in time order: how many rows each day
// gets (the total split by the days' weights with a little noise, exactly), and the sorted
// times of day of one day's rows.
class Timeline
{
public:
    // The generator is held by reference and shared with main, so the order in which timelines are
    // built and their days read decides every later draw. It must outlive the timeline.
    Timeline(std::mt19937_64 &rng, const QDate &first, const QDate &last, long total)
        : m_rng(rng)
        , m_first(first)
        , m_hours(std::begin(kHourWeight), std::end(kHourWeight))
    {
        // Each day's weight is scaled by a factor between 0.85 and 1.15, so days of the same kind
        // still differ.
        std::uniform_real_distribution<double> noise(0.85, 1.15);
        std::vector<double> w;
        double sum = 0;
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            w.push_back(dayWeight(d) * noise(rng));
            sum += w.back();
        }
        // whole rows by the largest remainders, so the days add up to the total
        m_counts.resize(w.size());
        // Each day keeps the whole part of its share and sets its fraction aside. With 10 rows
        // over three equal days each share is 3.33; the floors give 9, and the one row left goes
        // to the day first in the sorted fractions.
        std::vector<std::pair<double, size_t>> rest;
        long given = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            const double share = double(total) * w[i] / sum;
            m_counts[i] = long(share);
            given += m_counts[i];
            rest.emplace_back(share - double(m_counts[i]), i);
        }
        // Descending by fraction, with ties going to the larger day index because pairs compare
        // element by element.
        std::sort(rest.begin(), rest.end(), std::greater<>());
        // Each fraction is below one, so fewer rows are left than there are days; the modulo keeps
        // the index in range in any case.
        for (long i = 0; i < total - given; ++i)
            ++m_counts[rest[size_t(i) % rest.size()].second];
    }
    // One entry per day from first to last, both included.
    int days() const { return int(m_counts.size()); }
    QDate day(int i) const { return m_first.addDays(i); }
    // the seconds after midnight of the day's rows, earliest first
    std::vector<int> times(int i)
    {
        // One entry per row of day i; a day given no rows yields an empty vector, and the caller's
        // loop skips it.
        std::vector<int> t(size_t(m_counts[size_t(i)]));
        std::uniform_int_distribution<int> inHour(0, 3599);
        for (int &s : t)
            s = m_hours(m_rng) * 3600 + inHour(m_rng);
        // Sorted so that each day's rows are written earliest first.
        std::sort(t.begin(), t.end());
        return t;
    }

private:
    std::mt19937_64 &m_rng;
    QDate m_first;
    // Returns an hour from 0 to 23 with a chance in proportion to its weight in kHourWeight.
    std::discrete_distribution<int> m_hours;
    // Rows per day, indexed like day(); the entries sum to the total passed in.
    std::vector<long> m_counts;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fit_gendata PROGRAM-FOLDER [members visits goods regs]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Optional counts in the order members, visits, goods, registrations; any count not given
    // keeps its default.
    const int members = argc > 2 ? std::atoi(argv[2]) : 20000;
    const long visits = argc > 3 ? std::atol(argv[3]) : 5000000;
    const long goods = argc > 4 ? std::atol(argv[4]) : 300000;
    const long regs = argc > 5 ? std::atol(argv[5]) : 100000;
    // mkpath makes the folder and any missing parents, and does nothing if it exists.
    QDir().mkpath(folder);
    AppPaths::setProgramFolder(folder);
    StoreConfig::setConfigFile(QDir(folder).filePath(QStringLiteral("store/fitstore.cfg")));
    // The creation step is run for the history's last day; its outcome names the data folder that
    // holds the store file opened below.
    const DbCreate::Outcome o = DbCreate::run(QDate(2024, 12, 31));
    if (!o.ok) {
        std::fprintf(stderr, "creation failed: %s\n", qPrintable(o.message));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    const QByteArray file = QDir(o.dataFolder).filePath(QStringLiteral("fitdesk.db")).toUtf8();
    if (sqlite3_open(file.constData(), &db) != SQLITE_OK)
        return 1;
    // With WAL and synchronous OFF, SQLite stops waiting for each write to reach the disk, which
    // speeds the bulk load.
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=OFF");
    // secondary indexes are made after the rows, which is much faster
    const char *tables[] = {"Gomast", "Visit", "Inout", "Registry", "Inout2", "Inout3", "RacaUsed"};
    // For each table the index names are read and the query finalized before any DROP, so the
    // schema is not changed while sqlite_master is being stepped.
    for (const char *t : tables) {
        sqlite3_stmt *s = nullptr;
        // sql IS NOT NULL leaves out the indexes SQLite makes itself for UNIQUE and PRIMARY KEY
        // constraints, which cannot be dropped.
        sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? "
                           "AND sql IS NOT NULL",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, t, -1, SQLITE_STATIC);
        QStringList names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QString &n : names)
            exec(db, QStringLiteral("DROP INDEX %1").arg(quoteIdent(n)).toUtf8().constData());
    }

    // A fixed seed, so the same arguments build the same folder every time.
    std::mt19937_64 rng(20241215);
    // A uniform value from 0 to n − 1, drawn from the shared generator.
    auto pick = [&](int n) { return int(rng() % quint64(n)); };
    auto name = [&] {
        return QString::fromUtf8(kSyllables[pick(10)]) + QString::fromUtf8(kSyllables[pick(20)]) +
               QString::fromUtf8(kSyllables[pick(20)]);
    };
    const QDate first(2015, 1, 1);
    const QDate last(2024, 12, 31);
    const int span = int(first.daysTo(last));
    // A uniform day from first to last, both included, since pick draws from 0 to span.
    auto day = [&] { return first.addDays(pick(span + 1)); };
    auto week = [](const QDate &d) { return QString::fromUtf8(kWeek[d.dayOfWeek() % 7]); };

    // Every row goes into one transaction, and any failure exits before COMMIT.
    exec(db, "BEGIN");
    // names[m] and firstDates[m] belong to member gono(m + 1); the later loops look names up by
    // that index.
    QStringList names;
    std::vector<QDate> firstDates;
    {
        Stmt s(db, "INSERT INTO Gomast (Gono, Name, Gubun, Juno, BirthDay, bEm, yBirthDay, Sex, "
                   "Nai, HandPhone, Tel1, Juso11, Incount, Jancount, Outcount, OutPay, MiPay, "
                   "BonusJanPay, FirstDate, LastDate, StartDate, EndDate, StartTime, EndTime, "
                   "Dmyn, Dmto, Status, Email) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                   "?,?,?,?,?,?,?)");
        for (int i = 1; i <= members; ++i) {
            const QString n = name();
            names << n;
            // Days 1 to 28 exist in every month, so the birthday moved to another year below is
            // always a real date; birth years run from 1950 to 2004.
            const QDate birth(1950 + pick(55), 1 + pick(12), 1 + pick(28));
            const QDate start = day();
            firstDates.push_back(start);
            s.text(1, gono(i));
            s.text(2, n);
            s.text(3, QString::fromUtf8(kKinds[pick(5)]));
            s.text(4, birth.toString(QStringLiteral("yyMMdd")) + QStringLiteral("-1******"));
            s.text(5, DateText(birth));
            s.text(6, QString::fromUtf8(pick(10) ? "양" : "음"));
            s.text(7, DateText(QDate(2024, birth.month(), birth.day())));
            s.text(8, QString::fromUtf8(pick(2) ? "남" : "여"));
            // Age counts the birth year as 1: someone born in 1990 gets 35.
            s.num(9, 2024 - birth.year() + 1);
            s.text(10, QStringLiteral("010-%1-%2").arg(1000 + pick(9000)).arg(1000 + pick(9000)));
            s.text(11, QStringLiteral("02-%1-%2").arg(100 + pick(900)).arg(1000 + pick(9000)));
            s.text(12, QString::fromUtf8("서울시 강남구 역삼동 %1").arg(1 + pick(900)));
            s.num(13, 0);
            s.num(14, pick(30));
            s.num(15, 30);
            // OutPay is a multiple of 100000 up to 2000000. MiPay is 0 for about three members in
            // four; for the rest it is a multiple of 10000 up to 90000, which may still be 0.
            s.num(16, 100000 * (1 + pick(20)));
            s.num(17, pick(4) ? 0 : 10000 * pick(10));
            s.num(18, pick(5000));
            // FirstDate, LastDate and StartDate all start as the member's first day.
            s.text(19, DateText(start));
            s.text(20, DateText(start)); // the last visit follows below
            s.text(21, DateText(start));
            // EndDate falls 1 to 12 months after the start.
            s.text(22, DateText(start.addMonths(1 + pick(12))));
            s.text(23, QStringLiteral("06:00"));
            s.text(24, QStringLiteral("23:00"));
            s.text(25, QString::fromUtf8(pick(3) ? "발송함" : "발송안함"));
            s.text(26, QString::fromUtf8("자택"));
            s.text(27, QStringLiteral("True"));
            s.text(28, QStringLiteral("m%1@example.com").arg(i));
            s.step();
        }
    }
    // some members come almost every day, most now and then
    std::vector<double> activity(static_cast<size_t>(members));
    {
        // The gamma with shape 1.5 and scale 1 has a mean of 1.5 and a long tail. Adding 0.05
        // gives every member a weight above zero, so each member can still be drawn.
        std::gamma_distribution<double> often(1.5, 1.0);
        for (double &a : activity)
            a = 0.05 + often(rng);
    }
    // Draws a member index with a chance in proportion to its activity; it is shared by the visit
    // and goods loops.
    std::discrete_distribution<int> visitor(activity.begin(), activity.end());
    {
        Stmt s(db, "INSERT INTO Visit (Gono, Name, Incount, InDate, InMonth, InTime, InWeek) "
                   "VALUES (?,?,1,?,?,?,?)");
        // counts feeds Incount; lastDay holds the index of the last day a member was admitted, or
        // −1 for none.
        std::vector<int> counts(size_t(members), 0);
        std::vector<int> lastDay(size_t(members), -1);
        Timeline line(rng, first, last, visits);
        for (int i = 0; i < line.days(); ++i) {
            const QDate d = line.day(i);
            const QString date = DateText(d), month = MonthText(d), wk = week(d);
            for (int t : line.times(i)) {
                // a member is admitted once a day
                int m = visitor(rng);
                // Draws again, at most 20 times, while the member drawn was already admitted on
                // day i.
                for (int tries = 0; lastDay[size_t(m)] == i && tries < 20; ++tries)
                    m = visitor(rng);
                // Days only rise, so after the loop lastDay holds each member's latest visit.
                lastDay[size_t(m)] = i;
                ++counts[size_t(m)];
                s.text(1, gono(m + 1));
                s.text(2, names.at(m));
                s.text(3, date);
                s.text(4, month);
                s.text(5, hhmmss(t));
                s.text(6, wk);
                s.step();
            }
        }
        // Sets rowid m + 1 from member m's visit count and last day.
        Stmt update(db, "UPDATE Gomast SET Incount = ?, LastDate = ? WHERE rowid = ?");
        for (int m = 0; m < members; ++m) {
            update.num(1, counts[size_t(m)]);
            // A member who was never drawn keeps its first date as LastDate.
            update.text(2, DateText(lastDay[size_t(m)] < 0 ? firstDates[size_t(m)]
                                                           : first.addDays(lastDay[size_t(m)])));
            sqlite3_bind_int64(update.s, 3, m + 1);
            update.step();
        }
    }
    {
        Stmt s(db, "INSERT INTO Inout (Gjong, GDate, GMonth, GWeek, GTime, Gono, Name, SangCode, "
                   "SangPumName, Danga, su, OutPay, InPay, MiPay, Point, PayGubun) VALUES "
                   "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        const char *pays[] = {"현금", "신용카드", "적립금"};
        Timeline line(rng, first, last, goods);
        for (int i = 0; i < line.days(); ++i) {
            const QDate d = line.day(i);
            for (int t : line.times(i)) {
                const int m = visitor(rng); // who comes often buys often
                const double price = 1000.0 * (1 + pick(50));
                const double qty = 1 + pick(3);
                // One row in ten is a payment. InPay is price × qty in every row, for example 3000
                // × 2 = 6000, while OutPay equals it only on sales.
                const bool payment = pick(10) == 0;
                s.text(1, QString::fromUtf8(payment ? "입금" : "매출"));
                s.text(2, DateText(d));
                s.text(3, MonthText(d));
                s.text(4, week(d));
                s.text(5, hhmm(t));
                s.text(6, gono(m + 1));
                s.text(7, names.at(m));
                s.text(8, QStringLiteral("%1").arg(1 + pick(30), 4, 10, QLatin1Char('0')));
                s.text(9, QString::fromUtf8("상품%1").arg(1 + pick(30)));
                s.num(10, price);
                s.num(11, qty);
                s.num(12, payment ? 0 : price * qty);
                s.num(13, price * qty);
                s.num(14, 0);
                // Point is 5 percent of the amount: 6000 gives 300.
                s.num(15, price * qty * 0.05);
                s.text(16, QString::fromUtf8(pays[pick(3)]));
                s.step();
            }
        }
    }
    {
        // Point is written as the literal 0 in the SQL, so 25 columns take 24 parameters, and
        // every bind after MiPay is numbered one lower than its column.
        Stmt s(db, "INSERT INTO Registry (ProgramCode, ProgramName, GDate, GMonth, Gono, Name, "
                   "DamdangNo, DamdangName, StartDate, EndDate, StartTime, EndTime, Outpay, "
                   "InPay, MiPay, Point, GubunCode, Gubun, WeekCode, Week, TimeCode, ProgramTime, "
                   "DaesangCode, Daesang, PayGubun) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,"
                   "?,?,?,?,?,?,?)");
        Timeline line(rng, first, last, regs);
        for (int i = 0; i < line.days(); ++i) {
            const QDate d = line.day(i);
            for (int t : line.times(i)) {
                Q_UNUSED(t); // registrations keep no time of day
                // Registrations, coupons and lockers draw members uniformly, not by activity.
                const int m = pick(members);
                const int months = 1 + pick(12);
                const double pay = 50000.0 * months;
                // Three in four pay in full; the rest pay half and owe the other half as MiPay.
                // Three months cost 150000, and half paid leaves 75000.
                const double paid = pick(4) ? pay : pay / 2;
                s.text(1, QStringLiteral("%1").arg(1 + pick(5), 4, 10, QLatin1Char('0')));
                s.text(2, QString::fromUtf8("헬스 %1개월").arg(months));
                s.text(3, DateText(d));
                s.text(4, MonthText(d));
                s.text(5, gono(m + 1));
                s.text(6, names.at(m));
                s.text(7, QStringLiteral("0001"));
                s.text(8, QString::fromUtf8("김코치"));
                s.text(9, DateText(d));
                s.text(10, DateText(d.addMonths(months)));
                s.text(11, QStringLiteral("06:00"));
                s.text(12, QStringLiteral("22:00"));
                s.num(13, pay);
                s.num(14, paid);
                s.num(15, pay - paid);
                s.text(16, QStringLiteral("0001"));
                s.text(17, QString::fromUtf8("헬스"));
                s.text(18, QStringLiteral("0001"));
                s.text(19, QString::fromUtf8("월화수목금토일"));
                s.text(20, QStringLiteral("0001"));
                s.num(21, months);
                s.text(22, QStringLiteral("0001"));
                s.text(23, QString::fromUtf8("성인"));
                s.text(24, QString::fromUtf8(pick(2) ? "현금" : "신용카드"));
                s.step();
            }
        }
    }
    {
        // Point is again the literal 0, so Cnt is bound as 9 and PayGubun as 10.
        Stmt coupon(db, "INSERT INTO Inout3 (GDate, GMonth, GWeek, GTime, Gono, Name, SangPumName, "
                        "OutPay, Point, Cnt, PayGubun) VALUES (?,?,?,?,?,?,?,?,0,?,?)");
        // Coupons and day tickets each take half the registrations count, and lockers a tenth:
        // 50000, 50000 and 10000 by default.
        Timeline line(rng, first, last, regs / 2);
        for (int i = 0; i < line.days(); ++i) {
            const QDate d = line.day(i);
            for (int t : line.times(i)) {
                const int m = pick(members);
                coupon.text(1, DateText(d));
                coupon.text(2, MonthText(d));
                coupon.text(3, week(d));
                coupon.text(4, hhmm(t));
                coupon.text(5, gono(m + 1));
                coupon.text(6, names.at(m));
                coupon.text(7, QString::fromUtf8("쿠폰 10회"));
                coupon.num(8, 100000);
                coupon.num(9, 10);
                coupon.text(10, QString::fromUtf8(pick(2) ? "현금" : "신용카드"));
                coupon.step();
            }
        }
    }
    {
        // Day tickets carry no member, only a count and its price.
        Stmt ticket(db, "INSERT INTO Inout2 (GDate, GMonth, GWeek, GTime, SangCode, SangPumName, "
                        "Danga, su, OutPay) VALUES (?,?,?,?,?,?,?,?,?)");
        Timeline line(rng, first, last, regs / 2);
        for (int i = 0; i < line.days(); ++i) {
            const QDate d = line.day(i);
            for (int t : line.times(i)) {
                const int su = 1 + pick(3);
                ticket.text(1, DateText(d));
                ticket.text(2, MonthText(d));
                ticket.text(3, week(d));
                ticket.text(4, hhmm(t));
                ticket.text(5, QStringLiteral("0001"));
                ticket.text(6, QString::fromUtf8("일일 입장"));
                ticket.num(7, 10000);
                ticket.num(8, su);
                // OutPay is 10000 per ticket: 3 tickets give 30000.
                ticket.num(9, 10000.0 * su);
                ticket.step();
            }
        }
    }
    {
        Stmt locker(db, "INSERT INTO RacaUsed (Gubun, GDate, GMonth, Gtime, RacaNo, Gono, Name, "
                        "sDate, eDate, Pay, prePay) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        Timeline line(rng, first, last, regs / 10);
        for (int i = 0; i < line.days(); ++i) {
            const QDate d = line.day(i);
            for (int t : line.times(i)) {
                const int m = pick(members);
                // Three rows in four get the first kind, the rest the second.
                locker.text(1, QString::fromUtf8(pick(4) ? "판매" : "환불"));
                locker.text(2, DateText(d));
                locker.text(3, MonthText(d));
                locker.text(4, hhmm(t));
                locker.num(5, 1 + pick(1620));
                locker.text(6, gono(m + 1));
                locker.text(7, names.at(m));
                locker.text(8, DateText(d));
                locker.text(9, DateText(d.addMonths(3)));
                locker.num(10, 30000);
                locker.num(11, 10000);
                locker.step();
            }
        }
    }
    // The first point at which the inserted rows are committed.
    exec(db, "COMMIT");
    sqlite3_close(db);
    // The timer started before the index drops, so this figure includes them.
    std::printf("rows written in %.1f s\n", timer.elapsed() / 1000.0);

    // the indexes again, through the program's own creation step
    TDatabase store;
    // The raw connection is already closed; the program's own layer now opens the same data
    // folder.
    if (!store.open(o.dataFolder))
        return 1;
    for (const char *t : tables) {
        QString err;
        // For each table whose indexes were dropped, TableDdl is asked to make the indexes that
        // the table's schema entry lists and the store lacks. A failure prints the table and the
        // message and exits with 1.
        if (!TableDdl::createMissingIndexes(store, *Schema::table(QString::fromLatin1(t)), &err)) {
            std::fprintf(stderr, "index %s: %s\n", t, qPrintable(err));
            return 1;
        }
    }
    // No ANALYZE: the program never gathers the store's statistics, so a club's folder has
    // none, and the benchmarks must see the plans a club's folder gets.
    std::printf("done in %.1f s: %s\n", timer.elapsed() / 1000.0, file.constData());
    return 0;
}
