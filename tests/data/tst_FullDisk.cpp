#include "base/IniFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A data folder on a disk that fills up: a small tmpfs mounted in a mount namespace of the
// desk process's own (so nothing outside the test sees it, and it goes with the process).
// A refused post says in Korean that the disk is full, the totals stay equal to the rows
// that were stored, and a start on a full disk says what is wrong and that the file was
// left as it was.
namespace {

bool canMount()
{
    QProcess p;
    p.start(QStringLiteral("unshare"),
            {"-m", "sh", "-c", "mount -t tmpfs -o size=64k tmpfs \"$1\"", "sh", QDir::tempPath()});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Desk B on a program folder whose data folder is a tmpfs of `size`.
class DeskOnSmallDisk
{
public:
    DeskOnSmallDisk(const QString &programFolder, const QString &dataFolder, const QString &size)
    {
        m_p.start(QStringLiteral("unshare"),
                  {"-m", "sh", "-c", "mount -t tmpfs -o size=$1 tmpfs \"$2\" && exec \"$3\" \"$4\"",
                   "sh", size, dataFolder, QStringLiteral(FIT_DESK), programFolder});
        m_p.waitForStarted();
    }
    ~DeskOnSmallDisk()
    {
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(10000))
            m_p.kill();
    }
    QString readLine()
    {
        while (!m_p.canReadLine())
            if (!m_p.waitForReadyRead(120000))
                return QStringLiteral("no answer");
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    QString run(const QString &command)
    {
        m_p.write((command + QLatin1Char('\n')).toUtf8());
        return readLine();
    }

private:
    QProcess m_p;
};

// A program folder whose alias names `data` (the mount point).
void prepareProgramFolder(const QTemporaryDir &dir, QString *data)
{
    *data = dir.filePath("Data");
    QVERIFY(QDir().mkpath(*data));
    QVERIFY(QDir().mkpath(dir.filePath("store")));
    TIniFile cfg(dir.filePath("store/fitstore.cfg"));
    QVERIFY(cfg.writeString("FmData", "TYPE", "STANDARD"));
    QVERIFY(cfg.writeString("FmData", "PATH", *data));
    QVERIFY(cfg.writeString("FmData", "DEFAULT DRIVER", "SQLITE"));
}

} // namespace

class tst_FullDisk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!canMount())
            QSKIP("a private tmpfs needs mount namespaces (root)");
    }

    void refusedPostSaysTheDiskIsFull()
    {
        QTemporaryDir dir;
        QString data;
        prepareProgramFolder(dir, &data);
        DeskOnSmallDisk desk(dir.path(), data, "1m");
        QCOMPARE(desk.readLine(), QStringLiteral("ready"));
        QCOMPARE(desk.run("new 김민지"), QStringLiteral("ok 00001"));
        const QString refused = desk.run("fill 1000");
        QVERIFY2(refused.startsWith("fail 디스크 공간이 부족하여 저장하지 못했습니다."),
                 qPrintable(refused));
        QVERIFY2(refused.contains("database or disk is full"), qPrintable(refused));
        QVERIFY2(!refused.contains("cannot rollback"), qPrintable(refused));
        // what was acknowledged is there, and the totals are those of the stored rows
        const QString check = desk.run("check");
        QVERIFY2(check.startsWith("ok "), qPrintable(check));
        QVERIFY2(check.mid(3).toInt() > 0, qPrintable(check));
    }

    void startOnAFullDisk()
    {
        QTemporaryDir dir;
        QString data;
        prepareProgramFolder(dir, &data);
        DeskOnSmallDisk desk(dir.path(), data, "40k");
        const QString refused = desk.readLine();
        QVERIFY2(refused.startsWith("fail 디스크 공간이 부족하여 저장하지 못했습니다."),
                 qPrintable(refused));
        QVERIFY2(refused.contains("fitdesk.db)은 그대로 두었습니다"), qPrintable(refused));
        QVERIFY2(refused.contains("(자세한 내용: database or disk is full"), qPrintable(refused));
    }
};

QTEST_GUILESS_MAIN(tst_FullDisk)
#include "tst_FullDisk.moc"
