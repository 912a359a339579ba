#pragma once

#include "base/PhotoFolder.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

// Member photos as pictures: a file the user picks, a camera still, or a photo to show. The
// files themselves follow the rules of the photo folder (PhotoFolder): a new photo replaces the
// old one only once it is complete.
class PhotoStore
{
public:
    struct Result
    {
        enum class Outcome { Stored, Unsupported, Failed };
        Outcome outcome = Outcome::Stored;
        QString message; // what to show when not stored
        bool ok() const { return outcome == Outcome::Stored; }
    };

    virtual ~PhotoStore() = default;

    // A picture file chosen by the user, stored as the photo `name`: a JPEG as it is, a BMP
    // converted to JPEG; any other format is refused ("Unsupported").
    virtual Result importFile(const QString &sourceFile, const QString &name) = 0;
    // A picture (a camera still) stored as the photo `name` in JPEG.
    virtual Result storeImage(const QImage &image, const QString &name) = 0;
    // The photo `name`; a null image when there is none.
    virtual QImage load(const QString &name) const = 0;
    virtual bool remove(const QString &name) = 0;
    virtual bool rename(const QString &from, const QString &to) = 0;

    inline static const QString UnsupportedFormat =
        QStringLiteral("파일을 형식이 BMP 또는 JPG 형식만 지원됩니다.");
};

// The photo folder on disk.
class FilePhotoStore : public PhotoStore
{
public:
    explicit FilePhotoStore(const QString &folder);

    Result importFile(const QString &sourceFile, const QString &name) override;
    Result storeImage(const QImage &image, const QString &name) override;
    QImage load(const QString &name) const override;
    bool remove(const QString &name) override;
    bool rename(const QString &from, const QString &to) override;

private:
    PhotoFolder m_folder;
};

// Keeps photos in memory and records every call (tests).
class RecordingPhotoStore : public PhotoStore
{
public:
    Result importFile(const QString &sourceFile, const QString &name) override;
    Result storeImage(const QImage &image, const QString &name) override;
    QImage load(const QString &name) const override { return photos.value(name); }
    bool remove(const QString &name) override;
    bool rename(const QString &from, const QString &to) override;

    QHash<QString, QImage> photos;
    // "import <source> <name>", "store <name>", "remove <name>", "rename <from> <to>"
    QStringList calls;
};
