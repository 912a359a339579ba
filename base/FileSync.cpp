/*
 * Makes file contents and renames durable on POSIX. Each flush opens the path, calls fsync and
 * closes it again. renameOver renames and then flushes the target's folder, so the new directory
 * entry itself reaches the disk. Errors come back as the system's text through an optional
 * out-parameter.
 */
#include "base/FileSync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FileSync {
namespace {

bool fail(QString *error, int errorNumber)
{
    if (error)
        *error = systemError(errorNumber);
    return false;
}

bool syncPath(const QString &path, int flags, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return fail(error, errno);
    const bool ok = ::fsync(fd) == 0;
    // errno is saved before close(), which may change it.
    const int err = errno;
    ::close(fd);
    return ok || fail(error, err);
}

} // namespace

bool syncFile(const QString &file, QString *error)
{
    return syncPath(file, O_RDONLY, error);
}

bool syncFolder(const QString &folder, QString *error)
{
    return syncPath(folder, O_RDONLY | O_DIRECTORY, error);
}

bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(error, errno);
    return syncFolder(QFileInfo(to).absolutePath(), error);
}

QString systemError(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

bool isDiskFull(int errorNumber)
{
    // ENOSPC is a full device, EDQUOT an exhausted quota, and EFBIG a file over its size limit.
    return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
}

} // namespace FileSync
