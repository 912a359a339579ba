/*
 * Test helpers that seed and read the database. addRow appends one record through a TTable and
 * posts it, and addMember and addNewMember build member records on top of it, with caller fields
 * overriding the defaults. rows, storedValue, stored and count run raw SQL and return the result
 * as text or as a single value. Failed queries are logged with their SQL and come back as an error
 * row, an invalid value or -1.
 */
#include "TestData.h"

#include "data/uDm.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace TestData {

namespace {

bool runQuery(TDatabase &db, QSqlQuery &q, const QString &sql)
{
    // Replaces the caller's query with a fresh one on db, so the caller can read lastError after a
    // failure.
    q = QSqlQuery(db.db());
    if (q.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

} // namespace

bool addRow(TTable *table, const QVariantMap &fields)
{
    if (!table->append()) {
        qWarning("%s: %s", qPrintable(table->tableName()), qPrintable(table->lastError()));
        return false;
    }
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (!table->setValue(it.key(), it.value())) {
            // Cancels the append when a field is rejected, so no half-filled record is left
            // pending.
            table->cancel();
            return false;
        }
    if (!table->post()) {
        qWarning("%s: %s", qPrintable(table->tableName()), qPrintable(table->lastError()));
        return false;
    }
    return true;
}

bool addMember(TDm &dm, const QString &gono, const QString &name, const QVariantMap &fields)
{
    QVariantMap all{{QStringLiteral("Gono"), gono}, {QStringLiteral("Name"), name}};
    // Caller fields are inserted last, so they also override Gono and Name.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        all.insert(it.key(), it.value());
    return addRow(dm.DbGomast, all);
}

bool addNewMember(TDm &dm, const QString &gono, const QString &name, const QString &kind,
                  const QVariantMap &fields)
{
    // 일반회원 members default to Status "Anyall" and other kinds to "False"; all six totals start at
    // 0.
    QVariantMap all{{QStringLiteral("Gubun"), kind},
                    {QStringLiteral("Status"), kind == QStringLiteral("일반회원")
                                                   ? QStringLiteral("Anyall")
                                                   : QStringLiteral("False")}};
    for (const char *total : {"OutPay", "MiPay", "BonusJanPay", "Incount", "Outcount", "Jancount"})
        all.insert(QString::fromLatin1(total), 0.0);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        all.insert(it.key(), it.value());
    // locate leaves the new member as the current record; it is false if the member cannot be
    // found.
    return addMember(dm, gono, name, all) && dm.DbGomast->locate(QStringLiteral("Gono"), gono);
}

QStringList rows(TDm &dm, const QString &sql)
{
    return rows(dm.Database, sql);
}

QStringList rows(TDatabase &db, const QString &sql)
{
    QSqlQuery q;
    if (!runQuery(db, q, sql))
        return {QStringLiteral("<error: %1>").arg(q.lastError().text())};
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            // Doubles are printed to 15 significant digits, so 1422.65 prints as 1422.65 and not
            // as a long binary tail.
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                      : v.toString());
        }
        // Cells are joined with '|', as in "00001|회원00001".
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QVariant storedValue(TDm &dm, const QString &sql)
{
    QSqlQuery q;
    if (!runQuery(dm.Database, q, sql) || !q.next())
        return {};
    return q.value(0);
}

QString stored(TDm &dm, const QString &sql)
{
    return storedValue(dm, sql).toString();
}

int count(TDm &dm, const QString &sql)
{
    const QVariant v = storedValue(dm, sql);
    // Returns -1 for a failed query, no row or a NULL result, distinct from a real count of 0.
    return v.isNull() ? -1 : v.toInt();
}

} // namespace TestData
