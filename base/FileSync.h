#pragma once

#include <QString>

// Files that must survive a power cut or a killed process: written, flushed to the disk, and
// put in place by one rename, so that a reader finds either the old file or the new one whole.
namespace FileSync {

// Flushes a file's contents to the disk; false with the system's text.
bool syncFile(const QString &file, QString *error = nullptr);
// Flushes a folder's entries (names made, renamed or removed in it) to the disk.
bool syncFolder(const QString &folder, QString *error = nullptr);
// Renames `from` to `to` in one step, replacing a file `to` that exists; both in one file
// system. The folder of `to` is flushed afterwards.
bool renameOver(const QString &from, const QString &to, QString *error = nullptr);
// The system's text of the last failed call, and whether it was a full disk.
QString systemError(int errorNumber);
bool isDiskFull(int errorNumber);

} // namespace FileSync
