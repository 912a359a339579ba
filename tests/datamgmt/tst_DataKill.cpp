// Backups and restores run in a process of their own (fit_datajob) that is killed at chosen
// moments, that meets a full disk, or whose data folder cannot be written. The disk and the
// rights are real: a small tmpfs and a read-only view of the folder, in a user and mount
// namespace of the test's own.
#include "DataTestSupport.h"
#include "TestEnv.h"

#include "base/AppPaths.h"
#include "data/DbCreate.h"
#include "data/StoreConfig.h"

#include <QProcess>

#include <csignal>
#include <functional>

namespace {

// The fixed clock passed to the job as --now; kArchiveName is the archive name the tests expect
// for a backup made at this time.
const QString kNow = QStringLiteral("2024-03-15T14:30");
const QString kArchiveName = QStringLiteral("240315_1430.zip");

// lines are the job's stdout lines in order. killed is set only when runJob sends SIGKILL, and
// exitCode stays -1 if the job never started or was killed.
struct JobRun
{
    QStringList lines;
    bool killed = false;
    int exitCode = -1;
    QString last() const { return lines.isEmpty() ? QString() : lines.last(); }
};

// Runs `program args`; the job waits after each event it prints and goes on when told, unless
// `killAt(line)` says to kill it there.
JobRun runJob(const QString &program, const QStringList &args,
              const std::function<bool(const QString &)> &killAt = {})
{
    JobRun run;
    QProcess p;
    // stderr goes straight to the test's own stderr, so only stdout lines are parsed as events.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForStarted())
        return run;
    // buffer keeps a partial line between reads; a line is taken only once its newline has
    // arrived.
    QByteArray buffer;
    auto take = [&]() -> bool {
        buffer += p.readAllStandardOutput();
        int nl;
        while ((nl = buffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(buffer.left(nl));
            buffer.remove(0, nl + 1);
            run.lines << line;
            // The kill check comes before the reply, so the job dies while it waits at that event.
            if (killAt && killAt(line)) {
                ::kill(pid_t(p.processId()), SIGKILL);
                p.waitForFinished();
                run.killed = true;
                return false;
            }
            // Progress lines get no reply; every other event line is answered with a newline so
            // that the waiting job goes on.
            if (!line.startsWith(QLatin1String("progress")))
                p.write("\n");
        }
        return true;
    };
    // The loop polls in 200 ms slices and returns at once when take() has killed the job.
    while (p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        if (!take())
            return run;
    }
    p.waitForFinished();
    // Reads whatever the job printed before exiting, so its final line is in lines for last().
    take();
    run.exitCode = p.exitCode();
    return run;
}

QStringList job(const QString &mode, const QString &program, const QStringList &more = {})
{
    // For example, job("restore", "/p", {"/a.zip"}) gives restore, /p, /a.zip, --now,
    // 2024-03-15T14:30, --pause.
    return QStringList{mode, program} + more + QStringList{"--now", kNow, "--pause"};
}

bool namespacesWork()
{
    // unshare -rm true exits 0 only where the user may create user and mount namespaces; the tests
    // that need them skip otherwise.
    return QProcess::execute("unshare", {"-rm", "true"}) == 0;
}

// A copy of a program folder whose alias points at the copy's own data folder.
bool copyProgramFolder(const QString &from, const QString &to)
{
    // "from/." copies the folder's contents, hidden files included, into to; -a keeps modes and
    // links.
    if (QProcess::execute("cp", {"-a", from + "/.", to}) != 0)
        return false;
    QFile cfg(to + "/store/fitstore.cfg");
    if (!cfg.open(QIODevice::ReadWrite))
        return false;
    QByteArray text = cfg.readAll();
    // Every occurrence of the old folder path in the config text becomes the new one, and the file
    // is then rewritten.
    text.replace(from.toUtf8(), to.toUtf8());
    cfg.resize(0);
    cfg.write(text);
    return true;
}

// Returns the member names sorted, or a marker string when the database does not open or fails its
// integrity check, so a comparison with an expected list fails with a readable value.
QStringList memberNames(const QString &dataFolder)
{
    QStringList names;
    TDatabase db;
    if (!db.open(dataFolder))
        return {"<does not open>"};
    QSqlQuery q(db.db());
    if (!q.exec("PRAGMA integrity_check") || !q.next() || q.value(0).toString() != "ok")
        return {"<damaged>"};
    q.exec("SELECT Name FROM Gomast ORDER BY Name");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failing QVERIFY here returns only from writeFile; the failure is recorded but the calling
    // test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// members, sales and an incompressible table, so that the archive takes a while
void fill(TDm &dm, int members, int blobs = 1500)
{
    // For example, i = 0 gives member "00001", named "Member 00001", with 1000.
    for (int i = 0; i < members; ++i)
        QVERIFY(DataTest::addMemberWithSale(dm, QString::asprintf("%05d", i + 1),
                                            QString::asprintf("Member %05d", i + 1), 1000 + i));
    // Filler gets blobs rows of 2000 random bytes: 1500 rows make about 3,000,000 bytes that
    // compress poorly, so the archive takes long enough for each kill point to be reached.
    QVERIFY(dm.Database.exec("CREATE TABLE Filler(b BLOB)"));
    QVERIFY(dm.Database.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < " +
                             QString::number(blobs) +
                             ") INSERT INTO Filler SELECT randomblob(2000) FROM n"));
}

} // namespace

class tst_DataKill : public QObject
{
    Q_OBJECT
private slots:
    // Killed at any moment of a backup: no archive under its name, the data as they were; the
    // next backup goes through.
    void killedDuringBackup_data()
    {
        // Each row names the event line at which the job is killed; "progress" is matched by the
        // rule in the killer below.
        QTest::addColumn<QString>("at");
        QTest::newRow("starting the snapshot") << "snapshot";
        QTest::newRow("compressing the database") << "file fitdesk.db";
        QTest::newRow("compressing another file") << "file notes.txt";
        QTest::newRow("saving the archive") << "saving";
        QTest::newRow("in the middle of the data") << "progress";
    }
    void killedDuringBackup()
    {
        QFETCH(QString, at);
        TestEnv env;
        QVERIFY(env.createData());
        {
            auto dm = env.openDm();
            // 8000 blobs, about 16,000,000 bytes, leave enough progress lines to kill in the
            // middle.
            fill(*dm, 50, 8000);
        }
        // A second file of 100000 bytes in the data folder gives the "file notes.txt" event.
        writeFile(QDir(env.dataFolder()).filePath("notes.txt"), QByteArray(100000, 'n'));
        const auto before = DataTest::tablesOfFolder(env.dataFolder());
        bool seenDatabase = false;
        const JobRun run =
            runJob(FIT_DATAJOB, job("backup", env.programFolder()), [&](const QString &line) {
                if (line == "file fitdesk.db")
                    seenDatabase = true;
                // For "progress" the kill comes at the first progress line after the database file
                // has started whose third space-separated field is 30 or more.
                if (at == "progress")
                    return seenDatabase && line.startsWith("progress") &&
                           line.split(' ').value(2).toInt() >= 30;
                return line == at;
            });
        QVERIFY2(run.killed, qPrintable(run.lines.join('\n')));
        // Only hidden ".fit~" files may be left in Backup, and never the archive's final name.
        const QStringList left = QDir(env.path("Backup")).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(!left.contains(kArchiveName));
        for (const QString &f : left)
            QVERIFY2(f.startsWith(".fit~"), qPrintable(f));
        QVERIFY(DataTest::sameTables(DataTest::tablesOfFolder(env.dataFolder()), before));

        // A backup run without a killer must finish and leave an archive that unzip -tq accepts.
        const JobRun again = runJob(FIT_DATAJOB, job("backup", env.programFolder()));
        QVERIFY2(again.last().startsWith("done 2 "), qPrintable(again.last()));
        QVERIFY(!DataTest::run("unzip", {"-tq", env.path("Backup/" + kArchiveName)}).isNull());
    }

    // Killed between any two changes a restore makes to the data folder: the database is the
    // old one or the new one, whole, and the next start opens it.
    void killedDuringTheMove()
    {
        TestEnv env;
        QVERIFY(env.createData());
        const QString notes = QDir(env.dataFolder()).filePath("notes.txt");
        QTemporaryDir store;
        QString archive;
        {
            auto dm = env.openDm();
            QVERIFY(DataTest::addMemberWithSale(*dm, "00001", "New One", 1000));
            QVERIFY(DataTest::addMemberWithSale(*dm, "00002", "New Two", 2000));
            writeFile(notes, "new notes");
            // Run without --pause, so the backup goes to its end on its own; the archive is then
            // moved out of Backup.
            QVERIFY(QProcess::execute(FIT_DATAJOB,
                                      {"backup", env.programFolder(), "--now", kNow}) == 0);
            archive = store.path() + "/" + kArchiveName;
            QVERIFY(QFile::rename(env.path("Backup/" + kArchiveName), archive));
            // The folder now holds the old state (Old One, old notes) while the archive holds the
            // new one.
            QVERIFY(dm->Database.exec("DELETE FROM Gomast"));
            QVERIFY(DataTest::addMemberWithSale(*dm, "00009", "Old One", 9000));
            writeFile(notes, "old notes");
        }
        const QStringList oldNames{"Old One"}, newNames{"New One", "New Two"};

        // k picks which "step " line to kill at: 0 is the first, 1 the second, and so on, until a
        // run ends without a kill. That run must have gone past at least two steps.
        for (int k = 0;; ++k) {
            QTemporaryDir work;
            // A fresh copy of the program folder for each k, so every run starts from the old
            // data.
            QVERIFY(copyProgramFolder(env.programFolder(), work.path()));
            const QString data = work.path() + "/Data";
            int steps = 0;
            const JobRun run = runJob(
                FIT_DATAJOB, job("restore", work.path(), {archive}),
                [&](const QString &line) { return line.startsWith("step ") && steps++ == k; });
            const QStringList names = memberNames(data);
            if (!run.killed) {
                QVERIFY2(run.last() == "restored 2", qPrintable(run.lines.join('\n')));
                QCOMPARE(names, newNames);
                QVERIFY(k >= 2);
                break;
            }
            const QString step = run.last();
            QVERIFY2(names == oldNames || names == newNames,
                     qPrintable(step + ": " + names.join(',')));
            // the database is replaced at its own step, not before
            const bool placed = step == "step placed";
            QCOMPARE(names, placed ? newNames : oldNames);
            // notes.txt may be either version, whatever the database holds.
            const QByteArray n = fileBytes(data + "/notes.txt");
            QVERIFY2(n == "old notes" || n == "new notes", n.constData());

            // the next start of the program opens what is there
            AppPaths::setProgramFolder(work.path());
            StoreConfig::setConfigFile(work.path() + "/store/fitstore.cfg");
            QVERIFY(DbCreate::run(QDate(2024, 3, 15)).ok);
            TDm dm;
            QVERIFY2(dm.open(data), qPrintable(dm.lastError()));
            QCOMPARE(dm.DbGomast->recordCount(), names.size());
            AppPaths::setProgramFolder(env.programFolder());
            StoreConfig::setConfigFile(env.path("store/fitstore.cfg"));
        }
    }

    // A disk that fills up: a clear message and nothing left behind, neither the snapshot nor
    // a part of the archive; the data are untouched.
    void diskFull_data()
    {
        // room scales the tmpfs size from the database's size: 0.5 and 1.4 by the row names.
        QTest::addColumn<double>("room"); // the disk's size against the database's
        QTest::newRow("the snapshot does not fit") << 0.5;
        QTest::newRow("the archive does not fit") << 1.4;
    }
    void diskFull()
    {
        QFETCH(double, room);
        if (!namespacesWork())
            QSKIP("no user and mount namespaces here (unshare -rm)");
        TestEnv env;
        QVERIFY(env.createData());
        const QString full = env.path("Full");
        QVERIFY(QDir().mkpath(full));
        {
            auto dm = env.openDm();
            fill(*dm, 20);
            // BackupPath is set to Full, where the script mounts the tmpfs.
            QVERIFY(dm->DbSetUp->edit());
            dm->DbSetUp->setText("BackupPath", full);
            QVERIFY(dm->DbSetUp->post());
        }
        const auto before = DataTest::tablesOfFolder(env.dataFolder());
        const qint64 db = QFileInfo(QDir(env.dataFolder()).filePath("fitdesk.db")).size() +
                          QFileInfo(QDir(env.dataFolder()).filePath("fitdesk.db-wal")).size();
        // For example, db 2,000,000 bytes and room 0.5 give 1,000,000 / 1024 = 976, so "976k".
        const QString size = QString::number(qint64(db * room) / 1024) + "k";
        // Mounts a tmpfs over $1 inside the namespace (exit 9 if that fails), runs the backup
        // without --pause, then prints "left:" and what the tmpfs still holds. Exactly "left:"
        // means it is empty.
        const QString script =
            QStringLiteral(
                "mount -t tmpfs -o size=%1 tmpfs \"$1\" || exit 9; \"$2\" backup \"$3\" --now %2; "
                "echo left: $(ls -A \"$1\")")
                .arg(size, kNow);
        // With sh -c the words after the script become $0 = sh, $1 = full, $2 = the job program
        // and $3 = the program folder.
        const JobRun run = runJob(
            "unshare", {"-rm", "sh", "-c", script, "sh", full, FIT_DATAJOB, env.programFolder()});
        // The exit code is the shell's last command, the echo; the job's failure is checked
        // through its "failed" line instead.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.lines.contains("left:"), qPrintable(run.lines.join('\n')));
        QVERIFY2(run.lines.contains(QString::fromUtf8("failed 디스크 공간이 부족하여 백업 파일을 "
                                                      "만들지 못했습니다.  공간을 비운 뒤 다시 "
                                                      "백업하세요.")),
                 qPrintable(run.lines.join('\n')));
        QVERIFY(DataTest::sameTables(DataTest::tablesOfFolder(env.dataFolder()), before));
    }

    // A data folder that cannot be written: a restore refuses before it touches anything; a
    // backup, which only reads it, goes through.
    void readOnlyDataFolder()
    {
        if (!namespacesWork())
            QSKIP("no user and mount namespaces here (unshare -rm)");
        TestEnv env;
        QVERIFY(env.createData());
        QTemporaryDir store;
        {
            auto dm = env.openDm();
            QVERIFY(DataTest::addMemberWithSale(*dm, "00001", "Kept", 1000));
        }
        // Backed up outside any namespace and moved away. The member added next makes the folder
        // differ from the archive, so a restore that went through would lose "Also kept".
        QVERIFY(QProcess::execute(FIT_DATAJOB, {"backup", env.programFolder(), "--now", kNow}) ==
                0);
        const QString archive = store.path() + "/" + kArchiveName;
        QVERIFY(QFile::rename(env.path("Backup/" + kArchiveName), archive));
        {
            auto dm = env.openDm();
            QVERIFY(DataTest::addMemberWithSale(*dm, "00002", "Also kept", 1000));
        }
        const auto before = DataTest::tablesOfFolder(env.dataFolder());
        // The folder's file list, hidden files included, compared afterwards so that no file may
        // be added or removed.
        const QStringList files = QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden);

        const JobRun restore =
            runJob("unshare", {"-rm", FIT_DATAJOB, "restore", env.programFolder(), archive, "--now",
                               kNow, "--readonly-data", "--pause"});
        QVERIFY2(restore.last().startsWith(QString::fromUtf8("refused 데이터 폴더(")),
                 qPrintable(restore.lines.join('\n')));
        QVERIFY(DataTest::sameTables(DataTest::tablesOfFolder(env.dataFolder()), before));
        QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden), files);

        // The backup, given the same flags, must still finish.
        const JobRun backup = runJob("unshare", {"-rm", FIT_DATAJOB, "backup", env.programFolder(),
                                                 "--now", kNow, "--readonly-data", "--pause"});
        QVERIFY2(backup.last().startsWith("done 1 "), qPrintable(backup.lines.join('\n')));
    }
};

QTEST_MAIN(tst_DataKill)
#include "tst_DataKill.moc"
