/*
 * Shared backup helpers: choosing the backup folder from the setup table, naming archives by the
 * current time, picking the data files to include besides the database, recognising archive and
 * temporary files, and building the messages shown to the user. Temporaries carry the ".fit~"
 * prefix, so the file list can leave them out and removeStaleTemporaries can clear the ones left
 * over.
 */
#include "datamgmt/Backup.h"

#include "base/AppPaths.h"
#include "data/TDatabase.h"
#include "data/uDm.h"

#include <QDir>
#include <QRegularExpression>

namespace Backup {
namespace {

const QString kTemporaryPrefix = QStringLiteral(".fit~");

} // namespace

QString folder(TDm &dm)
{
    // BackupPath is read from the current DbSetUp row. An empty table or a blank path falls back
    // to the safety folder under the program folder.
    const QString path = dm.DbSetUp->isEmpty()
                             ? QString()
                             : dm.DbSetUp->text(QStringLiteral("BackupPath")).trimmed();
    if (path.isEmpty())
        return safetyFolder();
    // a folder of a drive letter ("D:\\Backup", from settings of another system) names no
    // folder here: it is kept as it is and cannot be made
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // isUsableFolder rejects a path matched here, so the caller ends up showing folderMessage for
    // it.
    if (drive.match(path).hasMatch())
        return path;
    // A relative path is resolved against the program folder: "Backup2" becomes <program
    // folder>/Backup2, and cleanPath removes "." and ".." parts.
    return QDir::cleanPath(QDir(AppPaths::programFolder()).absoluteFilePath(path));
}

bool isUsableFolder(const QString &folder)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // mkpath makes any missing parents; the isDir check fails when something other than a folder
    // already has that name.
    return !drive.match(folder).hasMatch() && QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

QString safetyFolder()
{
    return AppPaths::inProgram(QStringLiteral("Backup"));
}

QString archiveName(const QDateTime &now)
{
    // The name carries the minute only, so two backups made in the same minute get the same name.
    return now.toString(QStringLiteral("yyMMdd_HHmm")) + QStringLiteral(".zip");
}

QString safetyArchiveName(const QDateTime &now)
{
    return QStringLiteral("Auto_") + archiveName(now);
}

QString databaseName()
{
    return QString::fromLatin1(TDatabase::FileName);
}

QList<QFileInfo> otherDataFiles(const QString &dataFolder)
{
    const QString db = databaseName();
    QList<QFileInfo> out;
    const QFileInfoList all =
        QDir(dataFolder)
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                           QDir::Name);
    for (const QFileInfo &f : all) {
        const QString name = f.fileName();
        // Skipped: the database file itself, files named after it followed by '-', temporaries,
        // ".fitprobe-" files, and anything that is not a plain file or is a symlink.
        if (name.compare(db, Qt::CaseInsensitive) == 0 ||
            name.startsWith(db + QLatin1Char('-'), Qt::CaseInsensitive) || isTemporaryName(name) ||
            name.startsWith(QLatin1String(".fitprobe-")) || !f.isFile() || f.isSymLink())
            continue;
        out << f;
    }
    return out;
}

bool isArchiveFile(const QString &name)
{
    static const QStringList kinds = {"zip", "rar", "cab", "7z",  "gz",  "tgz", "bz2",
                                      "xz",  "arj", "lzh", "lha", "jar", "zst"};
    // The check uses only the last suffix, ignoring case, so "x.tar.gz" counts through "gz".
    return kinds.contains(QFileInfo(name).suffix().toLower());
}

bool isTemporaryName(const QString &name)
{
    return name.startsWith(kTemporaryPrefix);
}

QString temporaryName(const QString &what)
{
    return kTemporaryPrefix + what;
}

void removeStaleTemporaries(const QString &folder)
{
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QFileInfoList all = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &f : all) {
        // Only temporaries last modified more than an hour ago are removed, so one made within the
        // last hour is left alone. Folders are removed with their contents; a symlink is removed
        // as a link.
        if (!isTemporaryName(f.fileName()) || f.lastModified() > hourAgo)
            continue;
        if (f.isDir() && !f.isSymLink())
            QDir(f.filePath()).removeRecursively();
        else
            QFile::remove(f.filePath());
    }
}

QString folderMessage(const QString &folder)
{
    // Every message separates its text from the advice or detail with "\r\r". Paths are shown with
    // the platform's native separators.
    return QStringLiteral("백업 폴더(%1)를 만들 수 없습니다.\r\r기초설정의 백업 경로를 확인하세요.")
        .arg(QDir::toNativeSeparators(folder));
}

QString writeMessage(const QString &detail)
{
    return QStringLiteral("백업 파일을 만들지 못했습니다.\r\r%1").arg(detail);
}

QString diskFullMessage()
{
    return QStringLiteral("디스크 공간이 부족하여 백업 파일을 만들지 못했습니다.\r\r"
                          "공간을 비운 뒤 다시 백업하세요.");
}

QString snapshotMessage(const QString &detail)
{
    return QStringLiteral("자료의 사본을 만들지 못해 백업하지 않았습니다.\r\r%1").arg(detail);
}

QString trashMessage(const QString &archive, const QString &detail)
{
    return QStringLiteral("같은 이름의 이전 백업 파일(%1)을 휴지통으로 옮기지 못해 새 백업을 "
                          "저장하지 않았습니다.\r\r%2")
        .arg(QDir::toNativeSeparators(archive), detail);
}

QString doneMessage(int files)
{
    // The count is placed before the text as a plain number, with no grouping.
    return QString::number(files) + QStringLiteral(" 개의 파일을 압축하였습니다.");
}

} // namespace Backup
