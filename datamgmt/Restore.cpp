#include "datamgmt/Restore.h"

#include "base/AppPaths.h"
#include "base/Background.h"
#include "base/FileSync.h"
#include "base/IniFile.h"
#include "data/DbCreate.h"
#include "data/DbFile.h"
#include "data/uDm.h"
#include "datamgmt/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <unistd.h>

namespace Restore {
namespace {

constexpr qint64 kMB = 1024 * 1024;

bool isDatabaseCompanion(const QString &name, const char *suffix)
{
    return name.compare(Backup::databaseName() + QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

SwapOutcome refusal(const QString &reason)
{
    return SwapOutcome{SwapOutcome::Result::Refused, refused(reason)};
}

} // namespace

Content contentOf(const QStringList &names)
{
    // tables, indexes, memos and the other files of the older table format
    static const QRegularExpression paradox(
        QStringLiteral("\\.(db|px|mb|val|tv|fam|[xy]g[0-9a-f]|[xy][0-9a-f]{2})$"),
        QRegularExpression::CaseInsensitiveOption);
    bool tables = false;
    for (const QString &n : names) {
        if (n.compare(Backup::databaseName(), Qt::CaseInsensitive) == 0)
            return Content::Database;
        if (paradox.match(n).hasMatch())
            tables = true;
    }
    return tables ? Content::ParadoxTables : Content::Nothing;
}

QString targetName(const QString &entryName)
{
    const QString db = Backup::databaseName();
    if (entryName.compare(db, Qt::CaseInsensitive) == 0)
        return db;
    if (isDatabaseCompanion(entryName, "-wal"))
        return db + QStringLiteral("-wal");
    if (isDatabaseCompanion(entryName, "-journal"))
        return db + QStringLiteral("-journal");
    if (isDatabaseCompanion(entryName, "-shm") || Backup::isTemporaryName(entryName))
        return {};
    return entryName;
}

QStringList filesToPlace(const QStringList &unpacked)
{
    QStringList out;
    for (const QString &f : unpacked)
        if (!isDatabaseCompanion(f, "-wal") && !isDatabaseCompanion(f, "-journal"))
            out << f;
    return out;
}

qint64 ratioLimit(qint64 archiveSize)
{
    // A database deflates to a fifth or a tenth of its size; even a nearly empty one stays
    // well under a hundredth. Two hundred times leaves room, a bomb does not fit.
    return qMax(archiveSize * 200, 64 * kMB);
}

qint64 diskLimit(qint64 freeBytes)
{
    return qMax<qint64>(0, freeBytes - 64 * kMB);
}

QString stagingTemplate(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(Backup::temporaryName(QStringLiteral("restore-XXXXXX")));
}

SwapOutcome swapIn(TDm &dm, const QString &staging, const QStringList &files, int version,
                   const QDate &today, const std::function<void(const QString &)> &beforeStep,
                   const std::function<void()> &keepAlive)
{
    const QString dataFolder = dm.dataFolder();
    const QDir data(dataFolder);
    const QString db = Backup::databaseName();
    auto step = [&](const QString &what) {
        if (beforeStep)
            beforeStep(what);
    };
    auto reopen = [&] { return dm.open(dataFolder); };

    // The data module lets the database go; it must then be ours alone. Closing the check's
    // connection folds the WAL into the file and removes it.
    dm.closeAllTables();
    dm.Database.close();
    if (QFileInfo::exists(data.filePath(db))) {
        DbFile::ExclusiveConnection alone;
        auto held = DbFile::ExclusiveConnection::Outcome::Failed;
        RunWithIdle([&] { held = alone.open(data.filePath(db)); }, keepAlive);
        if (held != DbFile::ExclusiveConnection::Outcome::Ok) {
            const QString error = alone.lastError();
            reopen();
            return refusal(held == DbFile::ExclusiveConnection::Outcome::Busy ? busyMessage()
                                                                              : readMessage(error));
        }
        RunWithIdle([&] { alone.close(); }, keepAlive);
    }

    // The restored structure's version goes to the settings file before the database is
    // placed, so that the creation and upgrade steps bring it to this version, now or at the
    // next start if this run is stopped. On the data in use those steps change nothing.
    TIniFile ini(AppPaths::settingsFile());
    const QString section = QStringLiteral("VerInfo"), key = QStringLiteral("Ver");
    const bool hadVersion = ini.exists() && ini.valueExists(section, key);
    const int previousVersion = ini.readInteger(section, key, DbCreate::CurrentVersion);
    if (version < DbCreate::CurrentVersion)
        ini.writeInteger(section, key, version);

    // the database last: until it is renamed, the folder holds the old data whole
    QStringList order = files;
    if (order.removeAll(db) > 0)
        order.append(db);
    const QDir old(QDir(staging).filePath(QStringLiteral("old")));
    QDir().mkpath(old.path());
    QStringList placed;
    auto putBack = [&] {
        for (const QString &name : placed) {
            if (QFileInfo::exists(old.filePath(name)))
                FileSync::renameOver(old.filePath(name), data.filePath(name));
            else
                QFile::remove(data.filePath(name));
        }
    };
    for (const QString &name : order) {
        const QString target = data.filePath(name);
        // the file in use stays reachable from the temporary folder, to be put back
        if (QFileInfo::exists(target) &&
            ::link(QFile::encodeName(target).constData(),
                   QFile::encodeName(old.filePath(name)).constData()) != 0 &&
            errno != EEXIST) {
            // a file system without links: the file is replaced without a way back
        }
        if (name == db) {
            for (const char *companion : {"-wal", "-shm"}) {
                const QString f = data.filePath(db + QLatin1String(companion));
                if (QFileInfo::exists(f)) {
                    step(QStringLiteral("remove ") + db + QLatin1String(companion));
                    QFile::remove(f);
                }
            }
        }
        step(QStringLiteral("place ") + name);
        QString error;
        if (!FileSync::renameOver(QDir(staging).filePath(name), target, &error)) {
            // a rename that went through before the folder could not be flushed is undone too
            if (!QFileInfo::exists(QDir(staging).filePath(name)))
                placed << name;
            putBack();
            if (version < DbCreate::CurrentVersion) {
                if (hadVersion)
                    ini.writeInteger(section, key, previousVersion);
                else
                    ini.deleteKey(section, key);
            }
            reopen();
            return refusal(readOnlyMessage(dataFolder) + QStringLiteral("\r") + error);
        }
        placed << name;
    }
    step(QStringLiteral("placed"));

    DbCreate::Outcome upgraded;
    RunWithIdle([&] { upgraded = DbCreate::run(today); }, keepAlive);
    if (!upgraded.ok || !reopen())
        return SwapOutcome{SwapOutcome::Result::ReopenFailed, versionMessage()};
    return SwapOutcome{};
}

QString refused(const QString &reason)
{
    return reason + QStringLiteral("\r\r기존 자료는 그대로 두었습니다.");
}

QString notZipMessage()
{
    return QStringLiteral("선택한 파일은 zip 압축 파일이 아니거나 손상된 파일입니다.");
}

QString unsafeEntryMessage(const QString &entry)
{
    return QStringLiteral("압축 파일에 폴더 경로, 링크 등 일반 파일이 아닌 항목(%1)이 있어 "
                          "풀지 않습니다.")
        .arg(entry);
}

QString tooLargeMessage()
{
    return QStringLiteral("압축을 풀면 크기가 비정상적으로 커지는 파일입니다.");
}

QString diskFullMessage()
{
    return QStringLiteral("디스크 공간이 부족하여 압축을 풀 수 없습니다.");
}

QString noDatabaseMessage()
{
    return QStringLiteral("압축 파일에 복구할 자료(%1)가 없습니다.").arg(Backup::databaseName());
}

QString paradoxMessage()
{
    return QStringLiteral("이전 프로그램의 Paradox 형식 자료(*.DB, *.PX ...)가 든 압축 "
                          "파일입니다.\r이 형식의 자료는 아직 불러올 수 없습니다.");
}

QString notDatabaseMessage()
{
    return QStringLiteral("압축 파일의 %1은(는) 데이터베이스 파일이 아닙니다.")
        .arg(Backup::databaseName());
}

QString foreignMessage()
{
    return QStringLiteral("압축 파일의 %1은(는) 이 프로그램의 자료가 아닙니다.")
        .arg(Backup::databaseName());
}

QString damagedMessage(const QString &detail)
{
    return QStringLiteral("압축 파일의 자료가 손상되었습니다.\r(%1)").arg(detail.left(200));
}

QString readOnlyMessage(const QString &dataFolder)
{
    return QStringLiteral("데이터 폴더(%1)에 쓸 수 없습니다.")
        .arg(QDir::toNativeSeparators(dataFolder));
}

QString busyMessage()
{
    return QStringLiteral("다른 컴퓨터에서 자료를 사용하고 있습니다.\r모든 컴퓨터에서 "
                          "프로그램을 닫은 뒤 다시 하세요.");
}

QString safetyBackupMessage(const QString &detail)
{
    return QStringLiteral("복구하기 전에 현재 자료를 백업하지 못했습니다.\r%1").arg(detail);
}

QString readMessage(const QString &detail)
{
    return QStringLiteral("파일을 읽을 수 없습니다.\r(%1)").arg(detail);
}

QString versionMessage()
{
    return QStringLiteral(
        "복구한 자료에 문제가 있거나, 프로그램 버전과 맞지 않습니다.\r\r구입처에 문의하세요");
}

QString doneMessage(int files)
{
    return QStringLiteral("압축 풀기 완료 : ") + QString::number(files);
}

} // namespace Restore
