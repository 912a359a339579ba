/*
 * Resolves paths against the program folder: the executable's folder, unless setProgramFolder has
 * stored an override.
 */
#include "base/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace AppPaths {
namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    // cleanPath of an empty string is empty, so passing an empty folder restores the executable's
    // folder.
    overrideFolder() = QDir::cleanPath(folder);
}

QString inProgram(const QString &relative)
{
    return QDir(programFolder()).filePath(relative);
}

QString settingsFile()
{
    return inProgram(QStringLiteral("fitdesk.ini"));
}

} // namespace AppPaths
