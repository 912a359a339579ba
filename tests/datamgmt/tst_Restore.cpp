// The restore window as a clerk uses it, on real archives: the data come back exactly as they
// were at the backup, an archive of an older version is upgraded, and every hostile archive
// leaves the data folder byte for byte as it was, with the tables open and the login kept.
#include "DataTestSupport.h"
#include "TestEnv.h"
#include "TestPrompter.h"

#include "app/uMain.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/LoginState.h"
#include "datamgmt/Backup.h"
#include "datamgmt/DataJobs.h"
#include "datamgmt/Restore.h"
#include "datamgmt/uRestore.h"
#include "ui_uRestore.h"

#include <QListWidget>
#include <QStandardPaths>

namespace {

const QDateTime kBackupTime(QDate(2024, 3, 15), QTime(14, 30));
const QDateTime kRestoreTime(QDate(2024, 3, 16), QTime(9, 5));
const QString kConfirm =
    QString::fromUtf8("기존의 사용중인 모든 자료가 삭제됩니다.\r\r복구 하시겠습니까?.");

// an archive of the data as they are now, made as the backup window makes it
QString backupNow(TDm &dm, const QString &folder, const QDateTime &when = kBackupTime)
{
    DataJobView quiet;
    const BackupOutcome r = MakeBackup(dm, folder, Backup::archiveName(when), quiet);
    if (!r.ok)
        qWarning("backup: %s", qPrintable(r.message));
    return r.ok ? r.archive : QString();
}

// "불러오기" with the confirmation answered and `archive` chosen
RestoreOutcome restoreThroughWindow(TDm &dm, TestPrompter &prompter, const QString &archive,
                                    const QDateTime &when = kRestoreTime)
{
    TFrmRestore w(dm, prompter);
    w.setClock([when] { return when; });
    w.setArchiveChooser([archive] { return archive; });
    prompter.answers << Prompter::Answer::Yes;
    w.show();
    QTest::mouseClick(w.ui()->btnLoad, Qt::LeftButton);
    return w.lastOutcome();
}

QMap<QString, QByteArray> withoutSharedMemory(QMap<QString, QByteArray> d)
{
    d.remove(QStringLiteral("fitdesk.db-shm"));
    return d;
}

} // namespace

class tst_Restore : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Login() = LoginState();
        Login().LoggedIn = true;
        Login().LoginName = QStringLiteral("Boss");
    }

    // Back up, go on working, restore: every table is as it was at the backup; the data in
    // use went to the safety archive first; the window shows the files and the count.
    void restoreBringsBackTheBackup()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(DataTest::addMemberWithSale(dm, "00001", QString::fromUtf8("홍길동"), 50000));
        QVERIFY(DataTest::addMemberWithSale(dm, "00002", QString::fromUtf8("김철수"), 20000));
        const auto atBackup = DataTest::tables(dm.Database);
        QTemporaryDir store;
        const QString archive = backupNow(dm, store.path());
        QVERIFY(!archive.isEmpty());

        // the desk goes on: new members and sales, one member changed, one deleted
        QVERIFY(DataTest::addMemberWithSale(dm, "00003", "Park", 7000));
        QVERIFY(dm.DbGomast->locate("Gono", "00001"));
        QVERIFY(dm.DbGomast->edit());
        dm.DbGomast->setText("Name", "Changed");
        QVERIFY(dm.DbGomast->post());
        QVERIFY(dm.DbGomast->locate("Gono", "00002"));
        QVERIFY(dm.DbGomast->deleteRecord());
        const auto beforeRestore = DataTest::tables(dm.Database);

        TestPrompter prompter;
        TFrmRestore w(dm, prompter);
        w.setClock([] { return kRestoreTime; });
        w.setArchiveChooser([&] { return archive; });
        prompter.answers << Prompter::Answer::Yes;
        QCOMPARE(w.windowTitle(), QString::fromUtf8("자료 불러오기"));
        w.show();
        QTest::mouseClick(w.ui()->btnLoad, Qt::LeftButton);

        QCOMPARE(prompter.texts(),
                 (QStringList{kConfirm, QString::fromUtf8("압축 풀기 완료 : 1")}));
        QCOMPARE(w.ui()->lbFiles->count(), 1);
        QCOMPARE(w.ui()->lbFiles->item(0)->text(), QStringLiteral("fitdesk.db"));
        QVERIFY(w.ui()->btnLoad->isEnabled());
        QVERIFY(w.isVisible());
        QVERIFY(Login().LoggedIn);
        QVERIFY(DataTest::sameTables(DataTest::tables(dm.Database), atBackup));
        // the data module is open on the restored data
        QVERIFY(dm.DbGomast->isActive());
        QCOMPARE(dm.DbGomast->recordCount(), 2);
        QVERIFY(dm.DbGomast->locate("Gono", "00001"));
        QCOMPARE(dm.DbGomast->text("Name"), QString::fromUtf8("홍길동"));
        QVERIFY(dm.DbVisit->isActive());

        // the safety archive holds the data as they were before the restore
        const QString safety = env.path("Backup/Auto_240316_0905.zip");
        QVERIFY(QFileInfo::exists(safety));
        QTemporaryDir out;
        DataTest::run("unzip", {"-q", safety, "-d", out.path()});
        QVERIFY(DataTest::sameTables(DataTest::tablesOfFolder(out.path()), beforeRestore));
        // nothing of the run is left in the data folder
        QCOMPARE(QDir(env.dataFolder())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .filter(QRegularExpression("^\\.fit")),
                 QStringList());
    }

    // The second safety archive of a minute takes the name, the first goes to the trash.
    void twiceInTheSameMinute()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QTemporaryDir store;
        const QString archive = backupNow(dm, store.path());
        TestPrompter prompter;
        QCOMPARE(restoreThroughWindow(dm, prompter, archive).result,
                 RestoreOutcome::Result::Restored);
        QCOMPARE(restoreThroughWindow(dm, prompter, archive).result,
                 RestoreOutcome::Result::Restored);
        QCOMPARE(QDir(env.path("Backup")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Auto_240316_0905.zip"});
        QVERIFY(QFileInfo::exists(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            "/Trash/files/Auto_240316_0905.zip"));
    }

    // "No" at the question, or no archive chosen: nothing happens, no safety archive.
    void nothingChosen()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TestPrompter prompter;
        TFrmRestore w(dm, prompter);
        bool asked = false;
        w.setArchiveChooser([&] {
            asked = true;
            return QString();
        });
        prompter.answers << Prompter::Answer::No << Prompter::Answer::Yes;
        w.btnLoadClick();
        QVERIFY(!asked);
        w.btnLoadClick();
        QVERIFY(asked);
        QCOMPARE(prompter.texts(), (QStringList{kConfirm, kConfirm}));
        QVERIFY(!QFileInfo::exists(env.path("Backup/Auto_240316_0905.zip")));
        QVERIFY(dm.DbGomast->isActive());
    }

    void hostileArchives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // the start of the message
        const QString unsafe = QString::fromUtf8("압축 파일에 폴더 경로, 링크 등");
        QTest::newRow("../ in a name") << "traversal" << unsafe;
        QTest::newRow("absolute name") << "absolute" << unsafe;
        QTest::newRow("..\\ in a name") << "backslash" << unsafe;
        QTest::newRow("drive letter") << "drive" << unsafe;
        QTest::newRow("database in a subfolder") << "subfolder" << unsafe;
        QTest::newRow("a link") << "symlink" << unsafe;
        QTest::newRow("a folder") << "folder" << unsafe;
        // libzip finds the directory inconsistent before any name is looked at
        QTest::newRow("one name twice") << "duplicate" << Restore::notZipMessage();
        QTest::newRow("one name twice, other case") << "casedup" << unsafe;
        QTest::newRow("encrypted") << "encrypted" << unsafe;
        QTest::newRow("zip bomb") << "bomb" << Restore::tooLargeMessage();
        QTest::newRow("sizes that lie") << "liar" << Restore::tooLargeMessage();
        QTest::newRow("truncated") << "truncated" << Restore::notZipMessage();
        QTest::newRow("not a zip") << "notzip" << Restore::notZipMessage();
        QTest::newRow("another program's database") << "foreign" << Restore::foreignMessage();
        QTest::newRow("no database file") << "notdatabase" << Restore::notDatabaseMessage();
        QTest::newRow("damaged database")
            << "damaged" << QString::fromUtf8("압축 파일의 자료가 손상되었습니다.");
        QTest::newRow("an index that does not match its table")
            << "badindex" << QString::fromUtf8("압축 파일의 자료가 손상되었습니다.");
        QTest::newRow("a trigger of its own") << "trigger" << Restore::versionMessage();
        QTest::newRow("a field no upgrade adds") << "missingfield" << Restore::versionMessage();
        QTest::newRow("tables of the older format") << "paradox" << Restore::paradoxMessage();
        QTest::newRow("nothing to restore") << "nodatabase" << Restore::noDatabaseMessage();
    }
    void hostileArchives()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(DataTest::addMemberWithSale(dm, "00001", "Choi", 1000));
        QTemporaryDir store;
        const QString base = backupNow(dm, store.path());
        const QString hostile = store.path() + "/hostile.zip";
        QVERIFY2(DataTest::makeHostile(kind, hostile, base), qPrintable(kind));

        const auto data = DataTest::digest(env.dataFolder());
        const auto program = withoutSharedMemory(DataTest::digest(env.programFolder()));
        TestPrompter prompter;
        const RestoreOutcome r = restoreThroughWindow(dm, prompter, hostile);
        QCOMPARE(r.result, RestoreOutcome::Result::Refused);
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown.last().kind, Prompter::Kind::Error);
        QVERIFY2(prompter.lastText().startsWith(reason), qPrintable(prompter.lastText()));
        QVERIFY(prompter.lastText().endsWith(QString::fromUtf8("기존 자료는 그대로 두었습니다.")));

        // byte for byte as it was; no safety archive, nothing written beside or above
        QCOMPARE(DataTest::digest(env.dataFolder()), data);
        auto programAfter = withoutSharedMemory(DataTest::digest(env.programFolder()));
        programAfter.remove("Data/fitdesk.db-shm");
        auto programBefore = program;
        programBefore.remove("Data/fitdesk.db-shm");
        QCOMPARE(programAfter, programBefore);
        QVERIFY(!QFileInfo::exists("/tmp/fit-evil.txt"));
        QVERIFY(!QFileInfo::exists(env.path("evil.txt")));
        // the tables stay open and the login stays
        QVERIFY(Login().LoggedIn);
        QVERIFY(dm.DbGomast->isActive());
        QVERIFY(dm.DbGomast->locate("Gono", "00001"));
    }

    // An archive of a version without some fields is restored and brought to this version by
    // the upgrade, as at a start: the fields are there, the rows kept, the version 330.
    void olderVersionIsUpgraded()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(DataTest::addMemberWithSale(dm, "00001", "Jung", 1000));
        QTemporaryDir store;
        const QString base = backupNow(dm, store.path());
        const QString older = store.path() + "/older.zip";
        QVERIFY(DataTest::makeHostile("olderversion", older, base));
        QVERIFY(DataTest::addMemberWithSale(dm, "00002", "Kang", 2000));

        TestPrompter prompter;
        const RestoreOutcome r = restoreThroughWindow(dm, prompter, older);
        QCOMPARE(r.result, RestoreOutcome::Result::Restored);
        QVERIFY(dm.DbGomast->hasField("imgpath"));
        QVERIFY(dm.DbSetUp->hasField("BackupPath"));
        QCOMPARE(dm.DbGomast->recordCount(), 1);
        QVERIFY(dm.DbGomast->locate("Gono", "00001"));
        QCOMPARE(TIniFile(AppPaths::settingsFile()).readInteger("VerInfo", "Ver", 0), 330);
        QVERIFY(Login().LoggedIn);
    }

    // Restored data that do not open after all (here the database is spoilt right after it
    // was put in place, as a failing disk would): the message of the restore's failure, the
    // login cleared, and closing the program then writes no last-run record and makes no
    // automatic backup of those data.
    void restoredDataThatDoNotOpen()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(DataTest::addMemberWithSale(dm, "00001", "Seo", 1000));
        QTemporaryDir store;
        const QString archive = backupNow(dm, store.path());
        const QString db = QDir(env.dataFolder()).filePath("fitdesk.db");
        DataJobView quiet;
        const RestoreOutcome r =
            RestoreArchive(dm, archive, kRestoreTime, quiet, [&](const QString &step) {
                if (step != "placed")
                    return;
                QFile f(db);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(QByteArray(8192, 'x'));
            });
        QCOMPARE(r.result, RestoreOutcome::Result::ReopenFailed);
        QCOMPARE(r.message, Restore::versionMessage());
        QCOMPARE(r.message, QString::fromUtf8("복구한 자료에 문제가 있거나, 프로그램 버전과 맞지 "
                                              "않습니다.\r\r구입처에 문의하세요"));
        QVERIFY(!Login().LoggedIn);
        // the data in use before went to the safety archive first
        QVERIFY(QFileInfo::exists(env.path("Backup/Auto_240316_0905.zip")));

        TestPrompter prompter;
        {
            TFrmMain main(dm, prompter);
            main.show();
            main.close();
        }
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(!TIniFile(AppPaths::settingsFile()).valueExists("LastExec", "0"));
        QCOMPARE(QDir(env.path("Backup")).entryList(QDir::Files),
                 QStringList{"Auto_240316_0905.zip"});
    }

    // While another desk has the database open nothing is replaced.
    void anotherDeskHoldsTheDatabase()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(DataTest::addMemberWithSale(dm, "00001", "Yoon", 1000));
        QTemporaryDir store;
        const QString archive = backupNow(dm, store.path());
        QVERIFY(DataTest::addMemberWithSale(dm, "00002", "Han", 1000));
        QProcess desk;
        desk.start("sqlite3", {QDir(env.dataFolder()).filePath("fitdesk.db")});
        QVERIFY(desk.waitForStarted());
        desk.write("select 'open', count(*) from Gomast;\n");
        QVERIFY(desk.waitForReadyRead(10000));
        QVERIFY(desk.readAll().startsWith("open|2"));

        TestPrompter prompter;
        const RestoreOutcome r = restoreThroughWindow(dm, prompter, archive);
        QCOMPARE(r.result, RestoreOutcome::Result::Refused);
        QCOMPARE(prompter.lastText(), Restore::refused(Restore::busyMessage()));
        QVERIFY(dm.DbGomast->isActive());
        QCOMPARE(dm.DbGomast->recordCount(), 2);
        desk.closeWriteChannel();
        QVERIFY(desk.waitForFinished(10000));

        // once the other desk has gone, the restore goes through
        prompter.clear();
        QCOMPARE(restoreThroughWindow(dm, prompter, archive).result,
                 RestoreOutcome::Result::Restored);
        QCOMPARE(dm.DbGomast->recordCount(), 1);
    }
};

QTEST_MAIN(tst_Restore)
#include "tst_Restore.moc"
