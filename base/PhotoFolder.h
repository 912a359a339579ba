#pragma once

#include <QByteArray>
#include <QString>

// The photo folder and the member photos in it. A stored photo name (Gomast.imgpath) is a file
// name inside the folder and nothing else: a name with a folder in it, "." or ".." names no
// file, so a row copied from elsewhere can never make the program read, move or delete a file
// outside the folder.
class PhotoFolder
{
public:
    explicit PhotoFolder(QString folder);

    QString folder() const { return m_folder; }
    // the file of a stored name; empty for an empty name or one that is not a plain file name
    QString fileOf(const QString &name) const;
    bool exists(const QString &name) const;

    // The photo name of a member number: the number with ".jpg"; separators of folders in a
    // number become "_".
    static QString nameFor(const QString &gono);

    // Writes `bytes` as the photo `name`. They go to a new file beside the old photo, which is
    // replaced only once the new one is complete: a failure (a full disk) keeps the old photo.
    // The folder is made when it is missing.
    bool write(const QString &name, const QByteArray &bytes, QString *error = nullptr) const;
    // Copies a file in as the photo `name`, with the same care.
    bool copyIn(const QString &sourceFile, const QString &name, QString *error = nullptr) const;
    // Removes the photo; true when it is gone (or was never there).
    bool remove(const QString &name) const;
    // Renames a photo; false when there is none or a photo of the new name is there already.
    bool rename(const QString &from, const QString &to) const;

private:
    QString m_folder;
};
