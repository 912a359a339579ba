/*
 * Kills a row-posting process three times over on one data folder, then checks that every id it
 * printed is stored and that the file passes SQLite's integrity check.
 */
#include "data/TDatabase.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// A post that has returned is on disk: a process killed in the middle of a stream of
// posts loses none of the rows it had acknowledged.
class tst_CrashSafety : public QObject
{
    Q_OBJECT
private slots:
    void killedWhilePosting()
    {
        QTemporaryDir dir;
        QList<qint64> acknowledged;
        for (int round = 0; round < 3; ++round) {
            QProcess p;
            // FIT_POSTSTREAM is the helper program's path; given the folder, it posts rows and
            // prints each acknowledged id on its own line.
            p.start(QStringLiteral(FIT_POSTSTREAM), {dir.path()});
            QVERIFY(p.waitForStarted());
            QByteArray out;
            // Reads until the total reaches 200 more ids per round (600 after round 2) or 20 s
            // pass without output; a trailing partial line waits in out for the next read.
            while (acknowledged.size() < (round + 1) * 200 && p.waitForReadyRead(20000)) {
                out += p.readAllStandardOutput();
                const int nl = out.lastIndexOf('\n');
                if (nl < 0)
                    continue;
                for (const QByteArray &line : out.left(nl).split('\n'))
                    if (!line.isEmpty())
                        acknowledged.append(line.toLongLong());
                out = out.mid(nl + 1);
            }
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            QVERIFY(acknowledged.size() >= (round + 1) * 200);
        }
        TDatabase db;
        QVERIFY(db.open(dir.path() + QStringLiteral("/Data")));
        QSqlQuery q(db.db());
        QSet<qint64> stored;
        QVERIFY(q.exec(QStringLiteral("SELECT No FROM Visit")));
        while (q.next())
            stored.insert(q.value(0).toLongLong());
        for (qint64 id : acknowledged)
            QVERIFY2(stored.contains(id), qPrintable(QString::number(id)));
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(tst_CrashSafety)
#include "tst_CrashSafety.moc"
