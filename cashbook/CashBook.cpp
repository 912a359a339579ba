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

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const QString Num = QStringLiteral("Num");

// "YYYY-MM-DD" of a date text that passed IsDateText
QString normalDate(const QString &text)
{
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
    t.setNum(QStringLiteral("Janpay"), 0);
}

// Posts the row being written; a refused row is given up, not left pending.
OpResult postOrCancel(TTable &t)
{
    if (t.post())
        return OpResult::success();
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
        if (!m_fast.isValid())
            m_prepared = m_query.prepare(Sql);
    }

    bool write(qint64 num, double balance)
    {
        if (m_fast.isValid()) {
            if (m_fast.run(Sql, {balance, num}, [](const FastSql::Row &) { return false; }))
                return true;
            m_error = m_fast.error();
            return false;
        }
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

OpResult readLines(TDm &dm, const QString &sql, const QString &from, const QString &to,
                   const std::function<BookLine(const TQuery &, int)> &line, QList<BookLine> &lines)
{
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
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    return {monday, monday.addDays(6)};
}

// ---- chart of accounts -------------------------------------------------------------------

OpResult appendAccount(TDm &dm)
{
    TTable *t = dm.DbGaejung;
    if (!t->checkBrowseMode())
        return OpResult::storeFailure(t->lastError());
    const CatalogueOps::NextCode next = CatalogueOps::nextCodeAfterLastAdded(
        dm.Database, QStringLiteral("GAEJUNG"), QStringLiteral("GaejungCode"));
    if (!next.ok)
        return OpResult::failure(next.message);
    if (!t->append())
        return OpResult::storeFailure(t->lastError());
    t->setText(QStringLiteral("GaejungCode"), next.code);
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
    if (!t->isActive() || t->isEmpty())
        return OpResult::failure(QString());
    if (!t->deleteRecord())
        return OpResult::storeFailure(t->lastError());
    return OpResult::success();
}

QString codeOfTyped(const QString &typed)
{
    const int n = CatalogueOps::codeNumber(typed);
    return n < 0 ? QString() : CatalogueOps::codeText(n);
}

void orderChartByCode(TDm &dm)
{
    TTable *t = dm.DbGaejung;
    if (t->indexName() != QLatin1String("iGaejungCode"))
        t->setIndexName(QStringLiteral("iGaejungCode"));
}

QString findAccount(TDm &dm, const QString &typed)
{
    orderChartByCode(dm);
    TTable *t = dm.DbGaejung;
    const QString code = codeOfTyped(typed);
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
    TQuery walk(dm.Database);
    walk.setSql(
        QStringLiteral("SELECT Num, Inpay, Outpay, Janpay FROM Account ORDER BY GDate, Num"));
    if (!walk.open())
        return OpResult::storeFailure(walk.lastError());
    const int total = walk.recordCount();
    if (progress)
        progress(0, total);

    // the balances that differ from the stored ones; an entry added at the end of the book
    // changes one row, an old entry changed changes every row after it
    std::vector<std::pair<qint64, double>> changed;
    double balance = 0;
    for (int i = 0; i < total; ++i) {
        balance = balance + walk.cellValue(i, 1).toDouble() - walk.cellValue(i, 2).toDouble();
        const QVariant stored = walk.cellValue(i, 3);
        if (stored.isNull() || stored.toDouble() != balance)
            changed.emplace_back(walk.cellValue(i, 0).toLongLong(), balance);
        if (progress)
            progress(i + 1, total);
    }
    walk.close();
    if (changed.empty())
        return tx.commit() ? OpResult::success() : OpResult::storeFailure(tx.lastError());

    BalanceWriter writer(dm.Database);
    for (const auto &[num, value] : changed)
        if (!writer.write(num, value))
            return OpResult::storeFailure(writer.error());
    if (!tx.commit())
        return OpResult::storeFailure(tx.lastError());
    // the table object shows the stored balances, not copies read before
    dm.DbAccount->refresh();
    return OpResult::success();
}

OpResult addEntry(TDm &dm, const Entry &entry, bool recompute, const Progress &progress)
{
    TTable *t = dm.DbAccount;
    if (!t->checkBrowseMode())
        return OpResult::storeFailure(t->lastError());
    TTransaction tx(dm.Database);
    if (!t->append())
        return OpResult::storeFailure(t->lastError());
    writeEntry(*t, entry);
    if (OpResult r = postOrCancel(*t); !r)
        return r;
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
    if (OpResult r = locateEntry(dm, num); !r)
        return r;
    TTable *t = dm.DbAccount;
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
    if (OpResult r = locateEntry(dm, num); !r)
        return r;
    if (!dm.DbAccount->deleteRecord())
        return OpResult::storeFailure(dm.DbAccount->lastError());
    if (OpResult r = recomputeBalances(dm, progress); !r)
        return r;
    if (!tx.commit())
        return OpResult::storeFailure(tx.lastError());
    return OpResult::success();
}

OpResult deletePeriod(TDm &dm, const QString &from, const QString &to, const QDate &today,
                      const Progress &progress)
{
    if (!IsDateText(from) || !IsDateText(to))
        return OpResult::failure(u(PeriodRefused));
    const QString sDate = normalDate(from);
    const QString eDate = normalDate(to);
    TTable *t = dm.DbAccount;
    if (!t->checkBrowseMode())
        return OpResult::storeFailure(t->lastError());

    TTransaction tx(dm.Database);
    TQuery q(dm.Database);
    q.setSql(QStringLiteral("SELECT SUM(InPay) as Inpay, SUM(OutPay) as OutPay FROM Account "
                            "WHERE gDate >= :sDate AND gDate <= :eDate"));
    q.setParam(QStringLiteral("sDate"), sDate);
    q.setParam(QStringLiteral("eDate"), eDate);
    if (!q.open())
        return OpResult::storeFailure(q.lastError());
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
    return {QStringLiteral("Gdate"),       QStringLiteral("GaejungCode"),
            QStringLiteral("GaejungName"), QStringLiteral("InOutText"),
            QStringLiteral("Inpay"),       QStringLiteral("OutPay"),
            QStringLiteral("JanPay")};
}

OpResult openPeriod(TQuery &query, const QString &from, const QString &to)
{
    query.close();
    query.clearParams();
    query.setSql(QStringLiteral(
        "SELECT Num, Gdate,GaejungCode,GaejungName,Inpay, OutPay, JanPay, InOutText From "
        "Account WHERE (Gdate >= :sDate) AND (Gdate <= :eDate) ORDER BY Gdate, Num"));
    query.setParam(QStringLiteral("sDate"), from);
    query.setParam(QStringLiteral("eDate"), to);
    if (!query.open())
        return OpResult::storeFailure(query.lastError());
    static const char *const labels[] = {"월일",      "코드",      "계정명", "출납 내용",
                                         "수입 금액", "지출 금액", "잔 액"};
    const QStringList fields = listColumns();
    for (int i = 0; i < fields.size(); ++i) {
        TFieldInfo *f = query.fieldInfo(fields.at(i));
        if (!f)
            continue;
        f->label = u(labels[i]);
        if (i >= 4) {
            f->type = Schema::FieldType::Number;
            f->displayFormat = QStringLiteral(",0;-,0");
        }
    }
    if (TFieldInfo *f = query.fieldInfo(Num))
        f->visible = false;
    return OpResult::success();
}

Totals totalsOf(const TQuery &query)
{
    Totals t;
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
            return BookLine{cellText(q, i, 1), cellText(q, i, 2), cellText(q, i, 3),
                            cellText(q, i, 4), cellNum(q, i, 5),  cellNum(q, i, 6),
                            cellNum(q, i, 7)};
        },
        lines);
}

OpResult accountTotalLines(TDm &dm, const QString &from, const QString &to, QList<BookLine> &lines)
{
    return readLines(
        dm,
        QStringLiteral("SELECT  GaejungCode, GaejungName, SUM(InPay) as InPay,SUM(OutPay) as "
                       "OutPay FROM Account WHERE (Gdate >= :sdate  AND Gdate <= :eDate) GROUP "
                       "BY GaejungCode, GaejungName"),
        from, to,
        [](const TQuery &q, int i) {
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
