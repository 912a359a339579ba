#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class TDm;

// What a data window shows while a backup or a restore runs. The run calls it from inside the
// archiver: each file as it begins, and the two bars with a chance for the window to take its
// messages at least every 50 ms, so that the window stays responsive.
class DataJobView
{
public:
    virtual ~DataJobView() = default;
    virtual void archivePath(const QString &) {}
    virtual void photoFolder(const QString &) {}
    virtual void fileStarted(const QString &) {}
    virtual void status(const QString &) {}
    virtual void progress(int filePercent, int totalPercent)
    {
        Q_UNUSED(filePercent);
        Q_UNUSED(totalPercent);
    }
    // lets window messages run
    virtual void idle() {}
};

struct BackupOutcome
{
    bool ok = false;
    int files = 0;
    QString archive;
    QString message; // why it failed; empty when it stopped with nothing to say
};

// Makes the archive `name` in `folder` (made when missing) of the data folder: the database as
// a consistent snapshot under its own name, every other file of the folder as it is, photos
// never. The archive is written under a temporary name and flushed to the disk; only then is
// an archive of the same name moved to the trash and the new one renamed into its place.
BackupOutcome MakeBackup(TDm &dm, const QString &folder, const QString &name, DataJobView &view);

struct RestoreOutcome
{
    enum class Result {
        Restored,     // the archive's data are in use
        Refused,      // nothing changed; the data module is open
        ReopenFailed, // the data were replaced but do not open: LoggedIn is cleared
    };
    Result result = Result::Refused;
    int files = 0;
    QString message;
};

// Restores `archive` over the data folder: unpacked into a temporary folder inside the data
// folder, checked (plain files at the root, a bounded size, a database of this program that
// passes the integrity check with a structure this version opens or upgrades), then a safety
// archive "Auto_YYMMDD_hhmm.zip" of the data in use, then the files are put in place (see
// Restore::swapIn). `beforeStep` is called before each change to the data folder.
RestoreOutcome RestoreArchive(TDm &dm, const QString &archive, const QDateTime &now,
                              DataJobView &view,
                              const std::function<void(const QString &)> &beforeStep = {});

// The deflate level of the archives. Measured on a club database of 570 MB: level 1 packs it
// to 153 MB in 29 s, level 6 ("zip" by default) to 132 MB in 75 s; the backup at every close
// is worth the faster level.
constexpr int BackupLevel = 1;
