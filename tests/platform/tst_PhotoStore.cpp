/*
 * Tests a folder-backed photo store and a recording fake against the same rules. Importing a
 * picked file keeps JPEG bytes as they are, re-encodes BMP as JPEG, refuses PNG with a fixed
 * message, and fails on a non-picture; a refused or failed import leaves the earlier photo in
 * place. Names that climb out of the folder are neither read nor written, and a rename onto a
 * taken name is refused. All tests share one temporary directory held by the test object. The
 * photo folder inside it is emptied before every function and data row, and picked files sit
 * beside it, outside the folder.
 */
#include "platform/PhotoStore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty array when the file can't be opened, so a missing photo compares as empty bytes
// rather than failing here.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// a picture with a little to see in it, so that a conversion has something to keep
QImage picture(int width, int height)
{
    // Red grows with x and green with y, e.g. at x = 20 of width 40 red is 20 * 255 / 40 = 127.
    // Later checks rely on the width and height given here.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return image;
}

// the format a file's content is in, whatever its name says
QByteArray formatOf(const QString &file)
{
    // Without content detection the reader would trust the suffix, and a BMP saved as "picked.jpg"
    // would be reported as JPEG.
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

} // namespace

// Member photos as files: what the user picks is stored in the photo folder as a JPEG.
class tst_PhotoStore : public QObject
{
    Q_OBJECT
private:
    // This directory lives as long as the test object, across every row, which is why init must
    // clear the photo folder.
    QTemporaryDir m_dir;
    QString photos() const { return m_dir.filePath("Images"); }
    QString photo(const QString &name) const { return QDir(photos()).filePath(name); }

    // a picked file in `format`, under a name with `suffix`
    QString picked(const char *format, const QString &suffix)
    {
        // Removing first means a row whose save fails leaves no file from an earlier row under
        // this name.
        const QString file = m_dir.filePath("picked." + suffix);
        QFile::remove(file);
        // The "none" format writes plain text, which no image reader decodes, to produce the
        // Failed outcome.
        if (qstrcmp(format, "none") == 0) {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write("not a picture at all");
        } else {
            // The content is saved in the requested format whatever the suffix says, so content
            // and name can disagree.
            picture(40, 30).save(file, format);
        }
        return file;
    }

private slots:
    // Runs before every function and every data row, so each starts with no photos; the final
    // single-file check in importFile depends on it.
    void init() { QDir(photos()).removeRecursively(); }

    void importFile_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("suffix");
        // Outcomes are stored as int and compared as int.
        QTest::addColumn<int>("outcome");
        QTest::newRow("JPEG kept as it is")
            << QByteArray("JPEG") << "jpg" << int(PhotoStore::Result::Outcome::Stored);
        QTest::newRow("BMP becomes JPEG")
            << QByteArray("BMP") << "bmp" << int(PhotoStore::Result::Outcome::Stored);
        // These rows give the content one format and the name another, so they pass only if the
        // store judges by content.
        QTest::newRow("BMP named .jpg")
            << QByteArray("BMP") << "jpg" << int(PhotoStore::Result::Outcome::Stored);
        QTest::newRow("PNG refused")
            << QByteArray("PNG") << "png" << int(PhotoStore::Result::Outcome::Unsupported);
        QTest::newRow("PNG named .jpg refused")
            << QByteArray("PNG") << "jpg" << int(PhotoStore::Result::Outcome::Unsupported);
        QTest::newRow("not a picture")
            << QByteArray("none") << "jpg" << int(PhotoStore::Result::Outcome::Failed);
    }
    void importFile()
    {
        QFETCH(QByteArray, format);
        QFETCH(QString, suffix);
        QFETCH(int, outcome);
        // Importing onto "00001.jpg" below replaces this earlier photo, and its bytes are the
        // baseline for a refused import.
        FilePhotoStore store(photos());
        // the member's earlier photo
        QVERIFY(store.storeImage(picture(8, 8), "00001.jpg").ok());
        const QByteArray before = readAll(photo("00001.jpg"));

        const QString source = picked(format.constData(), suffix);
        const PhotoStore::Result r = store.importFile(source, "00001.jpg");
        QCOMPARE(int(r.outcome), outcome);
        const QByteArray stored = readAll(photo("00001.jpg"));
        if (!r.ok()) {
            // A refusal must carry this exact text; other failures need only some message.
            if (r.outcome == PhotoStore::Result::Outcome::Unsupported)
                QCOMPARE(r.message, QString("파일을 형식이 BMP 또는 JPG 형식만 지원됩니다."));
            else
                QVERIFY(!r.message.isEmpty());
            QCOMPARE(stored, before); // the old photo stays
        } else if (format == "JPEG") {
            // A JPEG source is copied, not re-encoded, so the stored bytes equal the picked
            // file's.
            QCOMPARE(stored, readAll(source)); // byte for byte
        } else {
            // A converted photo must be JPEG by content and keep the 40 by 30 size that picked()
            // drew.
            QCOMPARE(formatOf(photo("00001.jpg")), QByteArray("jpeg"));
            QCOMPARE(store.load("00001.jpg").size(), QSize(40, 30));
        }
        // Whatever the outcome, only the target file remains: no leftover temporary file and no
        // copy under the source's name.
        QCOMPARE(QDir(photos()).entryList(QDir::Files), QStringList{"00001.jpg"});
    }

    void storeAndLoad()
    {
        FilePhotoStore store(photos());
        QVERIFY(store.storeImage(picture(64, 48), "00002.jpg").ok());
        QCOMPARE(formatOf(photo("00002.jpg")), QByteArray("jpeg"));
        QCOMPARE(store.load("00002.jpg").size(), QSize(64, 48));
        // An empty image is refused and nothing is written under its name.
        QVERIFY(!store.storeImage(QImage(), "00003.jpg").ok());
        QVERIFY(!QFile::exists(photo("00003.jpg")));
        // a name that leaves the folder is neither read nor written
        picture(4, 4).save(m_dir.filePath("outside.jpg"), "JPEG");
        QVERIFY(store.load("../outside.jpg").isNull());
        QVERIFY(!store.storeImage(picture(4, 4), "../written.jpg").ok());
        QVERIFY(!QFile::exists(m_dir.filePath("written.jpg")));
    }

    void renameAndRemove()
    {
        FilePhotoStore store(photos());
        QVERIFY(store.storeImage(picture(10, 10), "00001.jpg").ok());
        QVERIFY(store.storeImage(picture(20, 20), "00002.jpg").ok());
        // The sizes tell the files apart: 00002 must still be the 20 by 20 one after the refused
        // rename.
        QVERIFY(!store.rename("00001.jpg", "00002.jpg")); // taken
        QCOMPARE(store.load("00002.jpg").size(), QSize(20, 20));
        QVERIFY(store.rename("00001.jpg", "00003.jpg"));
        // The 10 by 10 size shows it is the former 00001 that now answers to 00003.
        QCOMPARE(store.load("00003.jpg").size(), QSize(10, 10));
        QVERIFY(store.load("00001.jpg").isNull());
        QVERIFY(store.remove("00003.jpg"));
        QVERIFY(store.load("00003.jpg").isNull());
    }

    // the fake that windows are tested with judges the picked files as the real store does
    void recordingStore()
    {
        // The fake keeps photos in its photos map and logs each call in calls, with no files
        // written.
        RecordingPhotoStore store;
        const QString bmp = picked("BMP", "bmp");
        QVERIFY(store.importFile(bmp, "00001.jpg").ok());
        const QString png = picked("PNG", "png");
        const PhotoStore::Result refused = store.importFile(png, "00002.jpg");
        QCOMPARE(int(refused.outcome), int(PhotoStore::Result::Outcome::Unsupported));
        // The fake's refusal uses the PhotoStore::UnsupportedFormat constant, the same text the
        // folder store is checked against.
        QCOMPARE(refused.message, PhotoStore::UnsupportedFormat);
        QVERIFY(store.storeImage(picture(5, 5), "00002.jpg").ok());
        QVERIFY(!store.rename("00001.jpg", "00002.jpg"));
        QVERIFY(store.rename("00001.jpg", "00003.jpg"));
        QVERIFY(store.remove("00002.jpg"));
        // 00001 became 00003 and 00002 was removed, so one key remains.
        QCOMPARE(store.photos.keys(), QList<QString>{"00003.jpg"});
        // The photo was imported from the 40 by 30 BMP, so the fake decodes picked files rather
        // than storing placeholders.
        QCOMPARE(store.load("00003.jpg").size(), QSize(40, 30));
        // Refused imports and refused renames are logged too, in the order they were made.
        QCOMPARE(store.calls,
                 (QStringList{"import " + bmp + " 00001.jpg", "import " + png + " 00002.jpg",
                              "store 00002.jpg", "rename 00001.jpg 00002.jpg",
                              "rename 00001.jpg 00003.jpg", "remove 00002.jpg"}));
    }
};

QTEST_MAIN(tst_PhotoStore)
#include "tst_PhotoStore.moc"
