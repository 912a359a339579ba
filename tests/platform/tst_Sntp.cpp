/*
 * Checks Sntp::query against a chronyd started on loopback. initTestCase picks a free UDP port,
 * writes a configuration into a temporary directory, starts the daemon and polls until it answers.
 * The test slots then query that port, and cleanupTestCase stops the process.
 */
#include "platform/Sntp.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

// The clock synchronisation against a real time server: chronyd serving on loopback.
class tst_Sntp : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QProcess m_chrony;
    quint16 m_port = 0;

    // Port 0 lets the system pick an unused port; the socket closes on return, which leaves the
    // port for chronyd.
    static quint16 freeUdpPort()
    {
        QUdpSocket s;
        s.bind(QHostAddress::LocalHost, 0);
        return s.localPort();
    }

private slots:
    void initTestCase()
    {
        const QString chronyd = QStandardPaths::findExecutable(
            QStringLiteral("chronyd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (chronyd.isEmpty())
            QFAIL("chronyd is not installed (package chrony)");
        m_port = freeUdpPort();
        QFile conf(m_dir.filePath("chrony.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("port %1\nbindaddress 127.0.0.1\nallow 127.0.0.1\n"
                                  "local stratum 8\ncmdport 0\nbindcmdaddress /\n"
                                  "pidfile %2/chronyd.pid\ndriftfile %2/drift\n")
                       .arg(m_port)
                       .arg(m_dir.path())
                       .toUtf8());
        conf.close();
        // -d keeps chronyd in the foreground logging to stderr, which the failure message below
        // reads; -x leaves the system clock alone.
        m_chrony.start(chronyd, {"-f", conf.fileName(), "-d", "-x", "-u", "root"});
        QVERIFY(m_chrony.waitForStarted());
        // ready in well under a second; ask until it answers
        bool up = false;
        // At most 40 rounds of a 250 ms query and a 100 ms wait, about 14 seconds in all.
        for (int i = 0; i < 40 && !up; ++i) {
            up = Sntp::query(QStringLiteral("127.0.0.1"), m_port, 250).has_value();
            if (!up)
                QTest::qWait(100);
        }
        QVERIFY2(up, m_chrony.readAllStandardError().constData());
    }

    void cleanupTestCase()
    {
        m_chrony.terminate();
        m_chrony.waitForFinished(3000);
    }

    void offsetFromServer()
    {
        const auto e = Sntp::query(QStringLiteral("127.0.0.1"), m_port, 500);
        QVERIFY(e.has_value());
        // the server runs on this machine's clock
        QVERIFY2(qAbs(e->offsetMs) < 1000, qPrintable(QString::number(e->offsetMs)));
        QVERIFY(e->roundTripMs >= 0);
    }

    void noServerIsSilent()
    {
        const quint16 idle = freeUdpPort();
        QVERIFY(!Sntp::query(QStringLiteral("127.0.0.1"), idle, 300).has_value());
        // A name under the reserved .invalid domain never resolves, so it gives no result either.
        QVERIFY(!Sntp::query(QStringLiteral("no-such-host.invalid"), 123, 300).has_value());
    }
};

QTEST_GUILESS_MAIN(tst_Sntp)
#include "tst_Sntp.moc"
