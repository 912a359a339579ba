#include "data/DbCreate.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Routines.h"
#include "data/Schema.h"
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
#include <QSqlQuery>
#include <QTemporaryFile>

namespace DbCreate {
namespace {

const QString kAlias = QStringLiteral("FmData");

Outcome failure(const QString &message)
{
    return Outcome{false, message, {}};
}

// A database file that exists must be a database of this program: an SQLite file carrying
// our application id. Read without opening it for writing, so a foreign file stays as it was.
bool isForeignDatabase(const QString &file)
{
    QFile f(file);
    if (!f.exists() || f.size() == 0)
        return false;
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray header = f.read(100);
    f.close();
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return true;
    // the application id is a big-endian 32-bit number at offset 68 of the header
    const quint32 id = (quint32(uchar(header[68])) << 24) | (quint32(uchar(header[69])) << 16) |
                       (quint32(uchar(header[70])) << 8) | quint32(uchar(header[71]));
    return id != quint32(TDatabase::ApplicationId);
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
    return params.value(QStringLiteral("PATH")).trimmed();
}

QString photoFolderFor(const QString &dataFolder)
{
    QString path = QDir::cleanPath(dataFolder);
    // every path component "Data" (any case) becomes "Images"
    static const QRegularExpression data(QStringLiteral("/data(?=/|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!data.match(path).hasMatch())
        return path;
    path.replace(data, QStringLiteral("/Images/"));
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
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
    if (isForeignDatabase(dbFile))
        return failure(QStringLiteral("데이터 파일(%1)이 이 프로그램의 데이터베이스가 아닙니다.\r\r"
                                      "파일은 그대로 두었습니다. 데이터 경로를 확인하세요.")
                           .arg(dbFile));

    // 5. version of the settings file
    TIniFile ini(AppPaths::settingsFile());
    const int version =
        ini.exists() ? ini.readInteger(QStringLiteral("VerInfo"), QStringLiteral("Ver"), 1) : 1;

    TDatabase db;
    if (!db.open(dataFolder))
        return failure(db.lastError());
    // mark the file as ours before anything else is written to it
    {
        QSqlQuery q(db.db());
        if (q.exec(QStringLiteral("PRAGMA application_id")) && q.next() && q.value(0).toInt() == 0)
            db.exec(QStringLiteral("PRAGMA application_id = %1").arg(TDatabase::ApplicationId));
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
                return failure(err);
            if (t.name == QLatin1String("Setup")) {
                TTable setup(db, t.name);
                if (!setup.open() || !setup.append())
                    return failure(setup.lastError());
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
                    return failure(setup.lastError());
                setup.close();
            }
            if (!tx.commit())
                return failure(db.lastError());
            if (t.name == QLatin1String("Gomast"))
                marks.gomast = true;
            else if (t.name == QLatin1String("Setup"))
                marks.setup = true;
            else if (t.name == QLatin1String("Temp"))
                marks.temp = true;
        } else if (!TableDdl::createMissingIndexes(db, t, &err)) {
            return failure(err);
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
        return failure(db.lastError());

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

    if (!ini.writeInteger(QStringLiteral("VerInfo"), QStringLiteral("Ver"), CurrentVersion))
        return failure(ini.lastError());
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
