#include "data/DbCreate.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Routines.h"
#include "base/StoreError.h"
#include "data/Schema.h"
#include "data/SqlError.h"
#include "data/SqlText.h"
#include "data/StoreConfig.h"
#include "data/TDatabase.h"
#include "data/TTable.h"
#include "data/TableDdl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace DbCreate {
namespace {

const QString kAlias = QStringLiteral("FmData");

Outcome failure(const QString &message)
{
    return Outcome{false, message, {}};
}

quint32 bigEndian32(const QByteArray &bytes, int at)
{
    return (quint32(uchar(bytes[at])) << 24) | (quint32(uchar(bytes[at + 1])) << 16) |
           (quint32(uchar(bytes[at + 2])) << 8) | quint32(uchar(bytes[at + 3]));
}

// An earlier version set the application id after the file was in WAL mode, so a start that
// was killed early left the id only in the write-ahead log. A frame of that log holding the
// first page with our id (and the log's own salt, so not a stale frame) makes the file ours:
// opening it replays the log and a checkpoint then puts the id where it belongs.
bool idOnlyInLog(const QString &file)
{
    QFile wal(file + QStringLiteral("-wal"));
    if (!wal.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = wal.read(32);
    if (header.size() < 32 || (bigEndian32(header, 0) & 0xFFFFFFFE) != 0x377F0682)
        return false;
    const quint32 pageSize = bigEndian32(header, 8);
    if (pageSize < 512 || pageSize > 65536)
        return false;
    for (;;) {
        const QByteArray frame = wal.read(24);
        if (frame.size() < 24)
            return false;
        const QByteArray page = wal.read(pageSize);
        if (page.size() < int(pageSize) || frame.mid(8, 8) != header.mid(16, 8))
            return false;
        if (bigEndian32(frame, 0) == 1 &&
            bigEndian32(page, 68) == quint32(TDatabase::ApplicationId))
            return true;
    }
}

enum class FileKind { Missing, Ours, OursInLog, Foreign };

// A database file that exists must be a database of this program: an SQLite file carrying
// our application id. Read without opening it for writing, so a foreign file stays as it was.
FileKind kindOf(const QString &file)
{
    QFile f(file);
    if (!f.exists() || f.size() == 0)
        return FileKind::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return FileKind::Foreign;
    const QByteArray header = f.read(100);
    f.close();
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::Foreign;
    // the application id is a big-endian 32-bit number at offset 68 of the header
    if (bigEndian32(header, 68) == quint32(TDatabase::ApplicationId))
        return FileKind::Ours;
    return bigEndian32(header, 68) == 0 && idOnlyInLog(file) ? FileKind::OursInLog
                                                             : FileKind::Foreign;
}

// Looks at the file on a connection of its own, in the journal mode the file has, before
// the store switches it to WAL. A new (empty) file gets the application id first, written
// straight into the file itself: a start killed at any later moment leaves a file that the
// next start knows as ours and finishes. Nothing is written to a file that already has
// tables; a file whose tables cannot be read is refused as it is.
QString prepareFile(const QString &file)
{
    const QString name = QStringLiteral("fit-prepare");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            error = sqlErrorText(db.lastError());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
                error = sqlErrorText(q.lastError());
            } else if (q.value(0).toInt() == 0) {
                QSqlQuery id(db);
                if (!id.exec(
                        QStringLiteral("PRAGMA application_id = %1").arg(TDatabase::ApplicationId)))
                    error = sqlErrorText(id.lastError());
            }
            q.finish();
            if (error.isEmpty()) {
                QSqlQuery id(db);
                if (!id.exec(QStringLiteral("PRAGMA application_id")) || !id.next())
                    error = sqlErrorText(id.lastError());
                else if (id.value(0).toInt() != TDatabase::ApplicationId)
                    error = QStringLiteral("application id %1").arg(id.value(0).toInt());
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString notOurs(const QString &dbFile)
{
    return QStringLiteral("데이터 파일(%1)이 이 프로그램의 데이터베이스가 아닙니다.\r\r"
                          "파일은 그대로 두었습니다. 데이터 경로를 확인하세요.")
        .arg(dbFile);
}

// A file that exists but cannot be opened for writing (no right, or marked unchangeable).
bool fileReadOnly(const QString &file)
{
    QFile f(file);
    return f.exists() && !f.open(QIODevice::ReadWrite);
}

bool folderWritable(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".fitprobe-XXXXXX")));
    return probe.open();
}

} // namespace

QString aliasDataFolder()
{
    const auto params = StoreConfig::aliasParams(kAlias);
    const QString path = params.value(QStringLiteral("PATH")).trimmed();
    if (path.isEmpty())
        return path;
    // a relative path names a folder beside the program, wherever it was started from
    return QDir::cleanPath(QDir(AppPaths::programFolder()).absoluteFilePath(path));
}

QString photoFolderFor(const QString &dataFolder)
{
    // Only the data folder's own name "Data" (any case) becomes "Images", beside it; a
    // "Data" higher up the path is another folder and stays.
    const QString path = QDir::cleanPath(dataFolder);
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0 || path.mid(slash + 1).compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return path;
    return path.left(slash) + QStringLiteral("/Images/");
}

Outcome createStep(const QDate &today, Created *created)
{
    // 1. engine
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return failure(QStringLiteral("볼랜드 데이터 베이스 엔진를 설치하세요."));

    // 2. alias
    bool haveAlias = false;
    for (const QString &name : StoreConfig::aliasNames())
        if (name.trimmed().compare(kAlias, Qt::CaseInsensitive) == 0)
            haveAlias = true;
    if (!haveAlias) {
        const QString folder = AppPaths::inProgram(QStringLiteral("Data"));
        QString err;
        if (!QDir().mkpath(folder) ||
            !StoreConfig::addAlias(kAlias,
                                   {{QStringLiteral("TYPE"), QStringLiteral("STANDARD")},
                                    {QStringLiteral("PATH"), folder},
                                    {QStringLiteral("ENABLE BCD"), QStringLiteral("FALSE")},
                                    {QStringLiteral("DEFAULT DRIVER"), QStringLiteral("SQLITE")}},
                                   &err))
            return failure(QStringLiteral("데이터 경로를 설정할 수 없습니다."));
    }

    // 3. data folder
    const QString dataFolder = aliasDataFolder();
    if (dataFolder.isEmpty())
        return failure(QStringLiteral("데이터 경로를 알 수 없습니다."));

    // 4. create it when missing
    if (!QFileInfo(dataFolder).isDir() && !QDir().mkpath(dataFolder))
        return failure(QStringLiteral("데이터 경로를 만들 수 없습니다."));
    if (!folderWritable(dataFolder))
        return failure(QStringLiteral("데이터 경로(%1)에 쓸 수 없습니다.\r\r쓰기 권한을 확인한 후 "
                                      "다시 실행하세요.")
                           .arg(dataFolder));
    const QString dbFile = QDir(dataFolder).filePath(QString::fromLatin1(TDatabase::FileName));
    const FileKind kind = kindOf(dbFile);
    if (kind == FileKind::Foreign)
        return failure(notOurs(dbFile));
    if (fileReadOnly(dbFile))
        return failure(QStringLiteral("데이터 파일(%1)에 쓸 수 없습니다(읽기 전용).\r\r"
                                      "파일은 그대로 두었습니다. 파일의 쓰기 권한을 확인한 후 "
                                      "다시 실행하세요.")
                           .arg(dbFile));
    if (kind != FileKind::OursInLog) {
        if (const QString error = prepareFile(dbFile); !error.isEmpty())
            return failure(StartErrorText(dbFile, error));
    }

    // 5. version of the settings file
    TIniFile ini(AppPaths::settingsFile());
    const int version =
        ini.exists() ? ini.readInteger(QStringLiteral("VerInfo"), QStringLiteral("Ver"), 1) : 1;

    TDatabase db;
    if (!db.open(dataFolder))
        return failure(StartErrorText(dbFile, db.lastError()));
    // the id must be in the file itself, not only in the write-ahead log
    {
        QSqlQuery q(db.db());
        if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next())
            return failure(StartErrorText(dbFile, sqlErrorText(q.lastError())));
        if (q.value(0).toInt() != TDatabase::ApplicationId)
            return failure(notOurs(dbFile));
        q.finish();
        if (kind == FileKind::OursInLog &&
            !db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
            return failure(StartErrorText(dbFile, db.lastError()));
    }

    // 6. older versions named the cash book's identity No; its indexes are made again below
    if (version <= 310 && db.tableExists(QStringLiteral("Account"))) {
        TParadoxChange change(db, QStringLiteral("Account"));
        change.renameField(QStringLiteral("No"), QStringLiteral("Num")); // fails when done
        for (const QString &idx : db.indexNames(QStringLiteral("Account")))
            db.exec(QStringLiteral("DROP INDEX %1").arg(quoteIdent(idx)));
    }

    // 7-8. every missing table and index
    Created marks;
    for (const Schema::TableDef &t : Schema::tables()) {
        QString err;
        if (!db.tableExists(t.name)) {
            TTransaction tx(db);
            if (!TableDdl::createTable(db, t, &err))
                return failure(StartErrorText(dbFile, err));
            if (t.name == QLatin1String("Setup")) {
                TTable setup(db, t.name);
                if (!setup.open() || !setup.append())
                    return failure(StartErrorText(dbFile, setup.lastError()));
                setup.setText(QStringLiteral("Reader"), QStringLiteral("KBWedge"));
                setup.setText(QStringLiteral("Port"), QStringLiteral("NONE"));
                setup.setNum(QStringLiteral("ReadStart"), 1);
                setup.setNum(QStringLiteral("ReadEnd"), 5);
                setup.setNum(QStringLiteral("CashRate"), 10);
                setup.setNum(QStringLiteral("CreditRate"), 5);
                setup.setNum(QStringLiteral("IncentRate"), 0);
                setup.setNum(QStringLiteral("BirthChk"), 1);
                setup.setNum(QStringLiteral("MarryChk"), 1);
                setup.setText(QStringLiteral("BackupDate"), DateText(today));
                setup.setNum(QStringLiteral("BackupChk"), 0);
                setup.setText(QStringLiteral("Printer"), QStringLiteral("NONE"));
                setup.setText(QStringLiteral("Port2"), QStringLiteral("NONE"));
                setup.setBoolean(QStringLiteral("PrinterUse"), false);
                setup.setText(QStringLiteral("TitleStr"), QString());
                setup.setText(QStringLiteral("EndStr"), QString());
                setup.setText(QStringLiteral("BackupPath"),
                              AppPaths::inProgram(QStringLiteral("Backup")));
                if (!setup.post())
                    return failure(StartErrorText(dbFile, setup.lastError()));
                setup.close();
            }
            if (!tx.commit())
                return failure(StartErrorText(dbFile, db.lastError()));
            if (t.name == QLatin1String("Gomast"))
                marks.gomast = true;
            else if (t.name == QLatin1String("Setup"))
                marks.setup = true;
            else if (t.name == QLatin1String("Temp"))
                marks.temp = true;
        } else if (!TableDdl::createMissingIndexes(db, t, &err)) {
            return failure(StartErrorText(dbFile, err));
        }
    }
    if (created)
        *created = marks;
    Outcome ok;
    ok.ok = true;
    ok.dataFolder = dataFolder;
    return ok;
}

Outcome upgradeStep(const QString &dataFolder, const Created &created)
{
    TIniFile ini(AppPaths::settingsFile());
    const int version =
        ini.exists() ? ini.readInteger(QStringLiteral("VerInfo"), QStringLiteral("Ver"), 2) : 2;
    TDatabase db;
    if (!db.open(dataFolder))
        return failure(StartErrorText(
            QDir(dataFolder).filePath(QString::fromLatin1(TDatabase::FileName)), db.lastError()));

    // Each change is one statement group whose failure (the field is there already) is
    // ignored; a group lands whole or not at all.
    auto addFields = [&](const QString &table, const QList<Schema::FieldDef> &fields) {
        TTransaction tx(db);
        for (const Schema::FieldDef &f : fields) {
            if (!db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                             .arg(quoteIdent(table), quoteIdent(f.name), TableDdl::columnType(f))))
                return;
        }
        tx.commit();
    };
    const auto alpha = [](const char *name, int size) {
        return Schema::FieldDef{
            QString::fromLatin1(name), Schema::FieldType::Alpha, size, {}, false};
    };
    if (db.tableExists(QStringLiteral("Gomast")) && !created.gomast) {
        if (version == 1)
            addFields(QStringLiteral("Gomast"),
                      {alpha("StartTime", 10), alpha("EndTime", 10), alpha("imgpath", 255)});
        else if (version == 2)
            addFields(QStringLiteral("Gomast"), {alpha("imgpath", 255)});
    }
    if (db.tableExists(QStringLiteral("Setup")) && version <= 2 && !created.setup)
        addFields(QStringLiteral("Setup"), {alpha("BackupPath", 255)});
    if (db.tableExists(QStringLiteral("Temp")) && version <= 3 && !created.temp)
        addFields(QStringLiteral("Temp"),
                  {Schema::FieldDef{
                      QStringLiteral("SalePayPoint"), Schema::FieldType::Number, 0, {}, false}});
    if (version <= 320)
        TParadoxChange(db, QStringLiteral("Emoticon")).resizeField(QStringLiteral("aText"), 90);

    // Passwords are kept as salted hashes, longer than the old 20 characters.
    {
        TTable users(db, QStringLiteral("UserList"));
        if (users.open()) {
            const TFieldInfo *f = users.fieldInfo(QStringLiteral("Passwd"));
            const int size = f ? f->size : 128;
            users.close();
            if (size < 128)
                TParadoxChange(db, QStringLiteral("UserList"))
                    .resizeField(QStringLiteral("Passwd"), 128);
        }
    }

    // written only when it changes: a program folder that cannot be written still starts
    if (!ini.writeInteger(QStringLiteral("VerInfo"), QStringLiteral("Ver"), CurrentVersion))
        return failure(QStringLiteral("설정 파일(%1)에 쓸 수 없습니다.\r\r프로그램 폴더의 쓰기 "
                                      "권한을 확인하세요.\r\r(자세한 내용: %2)")
                           .arg(ini.fileName(), ini.lastError()));
    Outcome ok;
    ok.ok = true;
    ok.dataFolder = dataFolder;
    return ok;
}

Outcome run(const QDate &today)
{
    Created created;
    Outcome c = createStep(today, &created);
    if (!c.ok)
        return c;
    return upgradeStep(c.dataFolder, created);
}

} // namespace DbCreate
