/*
 * Each operation first maps a stored name to a path through fileOf, which turns anything but a
 * plain file name into an empty path. Every method then treats an empty path as a failure or, for
 * remove, as nothing to do. Writes go through QSaveFile, and copyIn reads the source whole and
 * hands it to write.
 */
#include "base/PhotoFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

PhotoFolder::PhotoFolder(QString folder)
    : m_folder(std::move(folder))
{
}

QString PhotoFolder::fileOf(const QString &name) const
{
    // Both '/' and '\\' are rejected and an empty folder yields no path, so a path is only ever
    // the folder joined with one plain name.
    if (name.isEmpty() || m_folder.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')))
        return {};
    return QDir(m_folder).filePath(name);
}

bool PhotoFolder::exists(const QString &name) const
{
    const QString file = fileOf(name);
    return !file.isEmpty() && QFileInfo(file).isFile();
}

QString PhotoFolder::nameFor(const QString &gono)
{
    QString name = gono;
    // "12/3" becomes "12_3.jpg", a name fileOf accepts.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name + QStringLiteral(".jpg");
}

bool PhotoFolder::write(const QString &name, const QByteArray &bytes, QString *error) const
{
    const QString file = fileOf(name);
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (file.isEmpty())
        return fail(QStringLiteral("사진 파일 이름이 올바르지 않습니다."));
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("사진 폴더를 만들 수 없습니다: %1").arg(m_folder));
    // QSaveFile writes beside the target and renames over it only when everything is written
    QSaveFile out(file);
    // A short write counts as a failure before commit. Without a commit the unfinished new file is
    // discarded and the old photo stays.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(out.errorString());
    return true;
}

bool PhotoFolder::copyIn(const QString &sourceFile, const QString &name, QString *error) const
{
    const QString target = fileOf(name);
    // Copying a file onto itself returns true without reading or rewriting it.
    if (!target.isEmpty() &&
        QFileInfo(sourceFile).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return true; // already the member's photo
    QFile in(sourceFile);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    return write(name, in.readAll(), error);
}

bool PhotoFolder::remove(const QString &name) const
{
    const QString file = fileOf(name);
    // Invalid names and missing files both count as already removed.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return true;
    return QFile::remove(file);
}

bool PhotoFolder::rename(const QString &from, const QString &to) const
{
    const QString source = fileOf(from);
    const QString target = fileOf(to);
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile())
        return false;
    return QFile::rename(source, target);
}
