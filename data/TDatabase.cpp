/*
 * Owns one named Qt SQLite connection to the database file in the data folder, counts the nesting
 * depth of transactions and keeps the registered table objects. Depth 0 maps begin, commit and
 * rollback to BEGIN IMMEDIATE, COMMIT and ROLLBACK; deeper levels map to savepoints named by
 * level. After every rollback, at any level, the registered tables cancel pending edits and
 * reread. TTransaction pairs one begin with a commit or with a rollback at scope exit.
 */
#include "data/TDatabase.h"

#include "base/StoreError.h"
#include "data/FastSql.h"
#include "data/SqlError.h"
#include "data/TTable.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

TDatabase::TDatabase(QObject *parent)
    : QObject(parent)
    , m_connection(QStringLiteral("fit-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

TDatabase::~TDatabase()
{
    close();
}

bool TDatabase::open(const QString &dataFolder)
{
    // Reopening first drops any earlier connection, undoing open transactions.
    close();
    m_folder = dataFolder;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(QDir(dataFolder).filePath(QString::fromLatin1(FileName)));
        // A lock held by another connection is waited on for up to 5000 ms before a statement
        // fails as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        // The connection stays registered after a failed open; the next open or close removes it.
        if (!db.open()) {
            m_error = StoreErrorText(sqlErrorText(db.lastError()));
            return false;
        }
    }
    // Every post and delete is on disk when it returns: WAL journal with a full sync.
    for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                               "PRAGMA cache_size=-16000", "PRAGMA temp_store=MEMORY"}) {
        if (!exec(QString::fromLatin1(pragma)))
            return false;
    }
    return true;
}

void TDatabase::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen()) {
            while (m_depth > 0)
                rollback();
            // the table objects' prepared statements go before the connection does
            const QList<TTable *> tables = m_tables;
            for (TTable *t : tables)
                t->close();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool TDatabase::isOpen() const
{
    return QSqlDatabase::contains(m_connection) &&
           QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase TDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool TDatabase::exec(const QString &sql)
{
    QSqlQuery q(db());
    if (!q.exec(sql)) {
        m_error = StoreErrorText(sqlErrorText(q.lastError()));
        return false;
    }
    return true;
}

bool TDatabase::isReadOnly() const
{
    sqlite3 *h = FastSql::handleOf(db());
    return h && FastSql::isReadOnly(h);
}

bool TDatabase::tableExists(const QString &table) const
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

QStringList TDatabase::indexNames(const QString &table) const
{
    QStringList names;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                             "tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"));
    q.addBindValue(table);
    if (q.exec())
        while (q.next())
            names << q.value(0).toString();
    return names;
}

bool TDatabase::begin()
{
    // Example: the first begin issues BEGIN IMMEDIATE, taking the write lock at once, and sets
    // depth 1; the next issues SAVEPOINT fit_1 and sets depth 2.
    const bool ok = m_depth == 0 ? exec(QStringLiteral("BEGIN IMMEDIATE"))
                                 : exec(QStringLiteral("SAVEPOINT fit_%1").arg(m_depth));
    if (ok)
        ++m_depth;
    return ok;
}

bool TDatabase::commit()
{
    if (m_depth == 0)
        return false;
    // The savepoint released is the one begin made one level down: at depth 2, RELEASE fit_1. A
    // failed outermost COMMIT is rolled back so depth returns to 0; a failed RELEASE leaves the
    // depth unchanged.
    const bool ok = m_depth == 1 ? exec(QStringLiteral("COMMIT"))
                                 : exec(QStringLiteral("RELEASE fit_%1").arg(m_depth - 1));
    if (ok) {
        --m_depth;
    } else if (m_depth == 1) {
        rollback();
    }
    return ok;
}

void TDatabase::rollback()
{
    if (m_depth == 0)
        return;
    // The failure that led here is what the desk must read. SQLite may have undone the
    // transaction by itself already (a full disk at the commit), and then its "cannot
    // rollback - no transaction is active" says nothing about the cause.
    const QString cause = m_error;
    if (m_depth == 1) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the savepoint's writes but leaves it open, so the RELEASE after it
        // removes the savepoint itself.
        exec(QStringLiteral("ROLLBACK TO fit_%1").arg(m_depth - 1));
        exec(QStringLiteral("RELEASE fit_%1").arg(m_depth - 1));
    }
    m_error = cause;
    --m_depth;
    afterRollback();
}

void TDatabase::afterRollback()
{
    // rows the table objects hold may no longer exist, or hold other values
    const QList<TTable *> tables = m_tables;
    for (TTable *t : tables) {
        if (t->isActive()) {
            // Pending edits are cancelled before the reread, so refresh starts from browse state.
            if (t->state() != TTable::State::Browse)
                t->cancel();
            t->refresh();
        }
    }
}

void TDatabase::registerTable(TTable *table)
{
    if (!m_tables.contains(table))
        m_tables.append(table);
}

void TDatabase::unregisterTable(TTable *table)
{
    m_tables.removeAll(table);
}

TTransaction::TTransaction(TDatabase &db)
    : m_db(db)
{
    // When begin fails the guard is not open: commit returns false and the destructor does
    // nothing.
    m_open = m_db.begin();
}

TTransaction::~TTransaction()
{
    if (m_open)
        rollback();
}

bool TTransaction::commit()
{
    if (!m_open)
        return false;
    // Cleared before committing, so a failed commit is not rolled back a second time by the
    // destructor; TDatabase::commit already undoes a failed outermost commit.
    m_open = false;
    return m_db.commit();
}

void TTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_db.rollback();
}
