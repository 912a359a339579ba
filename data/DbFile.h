#pragma once

#include <QString>

#include <functional>

struct sqlite3;

// The database file as a whole: a consistent copy of it while the program keeps it open, the
// inspection of a database file that came from outside, and a connection that holds the file
// alone. These work on the file with SQLite itself, beside the data module's connection.
namespace DbFile {

// Copies the committed content of the database `dbFile` into the new file `target` through
// SQLite's online backup, also while other connections read and write it: a consistent
// picture that includes what the WAL holds. A copy that is mostly free space is rewritten
// without it. `progress(done, total)` counts pages.
struct SnapshotResult
{
    bool ok = false;
    bool diskFull = false;
    QString error;
};
SnapshotResult snapshot(const QString &dbFile, const QString &target,
                        const std::function<void(qint64 done, qint64 total)> &progress);

struct Inspection
{
    enum class Verdict {
        Ours,         // a database of this program that this version opens or upgrades
        NotDatabase,  // no SQLite database at all
        Foreign,      // an SQLite database of another program
        Damaged,      // fails the integrity check or cannot be read through
        Incompatible, // ours, with a structure that no upgrade of this version makes current
    };
    Verdict verdict = Verdict::NotDatabase;
    // the schema version its structure corresponds to: what the upgrade starts from
    int version = 0;
    QString detail;
};

// Inspects a database file from outside; the file may be changed: a WAL or journal that
// came with it is folded into it first, and none is left beside it afterwards. Checks what
// it is (SQLite, this program's) and its structure, not yet its integrity. `keepAlive` is
// called about every 30 ms while it runs.
Inspection inspect(const QString &dbFile, const std::function<void()> &keepAlive = {});
// PRAGMA integrity_check over the whole file (after inspect()): Ours, or Damaged with the
// first problems found. Long on a large file; it uses a connection of its own and may run on
// a thread of its own.
Inspection checkIntegrity(const QString &dbFile);

// A connection that holds the database alone: while it is open no other connection, of this
// process or another computer's, can read or write the file.
class ExclusiveConnection
{
public:
    enum class Outcome { Ok, Busy, Failed };

    ExclusiveConnection() = default;
    ~ExclusiveConnection();
    ExclusiveConnection(const ExclusiveConnection &) = delete;
    ExclusiveConnection &operator=(const ExclusiveConnection &) = delete;

    // Busy when another connection has the database open.
    Outcome open(const QString &dbFile);
    // called now and then while a statement runs
    void setKeepAlive(std::function<void()> keepAlive);
    bool exec(const QString &sql);
    QString lastError() const { return m_error; }
    // folds the WAL into the file and lets the file go
    void close();

private:
    sqlite3 *m_db = nullptr;
    std::function<void()> m_keepAlive;
    QString m_error;
};

} // namespace DbFile
