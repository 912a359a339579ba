#include "platform/InstanceGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

// One copy per user session: a running copy (a process of its own) keeps a second one out
// and is asked to come to the front; a copy that was killed keeps nobody out; the lock
// belongs to the session's own runtime folder, so another session is never kept out.
namespace {

// The first copy, in a process of its own: this test program started with "--hold FOLDER".
// It says "held" or "refused", then "shown" whenever a second copy asks it to the front.
int hold(const QString &folder)
{
    InstanceGuard guard(QStringLiteral("Fitmora+"), folder);
    if (!guard.acquired()) {
        std::printf("refused\n");
        return 1;
    }
    QObject::connect(&guard, &InstanceGuard::showRequested, [] {
        std::printf("shown\n");
        std::fflush(stdout);
    });
    if (!guard.listen())
        return 2;
    std::printf("held\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

class FirstCopy
{
public:
    explicit FirstCopy(const QString &folder)
    {
        m_p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), folder});
        m_p.waitForStarted();
    }
    ~FirstCopy()
    {
        m_p.kill();
        m_p.waitForFinished();
    }
    QString line()
    {
        while (!m_p.canReadLine())
            if (!m_p.waitForReadyRead(20000))
                return QStringLiteral("no answer");
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    void killHard()
    {
        ::kill(pid_t(m_p.processId()), SIGKILL);
        m_p.waitForFinished();
    }

private:
    QProcess m_p;
};

} // namespace

class tst_InstanceGuard : public QObject
{
    Q_OBJECT
private slots:
    void secondCopyRefusedAndFirstAskedToTheFront()
    {
        QTemporaryDir runtime;
        FirstCopy first(runtime.path());
        QCOMPARE(first.line(), QStringLiteral("held"));
        InstanceGuard second(QStringLiteral("Fitmora+"), runtime.path());
        QVERIFY(!second.acquired());
        QVERIFY(second.askRunningToShow());
        QCOMPARE(first.line(), QStringLiteral("shown"));
    }

    void killedCopyKeepsNobodyOut()
    {
        QTemporaryDir runtime;
        FirstCopy first(runtime.path());
        QCOMPARE(first.line(), QStringLiteral("held"));
        first.killHard();
        // its lock and socket are still there, left by a process that no longer runs
        QVERIFY(QFileInfo::exists(runtime.filePath("Fitmora+.lock")));
        InstanceGuard next(QStringLiteral("Fitmora+"), runtime.path());
        QVERIFY(next.acquired());
        QVERIFY(next.listen());
        // and keeps out a copy started after it
        FirstCopy third(runtime.path());
        QCOMPARE(third.line(), QStringLiteral("refused"));
    }

    void lockBelongsToTheSession()
    {
        // by default the lock lives in the session's runtime folder, not in the temporary
        // folder every user shares
        InstanceGuard guard;
        QVERIFY(guard.acquired());
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QCOMPARE(QFileInfo(guard.lockFile()).absolutePath(), QFileInfo(runtime).absoluteFilePath());
        QVERIFY(!guard.lockFile().startsWith(QDir::tempPath() + "/"));
        // another session (another runtime folder) is not kept out by this one
        QTemporaryDir otherSession;
        InstanceGuard other(QStringLiteral("Fitmora+"), otherSession.path());
        QVERIFY(other.acquired());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0)
        return hold(QString::fromLocal8Bit(argv[2]));
    tst_InstanceGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InstanceGuard.moc"
