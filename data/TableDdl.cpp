/*
 * Builds and changes the SQLite tables of the store from Schema definitions. createTable turns
 * each field into a column with columnType, runs CREATE TABLE, then hands off to
 * createMissingIndexes, which can also be run alone to add the indexes an existing file lacks.
 * pack reindexes one table and then vacuums the whole database file. TParadoxChange works on one
 * named table: renameField is a single ALTER TABLE, while resizeField rebuilds the table inside a
 * TTransaction, because SQLite keeps a column's declared size only in the table's statement.
 */
#include "data/TableDdl.h"

#include "base/Cp949.h"
#include "data/SqlError.h"
#include "data/SqlText.h"
#include "data/TDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

namespace TableDdl {

// Maps a field type to its column declaration. An Auto field becomes SQLite's rowid alias, and
// AUTOINCREMENT keeps the ids of deleted rows from being handed out again. A type not in the
// switch yields an empty string, which leaves the column with no declared type.
QString columnType(const Schema::FieldDef &field)
{
    using T = Schema::FieldType;
    switch (field.type) {
    case T::Auto:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case T::Alpha:
        // texts compare without regard to case, like the indexes over them
        return QStringLiteral("VARCHAR(%1) COLLATE NOCASE DEFAULT ''").arg(field.size);
    case T::Number:
        return QStringLiteral("FLOAT");
    case T::Integer:
        return QStringLiteral("INTEGER");
    case T::Logical:
        return QStringLiteral("BOOLEAN");
    case T::Memo:
        return QStringLiteral("TEXT COLLATE NOCASE DEFAULT ''");
    }
    return {};
}

// For a unique index over Name and a descending Date, this builds "CREATE UNIQUE INDEX <sql name>
// ON <table> (Name, Date DESC)", with every identifier quoted by quoteIdent.
static QString indexStatement(const QString &table, const Schema::IndexDef &idx)
{
    QStringList cols;
    for (const Schema::IndexField &f : idx.fields)
        cols << quoteIdent(f.name) + (f.descending ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(),
             quoteIdent(Schema::sqlIndexName(table, idx.name)), quoteIdent(table),
             cols.join(QStringLiteral(", ")));
}

bool createTable(TDatabase &db, const Schema::TableDef &table, QString *error)
{
    QStringList cols;
    for (const Schema::FieldDef &f : table.fields)
        cols << quoteIdent(f.name) + QLatin1Char(' ') + columnType(f);
    const QString sql =
        QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(table.name), cols.join(", "));
    // If CREATE TABLE fails, no index is tried. The error text is written only when the caller
    // passed a place for it.
    if (!db.exec(sql)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // A new table gets its indexes from the same routine that repairs an existing table, so both
    // paths make the same set.
    return createMissingIndexes(db, table, error);
}

bool createMissingIndexes(TDatabase &db, const Schema::TableDef &table, QString *error)
{
    const QStringList existing = db.indexNames(table.name);
    auto has = [&](const QString &name) {
        for (const QString &e : existing)
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QList<Schema::IndexDef> wanted;
    if (!table.primary.name.isEmpty())
        wanted << table.primary; // a primary key over a field that is not the identity
    wanted << table.indexes;
    for (const Schema::IndexDef &idx : wanted) {
        // Indexes are matched by SQL name only, ignoring case. An existing index with that name
        // but other fields is left as it stands.
        if (has(Schema::sqlIndexName(table.name, idx.name)))
            continue;
        // The loop stops at the first index that fails. Indexes made before it remain, because no
        // transaction wraps them.
        if (!db.exec(indexStatement(table.name, idx))) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    return true;
}

bool pack(TDatabase &db, const QString &table, QString *error)
{
    // VACUUM is tried only after REINDEX succeeds. It rewrites the entire database file, not just
    // this table, and SQLite refuses to run it inside an open transaction.
    if (!db.exec(QStringLiteral("REINDEX %1").arg(quoteIdent(table))) ||
        !db.exec(QStringLiteral("VACUUM"))) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

} // namespace TableDdl

TParadoxChange::TParadoxChange(TDatabase &db, QString tableName)
    : m_db(db)
    , m_table(std::move(tableName))
{
}

bool TParadoxChange::renameField(const QString &field, const QString &newName)
{
    // The limit is 31 QString characters. The old name is not checked here, so a missing field
    // fails inside ALTER TABLE and the database's message is returned.
    if (newName.isEmpty() || newName.size() > 31) {
        m_error = QStringLiteral("invalid field name");
        return false;
    }
    if (!m_db.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                       .arg(quoteIdent(m_table), quoteIdent(field), quoteIdent(newName)))) {
        m_error = m_db.lastError();
        return false;
    }
    return true;
}

bool TParadoxChange::resizeField(const QString &field, int newSize)
{
    // SQLite keeps a column's declared type in the table's statement: rebuild the table
    // with the new size, copy every row, and make its indexes again, all in one transaction.
    QSqlQuery q(m_db.db());
    // The table_info row holds: column 1 the name, 2 the declared type, 4 the default as SQL text,
    // and 5 the column's position in the primary key (0 when it is not part of it).
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(m_table)))) {
        m_error = sqlErrorText(q.lastError());
        return false;
    }
    QStringList defs, names;
    bool found = false;
    QString target;
    while (q.next()) {
        const QString name = q.value(1).toString();
        QString type = q.value(2).toString();
        const bool pk = q.value(5).toInt() > 0;
        const QString dflt = q.value(4).toString();
        if (name.compare(field, Qt::CaseInsensitive) == 0) {
            // The field is found regardless of case. Only a VARCHAR column can be resized, so a
            // TEXT memo fails here. target keeps the stored spelling of the name for the
            // statements below.
            if (!type.toUpper().startsWith(QLatin1String("VARCHAR"))) {
                m_error = QStringLiteral("field %1 is not a text field").arg(name);
                return false;
            }
            type = QStringLiteral("VARCHAR(%1)").arg(newSize);
            found = true;
            target = name;
        }
        QString def = quoteIdent(name) + QLatin1Char(' ') + type;
        // A key column declared INTEGER is written back as the identity column, so the copy keeps
        // the rowid alias that columnType made.
        if (pk && type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        // Text columns get NOCASE back, as columnType declares it. The default comes from
        // table_info already as SQL text (for example ''), so it is appended unchanged.
        if (type.toUpper().startsWith(QLatin1String("VARCHAR")) ||
            type.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0)
            def += QStringLiteral(" COLLATE NOCASE");
        if (!dflt.isEmpty())
            def += QStringLiteral(" DEFAULT ") + dflt;
        defs << def;
        names << quoteIdent(name);
    }
    q.finish();
    if (!found) {
        m_error = QStringLiteral("no field %1 in %2").arg(field, m_table);
        return false;
    }
    // the indexes' statements, to make them again on the new table
    QStringList indexSql;
    QSqlQuery iq(m_db.db());
    // The index statements are read before the drop, because DROP TABLE removes the table's
    // indexes with it. Indexes without SQL text, which SQLite makes itself, are skipped.
    iq.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"));
    iq.addBindValue(m_table);
    if (iq.exec())
        while (iq.next())
            indexSql << iq.value(0).toString();
    iq.finish();

    TTransaction tx(m_db);
    const QString tmp = m_table + QStringLiteral("_resize");
    const QString cols = names.join(QStringLiteral(", "));
    // The copy is built under the name "<table>_resize" and then renamed into place. Every column
    // is listed, including the identity, so the copied rows keep their ids. Because of &&
    // short-circuiting, no statement runs after the first one fails.
    bool ok =
        m_db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(tmp), defs.join(", "))) &&
        m_db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                      .arg(quoteIdent(tmp), cols, quoteIdent(m_table))) &&
        m_db.exec(QStringLiteral("DROP TABLE %1").arg(quoteIdent(m_table))) &&
        m_db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                      .arg(quoteIdent(tmp), quoteIdent(m_table)));
    for (const QString &sql : indexSql)
        ok = ok && m_db.exec(sql);
    if (ok) {
        // texts longer than a smaller size are cut without splitting a character
        QSqlQuery sel(m_db.db());
        // A prefilter: length() counts characters and a CP949 character takes at most two bytes,
        // so only texts longer than newSize/2 characters can exceed newSize bytes. With newSize
        // 10, a 6-character text is selected; if all six are ASCII it is 6 bytes and byteLength
        // drops it.
        sel.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE length(%1) * 2 > ?")
                        .arg(quoteIdent(target), quoteIdent(m_table)));
        sel.addBindValue(newSize);
        QList<QPair<qint64, QString>> cuts;
        if (sel.exec()) {
            while (sel.next()) {
                const QString v = sel.value(1).toString();
                if (Cp949::byteLength(v) > newSize)
                    cuts.append({sel.value(0).toLongLong(), Cp949::truncated(v, newSize)});
            }
        }
        // The rows are cut only after the select has been read through. Each UPDATE feeds ok, so
        // one failed UPDATE fails the whole resize.
        for (const auto &c : cuts) {
            QSqlQuery up(m_db.db());
            up.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                           .arg(quoteIdent(m_table), quoteIdent(target)));
            up.addBindValue(c.second);
            up.addBindValue(c.first);
            ok = ok && up.exec();
        }
    }
    if (!ok) {
        m_error = m_db.lastError();
        return false;
    }
    // The rebuilt table becomes visible only when the commit succeeds; a failed commit is reported
    // like a failed statement.
    if (!tx.commit()) {
        m_error = m_db.lastError();
        return false;
    }
    return true;
}
