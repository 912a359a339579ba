#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TDm;

// Putting an archive's files back into the data folder. The archive is unpacked into a
// temporary folder inside the data folder and checked there; only a database of this program
// that passes the checks replaces the files in use, each by one rename, the database last.
namespace Restore {

// What an archive holds, by the names of its entries.
enum class Content { Database, ParadoxTables, Nothing };
Content contentOf(const QStringList &names);

// The file name an entry takes in the temporary folder; empty when it is not taken. The
// database takes its own name in any case; a WAL or journal that came with it is folded into
// it there; a shared-memory index is never taken (SQLite makes its own).
QString targetName(const QString &entryName);
// Of the files unpacked, those that go into the data folder.
QStringList filesToPlace(const QStringList &unpacked);

// The bytes an archive may unpack to: a multiple of its own size (at least 64 MB) against a
// zip bomb, and the free space of the data folder's disk less a reserve.
qint64 ratioLimit(qint64 archiveSize);
qint64 diskLimit(qint64 freeBytes);

// the template of the temporary folder inside the data folder
QString stagingTemplate(const QString &dataFolder);

struct SwapOutcome
{
    enum class Result { Done, Refused, ReopenFailed };
    Result result = Result::Done;
    QString message;
};

// Puts `files`, checked in the folder `staging`, into the data folder in place of the files
// of the same name. The data module closes; when another desk has the database open, it
// opens again and nothing changes. The old database's WAL is folded in and it is replaced
// by one rename, after the other files: killed at any moment, the folder holds the old
// database or the new one whole, never a WAL of the other. A rename that fails puts back
// what was moved. Then the settings file takes the version of the restored structure, the
// creation and upgrade steps run as at a start, and the data module opens again.
// `beforeStep` is called before each change to the data folder; `keepAlive` about every 30 ms
// while it waits on SQLite.
SwapOutcome swapIn(TDm &dm, const QString &staging, const QStringList &files, int version,
                   const QDate &today, const std::function<void(const QString &)> &beforeStep = {},
                   const std::function<void()> &keepAlive = {});

// Messages: the reason, then that nothing changed.
QString refused(const QString &reason);
QString notZipMessage();
QString unsafeEntryMessage(const QString &entry);
QString tooLargeMessage();
QString diskFullMessage();
QString noDatabaseMessage();
QString paradoxMessage();
QString notDatabaseMessage();
QString foreignMessage();
QString damagedMessage(const QString &detail);
QString readOnlyMessage(const QString &dataFolder);
QString busyMessage();
QString safetyBackupMessage(const QString &detail);
QString readMessage(const QString &detail);
// The restored data do not open, or do not match this version.
QString versionMessage();
// "압축 풀기 완료 : n"
QString doneMessage(int files);

} // namespace Restore
