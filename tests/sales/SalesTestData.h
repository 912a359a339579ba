#pragma once

// Helpers of the sales and deletion tests: members put straight into the store, a picture of
// every table to prove an operation left nothing behind, and failures injected by triggers.

#include "data/uDm.h"
#include "support/TestData.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

namespace SalesTest {

// The members of the sales tests start as new members do (TestData::addNewMember), a
// general member unless a kind is given; the member is current afterwards.
inline bool addMember(TDm &dm, const QString &gono, const QString &name,
                      const QString &kind = QStringLiteral("일반회원"),
                      const QVariantMap &fields = {})
{
    return TestData::addNewMember(dm, gono, name, kind, fields);
}

inline bool selectMember(TDm &dm, const QString &gono)
{
    return dm.DbGomast->locate(QStringLiteral("Gono"), gono);
}

inline double memberNum(TDm &dm, const QString &gono, const QString &field)
{
    QSqlQuery q(dm.Database.db());
    q.prepare(QStringLiteral("SELECT \"%1\" FROM Gomast WHERE Gono = ?").arg(field));
    q.addBindValue(gono);
    if (!q.exec() || !q.next())
        return qQNaN();
    return q.value(0).toDouble();
}

inline QString memberText(TDm &dm, const QString &gono, const QString &field)
{
    QSqlQuery q(dm.Database.db());
    q.prepare(QStringLiteral("SELECT \"%1\" FROM Gomast WHERE Gono = ?").arg(field));
    q.addBindValue(gono);
    if (!q.exec() || !q.next())
        return QStringLiteral("<no member>");
    return q.value(0).toString();
}

inline int count(TDm &dm, const QString &sqlFromWhere, const QVariantList &binds = {})
{
    QSqlQuery q(dm.Database.db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + sqlFromWhere);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

// the last row written to a table, as a map of field name to value
inline QVariantMap lastRow(TDm &dm, const QString &table)
{
    QSqlQuery q(dm.Database.db());
    QVariantMap row;
    if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid DESC LIMIT 1").arg(table)) ||
        !q.next())
        return row;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        row.insert(r.fieldName(i), q.value(i));
    return row;
}

// Every row of every table as text: equal pictures mean nothing was written.
inline QString snapshot(TDm &dm)
{
    QStringList out;
    QSqlQuery tables(dm.Database.db());
    tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                               "NOT LIKE 'sqlite_%' ORDER BY name"));
    while (tables.next()) {
        const QString name = tables.value(0).toString();
        out << QStringLiteral("## ") + name;
        out << TestData::rows(dm, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name));
    }
    return out.join(QLatin1Char('\n'));
}

// Makes every statement of the kind `when` ("BEFORE UPDATE ON Gomast", "AFTER INSERT ON
// RacaUsed" ...) fail on this connection until clearFailures().
inline bool injectFailure(TDm &dm, const QString &when)
{
    static int n = 0;
    return dm.Database.exec(QStringLiteral("CREATE TEMP TRIGGER fit_fail_%1 %2 BEGIN "
                                           "SELECT RAISE(ABORT, 'injected failure'); END")
                                .arg(++n)
                                .arg(when));
}

inline void clearFailures(TDm &dm)
{
    QSqlQuery q(dm.Database.db());
    q.exec(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'trigger'"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    for (const QString &t : names)
        dm.Database.exec(QStringLiteral("DROP TRIGGER temp.\"%1\"").arg(t));
}

// every table object back in browse state
inline bool allBrowsing(TDm &dm)
{
    for (TTable *t : dm.tables())
        if (t->state() != TTable::State::Browse)
            return false;
    return true;
}

} // namespace SalesTest
