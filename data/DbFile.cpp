#include "data/DbFile.h"

#include "base/Background.h"
#include "data/DbCreate.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "data/TDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

namespace DbFile {
namespace {

QString errorOf(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Runs `sql`; each result row's first column goes to `row` when given.
int run(sqlite3 *db, const QString &sql, const std::function<void(sqlite3_stmt *)> &row = {})
{
    sqlite3_stmt *s = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        if (row)
            row(s);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

QString columnText(sqlite3_stmt *s, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, col)));
}

// Fields that later versions added, with the newest version that lacked them: a database
// without one is of that version (or older) and the upgrade adds it.
struct AddedField
{
    const char *table;
    const char *field;
    int lastVersionWithout;
};
constexpr AddedField kAddedFields[] = {
    {"Gomast", "StartTime", 1}, {"Gomast", "EndTime", 1},    {"Gomast", "imgpath", 2},
    {"Setup", "BackupPath", 2}, {"Temp", "SalePayPoint", 3},
};

struct Column
{
    QString type;
    int size = 0;
};

QHash<QString, Column> columnsOf(sqlite3 *db, const QString &table)
{
    static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
    QHash<QString, Column> out;
    run(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)), [&](sqlite3_stmt *s) {
        Column c;
        c.type = columnText(s, 2).toUpper();
        const auto m = size.match(c.type);
        c.size = m.hasMatch() ? m.captured(1).toInt() : 0;
        out.insert(columnText(s, 1).toLower(), c);
    });
    return out;
}

// The version a database's structure corresponds to, or the field no upgrade adds.
Inspection structureOf(sqlite3 *db)
{
    Inspection r;
    r.verdict = Inspection::Verdict::Ours;
    r.version = DbCreate::CurrentVersion;
    QStringList objects;
    run(db,
        QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view')"),
        [&](sqlite3_stmt *s) { objects << columnText(s, 1); });
    if (!objects.isEmpty()) {
        // the program makes neither: statements it does not know would run on its writes
        r.verdict = Inspection::Verdict::Incompatible;
        r.detail = objects.join(QStringLiteral(", "));
        return r;
    }
    bool members = false;
    for (const Schema::TableDef &t : Schema::tables()) {
        const QHash<QString, Column> cols = columnsOf(db, t.name);
        if (cols.isEmpty())
            continue; // a missing table is made by the creation step
        if (t.name == QLatin1String("Gomast"))
            members = true;
        for (const Schema::FieldDef &f : t.fields) {
            const QString key = f.name.toLower();
            if (cols.contains(key)) {
                if (t.name == QLatin1String("Emoticon") && f.name == QLatin1String("aText") &&
                    cols.value(key).size < f.size)
                    r.version = qMin(r.version, 320);
                continue;
            }
            int version = 0;
            for (const AddedField &a : kAddedFields)
                if (t.name == QLatin1String(a.table) && f.name == QLatin1String(a.field))
                    version = a.lastVersionWithout;
            if (t.name == QLatin1String("Account") && f.name == QLatin1String("Num") &&
                cols.contains(QStringLiteral("no")))
                version = 310;
            if (version == 0) {
                r.verdict = Inspection::Verdict::Incompatible;
                r.detail = t.name + QLatin1Char('.') + f.name;
                return r;
            }
            r.version = qMin(r.version, version);
        }
    }
    if (!members) {
        r.verdict = Inspection::Verdict::Incompatible;
        r.detail = QStringLiteral("Gomast");
    }
    return r;
}

quint32 applicationIdOfHeader(const QByteArray &header)
{
    return (quint32(uchar(header[68])) << 24) | (quint32(uchar(header[69])) << 16) |
           (quint32(uchar(header[70])) << 8) | quint32(uchar(header[71]));
}

} // namespace

SnapshotResult snapshot(const QString &dbFile, const QString &target,
                        const std::function<void(qint64 done, qint64 total)> &progress)
{
    sqlite3 *src = nullptr;
    sqlite3 *dst = nullptr;
    auto fail = [&](sqlite3 *db) {
        SnapshotResult r;
        r.error = errorOf(db);
        r.diskFull = db && sqlite3_errcode(db) == SQLITE_FULL;
        sqlite3_close(dst);
        sqlite3_close(src);
        return r;
    };
    // read only: closing it never folds the WAL into the file the program works on
    if (sqlite3_open_v2(QFile::encodeName(dbFile).constData(), &src, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
        return fail(src);
    sqlite3_busy_timeout(src, 5000);
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &dst,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail(dst);
    // the copy is a temporary file: no journal of its own
    if (run(dst, QStringLiteral("PRAGMA journal_mode=OFF")) != SQLITE_OK ||
        run(dst, QStringLiteral("PRAGMA synchronous=OFF")) != SQLITE_OK)
        return fail(dst);
    sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b)
        return fail(dst);
    int rc;
    do {
        // 4 MB a step: the progress moves, and a step holds the read lock only briefly
        rc = sqlite3_backup_step(b, 1024);
        if (progress) {
            const int total = sqlite3_backup_pagecount(b);
            progress(total - sqlite3_backup_remaining(b), total);
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        SnapshotResult r = fail(nullptr);
        r.error = QString::fromUtf8(sqlite3_errstr(rc));
        r.diskFull = (rc & 0xff) == SQLITE_FULL;
        return r;
    }
    // Space freed by deletions is zeroed and packs to almost nothing: a copy mostly made of
    // it would look like a zip bomb to a restore. Such a copy is rewritten without it.
    qint64 pages = 0, free = 0;
    run(dst, QStringLiteral("PRAGMA page_count"),
        [&](sqlite3_stmt *s) { pages = sqlite3_column_int64(s, 0); });
    run(dst, QStringLiteral("PRAGMA freelist_count"),
        [&](sqlite3_stmt *s) { free = sqlite3_column_int64(s, 0); });
    if (free * 4 > pages && run(dst, QStringLiteral("VACUUM")) != SQLITE_OK)
        return fail(dst);
    if (sqlite3_close(dst) != SQLITE_OK) {
        dst = nullptr;
        return fail(nullptr);
    }
    dst = nullptr;
    sqlite3_close(src);
    return SnapshotResult{true, false, {}};
}

namespace {

// Opens a database file from outside: its schema is data, never trusted code.
sqlite3 *openOutside(const QString &dbFile, Inspection *failure)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(dbFile).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        *failure = Inspection{Inspection::Verdict::Damaged, 0, errorOf(db)};
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    run(db, QStringLiteral("PRAGMA cache_size=-262144"));
    return db;
}

Inspection inspectNow(const QString &dbFile)
{
    using V = Inspection::Verdict;
    {
        // the header first: a file of another program is not even opened by SQLite
        QFile f(dbFile);
        if (!f.open(QIODevice::ReadOnly))
            return Inspection{V::NotDatabase, 0, f.errorString()};
        const QByteArray header = f.read(100);
        if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
            return Inspection{V::NotDatabase, 0, {}};
        if (applicationIdOfHeader(header) != quint32(TDatabase::ApplicationId))
            return Inspection{V::Foreign, 0, {}};
    }
    Inspection r;
    sqlite3 *db = openOutside(dbFile, &r);
    if (!db)
        return r;
    // reading folds a journal or WAL in; the checkpoint leaves the file whole by itself
    QString mode;
    qint64 id = 0;
    if (run(db, QStringLiteral("PRAGMA journal_mode"),
            [&](sqlite3_stmt *s) { mode = columnText(s, 0); }) != SQLITE_OK ||
        (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0 &&
         run(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) != SQLITE_OK) ||
        run(db, QStringLiteral("PRAGMA application_id"),
            [&](sqlite3_stmt *s) { id = sqlite3_column_int64(s, 0); }) != SQLITE_OK)
        r = Inspection{V::Damaged, 0, errorOf(db)};
    else if (quint32(id) != quint32(TDatabase::ApplicationId))
        r = Inspection{V::Foreign, 0, {}};
    else
        r = structureOf(db);
    if (sqlite3_close(db) != SQLITE_OK && r.verdict == V::Ours)
        r = Inspection{V::Damaged, 0, errorOf(db)};
    if (r.verdict == V::Ours && QFile::exists(dbFile + QStringLiteral("-wal")))
        r = Inspection{V::Damaged, 0, QStringLiteral("WAL")};
    return r;
}

} // namespace

Inspection inspect(const QString &dbFile, const std::function<void()> &keepAlive)
{
    Inspection r;
    RunWithIdle([&] { r = inspectNow(dbFile); }, keepAlive);
    return r;
}

Inspection checkIntegrity(const QString &dbFile)
{
    Inspection r;
    sqlite3 *db = openOutside(dbFile, &r);
    if (!db)
        return r;
    // read through a mapping of the file: about twice as fast on a large one
    run(db, QStringLiteral("PRAGMA mmap_size=%1").arg(QFileInfo(dbFile).size()));
    run(db, QStringLiteral("PRAGMA query_only=1"));
    QStringList problems;
    if (run(db, QStringLiteral("PRAGMA integrity_check(20)"),
            [&](sqlite3_stmt *s) { problems << columnText(s, 0); }) != SQLITE_OK)
        r = Inspection{Inspection::Verdict::Damaged, 0, errorOf(db)};
    else if (problems != QStringList{QStringLiteral("ok")})
        r = Inspection{Inspection::Verdict::Damaged, 0, problems.join(QLatin1Char('\n'))};
    else
        r = Inspection{Inspection::Verdict::Ours, 0, {}};
    sqlite3_close(db);
    return r;
}

ExclusiveConnection::~ExclusiveConnection()
{
    close();
}

ExclusiveConnection::Outcome ExclusiveConnection::open(const QString &dbFile)
{
    close();
    if (sqlite3_open_v2(QFile::encodeName(dbFile).constData(), &m_db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        m_error = errorOf(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        return Outcome::Failed;
    }
    // A connection of another process holds a shared lock for as long as it is open, also
    // idle: the exclusive lock is refused while there is one, after a short wait.
    sqlite3_busy_timeout(m_db, 1000);
    if (!exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")))
        return Outcome::Failed;
    const int rc = run(m_db, QStringLiteral("BEGIN EXCLUSIVE"));
    if (rc != SQLITE_OK) {
        m_error = errorOf(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? Outcome::Busy : Outcome::Failed;
    }
    if (!exec(QStringLiteral("COMMIT")))
        return Outcome::Failed;
    return Outcome::Ok;
}

void ExclusiveConnection::setKeepAlive(std::function<void()> keepAlive)
{
    m_keepAlive = std::move(keepAlive);
}

bool ExclusiveConnection::exec(const QString &sql)
{
    if (!m_db) {
        m_error = QStringLiteral("not open");
        return false;
    }
    // on a thread of its own while the caller keeps taking its messages: REINDEX and VACUUM
    // spend long stretches inside single steps of SQLite
    int rc = SQLITE_OK;
    RunWithIdle([&] { rc = run(m_db, sql); }, m_keepAlive);
    if (rc != SQLITE_OK) {
        m_error = errorOf(m_db);
        return false;
    }
    return true;
}

void ExclusiveConnection::close()
{
    if (!m_db)
        return;
    run(m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    sqlite3_close(m_db);
    m_db = nullptr;
}

} // namespace DbFile
