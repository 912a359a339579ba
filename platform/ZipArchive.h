#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Zip archives through libzip: a new archive written from files, and an archive from outside
// read into a folder. An archive from outside is hostile input: only plain files at its root
// are accepted, and nothing is ever written outside the folder it is read into.
namespace ZipArchive {

enum class Failure {
    None,
    NotZip,      // not a zip archive at all
    Damaged,     // a zip archive that cannot be read through (truncated, bad checksum)
    UnsafeEntry, // an entry that is not a plain file at the root
    TooLarge,    // would unpack to more than it may
    DiskFull,
    Read,  // a file could not be read
    Write, // a file could not be written
};

struct Result
{
    Failure failure = Failure::None;
    QString detail; // the entry concerned, or the system's text
    bool ok() const { return failure == Failure::None; }
};

// What a long run reports from inside the archiver, on the calling thread.
struct Listener
{
    // an entry begins (its place in the run)
    std::function<void(int index, const QString &name)> entryStarted;
    // bytes of the current entry, and of the whole run, done so far
    std::function<void(qint64 entryDone, qint64 entrySize, qint64 done, qint64 total)> progress;
    // every entry is in: the archive's directory is written and the file moved into place
    std::function<void()> saving;
    // called about every 30 ms while the run waits for the disk
    std::function<void()> idle;
};

// A file to put into a new archive.
struct SourceFile
{
    QString path;
    QString name; // its name in the archive
    QDateTime modified;
    bool store = false; // compressed already: stored as it is
};

// Writes the new archive `archive`, which must not exist, of `files`, deflated at `level`
// (1 fastest … 9 smallest). libzip writes a temporary file beside it and renames it only once
// it is complete; the archive is flushed to the disk before this returns. A failure leaves
// nothing under `archive`.
Result write(const QString &archive, const QList<SourceFile> &files, int level,
             const Listener &listener = {});

// An entry as the archive's directory declares it.
struct Entry
{
    QString name;
    qint64 size = 0;
    qint64 compressedSize = 0;
    QDateTime modified;
};

// Reads an archive's directory. Refuses (UnsafeEntry) an archive holding anything but plain
// files at its root: a folder, a name with a path in it, "." or "..", an absolute name, a link
// or a device, an encrypted entry, or one name twice (in any case).
Result list(const QString &archive, QList<Entry> *entries);

// Extracts the archive into the existing folder `folder`, after the checks of list().
// `targetName` gives the plain file name an entry is written under, or an empty name to skip
// it. Each file is created new (never through a file or link already there), flushed to the
// disk and given the entry's date. Stops with TooLarge as soon as an entry passes its declared
// size or the bytes written pass `maxTotal`, whatever the archive declares; files written so
// far stay for the caller to remove.
Result extract(const QString &archive, const QString &folder, qint64 maxTotal,
               const std::function<QString(const QString &entryName)> &targetName,
               const Listener &listener = {}, QStringList *written = nullptr);

// A name that may be written into a folder as it is: no path, not "." or "..", no control
// character, at most 255 bytes.
bool isPlainName(const QString &name);

} // namespace ZipArchive
