/*
 * Exercises PhotoFolder, which maps stored photo names to files in one folder and refuses, in
 * every operation, names that would reach outside it or into a subfolder. All slots share one
 * temporary root that lives as long as the test object. init rebuilds an empty Images folder there
 * and rewrites a file beside it that every slot can check stays untouched. Disk-full and read-only
 * failures are produced with a per-process file size limit and with folder permissions.
 */
#include "base/PhotoFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that cannot be opened reads as <missing>, so a vanished photo is told apart from an empty
// one.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// True only when the file opens and all of the bytes are written.
bool writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Files written by this process stop growing at `bytes`, as on a full disk; lifted again
// when it goes out of scope.
class FileSizeLimit
{
public:
    // RLIMIT_FSIZE caps the size of files this process writes; only the soft limit is lowered, and
    // the hard limit stays as it was.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ would end the whole test run, so it is ignored while the limit holds.
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the old limit and then the old handler, the reverse of the constructor's order.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    // Copying is deleted, so the old limit is restored only once.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // m_old holds the limits in force before the change, and m_oldSignal holds the SIGXFSZ handler
    // that std::signal returned.
    rlimit m_old{};
    void (*m_oldSignal)(int) = nullptr;
};

} // namespace

// The photo folder: stored names never reach outside it, and a new photo replaces the old
// one only once it is complete.
class tst_PhotoFolder : public QObject
{
    Q_OBJECT
private:
    // Created with the test object and removed with it; every slot works under this root.
    QTemporaryDir m_root;
    QString photos() const { return m_root.filePath("Images"); }
    // a file beside the photo folder that no stored name may touch
    QString outside() const { return m_root.filePath("secret.jpg"); }

private slots:
    // Runs before each slot, so whatever an earlier slot left in Images is gone and the outside
    // file holds its known content again.
    void init()
    {
        QDir(photos()).removeRecursively();
        QVERIFY(QDir().mkpath(photos()));
        QVERIFY(writeFile(outside(), "outside"));
    }

    void nameWithAFolderNamesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("up a folder") << "../secret.jpg";
        QTest::newRow("up, Windows separator") << "..\\secret.jpg";
        QTest::newRow("up to a free name") << "../elsewhere.jpg";
        // An absolute path to the outside file must be refused just like a relative one.
        QTest::newRow("absolute") << QString(m_root.filePath("secret.jpg"));
        QTest::newRow("into a subfolder") << "sub/00001.jpg";
    }
    void nameWithAFolderNamesNoFile()
    {
        QFETCH(QString, name);
        const PhotoFolder folder(photos());
        QVERIFY(folder.write("00001.jpg", "photo"));
        // A refused name maps to an empty path, and every call below fails with it; the result of
        // remove is not checked, only that nothing is touched.
        QCOMPARE(folder.fileOf(name), QString());
        QVERIFY(!folder.exists(name));
        QString error;
        QVERIFY(!folder.write(name, "new", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!folder.copyIn(folder.fileOf("00001.jpg"), name));
        QVERIFY(!folder.rename(name, "00002.jpg"));
        QVERIFY(!folder.rename("00001.jpg", name));
        folder.remove(name);
        // the file beside the folder is as it was, and the folder holds what it held
        QCOMPARE(readAll(outside()), QByteArray("outside"));
        QCOMPARE(QDir(photos()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"00001.jpg"});
        QCOMPARE(readAll(folder.fileOf("00001.jpg")), QByteArray("photo"));
    }

    void plainNamesStayInside()
    {
        const PhotoFolder folder(photos());
        QCOMPARE(folder.fileOf("00001.jpg"), QDir(photos()).filePath("00001.jpg"));
        // separators in a member number do not make a folder of the name
        QCOMPARE(PhotoFolder::nameFor("00001"), QString("00001.jpg"));
        // nameFor turns each slash or backslash into an underscore and adds .jpg, so ../00001
        // becomes .._00001.jpg, a plain name inside the folder.
        QCOMPARE(PhotoFolder::nameFor("../00001"), QString(".._00001.jpg"));
        QCOMPARE(PhotoFolder::nameFor("a\\b"), QString("a_b.jpg"));
        // A name built from ../../secret still gets a path, because nameFor leaves no separator in
        // it.
        QVERIFY(!folder.fileOf(PhotoFolder::nameFor("../../secret")).isEmpty());
    }

    void writeMakesTheFolder()
    {
        // The nested folder does not exist yet, and write creates it.
        const PhotoFolder folder(m_root.filePath("new/Images"));
        QVERIFY(folder.write("00001.jpg", "photo"));
        QCOMPARE(readAll(folder.fileOf("00001.jpg")), QByteArray("photo"));
    }

    void failedWriteKeepsTheOldPhoto_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("full disk") << "full";
        QTest::newRow("read-only folder") << "read-only";
    }
    void failedWriteKeepsTheOldPhoto()
    {
        QFETCH(QString, cause);
        const PhotoFolder folder(photos());
        QVERIFY(folder.write("00001.jpg", "old photo"));
        const QByteArray large(256 * 1024, 'x');
        QString error;
        bool written = true;
        if (cause == "full") {
            // A 64 KiB cap against 256 KiB of data makes the write fail part way; the limit lifts
            // when this block ends, before the checks run.
            const FileSizeLimit limit(64 * 1024);
            written = folder.write("00001.jpg", large, &error);
        } else {
            QFile::Permissions was = QFile::permissions(photos());
            // With owner read and execute only, files can be read but not created in the folder.
            QVERIFY(QFile::setPermissions(photos(), QFile::ReadOwner | QFile::ExeOwner));
            // the superuser writes into read-only folders all the same
            const bool bypassed = writeFile(QDir(photos()).filePath("probe"), "x");
            if (!bypassed)
                written = folder.write("00001.jpg", large, &error);
            QFile::setPermissions(photos(), was);
            if (bypassed)
                QSKIP("this user writes into read-only folders");
        }
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        // Under either failure, the old content survives.
        QCOMPARE(readAll(folder.fileOf("00001.jpg")), QByteArray("old photo"));
        // no half-written file is left beside it
        QCOMPARE(QDir(photos()).entryList(QDir::Files), QStringList{"00001.jpg"});
    }

    void copyIn()
    {
        const PhotoFolder folder(photos());
        const QString source = m_root.filePath("picked.jpg");
        QVERIFY(writeFile(source, "picked"));
        QVERIFY(folder.copyIn(source, "00002.jpg"));
        QCOMPARE(readAll(folder.fileOf("00002.jpg")), QByteArray("picked"));
        // the member's own photo picked again stays as it is
        QVERIFY(folder.copyIn(folder.fileOf("00002.jpg"), "00002.jpg"));
        QCOMPARE(readAll(folder.fileOf("00002.jpg")), QByteArray("picked"));
        QString error;
        // A missing source fails with a message and creates no target.
        QVERIFY(!folder.copyIn(m_root.filePath("missing.jpg"), "00003.jpg", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!folder.exists("00003.jpg"));
    }

    void rename_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("to a free name")
            << QStringList{"00001.jpg"} << true << QStringList{"00009.jpg"};
        // rename does not overwrite an existing photo, and both files keep their content.
        QTest::newRow("onto another photo") << QStringList{"00001.jpg", "00009.jpg"} << false
                                            << QStringList{"00001.jpg", "00009.jpg"};
        // With no source file, rename returns false and creates nothing.
        QTest::newRow("no photo to rename") << QStringList{} << false << QStringList{};
    }
    void rename()
    {
        QFETCH(QStringList, present);
        QFETCH(bool, renamed);
        QFETCH(QStringList, after);
        const PhotoFolder folder(photos());
        // Each photo's content is its own name, so the checks can tell which file ended up where.
        for (const QString &name : present)
            QVERIFY(folder.write(name, name.toUtf8()));
        QCOMPARE(folder.rename("00001.jpg", "00009.jpg"), renamed);
        QCOMPARE(QDir(photos()).entryList(QDir::Files, QDir::Name), after);
        // every photo still holds its own picture, the one renamed included
        if (renamed)
            QCOMPARE(readAll(folder.fileOf("00009.jpg")), QByteArray("00001.jpg"));
        else
            for (const QString &name : after)
                QCOMPARE(readAll(folder.fileOf(name)), name.toUtf8());
    }

    void remove()
    {
        const PhotoFolder folder(photos());
        QVERIFY(folder.write("00001.jpg", "photo"));
        // remove reports true when the file is gone afterwards, whether or not it was there
        // before.
        QVERIFY(folder.remove("00001.jpg"));
        QVERIFY(!folder.exists("00001.jpg"));
        QVERIFY(folder.remove("00001.jpg")); // gone already
    }
};

// Nothing here draws, so QTEST_GUILESS_MAIN's QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_PhotoFolder)
#include "tst_PhotoFolder.moc"
