/*
 * Stores member photos as JPEG files through PhotoFolder, or in memory for tests. jpegBytes
 * encodes a picture into memory, and an empty result stands for a failed encode, which each writer
 * treats as not stored. A Result built with {} is Stored with no message. A failure carries a text
 * that names the photo's file.
 */
#include "platform/PhotoStore.h"

#include <QBuffer>
#include <QImageReader>

namespace {

QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG"))
        return {};
    return bytes;
}

PhotoStore::Result failed(const QString &message)
{
    return {PhotoStore::Result::Outcome::Failed, message};
}

} // namespace

FilePhotoStore::FilePhotoStore(const QString &folder)
    : m_folder(folder)
{
}

PhotoStore::Result FilePhotoStore::importFile(const QString &sourceFile, const QString &name)
{
    QImageReader reader(sourceFile);
    // The format comes from the file's bytes, not its extension, so a JPEG picture named .bmp is
    // copied in as it is.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    const QImage image = reader.read();
    // Decoding comes before the format check, so a file that cannot be read fails with the
    // reader's message even when its format would be refused.
    if (image.isNull())
        return failed(reader.errorString());
    QString error;
    bool saved = false;
    if (format == "bmp") {
        const QByteArray bytes = jpegBytes(image);
        saved = !bytes.isEmpty() && m_folder.write(name, bytes, &error);
    } else if (format == "jpeg" || format == "jpg") {
        // a JPEG picture is kept as it is
        saved = m_folder.copyIn(sourceFile, name, &error);
    } else {
        return {Result::Outcome::Unsupported, UnsupportedFormat};
    }
    if (!saved)
        return failed(QStringLiteral("사진을 저장할 수 없습니다: %1").arg(m_folder.fileOf(name)));
    return {};
}

PhotoStore::Result FilePhotoStore::storeImage(const QImage &image, const QString &name)
{
    const QByteArray bytes = image.isNull() ? QByteArray() : jpegBytes(image);
    QString error;
    if (bytes.isEmpty() || !m_folder.write(name, bytes, &error))
        return failed(QStringLiteral("사진을 저장할 수 없습니다: %1").arg(m_folder.fileOf(name)));
    return {};
}

QImage FilePhotoStore::load(const QString &name) const
{
    const QString file = m_folder.fileOf(name);
    // An empty path from the folder gives a null image without touching the disk.
    if (file.isEmpty())
        return {};
    return QImage(file);
}

bool FilePhotoStore::remove(const QString &name)
{
    return m_folder.remove(name);
}

bool FilePhotoStore::rename(const QString &from, const QString &to)
{
    return m_folder.rename(from, to);
}

PhotoStore::Result RecordingPhotoStore::importFile(const QString &sourceFile, const QString &name)
{
    calls << QStringLiteral("import %1 %2").arg(sourceFile, name);
    QImageReader reader(sourceFile);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    // Here the format is checked before decoding, so a file of another format is Unsupported even
    // when it cannot be read.
    if (format != "bmp" && format != "jpeg" && format != "jpg")
        return {Result::Outcome::Unsupported, UnsupportedFormat};
    const QImage image = reader.read();
    if (image.isNull())
        return failed(reader.errorString());
    photos.insert(name, image);
    return {};
}

PhotoStore::Result RecordingPhotoStore::storeImage(const QImage &image, const QString &name)
{
    calls << QStringLiteral("store %1").arg(name);
    if (image.isNull())
        return failed(QStringLiteral("사진을 저장할 수 없습니다: %1").arg(name));
    photos.insert(name, image);
    return {};
}

bool RecordingPhotoStore::remove(const QString &name)
{
    // Removing a photo that is not there still counts as done.
    calls << QStringLiteral("remove %1").arg(name);
    photos.remove(name);
    return true;
}

bool RecordingPhotoStore::rename(const QString &from, const QString &to)
{
    // The call is recorded even when refused; a missing source or a name already taken leaves the
    // photos as they were.
    calls << QStringLiteral("rename %1 %2").arg(from, to);
    if (!photos.contains(from) || photos.contains(to))
        return false;
    photos.insert(to, photos.take(from));
    return true;
}
