/*
 * Writes small settings files into temporary folders, runs one TIniFile call on each and compares
 * the file's exact bytes afterwards. A fresh TIniFile then reads the value back, so the check goes
 * by what was saved to disk.
 */
#include "base/IniFile.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Settings files are edited by hand too: a write changes the line of its key and nothing
// else, a value written as it stands leaves the file alone, and a key that appears twice is
// read and written at the same place.
namespace {

// A file that cannot be opened gives empty bytes.
QByteArray content(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open fails the running test through QVERIFY, and the bytes are flushed when f closes at
// the end of scope.
void put(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class tst_IniFile : public QObject
{
    Q_OBJECT
private slots:
    void writeKeepsEveryOtherLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The base file has a leading comment, a comment inside a section, a blank line and a line
        // with no equals sign, and each row built on it must keep all of these byte for byte.
        const QByteArray store = "; club server, set up by the dealer\n"
                                 "[FmData]\n"
                                 "TYPE=STANDARD\n"
                                 "# the data folder\n"
                                 "PATH=/srv/fit/Data\n"
                                 "LANGDRIVER=ascii\n"
                                 "\n"
                                 "[Unknown]\n"
                                 "some line the program does not know\n";
        QTest::newRow("change a value")
            << store << "FmData"
            << "PATH"
            << "/srv/club/Data" << QByteArray(store).replace("/srv/fit/Data", "/srv/club/Data");
        // The lowercase name still finds [FmData], and the new key goes right after LANGDRIVER,
        // before the blank line that ends the section.
        QTest::newRow("new key after the section's last key")
            << store << "fmdata"
            << "ENABLE BCD"
            << "FALSE"
            << QByteArray(store).replace("LANGDRIVER=ascii\n",
                                         "LANGDRIVER=ascii\nENABLE BCD=FALSE\n");
        // A section that is not in the file is appended after one blank line.
        QTest::newRow("new section at the end") << store << "Other"
                                                << "PATH"
                                                << "/x" << store + "\n[Other]\nPATH=/x\n";
        // The CRLF endings of the file carry over to the rewritten line.
        QTest::newRow("line breaks of the file kept")
            << QByteArray("[VerInfo]\r\nVer=320\r\n; note\r\n") << "VerInfo"
            << "Ver"
            << "330" << QByteArray("[VerInfo]\r\nVer=330\r\n; note\r\n");
        // a section written twice: read from the first occurrence and written there
        QTest::newRow("section twice")
            << QByteArray("[VerInfo]\nVer=310\n[LastExec]\n0=2024-01-01\n[VerInfo]\nVer=320\n")
            << "VerInfo"
            << "Ver"
            << "330"
            << QByteArray("[VerInfo]\nVer=330\n[LastExec]\n0=2024-01-01\n[VerInfo]\nVer=320\n");
    }
    void writeKeepsEveryOtherLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString file = dir.filePath("fitdesk.ini");
        put(file, before);
        TIniFile ini(file);
        // The write must report success, and the whole file must then equal the expected bytes.
        QVERIFY(ini.writeString(section, key, value));
        QCOMPARE(content(file), after);
        QCOMPARE(TIniFile(file).readString(section, key), value);
    }

    void sectionTwiceReadWhereItIsWritten()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("fitdesk.ini");
        put(file, "[VerInfo]\nVer=310\n[VerInfo]\nVer=320\n");
        TIniFile ini(file);
        // With the section present twice, the first value 310 is read, and the write lands in that
        // same section.
        QCOMPARE(ini.readInteger("VerInfo", "Ver", 0), 310);
        QVERIFY(ini.writeInteger("VerInfo", "Ver", 330));
        // the next start reads what this one wrote, and has nothing left to write
        QCOMPARE(TIniFile(file).readInteger("VerInfo", "Ver", 0), 330);
        const QByteArray written = content(file);
        // Writing the value that is already stored returns true and leaves the bytes as they were.
        QVERIFY(TIniFile(file).writeInteger("VerInfo", "Ver", 330));
        QCOMPARE(content(file), written);
    }

    void unchangedValueLeavesTheFileAlone()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("fitdesk.ini");
        put(file, "[VerInfo]\nVer=330\n[SOUND]\n0=1\n");
        // With the folder locked, the four calls below still succeed because none changes
        // anything: the same number, true matching the stored 1, and a key and a section that are
        // both absent.
        Unwritable locked(dir.path());
        if (!locked.ok())
            QSKIP("cannot make a folder unwritable here");
        TIniFile ini(file);
        QVERIFY(ini.writeInteger("VerInfo", "Ver", 330));
        QVERIFY(ini.writeBool("SOUND", "0", true));
        QVERIFY(ini.deleteKey("VISIT", "0"));
        QVERIFY(ini.eraseSection("CUST"));
        // a real change cannot be saved in that folder, and says so
        QVERIFY(!ini.writeInteger("VerInfo", "Ver", 331));
        QVERIFY(!ini.lastError().isEmpty());
        QCOMPARE(TIniFile(file).readInteger("VerInfo", "Ver", 0), 330);
    }

    void eraseAndDeleteKeepComments()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("fitdesk.ini");
        put(file, "; layouts\n[CUST]\nGono=0,80,1\n[Fitmora]\n; first password\n"
                  "InitialPassword=4321\nSntpServer=time\n");
        TIniFile ini(file);
        // Section names match regardless of case. Erasing removes the header and its keys but
        // keeps the comment above them, and deleteKey drops only its own line, so the comment
        // inside [Fitmora] stays.
        QVERIFY(ini.eraseSection("cust"));
        QVERIFY(ini.deleteKey("Fitmora", "SntpServer"));
        QCOMPARE(content(file),
                 QByteArray("; layouts\n[Fitmora]\n; first password\nInitialPassword=4321\n"));
    }
};

// No widgets are needed, so QTEST_GUILESS_MAIN's QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
