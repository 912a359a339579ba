/*
 * Runs backups and restores on the caller's thread. Reporter carries the archiver's callbacks into
 * a DataJobView so the window can take its messages. A backup is split into writeArchive and
 * placeArchive. writeArchive snapshots the database beside the target and zips it with the data
 * folder's other files under a temporary name. placeArchive trashes an archive of the same name
 * and renames the new one into place. RestoreArchive lists, unpacks and inspects the archive, runs
 * the integrity check on a second thread while writeArchive builds the safety archive, and hands
 * over to Restore::swapIn only when both succeed.
 */
#include "datamgmt/DataJobs.h"

#include "base/Background.h"
#include "base/FileSync.h"
#include "base/LoginState.h"
#include "data/DbFile.h"
#include "data/uDm.h"
#include "datamgmt/Backup.h"
#include "datamgmt/Restore.h"
#include "platform/Trash.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <chrono>
#include <future>

namespace {

int percent(qint64 done, qint64 total)
{
    // A zero or negative total counts as complete. For example, 30 of 120 gives 25, and the clamp
    // keeps a done that ran past its total at 100.
    return total <= 0 ? 100 : int(std::clamp<qint64>(done * 100 / total, 0, 100));
}

// Passes the archiver's progress to the view at most every 50 ms, files as they begin.
class Reporter
{
public:
    Reporter(DataJobView &view, bool listFiles, const QString &verb)
        : m_view(view)
        , m_listFiles(listFiles)
        , m_verb(verb)
    {
        // The clock starts here, so progress reported in the first 50 ms is dropped.
        m_since.start();
    }

    ZipArchive::Listener listener()
    {
        ZipArchive::Listener l;
        // The start of an entry reaches the view regardless of the clock. The file bar restarts at
        // 0, and the total bar repeats the last total percent because this callback receives no
        // totals.
        l.entryStarted = [this](int, const QString &name) {
            if (m_listFiles)
                m_view.fileStarted(name);
            m_view.status(QStringLiteral(" ") + name + m_verb);
            m_view.progress(0, m_lastTotal);
            tick();
        };
        l.progress = [this](qint64 entryDone, qint64 entrySize, qint64 done, qint64 total) {
            if (m_since.elapsed() < 50)
                return;
            // The total is remembered so that entryStarted can repeat it.
            m_lastTotal = percent(done, total);
            m_view.progress(percent(entryDone, entrySize), m_lastTotal);
            tick();
        };
        l.idle = [this] { tick(); };
        // While the archive is finalised there is nothing to measure, so both bars are shown full.
        l.saving = [this] {
            m_view.status(QStringLiteral("압축 파일 저장 중입니다.  잠시만 기다려 주세요."));
            m_view.progress(100, 100);
            tick();
        };
        return l;
    }
    // the bars of a step that has one measure (a snapshot, a check)
    void step(qint64 done, qint64 total)
    {
        if (m_since.elapsed() < 50)
            return;
        // A single measure drives both bars alike.
        m_view.progress(percent(done, total), percent(done, total));
        tick();
    }
    void idle()
    {
        if (m_since.elapsed() >= 50)
            tick();
    }

private:
    void tick()
    {
        // Each update that gets through ends here, so the 50 ms are counted from the last time the
        // window took messages.
        m_view.idle();
        m_since.restart();
    }

    DataJobView &m_view;
    bool m_listFiles;
    QString m_verb;
    QElapsedTimer m_since;
    int m_lastTotal = 0;
};

// A view that shows a run's status and bars but leaves the file list alone.
class StatusOnlyView : public DataJobView
{
public:
    // Only status, bars and idle are passed on. archivePath, photoFolder and fileStarted fall to
    // the base's empty defaults, so the safety archive written during a restore leaves the
    // restore's path and file list as shown.
    explicit StatusOnlyView(DataJobView &inner)
        : m_inner(inner)
    {
    }
    void status(const QString &text) override { m_inner.status(text); }
    void progress(int file, int total) override { m_inner.progress(file, total); }
    void idle() override { m_inner.idle(); }

private:
    DataJobView &m_inner;
};

QDateTime newestDate(const QString &dbFile)
{
    // Committed changes may still sit in the WAL, which is then newer than the main file. The
    // later of the two times becomes the snapshot entry's time.
    QDateTime t = QFileInfo(dbFile).lastModified();
    const QFileInfo wal(dbFile + QStringLiteral("-wal"));
    if (wal.exists() && wal.lastModified() > t)
        t = wal.lastModified();
    return t;
}

RestoreOutcome refusedWith(const QString &reason)
{
    RestoreOutcome r;
    r.result = RestoreOutcome::Result::Refused;
    r.message = Restore::refused(reason);
    return r;
}

QString archiveProblem(const ZipArchive::Result &r, const QString &dataFolder, bool byDisk)
{
    using F = ZipArchive::Failure;
    // TooLarge is reported as a disk shortage when the disk limit was the smaller one given to
    // extract. NotZip and Damaged share one message, and None gives an empty text.
    switch (r.failure) {
    case F::NotZip:
    case F::Damaged:
        return Restore::notZipMessage();
    case F::UnsafeEntry:
        return Restore::unsafeEntryMessage(r.detail);
    case F::TooLarge:
        return byDisk ? Restore::diskFullMessage() : Restore::tooLargeMessage();
    case F::DiskFull:
        return Restore::diskFullMessage();
    case F::Read:
        return Restore::readMessage(r.detail);
    case F::Write:
        return Restore::readOnlyMessage(dataFolder) + QStringLiteral("\r(") + r.detail +
               QLatin1Char(')');
    case F::None:
        break;
    }
    return {};
}

} // namespace

namespace {

// A backup up to a complete archive under a temporary name beside the real one.
struct Written
{
    BackupOutcome outcome;
    // writeArchive returns with this set only when the whole archive exists under the temporary
    // name.
    QString temporary; // empty when it failed
};

Written writeArchive(TDm &dm, const QString &folder, const QString &name, DataJobView &view)
{
    Written out;
    if (!Backup::isUsableFolder(folder)) {
        out.outcome.message = Backup::folderMessage(folder);
        return out;
    }
    Backup::removeStaleTemporaries(folder);
    const QDir dir(folder);
    out.outcome.archive = dir.filePath(name);
    view.archivePath(QDir::toNativeSeparators(out.outcome.archive));
    const QString dataFolder = dm.dataFolder();
    // Without a data folder nothing is packed. The outcome keeps the archive path but has no
    // message and no temporary, so it ends as a silent failure.
    if (dataFolder.isEmpty())
        return out;
    view.photoFolder(QDir::toNativeSeparators(dm.photoFolder()));
    Reporter report(view, true, QStringLiteral(" 파일 압축중..."));

    // The database as it stands committed, copied beside the new archive.
    const QString dbFile = QDir(dataFolder).filePath(Backup::databaseName());
    // The snapshot is made in the archive's folder under a temporary name, which a later cleanup
    // can recognise. QTemporaryFile replaces the XXXXXX.
    QTemporaryFile snapshot(dir.filePath(Backup::temporaryName(QStringLiteral("XXXXXX.db"))));
    if (!snapshot.open()) {
        out.outcome.message = Backup::writeMessage(snapshot.errorString());
        return out;
    }
    // Only the file's name is needed, so it is closed for DbFile::snapshot to write. The
    // QTemporaryFile object still removes it later.
    snapshot.close();
    view.status(QStringLiteral(" 자료의 사본을 만드는 중입니다..."));
    view.idle();
    const DbFile::SnapshotResult copied = DbFile::snapshot(
        dbFile, snapshot.fileName(), [&](qint64 done, qint64 total) { report.step(done, total); });
    if (!copied.ok) {
        out.outcome.message =
            copied.diskFull ? Backup::diskFullMessage() : Backup::snapshotMessage(copied.error);
        view.status({});
        return out;
    }

    QList<ZipArchive::SourceFile> files;
    // The snapshot goes in under the database's name with the newer of the database and WAL times.
    // Other files are stored rather than deflated when they are archives already.
    files << ZipArchive::SourceFile{snapshot.fileName(), Backup::databaseName(), newestDate(dbFile),
                                    false};
    for (const QFileInfo &f : Backup::otherDataFiles(dataFolder))
        files << ZipArchive::SourceFile{f.filePath(), f.fileName(), f.lastModified(),
                                        Backup::isArchiveFile(f.fileName())};

    // written under a name of its own; the real name only once it is whole
    const QString temporary = dir.filePath(Backup::temporaryName(
        name + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                         QLatin1Char('0'))));
    // The temporary name adds a random 32-bit value as 8 hex digits to the final name. Two runs
    // writing the same name into one folder therefore write different files.
    const ZipArchive::Result written =
        ZipArchive::write(temporary, files, BackupLevel, report.listener());
    // freeing a large file takes the file system a while
    RunWithIdle([&] { snapshot.remove(); }, [&] { view.idle(); });
    view.status({});
    if (!written.ok()) {
        // A partly written archive is deleted, so an existing archive of the real name is never
        // touched by a failed run.
        QFile::remove(temporary);
        out.outcome.message = written.failure == ZipArchive::Failure::DiskFull
                                  ? Backup::diskFullMessage()
                                  : Backup::writeMessage(written.detail);
        return out;
    }
    // The count covers the snapshot and every other data file.
    out.outcome.files = int(files.size());
    out.temporary = temporary;
    return out;
}

// The complete archive takes its name; one of the same name goes to the trash first.
BackupOutcome placeArchive(const Written &w)
{
    BackupOutcome out = w.outcome;
    QString error;
    // An existing archive of the same name goes to the trash, not to deletion. If that fails, the
    // new archive is dropped and the old one stays.
    if (QFileInfo::exists(out.archive) && !Trash::moveToTrash(out.archive, &error)) {
        QFile::remove(w.temporary);
        out.message = Backup::trashMessage(out.archive, error);
        return out;
    }
    // The rename happens only after the old archive is gone. On failure the new archive is removed
    // as well.
    if (!FileSync::renameOver(w.temporary, out.archive, &error)) {
        QFile::remove(w.temporary);
        out.message = Backup::writeMessage(error);
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace

BackupOutcome MakeBackup(TDm &dm, const QString &folder, const QString &name, DataJobView &view)
{
    const Written w = writeArchive(dm, folder, name, view);
    // An empty temporary means writeArchive stopped, and its outcome, with ok false, is returned
    // as it is.
    return w.temporary.isEmpty() ? w.outcome : placeArchive(w);
}

RestoreOutcome RestoreArchive(TDm &dm, const QString &archive, const QDateTime &now,
                              DataJobView &view,
                              const std::function<void(const QString &)> &beforeStep)
{
    const QString dataFolder = dm.dataFolder();
    // Staging folders are made in the data folder, so leftovers of stopped restores are cleared
    // there first.
    Backup::removeStaleTemporaries(dataFolder);

    // the archive's directory: plain files at the root, one of them a database
    QList<ZipArchive::Entry> entries;
    // Only the directory is read before anything is unpacked, so a wrong archive is refused
    // without using the disk.
    ZipArchive::Result r = ZipArchive::list(archive, &entries);
    if (!r.ok())
        return refusedWith(archiveProblem(r, dataFolder, false));
    QStringList names;
    for (const ZipArchive::Entry &e : entries)
        names << e.name;
    // A database entry wins even beside Paradox files; those refuse the archive only when no
    // database is listed.
    switch (Restore::contentOf(names)) {
    case Restore::Content::ParadoxTables:
        return refusedWith(Restore::paradoxMessage());
    case Restore::Content::Nothing:
        return refusedWith(Restore::noDatabaseMessage());
    case Restore::Content::Database:
        break;
    }

    // unpacked into a folder of the data folder's disk, which goes with everything in it
    QTemporaryDir staging(Restore::stagingTemplate(dataFolder));
    // No staging folder means the data folder cannot be written, and nothing has been changed yet.
    if (!staging.isValid())
        return refusedWith(Restore::readOnlyMessage(dataFolder));
    // extract gets the smaller of two limits. For example, a 10 MB archive allows 2000 MB by
    // ratio, while 1 GB free allows 960 MB by disk. The limit is then 960 MB, and a TooLarge
    // failure reads as a disk shortage.
    const qint64 byRatio = Restore::ratioLimit(QFileInfo(archive).size());
    const qint64 byDisk = Restore::diskLimit(QStorageInfo(dataFolder).bytesAvailable());
    Reporter report(view, true, QStringLiteral(" 파일 압축해제 중..."));
    QStringList unpacked;
    // targetName renames or skips each entry. unpacked receives the names actually written to
    // staging.
    r = ZipArchive::extract(archive, staging.path(), qMin(byRatio, byDisk), &Restore::targetName,
                            report.listener(), &unpacked);
    view.status({});
    if (!r.ok())
        return refusedWith(archiveProblem(r, dataFolder, byDisk < byRatio));

    // the database: ours, of a structure this version opens or upgrades ...
    view.status(QStringLiteral(" 자료를 검사하는 중입니다..."));
    view.idle();
    const QString stagedDb = QDir(staging.path()).filePath(Backup::databaseName());
    // This quick inspection decides the verdict and supplies the version passed to swapIn later.
    DbFile::Inspection checked = DbFile::inspect(stagedDb, [&] { report.idle(); });
    view.status({});
    using V = DbFile::Inspection::Verdict;
    switch (checked.verdict) {
    case V::Ours:
        break;
    case V::NotDatabase:
        return refusedWith(Restore::notDatabaseMessage());
    case V::Foreign:
        return refusedWith(Restore::foreignMessage());
    case V::Damaged:
        return refusedWith(Restore::damagedMessage(checked.detail));
    case V::Incompatible:
        return refusedWith(Restore::versionMessage());
    }

    // ... and whole: the long integrity check runs beside the safety archive of the data in
    // use, which is kept only when the check passes
    std::future<DbFile::Inspection> whole =
        std::async(std::launch::async, [stagedDb] { return DbFile::checkIntegrity(stagedDb); });
    // The integrity check runs on its own thread with only the staged path. The safety archive and
    // the window's idle calls stay on this thread.
    StatusOnlyView safetyView(view);
    // This records whether the safety folder existed, so that a refused restore removes only a
    // folder that writeArchive made.
    const bool hadSafetyFolder = QFileInfo(Backup::safetyFolder()).isDir();
    const Written safety =
        writeArchive(dm, Backup::safetyFolder(), Backup::safetyArchiveName(now), safetyView);
    view.status(QStringLiteral(" 자료를 검사하는 중입니다..."));
    // The safety archive is finished before this wait starts; from here the window is kept alive
    // every 30 ms until the check is done.
    while (whole.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready)
        view.idle();
    view.status({});
    const DbFile::Inspection integrity = whole.get();
    // A failed check drops the unplaced safety archive, since the data in use stay as they are.
    // rmdir removes the folder only when it is empty.
    if (integrity.verdict != V::Ours) {
        if (!safety.temporary.isEmpty())
            QFile::remove(safety.temporary);
        if (!hadSafetyFolder)
            QDir().rmdir(Backup::safetyFolder()); // only when empty
        return refusedWith(Restore::damagedMessage(integrity.detail));
    }
    // The integrity result is judged first, so a damaged archive is reported as damaged even when
    // the safety archive also failed.
    if (safety.temporary.isEmpty())
        return refusedWith(Restore::safetyBackupMessage(safety.outcome.message));
    const BackupOutcome placed = placeArchive(safety);
    if (!placed.ok)
        return refusedWith(Restore::safetyBackupMessage(placed.message));

    view.status(QStringLiteral(" 자료를 바꾸는 중입니다..."));
    // filesToPlace leaves out the WAL and journal. The staged database's version lets swapIn
    // record it for the upgrade steps.
    const Restore::SwapOutcome swapped =
        Restore::swapIn(dm, staging.path(), Restore::filesToPlace(unpacked), checked.version,
                        now.date(), beforeStep, [&] { view.idle(); });
    view.status({});
    // the old files, kept there to be put back, go with the folder
    RunWithIdle([&] { staging.remove(); }, [&] { view.idle(); });
    RestoreOutcome out;
    // The count includes every unpacked file, including a WAL or journal that was not placed.
    out.files = int(unpacked.size());
    switch (swapped.result) {
    case Restore::SwapOutcome::Result::Done:
        out.result = RestoreOutcome::Result::Restored;
        break;
    case Restore::SwapOutcome::Result::Refused:
        out.result = RestoreOutcome::Result::Refused;
        out.message = swapped.message;
        break;
    case Restore::SwapOutcome::Result::ReopenFailed:
        // the closing steps (last-run record, automatic backup) must not run on these data
        out.result = RestoreOutcome::Result::ReopenFailed;
        out.message = swapped.message;
        // LoggedIn is cleared when the replaced data do not reopen.
        Login().LoggedIn = false;
        break;
    }
    return out;
}
