/*
 * Drives the main window, the about box, the setup dialog, the closing routines and the
 * single-instance guard, with each slot building its own TestEnv of data and settings files. The
 * record returned by Login() is global and shared by every slot, so init clears it and tests set
 * it with loginAs before the window activates or closes. TestPrompter collects each message text
 * and hands out queued answers, so dialogs run without a user and their wording can be compared.
 * The main window's hooks setLoginDialog and setAutoBackup swap the login dialog and the automatic
 * backup for lambdas whose outcome the test decides.
 */
#include "TestEnv.h"
#include "TestPrompter.h"

#include "app/uAbout.h"
#include "app/uMain.h"
#include "base/AppPaths.h"
#include "base/AppSettings.h"
#include "base/IniFile.h"
#include "base/LoginState.h"
#include "base/Routines.h"
#include "core/Closing.h"
#include "core/uSetup.h"
#include "data/uDm.h"
#include "members/uCustomer.h"
#include "platform/InstanceGuard.h"
#include "ui_uSetup.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {
// Marks the global Login() record as logged in under the given name and level; tests call it
// before FormActivate, show, close or a log-off so the window works with that user.
void loginAs(const QString &name, const QString &level)
{
    Login().LoggedIn = true;
    Login().LoginName = name;
    Login().LoginLevel = level;
}
} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function, and resetting Login() to a default LoginState
    // keeps one test's login from carrying into the next.
    void init() { Login() = LoginState(); }

    // The menu bar's captions carry no accelerator letters: F10 opens the first menu, so the
    // desk reaches every window without the mouse.
    void menuByKeys()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TestPrompter prompter;
        TFrmMain main(env.dm(), prompter);
        loginAs("Boss", LevelUnrestricted);
        main.show();
        main.activateWindow();
        // The window must be active before the F10 press, and qWaitForWindowActive fails the slot
        // if it never becomes so.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F10);
        // QTRY_VERIFY keeps processing events until the condition holds or its timeout passes.
        QTRY_VERIFY(main.menuBar()->activeAction());
        // The first menu's caption is compared whole, inner spaces included, which also shows it
        // holds no ampersand accelerator.
        QCOMPARE(main.menuBar()->activeAction()->text(), QString::fromUtf8("관     리"));
        QTRY_VERIFY(main.menuBar()->activeAction()->menu()->isVisible());
        // The popup is closed so no menu is left open when the window is destroyed at the end of
        // the slot.
        main.menuBar()->activeAction()->menu()->close();
    }

    // Under a restricted login, four commands and the reports menu are switched off while two
    // other commands stay on, and a later unrestricted login switches them back.
    void statusBarAndRights()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(dm.DbUser->append());
        // The Sangho field of the new user row holds the club name that FormActivate puts in the
        // window title.
        dm.DbUser->setText("Sangho", QString::fromUtf8("튼튼 휘트니스"));
        QVERIFY(dm.DbUser->post());
        // Panel 6 below shows this application version.
        QCoreApplication::setApplicationVersion("3.3.0.0");
        TestPrompter prompter;
        TFrmMain main(dm, prompter);
        loginAs("Desk", LevelRestricted);
        main.FormActivate();
        QCOMPARE(main.windowTitle(), QString::fromUtf8("튼튼 휘트니스"));
        // hints show 100 ms after the mouse rests on a button
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
        // Panels 0, 1 and 3 hold a fixed caption, the login name and the caption for the
        // restricted level.
        QCOMPARE(main.statusPanel(0)->text(), QString::fromUtf8("관리자"));
        QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("Desk"));
        QCOMPARE(main.statusPanel(3)->text(), QString::fromUtf8("기능제한"));
        // no SaleInfo.ini: the build's seller details
        QCOMPARE(main.statusPanel(5)->text(), QString::fromUtf8("피트모라Tel:02-123-4567"));
        QCOMPARE(main.statusPanel(6)->text(), QString::fromUtf8(" 버전 : 3.3.0.0"));
        QCOMPARE(main.statusPanel(7)->text(),
                 QString::fromUtf8(" 데이터 경로 : ") + env.dataFolder());
        QVERIFY(!main.action(QString::fromUtf8("기초설정"))->isEnabled());
        QVERIFY(!main.action(QString::fromUtf8("프로그램 등록"))->isEnabled());
        QVERIFY(!main.menu(QString::fromUtf8("보고서"))->menuAction()->isEnabled());
        QVERIFY(!main.action(QString::fromUtf8("금전 출납"))->isEnabled());
        QVERIFY(main.action(QString::fromUtf8("회원 관리"))->isEnabled());
        QVERIFY(main.action(QString::fromUtf8("기초 항목"))->isEnabled());
        // a new login of an unrestricted user switches them on again
        main.setLoginDialog([] { loginAs("Boss", LevelUnrestricted); });
        // menuLogOffClick runs the login hook set just above, and the status bar and the command
        // rights then follow the new Login() record.
        main.menuLogOffClick();
        QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("Boss"));
        QVERIFY(main.action(QString::fromUtf8("기초설정"))->isEnabled());
        QVERIFY(main.action(QString::fromUtf8("프로그램 등록"))->isEnabled());
        QVERIFY(main.menu(QString::fromUtf8("보고서"))->menuAction()->isEnabled());
        QVERIFY(main.action(QString::fromUtf8("금전 출납"))->isEnabled());
        // a failed login at log off ends the program
        main.show();
        // A hook that leaves LoggedIn false makes the log-off hide the main window.
        main.setLoginDialog([] { Login().LoggedIn = false; });
        main.menuLogOffClick();
        QVERIFY(!main.isVisible());
    }

    // Name and Tel come from the [SalesInfo] section of SaleInfo.ini; a key left out of that file
    // falls back to the built-in value, and the text also carries the user line and a size in MB.
    void sellerFromSaleInfo()
    {
        TestEnv env;
        QFile f(env.path("SaleInfo.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[SalesInfo]\nName=Shop\nTel=031-000-1111\n");
        f.close();
        TFrmAbout about;
        const QString text = about.infoText();
        QVERIFY(text.contains("Shop"));
        QVERIFY(text.contains("031-000-1111"));
        QVERIFY(text.contains("help@fitmora.co.kr")); // missing key: the build's value
        QVERIFY(text.contains(QString::fromUtf8("이 프로그램은 다음 사용자가 사용중입니다.")));
        QVERIFY(text.contains(QString::fromUtf8(" MB")));
    }

    // No loginAs here, so Login() holds what init reset it to; FormActivate must then close the
    // window without writing a LastExec section or running the backup hook.
    void cancelledLoginClosesWithoutRecord()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TestPrompter prompter;
        TFrmMain main(env.dm(), prompter);
        bool backupRan = false;
        // The hook only sets a flag, so the last check can tell whether a backup was started.
        main.setAutoBackup([&] { backupRan = true; });
        main.show();
        main.FormActivate();
        QTRY_VERIFY(!main.isVisible());
        QVERIFY(!TIniFile(AppPaths::settingsFile()).sectionExists("LastExec"));
        QVERIFY(!backupRan);
    }

    void closingRecordsTheRun()
    {
        TestEnv env;
        QVERIFY(env.createData(QDate(2024, 12, 20)));
        TDm &dm = env.dm();
        TIniFile ini(AppPaths::settingsFile());
        // writeLastRun stores the run's date text under LastExec key 0; key 1 turns False when the
        // run falls in a different year from the recorded one and is kept otherwise.
        Closing::writeLastRun(QDate(2024, 12, 31));
        ini.writeString("LastExec", "1", "True");
        Closing::writeLastRun(QDate(2024, 12, 31));
        QCOMPARE(ini.readString("LastExec", "1"), QStringLiteral("True")); // same year
        // Worked case: the record holds the last day of one year and this run falls on the first
        // day of the next, so key 0 takes the new date and key 1 becomes False.
        Closing::writeLastRun(QDate(2025, 1, 1));
        QCOMPARE(ini.readString("LastExec", "0"), QStringLiteral("2025-01-01"));
        QCOMPARE(ini.readString("LastExec", "1"), QStringLiteral("False"));
        ini.writeString("LastExec", "1", "True");
        Closing::writeLastRun(QDate(2025, 1, 1));
        QCOMPARE(ini.readString("LastExec", "1"), QStringLiteral("True"));

        // the window's close box after a login: record and due backup
        TestPrompter prompter;
        TFrmMain main(dm, prompter);
        int backups = 0;
        main.setAutoBackup([&] { ++backups; });
        loginAs("Boss", LevelUnrestricted);
        main.show();
        // Closing after a login runs the backup hook and stamps both BackupDate in the setup row
        // and LastExec key 0 with today's date text.
        main.close();
        QCOMPARE(backups, 1); // interval 0: every close
        QCOMPARE(dm.DbSetUp->text("BackupDate"), DateText(QDate::currentDate()));
        QCOMPARE(ini.readString("LastExec", "0"), DateText(QDate::currentDate()));
    }

    // Each row is checked against the fixed day in backupDue: with interval 7, a last backup six
    // days before is not due, while seven days before or after is; interval 0 is due, and an empty
    // date or one not in year-month-day form is not.
    void backupDue_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("lastBackup");
        QTest::addColumn<bool>("due");
        QTest::newRow("six days ago") << 7 << "2024-06-09" << false;
        QTest::newRow("seven days ago") << 7 << "2024-06-08" << true;
        QTest::newRow("seven days ahead") << 7 << "2024-06-22" << true;
        QTest::newRow("interval 0") << 0 << "2024-06-15" << true;
        QTest::newRow("empty date") << 3 << "" << false;
        QTest::newRow("unreadable date") << 3 << "15/06/2024" << false;
    }
    void backupDue()
    {
        QFETCH(int, interval);
        QFETCH(QString, lastBackup);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // The interval and the last backup date are posted to the setup row before backupDue reads
        // them.
        QVERIFY(dm.DbSetUp->edit());
        dm.DbSetUp->setNum("BackupChk", interval);
        dm.DbSetUp->setText("BackupDate", lastBackup);
        QVERIFY(dm.DbSetUp->post());
        // QTEST compares the result with the row's due column.
        QTEST(Closing::backupDue(dm, QDate(2024, 6, 15)), "due");
    }

    void setupWindow()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TestPrompter prompter;
        // The question is asked because the settings file has no UPDATE/AUTO entry yet, and the No
        // answer leaves chkUpdate unchecked.
        prompter.answers << Prompter::Answer::No; // the update question, asked once
        {
            // The braces end the dialog before the stored values are checked.
            TFrmSetup setup(dm, prompter);
            setup.show();
            QCOMPARE(prompter.texts(), QStringList{QString::fromUtf8(
                                           "프로그램 실행시 새로운 버전을\r\n확인하시겠습니까?")});
            QVERIFY(!setup.ui()->chkUpdate->isChecked());
            // The same name on both serial ports must be refused with a message, and the dialog
            // stays open.
            setup.ui()->cbPort->setEditText("COM1");
            setup.ui()->cbPort2->setEditText("COM1");
            setup.ui()->edCashRate->setText("7");
            setup.btnApplyClick();
            QCOMPARE(prompter.lastText(),
                     QString::fromUtf8("포트가 중복설정되었습니다.\r\r포트설정을 다시 하세요"));
            QVERIFY(setup.isVisible());
            setup.ui()->chkUpdate->setChecked(true);
            setup.reject(); // the close box: edits go, the update choice stays
            // Cancelling the setup row's edit leaves it at its stored values for the checks and
            // the second dialog.
            dm.DbSetUp->cancel();
        }
        // CashRate keeps 10 because the typed 7 was never applied, while AUTO=1 records the box
        // checked before the close.
        QCOMPARE(dm.DbSetUp->num("CashRate"), 10.0);
        QCOMPARE(TIniFile(AppPaths::settingsFile()).readInteger("UPDATE", "AUTO", -1), 1);
        {
            prompter.clear();
            TFrmSetup setup(dm, prompter);
            setup.show();
            QVERIFY(prompter.shown.isEmpty()); // stored: not asked again
            QVERIFY(setup.ui()->chkUpdate->isChecked());
            // NONE on both ports passes the duplicate check, since this apply is accepted.
            setup.ui()->cbPort->setEditText("NONE");
            setup.ui()->cbPort2->setEditText("NONE");
            setup.ui()->edCashRate->setText("7");
            // The thousands separator in 1,000 is dropped, so 1000 is stored in BackupChk.
            setup.ui()->edBackupChk->setText("1,000");
            setup.btnApplyClick();
            QCOMPARE(setup.result(), int(QDialog::Accepted));
        }
        QCOMPARE(dm.DbSetUp->num("CashRate"), 7.0);
        QCOMPARE(dm.DbSetUp->num("BackupChk"), 1000.0);
        // After an accepted apply the setup table is back in Browse state, with no edit left open.
        QCOMPARE(dm.DbSetUp->state(), TTable::State::Browse);
    }

    // Saves that fail say so: the settings row refused by the store, the last-run record in
    // a program folder that cannot be written.
    void failedSavesSaySo()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // A stored AUTO value keeps the update question from being asked, so the one message
        // counted below is the save error.
        TIniFile(AppPaths::settingsFile()).writeInteger("UPDATE", "AUTO", 0);
        // SQLite aborts every UPDATE of Setup with this message, and the error shown must carry
        // it.
        QVERIFY(dm.Database.exec("CREATE TRIGGER refuse BEFORE UPDATE ON Setup "
                                 "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        TestPrompter prompter;
        {
            TFrmSetup setup(dm, prompter);
            setup.show();
            setup.ui()->edCashRate->setText("7");
            setup.btnApplyClick();
            QVERIFY(setup.isVisible());
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown.first().kind, Prompter::Kind::Error);
            QVERIFY2(prompter.lastText().contains("injected failure"),
                     qPrintable(prompter.lastText()));
            setup.reject();
            dm.DbSetUp->cancel();
        }
        // Dropping the trigger lets the posts below succeed.
        QVERIFY(dm.Database.exec("DROP TRIGGER refuse"));
        // the automatic backup window would wait for its "종료": not due at this close
        QVERIFY(dm.DbSetUp->edit());
        dm.DbSetUp->setText("BackupDate", DateText(QDate::currentDate()));
        dm.DbSetUp->setNum("BackupChk", 7);
        QVERIFY(dm.DbSetUp->post());

        prompter.clear();
        TFrmMain main(dm, prompter);
        main.setAutoBackup([] {}); // the backup due at every close is not what is tried here
        loginAs("Boss", LevelUnrestricted);
        main.show();
        // Unwritable keeps the program folder unwritable while it exists, and ok() reports whether
        // that could be done.
        Unwritable locked(env.programFolder());
        if (!locked.ok())
            QSKIP("cannot make a folder unwritable here");
        // The close tries to write the last-run record and must report the failure through the
        // prompter.
        main.close();
        QVERIFY2(prompter.lastText().startsWith("마지막 실행 기록을 설정 파일"),
                 qPrintable(prompter.lastText()));
    }

    void memberWindowHasTheDeskCommands()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TestPrompter prompter;
        TFrmMain main(env.dm(), prompter);
        loginAs("Boss", LevelUnrestricted);
        // The zero timer fires once events are processed inside the member window opened by
        // menuCustomerClick. The lambda collects each command that has no handler and rejects the
        // window so the click returns.
        QList<TFrmCustomer::Command> missing;
        QTimer::singleShot(0, [&] {
            auto *win = main.findChild<TFrmCustomer *>();
            QVERIFY(win);
            using C = TFrmCustomer::Command;
            for (C c : {C::BirthdayGreeting, C::PeriodCheckIn, C::CouponCheckIn, C::Register,
                        C::EditRegistration, C::Payment, C::Sale, C::Ticket, C::Delete})
                if (!win->hasCommandHandler(c))
                    missing << c;
            win->reject();
        });
        main.menuCustomerClick();
        QVERIFY(missing.isEmpty());
    }

    // A second InstanceGuard in the same process fails to acquire while the first holds, and
    // destroying it does not end the first one's hold.
    void singleInstance()
    {
        InstanceGuard first;
        QVERIFY(first.acquired());
        {
            InstanceGuard second;
            QVERIFY(!second.acquired());
        }
        QVERIFY(first.acquired());
    }
};

// QTEST_MAIN builds the QApplication that the widgets need, then runs the private slots.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
