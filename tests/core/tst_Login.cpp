/*
 * Tests staff logins and account rules: how passwords are hashed and verified, how the login
 * dialog behaves on a first start, which rows an account may add, edit or delete, and how the
 * account list and entry dialog react to keys. Login() is one shared state that tests set either
 * through loginAs or by logging in, so init resets it before every test function. Modal dialogs
 * are answered from a zero-delay timer armed before the key that opens them, and MemoryCap makes
 * hashing fail within a scope to show that a failed hash writes nothing.
 */
#include "TestEnv.h"
#include "TestPrompter.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/LoginState.h"
#include "core/Login.h"
#include "core/Password.h"
#include "core/uLogIn.h"
#include "core/uUserInput.h"
#include "core/uUserList.h"
#include "data/uDm.h"
#include "ui_uLogIn.h"
#include "ui_uUserInput.h"
#include "ui_uUserList.h"
#include "uicommon/DbGrid.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Appends one account with its password hashed as a new entry stores it; a failed check returns
// from this helper only.
void addUser(TDm &dm, const QString &name, const QString &password, const QString &level)
{
    TTable *u = dm.DbUserList;
    QVERIFY(u->append());
    u->setText("dName", name);
    u->setText("Passwd", Password::hash(password).value());
    u->setText("Level", level);
    QVERIFY(u->post());
}

// Caps the address space of this process a little above what it uses now, for the life of
// the object: Argon2id's 64 MB then cannot be had, as on a machine out of memory.
class MemoryCap
{
public:
    MemoryCap()
    {
        getrlimit(RLIMIT_AS, &m_old);
        QFile statm(QStringLiteral("/proc/self/statm"));
        statm.open(QIODevice::ReadOnly);
        // The first field of /proc/self/statm is the process's total size in pages; an unreadable
        // file gives 0 pages, which leaves ok() false.
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        rlimit capped = m_old;
        // The soft limit becomes the current size plus 24 << 20 = 25,165,824 bytes: with 10,000
        // pages of 4096 bytes that is 40,960,000 + 25,165,824 = 66,125,824. The hard limit is
        // kept, so the destructor can raise the soft limit again.
        capped.rlim_cur = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + (24 << 20));
        m_ok = pages > 0 && setrlimit(RLIMIT_AS, &capped) == 0;
    }
    // Restores the limit read in the constructor; each test ends the cap's scope before it hashes
    // or verifies anything further.
    ~MemoryCap() { setrlimit(RLIMIT_AS, &m_old); }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
};

// Reads Passwd straight from the database rather than through the table's cursor, so it shows what
// was actually written; "(no row)" marks a missing account and differs from every value these
// tests store.
QString storedPasswd(TDm &dm, const QString &name)
{
    TQuery q(dm.Database);
    q.setSql("SELECT Passwd FROM UserList WHERE dName = :n");
    q.setParam("n", name);
    return q.open() && q.recordCount() ? q.text("Passwd") : QStringLiteral("(no row)");
}

void loginAs(const QString &name, const QString &level)
{
    Login().LoggedIn = true;
    Login().LoginName = name;
    Login().LoginLevel = level;
}

TFrmLogIn::Options noClock()
{
    TFrmLogIn::Options o;
    o.syncClock = false;
    return o;
}

} // namespace

class tst_Login : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function; a default LoginState keeps one test's login
    // from carrying into the next.
    void init() { Login() = LoginState(); }

    void passwordForms()
    {
        const QString h = Password::hash("ab12").value();
        QVERIFY(h.startsWith("$argon2id$"));
        QVERIFY(h != Password::hash("ab12").value()); // salted
        QVERIFY(Password::verify("ab12", h));
        QVERIFY(!Password::verify("ab13", h));
        // An empty stored value means no password: the empty password verifies against it, "x"
        // does not.
        QVERIFY(Password::verify("", ""));
        QVERIFY(!Password::verify("x", ""));
        QCOMPARE(ScramblePassword("").size(), 0);
        // The older scrambled form is twice as long as its input: 10 characters give 20, an empty
        // input gives nothing.
        QCOMPARE(ScramblePassword("abcdefghij").size(), 20);
        // Rows written by an older version still verify, and needsRehash marks them for a new
        // hash, unlike a current Argon2id hash.
        QVERIFY(Password::verify("abc", ScramblePassword("abc"))); // an older version's row
        QVERIFY(Password::needsRehash(ScramblePassword("abc")));
        QVERIFY(!Password::needsRehash(h));
    }

    // On a first start the dialog has a master account selected with the initial password its
    // button shows, 1234, and the stored value is already a hash.
    void firstStartAndLogin()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TIniFile(AppPaths::settingsFile()).writeInteger("UPDATE", "AUTO", 0);
        TDm &dm = env.dm();
        TestPrompter prompter;
        TFrmLogIn dlg(dm, prompter, noClock());
        QVERIFY(!Login().LoggedIn);
        dlg.show();
        QCOMPARE(dlg.ui()->btnLogin->text(), QString::fromUtf8("로그인(초기암호:1234)"));
        QCOMPARE(dlg.ui()->cbUser->currentText(), QString::fromUtf8("마스터"));
        QVERIFY(dm.DbUserList->text("Passwd").startsWith("$argon2id$")); // never in the clear

        dlg.ui()->edPasswd->setText("9999");
        QTest::keyClick(dlg.ui()->edPasswd, Qt::Key_Return);
        QCOMPARE(dlg.ui()->btnLogin->text(), QString::fromUtf8("비밀번호가 틀립니다."));
        QVERIFY(dlg.ui()->edPasswd->text().isEmpty());
        QVERIFY(dlg.isVisible());

        dlg.ui()->cbUser->setEditText("nobody");
        dlg.ui()->edPasswd->setText("1234");
        dlg.btnLoginClick();
        QCOMPARE(dlg.ui()->btnLogin->text(), QString::fromUtf8("등록되지 않은 사용자."));

        dlg.ui()->cbUser->setEditText(QString::fromUtf8("마스터"));
        dlg.ui()->edPasswd->setText("1234");
        // Return in the password field logs in like the button; the dialog closes as accepted with
        // the master's unrestricted level.
        QTest::keyClick(dlg.ui()->edPasswd, Qt::Key_Return);
        QVERIFY(Login().LoggedIn);
        QCOMPARE(Login().LoginLevel, QString::fromUtf8("제한없음"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void loginRules()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        StaffAccounts::ensureMaster(dm, "1234");
        addUser(dm, "Desk", "pw1", LevelRestricted);
        addUser(dm, "desk", "pw2", LevelUnrestricted); // same name in another case
        addUser(dm, "NoPass", "", LevelRestricted);
        // the first row in table order is the one checked
        QVERIFY(StaffAccounts::login(dm, "DESK", "pw1"));
        QCOMPARE(Login().LoginName, QStringLiteral("DESK")); // as typed
        QCOMPARE(Login().LoginLevel, LevelRestricted);
        // Because matching ignores case, "desk" reaches the Desk row that comes first, whose
        // password is pw1, so pw2 is refused.
        QCOMPARE(StaffAccounts::login(dm, "desk", "pw2").message,
                 QString::fromUtf8("비밀번호가 틀립니다."));
        // The account with an empty password logs in with "" but not with "x", and its name is
        // found in any case.
        QVERIFY(StaffAccounts::login(dm, "nopass", ""));
        QVERIFY(!StaffAccounts::login(dm, "nopass", "x"));
        QVERIFY(!StaffAccounts::login(dm, "Des", "pw1")); // the whole name, not a prefix

        // an account left by an older version logs in and gets a hash
        TTable *u = dm.DbUserList;
        QVERIFY(u->locate("dName", "NoPass"));
        QVERIFY(u->edit());
        u->setText("Passwd", ScramblePassword("old"));
        QVERIFY(u->post());
        QVERIFY(StaffAccounts::login(dm, "NoPass", "old"));
        QVERIFY(u->locate("dName", "NoPass"));
        QVERIFY(u->text("Passwd").startsWith("$argon2id$"));
        // A second login shows the new hash accepts the same password.
        QVERIFY(StaffAccounts::login(dm, "NoPass", "old"));
    }

    // Each row gives a login name and level and the target row; the expected columns say whether
    // adding, editing that row and changing its level are allowed, and what deleting it answers
    // (empty when allowed).
    void rights_data()
    {
        QTest::addColumn<QString>("loginName");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("levelBox");
        QTest::addColumn<QString>("deleteMessage");
        const QString master = QString::fromUtf8("마스터");
        const QString noRight = QString::fromUtf8(
            "사용할 권한이 없습니다.\r\r기능제한이 없는 관리자만 허용되는 기능입니다.");
        const QString masterMsg = QString::fromUtf8("마스터 관리자는  삭제 할 수 없습니다.");
        QTest::newRow("unrestricted on other") << "boss"
                                               << "제한없음"
                                               << "Desk" << true << true << true << "";
        QTest::newRow("unrestricted on master")
            << "boss"
            << "제한없음" << master << true << true << false << masterMsg;
        QTest::newRow("restricted on own row") << "Desk"
                                               << "기능제한"
                                               << "Desk" << false << true << false << noRight;
        // The own-row check compares the login name with the row exactly, so "DESK" does not own
        // "Desk", unlike the case-blind match at login.
        QTest::newRow("restricted, name typed in another case")
            << "DESK"
            << "기능제한"
            << "Desk" << false << false << false << noRight;
        QTest::newRow("restricted deleting master: master message first")
            << "Desk"
            << "기능제한" << master << false << false << false << masterMsg;
        // A level text that is neither the unrestricted nor the restricted one gets no add, edit
        // or level change, and the no-right message on delete.
        QTest::newRow("other level text has every right")
            << "x"
            << "관리자"
            << "Desk" << false << false << false << noRight;
    }
    void rights()
    {
        QFETCH(QString, loginName);
        QFETCH(QString, level);
        QFETCH(QString, row);
        loginAs(loginName, level);
        QTEST(bool(StaffAccounts::mayAdd()), "add");
        QTEST(bool(StaffAccounts::mayEdit(row)), "edit");
        QTEST(StaffAccounts::levelEditable(row), "levelBox");
        QTEST(StaffAccounts::mayDelete(row).message, "deleteMessage");
    }

    void entryPasswords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("loginWith");
        QTest::newRow("same") << "ab"
                              << "ab" << true << "ab";
        QTest::newRow("confirm empty") << "ab"
                                       << "" << false << "";
        QTest::newRow("password empty") << ""
                                        << "ab" << false << "";
        QTest::newRow("both empty keeps it") << ""
                                             << "" << true << "keep";
    }
    // Return on the grid opens the entry dialog on the account's own row; the zero-delay timer
    // fires inside that dialog's event loop, fills it in and presses OK, rejecting the dialog if
    // it stays up so the key click can return.
    void entryPasswords()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, saved);
        QFETCH(QString, loginWith);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addUser(dm, "Desk", "keep", LevelRestricted);
        loginAs("Desk", LevelRestricted);
        TestPrompter prompter;
        TFrmUserList list(dm, prompter);
        QVERIFY(dm.DbUserList->locate("dName", "Desk"));
        TFrmUserInput *dlgSeen = nullptr;
        QTimer::singleShot(0, [&] {
            dlgSeen = list.findChild<TFrmUserInput *>();
            QVERIFY(dlgSeen);
            QVERIFY(!dlgSeen->ui()->cbLevel->isEnabled()); // own row, no level change
            dlgSeen->ui()->edPasswd->setText(password);
            dlgSeen->ui()->edConfirm->setText(confirm);
            dlgSeen->btnOkClick();
            if (dlgSeen->isVisible())
                dlgSeen->reject();
        });
        QTest::keyClick(list.ui()->DBGrid1, Qt::Key_Return);
        // The mismatch message appears exactly when nothing was saved: one empty field counts as a
        // mismatch, while two empty fields save and keep the old password, and the row returns to
        // browse state either way.
        QCOMPARE(prompter.texts().contains(QString::fromUtf8("비밀번호가  일치 하지 않습니다.")),
                 !saved);
        QCOMPARE(dm.DbUserList->state(), TTable::State::Browse);
        if (saved)
            QVERIFY(StaffAccounts::login(dm, "Desk", loginWith));
        else
            QVERIFY(StaffAccounts::login(dm, "Desk", "keep"));
    }

    void staffListByKeys()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        StaffAccounts::ensureMaster(dm, "1234");
        loginAs(QString::fromUtf8("마스터"), LevelUnrestricted);
        TestPrompter prompter;
        TFrmUserList list(dm, prompter);
        list.show();
        // Insert adds a restricted account through the entry dialog
        QTimer::singleShot(0, [&] {
            auto *dlg = list.findChild<TFrmUserInput *>();
            QVERIFY(dlg);
            QCOMPARE(dlg->ui()->cbLevel->currentText(), QString::fromUtf8("기능제한"));
            dlg->ui()->edName->setText("Kim");
            dlg->ui()->edPasswd->setText("k1");
            dlg->ui()->edConfirm->setText("k1");
            QTest::keyClick(dlg->ui()->btnOk, Qt::Key_Space);
        });
        QTest::keyClick(list.ui()->DBGrid1, Qt::Key_Insert);
        QCOMPARE(dm.DbUserList->recordCount(), 2);
        QVERIFY(StaffAccounts::login(dm, "kim", "k1"));
        // Logging in as kim replaced the shared login state, so the master is logged in again
        // before the next step.
        loginAs(QString::fromUtf8("마스터"), LevelUnrestricted);
        // Escape in the entry dialog leaves nothing half-made
        QTimer::singleShot(0, [&] {
            auto *dlg = list.findChild<TFrmUserInput *>();
            QVERIFY(dlg);
            dlg->ui()->edName->setText("Half");
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        QTest::keyClick(list.ui()->DBGrid1, Qt::Key_Insert);
        QCOMPARE(dm.DbUserList->recordCount(), 2);
        // Delete on the master row: refused; on Kim: confirmed and gone
        QVERIFY(dm.DbUserList->locate("dName", QString::fromUtf8("마스터")));
        QTest::keyClick(list.ui()->DBGrid1, Qt::Key_Delete);
        QCOMPARE(prompter.lastText(), QString::fromUtf8("마스터 관리자는  삭제 할 수 없습니다."));
        QVERIFY(dm.DbUserList->locate("dName", "Kim"));
        // Queues a Yes for the confirmation this Delete asks, so Kim's row is removed.
        prompter.answers << Prompter::Answer::Yes;
        QTest::keyClick(list.ui()->DBGrid1, Qt::Key_Delete);
        QCOMPARE(prompter.lastText(),
                 QString::fromUtf8("선택된 관리자가 삭제됩니다.\r\r관리자를 삭제할까요?"));
        QCOMPARE(dm.DbUserList->recordCount(), 1);
    }
    // Without memory for the hash nothing is saved: an empty Passwd would mean "no password".
    void hashFailureChangesNothing_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("staff entry") << "entry";
        QTest::newRow("master account") << "master";
        QTest::newRow("rehash at login") << "rehash";
    }
    // Each case makes one hashing call under MemoryCap, ends the cap's scope and only then
    // inspects the stored Passwd; cap.ok() must hold, or the case fails before anything is tried.
    void hashFailureChangesNothing()
    {
        QFETCH(QString, where);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TTable *users = dm.DbUserList;
        if (where == QLatin1String("entry")) {
            addUser(dm, "Desk", "keep", LevelRestricted);
            const QString before = storedPasswd(dm, "Desk");
            QVERIFY(users->locate("dName", "Desk") && users->edit());
            OpResult r;
            {
                MemoryCap cap;
                QVERIFY(cap.ok());
                r = StaffAccounts::saveEntry(*users, "new1", "new1");
            }
            QVERIFY(!r);
            QCOMPARE(r.message, Password::HashFailed);
            users->cancel();
            QCOMPARE(storedPasswd(dm, "Desk"), before);
            QVERIFY(StaffAccounts::login(dm, "Desk", "keep"));
        } else if (where == QLatin1String("master")) {
            StaffAccounts::MasterAccount m;
            {
                MemoryCap cap;
                QVERIFY(cap.ok());
                m = StaffAccounts::ensureMaster(dm, "1234");
            }
            QCOMPARE(m.outcome, StaffAccounts::MasterAccount::Outcome::Failed);
            QCOMPARE(m.message, Password::HashFailed);
            QCOMPARE(users->recordCount(), 0);
        } else {
            // a scrambled password of an older version
            QVERIFY(users->append());
            users->setText("dName", "Old");
            users->setText("Passwd", ScramblePassword("pw"));
            users->setText("Level", LevelRestricted);
            QVERIFY(users->post());
            OpResult r;
            {
                MemoryCap cap;
                QVERIFY(cap.ok());
                // The old scrambled form is checked without needing Argon2id memory, so the login
                // succeeds; only the rehash that follows fails, and the old value stays.
                r = StaffAccounts::login(dm, "Old", "pw");
            }
            QVERIFY(r);
            QCOMPARE(storedPasswd(dm, "Old"), ScramblePassword("pw"));
            QVERIFY(!StaffAccounts::login(dm, "Old", "")); // not turned into "no password"
        }
    }

    // Makes every insert into UserList fail, so the first start cannot create the master account;
    // the dialog must close itself as rejected after a single error prompt carrying the database's
    // message and ending with the closing text checked below.
    void masterAccountThatCannotBeMadeEndsTheStart()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TIniFile(AppPaths::settingsFile()).writeInteger("UPDATE", "AUTO", 0);
        TDm &dm = env.dm();
        // A BEFORE INSERT trigger that raises ABORT refuses every insert into the table with the
        // message injected failure.
        QVERIFY(dm.Database.exec("CREATE TRIGGER refuse BEFORE INSERT ON UserList "
                                 "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        TestPrompter prompter;
        TFrmLogIn dlg(dm, prompter, noClock());
        dlg.show();
        // QTRY_VERIFY keeps processing events until its timeout, since the dialog closes itself
        // some time after being shown.
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!Login().LoggedIn);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().kind, Prompter::Kind::Error);
        QVERIFY2(prompter.lastText().contains("injected failure"), qPrintable(prompter.lastText()));
        QVERIFY(prompter.lastText().endsWith("프로그램을 종료합니다."));
    }
};

QTEST_MAIN(tst_Login)
#include "tst_Login.moc"
