#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

class TTable;

// The connection of the table store: one SQLite database file in the data folder, written
// through at every post (WAL journal, synchronous=FULL). Transactions nest: the outermost
// level is a real transaction, inner levels are savepoints.
class TDatabase : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *FileName = "fitdesk.db";
    // PRAGMA application_id that marks a database of this program
    static constexpr int ApplicationId = 0x46544D50;

    explicit TDatabase(QObject *parent = nullptr);
    ~TDatabase() override;

    bool open(const QString &dataFolder);
    void close();
    bool isOpen() const;
    // the file could be opened for reading only (no right to write it)
    bool isReadOnly() const;

    QSqlDatabase db() const;
    QString connectionName() const { return m_connection; }
    QString dataFolder() const { return m_folder; }
    QString lastError() const { return m_error; }

    // transactions; prefer TTransaction. A failed commit undoes the unit and keeps the cause
    // of the failure in lastError().
    bool begin();
    bool commit();
    void rollback();
    int depth() const { return m_depth; }

    // executes one statement that returns no rows; false with lastError() on failure, worded
    // for the desk (StoreErrorText)
    bool exec(const QString &sql);
    bool tableExists(const QString &table) const;
    QStringList indexNames(const QString &table) const;

    void registerTable(TTable *table);
    void unregisterTable(TTable *table);

private:
    void afterRollback();

    QString m_connection;
    QString m_folder;
    QString m_error;
    int m_depth = 0;
    QList<TTable *> m_tables;
};

// Runs a group of writes as one unit: unless commit() is called, everything written since
// the guard was made is undone when it goes out of scope, and the table objects reread.
class TTransaction
{
public:
    explicit TTransaction(TDatabase &db);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;

    bool isOpen() const { return m_open; }
    bool commit();
    void rollback();
    QString lastError() const { return m_db.lastError(); }

private:
    TDatabase &m_db;
    bool m_open = false;
};
