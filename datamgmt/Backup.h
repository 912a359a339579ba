#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>

class TDm;

// Where backups go, what they are called and which files of the data folder they hold besides
// the database itself (which goes in as a snapshot, never as the file the program works on).
namespace Backup {

// Setup.BackupPath (a relative path within the program folder); the folder "Backup" of the
// program folder when it is empty.
QString folder(TDm &dm);
// Makes the folder with every missing parent; false when it cannot be made here.
bool isUsableFolder(const QString &folder);
// The safety archives made before a restore always go to "Backup" of the program folder.
QString safetyFolder();
// "YYMMDD_hhmm.zip" and "Auto_YYMMDD_hhmm.zip"
QString archiveName(const QDateTime &now);
QString safetyArchiveName(const QDateTime &now);

// The name of the database in the data folder and in an archive.
QString databaseName();
// Every other plain file directly in the data folder, hidden ones too: not the database, its
// WAL, shared-memory index or journal, not the program's own temporary files, not folders,
// links or devices.
QList<QFileInfo> otherDataFiles(const QString &dataFolder);
// An archive's file of its own (".zip", ".rar", ".cab" ...) is stored, not recompressed.
bool isArchiveFile(const QString &name);

// The program's temporary files and folders begin with this; a run that was stopped may have
// left some behind. Those older than an hour are removed (a newer one may belong to a run
// going on at another desk).
bool isTemporaryName(const QString &name);
QString temporaryName(const QString &what);
void removeStaleTemporaries(const QString &folder);

// Messages
QString folderMessage(const QString &folder);
QString writeMessage(const QString &detail);
QString diskFullMessage();
QString snapshotMessage(const QString &detail);
QString trashMessage(const QString &archive, const QString &detail);
// "n 개의 파일을 압축하였습니다."
QString doneMessage(int files);

} // namespace Backup
