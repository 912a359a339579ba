#pragma once

// Accounts and entries of the cash-book tests, written and read back through the store.

#include "cashbook/CashBook.h"
#include "data/TQuery.h"
#include "data/TTable.h"
#include "data/uDm.h"

#include <QList>
#include <QString>

namespace CashBookTest {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

inline bool addAccount(TDm &dm, const QString &code, const QString &name, const QString &kind)
{
    TTable *t = dm.DbGaejung;
    return t->append() && t->setText("GaejungCode", code) && t->setText("GaejungName", name) &&
           t->setText("InorOut", kind) && t->post();
}

inline CashBook::Entry entry(const char *date, const char *code, const char *name, double in,
                             double out, const char *text = "")
{
    return CashBook::Entry{
        QString::fromLatin1(date), QString::fromLatin1(code), u(name), u(text), in, out};
}

struct Row
{
    qint64 num;
    QString date;
    QString code;
    QString name;
    QString text;
    double in;
    double out;
    double jan;
};

// every entry of the book as stored, by date and number
inline QList<Row> book(TDm &dm, const QString &where = {})
{
    TQuery q(dm.Database);
    q.setSql("SELECT Num, GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay "
             "FROM Account " +
             where + " ORDER BY GDate, Num");
    QList<Row> rows;
    if (!q.open()) {
        qWarning("%s", qPrintable(q.lastError()));
        return rows;
    }
    for (int i = 0; i < q.recordCount(); ++i) {
        const QVector<QVariant> v = q.rowValues(i);
        rows << Row{v[0].toLongLong(), v[1].toString(), v[2].toString(), v[3].toString(),
                    v[4].toString(),   v[5].toDouble(), v[6].toDouble(), v[7].toDouble()};
    }
    return rows;
}

inline QList<double> balances(TDm &dm)
{
    QList<double> out;
    for (const Row &r : book(dm))
        out << r.jan;
    return out;
}

// The March 2008 book: entry 5 is the income of 2 March, 6 the expense of 2 March, 7 the
// expense of 1 March (entered last, dated earlier). Four entries made and deleted first
// give them those numbers.
inline bool marchBook(TDm &dm)
{
    for (int i = 0; i < 4; ++i)
        if (!CashBook::addEntry(dm, entry("2007-12-31", "0001", "회비", 1, 0), false))
            return false;
    for (const Row &r : book(dm))
        if (!CashBook::deleteEntry(dm, r.num))
            return false;
    return CashBook::addEntry(dm, entry("2008-03-02", "0001", "회비", 100000, 0, "3월 회비"),
                              true) &&
           CashBook::addEntry(dm, entry("2008-03-02", "0002", "소모품", 0, 20000, "수건"), true) &&
           CashBook::addEntry(dm, entry("2008-03-01", "0002", "소모품", 0, 30000, "세제"), true);
}

} // namespace CashBookTest
