/*
 * Runs SQL straight on the sqlite3 handle that Qt's QSQLITE driver holds, caching each prepared
 * statement by its SQL text. handleOf() takes the handle out of an open QSqlDatabase, statement()
 * prepares a text on first use and returns the cached one after that, and bind(), step() and
 * finish() carry one execution through the header's run(). finish() always resets the statement,
 * so the next run of the same SQL starts from the top. Errors are kept as text in m_error, and
 * reset() and the destructor finalize every cached statement before the connection changes or the
 * object goes.
 */
#include "data/FastSql.h"

#include "base/StoreError.h"
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

sqlite3 *FastSql::handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    const QVariant h = db.driver()->handle();
    // The driver handle arrives as a QVariant; its type name is checked before the cast, so a
    // variant holding anything else is never read as a sqlite3 pointer.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    // h.data() points at the stored sqlite3*, so one dereference yields the handle itself.
    return *static_cast<sqlite3 *const *>(h.data());
}

FastSql::~FastSql()
{
    clear();
}

void FastSql::reset(sqlite3 *db)
{
    // Statements prepared on the old connection are finalized first, since they cannot run on the
    // new one.
    clear();
    m_db = db;
}

void FastSql::clear()
{
    for (sqlite3_stmt *s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
}

sqlite3_stmt *FastSql::statement(const QString &sql)
{
    if (!m_db)
        return nullptr;
    // The cache is keyed by the exact text, so two texts that differ only in spacing prepare two
    // statements.
    if (sqlite3_stmt *s = m_statements.value(sql))
        return s;
    sqlite3_stmt *s = nullptr;
    const QByteArray text = sql.toUtf8();
    // The persistent flag marks the statement as long-lived. On failure nothing is cached, so the
    // next call with the same text tries to prepare it again.
    if (sqlite3_prepare_v3(m_db, text.constData(), text.size(), SQLITE_PREPARE_PERSISTENT, &s,
                           nullptr) != SQLITE_OK) {
        m_error = StoreErrorText(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return nullptr;
    }
    m_statements.insert(sql, s);
    return s;
}

int FastSql::bindValue(sqlite3_stmt *s, int index, const QVariant &v)
{
    // A null QVariant binds SQL NULL whatever type it carries.
    if (v.isNull())
        return sqlite3_bind_null(s, index);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // Bool binds as 0 or 1, and UInt widens to 64 bits without losing its sign.
    case QMetaType::Bool:
        return sqlite3_bind_int64(s, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(s, index, v.toDouble());
    // Every other type binds as its toString() text; SQLITE_TRANSIENT makes SQLite take its own
    // copy before b goes out of scope.
    default: {
        const QByteArray b = v.toString().toUtf8();
        return sqlite3_bind_text(s, index, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    }
}

bool FastSql::bind(sqlite3_stmt *s, const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i) {
        // Parameters are 1-based, so list element i binds placeholder i + 1.
        if (bindValue(s, i + 1, binds.at(i)) != SQLITE_OK) {
            m_error = StoreErrorText(QString::fromUtf8(sqlite3_errmsg(m_db)));
            sqlite3_reset(s);
            return false;
        }
    }
    return true;
}

int FastSql::step(sqlite3_stmt *s)
{
    return sqlite3_step(s);
}

void FastSql::finish(sqlite3_stmt *s, bool ok)
{
    // The message is read before the reset.
    if (!ok)
        m_error = StoreErrorText(QString::fromUtf8(sqlite3_errmsg(m_db)));
    sqlite3_reset(s);
    // Clearing leaves every parameter NULL, so a later run that binds fewer values does not reuse
    // this run's values.
    sqlite3_clear_bindings(s);
}

qint64 FastSql::Row::integer(int col) const
{
    return sqlite3_column_int64(m_s, col);
}

QVariant FastSql::Row::value(int col) const
{
    // The conversion follows the storage class of this row's value, not the column's declared
    // type, so one column can yield different QVariant types on different rows.
    switch (sqlite3_column_type(m_s, col)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_s, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_s, col));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_s, col)),
                              sqlite3_column_bytes(m_s, col)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_s, col)),
                                   sqlite3_column_bytes(m_s, col)));
    default:
        return QVariant();
    }
}

qint64 FastSql::lastInsertId() const
{
    // -1 and 0 are what these return when there is no connection.
    return m_db ? sqlite3_last_insert_rowid(m_db) : -1;
}

int FastSql::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool FastSql::isReadOnly(sqlite3 *db)
{
    return sqlite3_db_readonly(db, "main") == 1;
}
