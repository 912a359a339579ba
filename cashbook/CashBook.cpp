/*
 * Keeps the cash book in the database through the data module's shared table objects and plain
 * queries: accounts in the chart table, entries in the Account table, and a stored running balance
 * on each entry. Each entry change opens a transaction and writes through the shared Account table
 * object. It then calls recomputeBalances, which walks the book with walkBook, stores only the
 * changed balances through BalanceWriter and rereads the table object. The window's list and the
 * three printed books are read by separate queries over a date period, and readLines turns each
 * result row into a BookLine.
 */
#include "cashbook/CashBook.h"

#include "base/Routines.h"
#include "catalogues/CatalogueOps.h"
#include "data/FastSql.h"
#include "data/TDatabase.h"
#include "data/TQuery.h"
#include "data/TTable.h"
#include "data/uDm.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <vector>

namespace CashBook {

const char *const DeleteAccountQuestion = "계정코드를 삭제하시겠습니까?";
const char *const DeleteEntryQuestion = "출납내용을 삭제합니다.\r\r정말로 삭제 할까요?";
const char *const RecomputePanelText = "입출금 내역을 정리중입니다.... 잠시만 기다려 주세요.......";
const char *const PeriodRefused = "기간을 정확히 선택하세요";
const char *const DeletePeriodQuestion = "선택한 기간의 자료를 삭제합니다.\r\r삭제 할까요?.";
const char *const PrintPeriodRefused = "기간을 설정하세요...";
const char *const AmountNotNumber = "금액을 숫자로 입력하세요.";
const char *const DateNotReal = "날짜를 정확히 입력하세요.";
const char *const CarryForwardCode = "0000";
const char *const CarryForwardName = "자료삭제";

namespace {

// Decodes the UTF-8 message constants above into QStrings for results returned to callers.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const QString Num = QStringLiteral("Num");

// "YYYY-MM-DD" of a date text that passed IsDateText
QString normalDate(const QString &text)
{
    // Spaces are removed before parsing, and the date is written back in canonical form, so typed
    // dates compare equal to the stored date texts.
    return DateText(TextToDate(RemoveAll(text, QStringLiteral(" "))));
}

void writeEntry(TTable &t, const Entry &e)
{
    t.setText(QStringLiteral("GDate"), e.date);
    t.setText(QStringLiteral("GaejungCode"), e.code);
    t.setText(QStringLiteral("GaejungName"), e.name);
    t.setText(QStringLiteral("InOutText"), e.text);
    t.setNum(QStringLiteral("Inpay"), e.inpay);
    t.setNum(QStringLiteral("Outpay"), e.outpay);
    // Every written entry starts with balance 0; only recomputeBalances stores the real one.
    t.setNum(QStringLiteral("Janpay"), 0);
}

// Posts the row being written; a refused row is given up, not left pending.
OpResult postOrCancel(TTable &t)
{
    if (t.post())
        return OpResult::success();
    // The error is read before cancel drops the refused row, so the shared table object is not
    // left holding it for the next caller.
    const QString error = t.lastError();
    t.cancel();
    return OpResult::storeFailure(error);
}

// The entry with this number made current in the shared table object.
OpResult locateEntry(TDm &dm, qint64 num)
{
    TTable *t = dm.DbAccount;
    if (!t->checkBrowseMode())
        return OpResult::storeFailure(t->lastError());
    // A negative number, which is currentNum's "no row", or a number not found gives a failure
    // with an empty message.
    if (num < 0 || !t->locate(Num, num))
        return OpResult::failure(QString()); // gone meanwhile: nothing to do
    return OpResult::success();
}

// One prepared statement that stores a balance, run once per changed entry: straight on the
// SQLite connection when there is one, through Qt SQL otherwise.
class BalanceWriter
{
public:
    explicit BalanceWriter(TDatabase &db)
        : m_fast(FastSql::handleOf(db.db()))
        , m_query(db.db())
    {
        // The Qt query is prepared only when there is no SQLite handle, so m_prepared stays false
        // on the fast path and is never read there.
        if (!m_fast.isValid())
            m_prepared = m_query.prepare(Sql);
    }

    bool write(qint64 num, double balance)
    {
        if (m_fast.isValid()) {
            // Parameters follow the ? order of Sql: balance first, then num; the row callback
            // returns false, as the count in walkBook does after its single value.
            if (m_fast.run(Sql, {balance, num}, [](const FastSql::Row &) { return false; }))
                return true;
            m_error = m_fast.error();
            return false;
        }
        // A failed prepare is reported on every write with the query's error rather than running
        // an unprepared statement.
        if (!m_prepared) {
            m_error = m_query.lastError().text();
            return false;
        }
        m_query.bindValue(0, balance);
        m_query.bindValue(1, num);
        if (m_query.exec())
            return true;
        m_error = m_query.lastError().text();
        return false;
    }
    QString error() const { return m_error; }

private:
    static inline const QString Sql = QStringLiteral("UPDATE Account SET Janpay = ? WHERE Num = ?");
    FastSql m_fast;
    QSqlQuery m_query;
    bool m_prepared = false;
    QString m_error;
};

// Walks the book in balance order (date, then entry number) and collects every entry whose
// stored balance differs from the running one. Straight on the SQLite connection, one step
// per entry, when there is one; through a query otherwise.
bool walkBook(TDatabase &db, std::vector<std::pair<qint64, double>> &changed,
              const Progress &progress, QString &error)
{
    static const char *const sql =
        "SELECT Num, Inpay, Outpay, Janpay FROM Account ORDER BY GDate, Num";
    // The balance accumulates in walk order, so each entry's value depends on every earlier one:
    // income 1000, then expense 300, gives 1000 and then 700.
    double balance = 0;
    int done = 0;
    auto step = [&](qint64 num, double in, double out, const std::optional<double> &stored,
                    int total) {
        balance = balance + in - out;
        // A NULL stored balance always counts as changed; the comparison is exact, so any
        // difference at all is written.
        if (!stored || *stored != balance)
            changed.emplace_back(num, balance);
        if (progress)
            progress(++done, total);
    };

    if (sqlite3 *h = FastSql::handleOf(db.db())) {
        // The row count is taken only when progress is wanted; without it, total stays 0.
        int total = 0;
        if (progress) {
            FastSql count(h);
            count.run(QStringLiteral("SELECT COUNT(*) FROM Account"), {},
                      [&](const FastSql::Row &r) {
                          total = int(r.integer(0));
                          return false;
                      });
            progress(0, total);
        }
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        int rc;
        // The loop ends at the first result that is not a row; anything but SQLITE_DONE is an
        // error, and the statement is finalized on both outcomes.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // NULL is tested before reading, since sqlite3_column_double gives 0.0 for NULL and
            // would hide a missing balance.
            const std::optional<double> stored =
                sqlite3_column_type(s, 3) == SQLITE_NULL
                    ? std::nullopt
                    : std::optional<double>(sqlite3_column_double(s, 3));
            step(sqlite3_column_int64(s, 0), sqlite3_column_double(s, 1),
                 sqlite3_column_double(s, 2), stored, total);
        }
        if (rc != SQLITE_DONE)
            error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    }

    TQuery walk(db);
    walk.setSql(QString::fromLatin1(sql));
    if (!walk.open()) {
        error = walk.lastError();
        return false;
    }
    // Here the whole result is read by index, so total is known before the first step.
    const int total = walk.recordCount();
    if (progress)
        progress(0, total);
    for (int i = 0; i < total; ++i) {
        const QVariant stored = walk.cellValue(i, 3);
        step(walk.cellValue(i, 0).toLongLong(), walk.cellValue(i, 1).toDouble(),
             walk.cellValue(i, 2).toDouble(),
             stored.isNull() ? std::nullopt : std::optional<double>(stored.toDouble()), total);
    }
    return true;
}

OpResult readLines(TDm &dm, const QString &sql, const QString &from, const QString &to,
                   const std::function<BookLine(const TQuery &, int)> &line, QList<BookLine> &lines)
{
    // Cleared first, so a failed query leaves an empty list rather than old lines.
    lines.clear();
    TQuery q(dm.Database);
    q.setSql(sql);
    // the books spell their parameters in either case
    for (const char *name : {"sDate", "sdate"})
        q.setParam(QString::fromLatin1(name), from);
    for (const char *name : {"eDate", "edate"})
        q.setParam(QString::fromLatin1(name), to);
    if (!q.open())
        return OpResult::storeFailure(q.lastError());
    lines.reserve(q.recordCount());
    for (int i = 0; i < q.recordCount(); ++i)
        lines << line(q, i);
    return OpResult::success();
}

QString cellText(const TQuery &q, int row, int col)
{
    return q.cellValue(row, col).toString();
}

double cellNum(const TQuery &q, int row, int col)
{
    return q.cellValue(row, col).toDouble(); // NULL reads as 0
}

} // namespace

Period weekOf(const QDate &today)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday): a Wednesday (3) moves back 2 days and a Sunday
    // (7) back 6, so the period never starts after today.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    return {monday, monday.addDays(6)};
}

// ---- chart of accounts -------------------------------------------------------------------

OpResult appendAccount(TDm &dm)
{
    TTable *t = dm.DbGaejung;
    // The chart table must be in browse mode before the next code is looked up and a row is
    // appended.
    if (!t->checkBrowseMode())
        return OpResult::storeFailure(t->lastError());
    const CatalogueOps::NextCode next = CatalogueOps::nextCodeAfterLastAdded(
        dm.Database, QStringLiteral("GAEJUNG"), QStringLiteral("GaejungCode"));
    if (!next.ok)
        return OpResult::failure(next.message);
    if (!t->append())
        return OpResult::storeFailure(t->lastError());
    t->setText(QStringLiteral("GaejungCode"), next.code);
    // A new account defaults to the expense kind; the row stays in insert mode, so the dialog can
    // change it before posting.
    t->setText(QStringLiteral("InorOut"), QStringLiteral("지출"));
    return OpResult::success();
}

OpResult postAccount(TDm &dm)
{
    if (dm.DbGaejung->post())
        return OpResult::success();
    return OpResult::storeFailure(dm.DbGaejung->lastError());
}

OpResult deleteAccount(TDm &dm)
{
    TTable *t = dm.DbGaejung;
    // No current row is a refusal with an empty message.
    if (!t->isActive() || t->isEmpty())
        return OpResult::failure(QString());
    if (!t->deleteRecord())
        return OpResult::storeFailure(t->lastError());
    return OpResult::success();
}

QString codeOfTyped(const QString &typed)
{
    const int n = CatalogueOps::codeNumber(typed);
    // A negative code number marks text that is not a number and maps to an empty code.
    return n < 0 ? QString() : CatalogueOps::codeText(n);
}

void orderChartByCode(TDm &dm)
{
    TTable *t = dm.DbGaejung;
    // The index is set only when another one is in use.
    if (t->indexName() != QLatin1String("iGaejungCode"))
        t->setIndexName(QStringLiteral("iGaejungCode"));
}

QString findAccount(TDm &dm, const QString &typed)
{
    orderChartByCode(dm);
    TTable *t = dm.DbGaejung;
    const QString code = codeOfTyped(typed);
    // findNearest works in the current index order, which is why the chart is ordered by code
    // first; with "12" it stands on 0012 or the next code after it.
    if (code.isEmpty())
        t->first();
    else
        t->findNearest({code});
    return code;
}

// ---- entries -----------------------------------------------------------------------------

OpResult recomputeBalances(TDm &dm, const Progress &progress)
{
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::storeFailure(dm.Database.lastError());
    // the balances that differ from the stored ones; an entry added at the end of the book
    // changes one row, an old entry changed changes every row after it
    std::vector<std::pair<qint64, double>> changed;
    QString error;
    if (!walkBook(dm.Database, changed, progress, error))
        return OpResult::storeFailure(error);
    if (!changed.empty()) {
        // One writer, with one prepared statement, serves all the changed rows; the first failed
        // write stops the loop with its error.
        BalanceWriter writer(dm.Database);
        for (const auto &[num, value] : changed)
            if (!writer.write(num, value))
                return OpResult::storeFailure(writer.error());
    }
    if (!tx.commit())
        return OpResult::storeFailure(tx.lastError());
    // the table object shows the stored balances, not copies read before
    if (!changed.empty())
        dm.DbAccount->reread();
    return OpResult::success();
}

OpResult addEntry(TDm &dm, const Entry &entry, bool recompute, const Progress &progress)
{
    TTable *t = dm.DbAccount;
    // Any pending edit on the shared table must be left before the append; the transaction then
    // covers the new row and, with recompute, the balances.
    if (!t->checkBrowseMode())
        return OpResult::storeFailure(t->lastError());
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::storeFailure(dm.Database.lastError());
    if (!t->append())
        return OpResult::storeFailure(t->lastError());
    writeEntry(*t, entry);
    if (OpResult r = postOrCancel(*t); !r)
        return r;
    // Without recompute, the new entry keeps the 0 that writeEntry wrote: in a book ending at 700,
    // a new income of 200 shows 0 until the next recomputation stores 900.
    if (recompute)
        if (OpResult r = recomputeBalances(dm, progress); !r)
            return r;
    if (!tx.commit())
        return OpResult::storeFailure(tx.lastError());
    return OpResult::success();
}

std::optional<Entry> findEntry(TDm &dm, qint64 num)
{
    if (!locateEntry(dm, num))
        return std::nullopt;
    const TTable *t = dm.DbAccount;
    Entry e;
    e.date = t->text(QStringLiteral("GDate"));
    e.code = t->text(QStringLiteral("GaejungCode"));
    e.name = t->text(QStringLiteral("GaejungName"));
    e.text = t->text(QStringLiteral("InOutText"));
    e.inpay = t->num(QStringLiteral("Inpay"));
    e.outpay = t->num(QStringLiteral("Outpay"));
    return e;
}

OpResult updateEntry(TDm &dm, qint64 num, const Entry &entry, const Progress &progress)
{
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::storeFailure(dm.Database.lastError());
    // The entry is located inside the transaction, so a number that is already gone fails before
    // any write.
    if (OpResult r = locateEntry(dm, num); !r)
        return r;
    TTable *t = dm.DbAccount;
    // writeEntry then replaces all six fields of the located row and resets its balance to 0 until
    // the recomputation below.
    if (!t->edit())
        return OpResult::storeFailure(t->lastError());
    writeEntry(*t, entry);
    if (OpResult r = postOrCancel(*t); !r)
        return r;
    if (OpResult r = recomputeBalances(dm, progress); !r)
        return r;
    if (!tx.commit())
        return OpResult::storeFailure(tx.lastError());
    return OpResult::success();
}

OpResult deleteEntry(TDm &dm, qint64 num, const Progress &progress)
{
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::storeFailure(dm.Database.lastError());
    if (OpResult r = locateEntry(dm, num); !r)
        return r;
    if (!dm.DbAccount->deleteRecord())
        return OpResult::storeFailure(dm.DbAccount->lastError());
    // Every later balance includes the deleted amounts, so the whole book is recomputed.
    if (OpResult r = recomputeBalances(dm, progress); !r)
        return r;
    if (!tx.commit())
        return OpResult::storeFailure(tx.lastError());
    return OpResult::success();
}

OpResult deletePeriod(TDm &dm, const QString &from, const QString &to, const QDate &today,
                      const Progress &progress)
{
    // Both texts must pass IsDateText; otherwise the period message comes back and nothing is
    // touched.
    if (!IsDateText(from) || !IsDateText(to))
        return OpResult::failure(u(PeriodRefused));
    const QString sDate = normalDate(from);
    const QString eDate = normalDate(to);
    TTable *t = dm.DbAccount;
    if (!t->checkBrowseMode())
        return OpResult::storeFailure(t->lastError());

    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::storeFailure(dm.Database.lastError());
    TQuery q(dm.Database);
    // The sums cover the same inclusive date range that is then deleted, in the same transaction,
    // so the carry-forward entry holds exactly what is removed.
    q.setSql(QStringLiteral("SELECT SUM(InPay) as Inpay, SUM(OutPay) as OutPay FROM Account "
                            "WHERE gDate >= :sDate AND gDate <= :eDate"));
    q.setParam(QStringLiteral("sDate"), sDate);
    q.setParam(QStringLiteral("eDate"), eDate);
    if (!q.open())
        return OpResult::storeFailure(q.lastError());
    // SUM over no rows gives one row of NULLs, which cellNum reads as 0, so an empty period still
    // adds a carry-forward entry of 0 and 0.
    const double inpay = q.recordCount() > 0 ? cellNum(q, 0, 0) : 0;
    const double outpay = q.recordCount() > 0 ? cellNum(q, 0, 1) : 0;
    q.close();
    q.setSql(QStringLiteral("DELETE  FROM Account  WHERE gDate >= :sDate AND gDate <= :eDate"));
    if (!q.execSql())
        return OpResult::storeFailure(q.lastError());
    if (!t->refresh()) // the deleted rows leave the table object too
        return OpResult::storeFailure(t->lastError());

    if (!t->append())
        return OpResult::storeFailure(t->lastError());
    // A period with income 5000 and expense 2000 becomes one entry of 5000 in and 2000 out, so its
    // net of +3000 still reaches the last balance.
    writeEntry(*t, Entry{DateText(today), u(CarryForwardCode), u(CarryForwardName),
                         sDate + QLatin1Char('~') + eDate, inpay, outpay});
    if (OpResult r = postOrCancel(*t); !r)
        return r;
    if (OpResult r = recomputeBalances(dm, progress); !r)
        return r;
    if (!tx.commit())
        return OpResult::storeFailure(tx.lastError());
    return OpResult::success();
}

// ---- the window's list -------------------------------------------------------------------

QStringList listColumns()
{
    // The names follow the spelling of openPeriod's SELECT, and openPeriod's labels line up with
    // this order by index.
    return {QStringLiteral("Gdate"),       QStringLiteral("GaejungCode"),
            QStringLiteral("GaejungName"), QStringLiteral("InOutText"),
            QStringLiteral("Inpay"),       QStringLiteral("OutPay"),
            QStringLiteral("JanPay")};
}

OpResult openPeriod(TQuery &query, const QString &from, const QString &to)
{
    // The query is closed and its parameters cleared so the same object can be reopened for
    // another period.
    query.close();
    query.clearParams();
    query.setSql(QStringLiteral(
        "SELECT Num, Gdate,GaejungCode,GaejungName,Inpay, OutPay, JanPay, InOutText From "
        "Account WHERE (Gdate >= :sDate) AND (Gdate <= :eDate) ORDER BY Gdate, Num"));
    query.setParam(QStringLiteral("sDate"), from);
    query.setParam(QStringLiteral("eDate"), to);
    if (!query.open())
        return OpResult::storeFailure(query.lastError());
    // labels[i] belongs to fields[i]; the columns from index 4 on (income, expense, balance) get
    // the money type and format.
    static const char *const labels[] = {"월일",      "코드",      "계정명", "출납 내용",
                                         "수입 금액", "지출 금액", "잔 액"};
    const QStringList fields = listColumns();
    for (int i = 0; i < fields.size(); ++i) {
        TFieldInfo *f = query.fieldInfo(fields.at(i));
        // A field missing from the result is skipped.
        if (!f)
            continue;
        f->label = u(labels[i]);
        if (i >= 4) {
            f->type = Schema::FieldType::Number;
            f->displayFormat = QStringLiteral(",0;-,0");
        }
    }
    // Num stays in the result for currentNum but is hidden from the list.
    if (TFieldInfo *f = query.fieldInfo(Num))
        f->visible = false;
    return OpResult::success();
}

Totals totalsOf(const TQuery &query)
{
    Totals t;
    // An inactive query gives zero totals; the field indexes are looked up once, before the loop.
    if (!query.isActive())
        return t;
    const int in = query.fieldIndex(QStringLiteral("Inpay"));
    const int out = query.fieldIndex(QStringLiteral("OutPay"));
    for (int i = 0; i < query.recordCount(); ++i) {
        t.inpay += query.cellValue(i, in).toDouble();
        t.outpay += query.cellValue(i, out).toDouble();
    }
    return t;
}

qint64 currentNum(const TQuery &query)
{
    // An inactive query or no current row gives -1, which locateEntry refuses as not found.
    if (!query.isActive() || query.currentIndex() < 0)
        return -1;
    return query.cellValue(query.currentIndex(), query.fieldIndex(Num)).toLongLong();
}

// ---- the three printed books -------------------------------------------------------------

OpResult cashBookLines(TDm &dm, const QString &from, const QString &to, QList<BookLine> &lines)
{
    return readLines(
        dm,
        QStringLiteral("SELECT Num, Gdate, GaejungCode, GaejungName, InoutText, inpay, outPay, "
                       "JanPay FROM Account WHERE (Gdate >= :sDate  AND Gdate <= :eDate) ORDER "
                       "BY Gdate, Num "),
        from, to,
        [](const TQuery &q, int i) {
            // Column 0, the number, is selected but not carried into the line.
            return BookLine{cellText(q, i, 1), cellText(q, i, 2), cellText(q, i, 3),
                            cellText(q, i, 4), cellNum(q, i, 5),  cellNum(q, i, 6),
                            cellNum(q, i, 7)};
        },
        lines);
}

OpResult accountTotalLines(TDm &dm, const QString &from, const QString &to, QList<BookLine> &lines)
{
    // The SQL names its parameters :sdate and :eDate; readLines sets both spellings of each.
    return readLines(
        dm,
        QStringLiteral("SELECT  GaejungCode, GaejungName, SUM(InPay) as InPay,SUM(OutPay) as "
                       "OutPay FROM Account WHERE (Gdate >= :sdate  AND Gdate <= :eDate) GROUP "
                       "BY GaejungCode, GaejungName"),
        from, to,
        [](const TQuery &q, int i) {
            // Date, text and balance keep their defaults; code and name together form the group,
            // so entries of one code stored under two names give two lines.
            BookLine l;
            l.code = cellText(q, i, 0);
            l.name = cellText(q, i, 1);
            l.inpay = cellNum(q, i, 2);
            l.outpay = cellNum(q, i, 3);
            return l;
        },
        lines);
}

OpResult ledgerLines(TDm &dm, const QString &from, const QString &to, QList<BookLine> &lines)
{
    // The inner join keeps only entries whose code is in the chart, so carry-forward entries coded
    // 0000 appear only when the chart holds that code.
    return readLines(
        dm,
        QStringLiteral("SELECT G.GaejungCode, G.GaejungName, A.Gdate, A.InoutText, A.Inpay, "
                       "A.OutPay FROM Gaejung  G INNER JOIN Account A ON (G.GaejungCode = "
                       "A.Gaejungcode) WHERE ( A.Gdate >= :sdate AND A.Gdate <= :edate) ORDER BY "
                       "G.gaejungcode, A.Gdate"),
        from, to,
        [](const TQuery &q, int i) {
            BookLine l;
            l.code = cellText(q, i, 0);
            l.name = cellText(q, i, 1);
            l.date = cellText(q, i, 2);
            l.text = cellText(q, i, 3);
            l.inpay = cellNum(q, i, 4);
            l.outpay = cellNum(q, i, 5);
            return l;
        },
        lines);
}

} // namespace CashBook
