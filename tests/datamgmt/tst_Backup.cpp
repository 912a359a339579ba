// The backup windows as a clerk uses them: "저장" in "자료 백업", the automatic backup when the
// main window closes; the archives read back with unzip and the database in them with SQLite.
#include "DataTestSupport.h"
#include "DialogDriver.h"
#include "TestEnv.h"
#include "TestPrompter.h"

#include "app/uMain.h"
#include "base/LoginState.h"
#include "base/Routines.h"
#include "datamgmt/Backup.h"
#include "datamgmt/uAutoBackup.h"
#include "datamgmt/uBackup.h"
#include "ui_uBackup.h"

#include <QApplication>
#include <QListWidget>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 12));

QStringList listItems(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList archivesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void setBackupPath(TDm &dm, const QString &path)
{
    QVERIFY(dm.DbSetUp->edit());
    dm.DbSetUp->setText("BackupPath", path);
    QVERIFY(dm.DbSetUp->post());
}

} // namespace

class tst_Backup : public QObject
{
    Q_OBJECT
private slots:
    void init() { Login() = LoginState(); }

    // The archive holds the database as committed (also what is still in its WAL) and every
    // other file of the data folder, at its root; archives of archives are stored, photos and
    // subfolders are left out; the window shows it all.
    void backupWindow()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(DataTest::addMemberWithSale(dm, "00001", QString::fromUtf8("홍길동"), 50000));
        writeFile(QDir(env.dataFolder()).filePath("notes.txt"), "club notes\n");
        writeFile(QDir(env.dataFolder()).filePath("old.zip"), QByteArray(4000, 'z'));
        writeFile(QDir(env.dataFolder()).filePath("sub/inner.txt"), "not taken");
        writeFile(QDir(dm.photoFolder()).filePath("00001.jpg"), "photo");
        QVERIFY(QFileInfo::exists(QDir(env.dataFolder()).filePath("fitdesk.db-wal")));

        TestPrompter prompter;
        TFrmBackup w(dm, prompter);
        w.setClock([] { return kNow; });
        QCOMPARE(w.windowTitle(), QString::fromUtf8("자료 백업"));
        QVERIFY(w.ui()->lblNotice->text() ==
                QString::fromUtf8("주의) 회원의 사진 자료는 백업하지 않습니다."));
        w.show();
        QTest::mouseClick(w.ui()->btnSave, Qt::LeftButton);

        const QString archive = env.path("Backup/240315_1430.zip");
        QCOMPARE(prompter.texts(), QStringList{QString::fromUtf8("3 개의 파일을 압축하였습니다.")});
        QCOMPARE(w.ui()->edPath->text(), archive);
        QCOMPARE(w.ui()->lblPhoto->text(),
                 QString::fromUtf8("사진저장 폴더 : ") + dm.photoFolder());
        QCOMPARE(listItems(w.ui()->lbFiles), (QStringList{"fitdesk.db", "notes.txt", "old.zip"}));
        QVERIFY(w.ui()->btnSave->isEnabled());
        QVERIFY(w.ui()->StatusBar->currentMessage().isEmpty());
        QCOMPARE(archivesIn(env.path("Backup")), QStringList{"240315_1430.zip"});

        // read back by unzip: names, methods, checksums
        QCOMPARE(DataTest::zipNames(archive), (QStringList{"fitdesk.db", "notes.txt", "old.zip"}));
        const QString verbose = DataTest::run("unzip", {"-v", archive});
        QVERIFY(verbose.contains(QRegularExpression("Stored.*old\\.zip")));
        QVERIFY(verbose.contains(QRegularExpression("Defl:.*fitdesk\\.db")));
        QVERIFY(!DataTest::run("unzip", {"-t", archive}).isNull());

        // the database in the archive is whole and holds the member posted a moment ago
        QTemporaryDir out;
        QVERIFY(!DataTest::run("unzip", {"-q", archive, "fitdesk.db", "-d", out.path()}).isNull());
        QVERIFY(DataTest::sameTables(DataTest::tablesOfFolder(out.path()),
                                     DataTest::tables(dm.Database)));
        TDatabase copy;
        QVERIFY(copy.open(out.path()));
        QSqlQuery q(copy.db());
        QVERIFY(q.exec("PRAGMA integrity_check") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }

    // Two backups in one minute: the first archive goes to the trash, the second takes its
    // name; nothing else is left in the backup folder.
    void sameMinute()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TestPrompter prompter;
        TFrmBackup w(dm, prompter);
        w.setClock([] { return kNow; });
        w.btnSaveClick();
        QVERIFY(DataTest::addMemberWithSale(dm, "00002", "Kim", 1000));
        w.setClock([] { return kNow.addSecs(40); });
        w.btnSaveClick();
        QCOMPARE(prompter.texts().size(), 2);
        QCOMPARE(archivesIn(env.path("Backup")), QStringList{"240315_1430.zip"});
        const QString trashed =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            "/Trash/files/240315_1430.zip";
        QVERIFY2(QFileInfo::exists(trashed), qPrintable(trashed));
        // the one in the trash is the first: without the second member
        QTemporaryDir first, second;
        DataTest::run("unzip", {"-q", trashed, "-d", first.path()});
        DataTest::run("unzip", {"-q", env.path("Backup/240315_1430.zip"), "-d", second.path()});
        QCOMPARE(DataTest::tablesOfFolder(first.path()).value("Gomast").size(), 0);
        QCOMPARE(DataTest::tablesOfFolder(second.path()).value("Gomast").size(), 1);
    }

    void backupFolder_data()
    {
        QTest::addColumn<QString>("backupPath"); // "@" stands for the program folder
        QTest::addColumn<QString>("archive");    // empty: none may be written
        QTest::newRow("empty: Backup of the program folder") << ""
                                                             << "@/Backup/240315_1430.zip";
        QTest::newRow("relative: inside the program folder") << "Archive/Desk"
                                                             << "@/Archive/Desk/240315_1430.zip";
        QTest::newRow("absolute, missing parents made") << "@/a/b/c"
                                                        << "@/a/b/c/240315_1430.zip";
        QTest::newRow("under a file: cannot be made") << "@/fitdesk.ini/Backup"
                                                      << "";
        QTest::newRow("a drive of another system") << "Z:\\Backup"
                                                   << "";
    }
    void backupFolder()
    {
        QFETCH(QString, backupPath);
        QFETCH(QString, archive);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        const QString program = env.programFolder();
        setBackupPath(dm, QString(backupPath).replace("@", program));
        const auto before = DataTest::digest(program);
        TestPrompter prompter;
        TFrmBackup w(dm, prompter);
        w.setClock([] { return kNow; });
        w.btnSaveClick();
        if (archive.isEmpty()) {
            // a clear message, and nothing written anywhere
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown.first().kind, Prompter::Kind::Error);
            QVERIFY(prompter.lastText().startsWith(QString::fromUtf8("백업 폴더(")));
            auto after = DataTest::digest(program);
            after.remove("Data/fitdesk.db-shm"); // the data module's own shared memory
            auto expected = before;
            expected.remove("Data/fitdesk.db-shm");
            QCOMPARE(after.keys(), expected.keys());
            QVERIFY(!QFileInfo::exists(program + "/Z:\\Backup"));
        } else {
            QCOMPARE(prompter.texts(),
                     QStringList{QString::fromUtf8("1 개의 파일을 압축하였습니다.")});
            QVERIFY(QFileInfo::exists(QString(archive).replace("@", program)));
        }
    }

    // The automatic window makes the backup as soon as it is shown and says so in its status
    // line; its one button closes it.
    void automaticWindow()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TestPrompter prompter;
        TFrmAutoBackup w(env.dm(), prompter);
        w.setClock([] { return kNow; });
        QVERIFY(w.ui()->btnSave->isHidden());
        QVERIFY(w.ui()->btnCancel->isHidden());
        w.show();
        QTRY_VERIFY(w.lastOutcome().ok);
        QCOMPARE(w.ui()->StatusBar->currentMessage(),
                 QString::fromUtf8(" 1 개의 파일을 압축하였습니다."));
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(QFileInfo::exists(env.path("Backup/240315_1430.zip")));
        QTest::mouseClick(w.ui()->btnClose, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    // Closing the program after a login with BackupChk = 0 leaves an archive of that minute.
    void closingTheProgramBacksUp()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(DataTest::addMemberWithSale(dm, "00001", "Lee", 3000));
        TestPrompter prompter;
        TFrmMain main(dm, prompter);
        Login().LoggedIn = true;
        Login().LoginName = "Boss";
        Login().LoginLevel = LevelUnrestricted;
        main.show();
        // the clerk waits for the window to finish and presses "종료"
        auto clerk = DialogDriver::answerWhenShown<TFrmAutoBackup>(
            [](TFrmAutoBackup *w) {
                if (!w->lastOutcome().ok)
                    return false;
                QTest::mouseClick(w->ui()->btnClose, Qt::LeftButton);
                return true;
            },
            20);
        main.close();
        clerk.reset();
        const QStringList archives = archivesIn(env.path("Backup"));
        QCOMPARE(archives.size(), 1);
        QVERIFY(QRegularExpression("^\\d{6}_\\d{4}\\.zip$").match(archives.first()).hasMatch());
        QCOMPARE(dm.DbSetUp->text("BackupDate"), DateText(QDate::currentDate()));
        QTemporaryDir out;
        DataTest::run("unzip", {"-q", env.path("Backup/" + archives.first()), "-d", out.path()});
        QCOMPARE(DataTest::tablesOfFolder(out.path()).value("Gomast").size(), 1);
    }
};

QTEST_MAIN(tst_Backup)
#include "tst_Backup.moc"
