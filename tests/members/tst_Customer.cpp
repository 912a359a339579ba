/*
 * Tests for the member window TFrmCustomer, each run against a freshly created test database.
 * Every case builds a Fixture holding the data, the prompter and the login level, adds members
 * through TestData, and then opens a Window whose dialog runner answers the modal dialogs in place
 * of a user. Keys, clicks and direct calls to the button slots drive the window. Results are read
 * back from the datamodule's tables, from SQL through stored(), from the texts the prompter
 * recorded and from widget state. Command handlers stand in for the features the window hands off,
 * so each case checks which command ran and what the window did around it.
 */
#include "members/uCustomer.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/LoginState.h"
#include "data/uDm.h"
#include "members/uGoFind.h"
#include "members/uGoInput.h"
#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uCustomer.h"
#include "ui_uGoFind.h"
#include "ui_uGoInput.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

namespace {

// One fixed date serves both for creating the data and as the window's today, so date-dependent
// results stay the same on every run; the period member of 2024-04-01 to 2024-05-31 in
// countsFollowTheCheckBox counts because of it.
const QDate kToday(2024, 5, 1);

using TestData::addMember;
using TestData::stored;

// Creates the data first and points dm at it, then sets the login. Any Window must be built after
// this, because the window enables or disables buttons by the level it finds when it is built (see
// restrictedStaff).
struct Fixture
{
    TestEnv env;
    TestPrompter prompter;
    TDm *dm = nullptr;
    // Unrestricted by default; pass LevelRestricted to test the limited staff level.
    explicit Fixture(const QString &level = LevelUnrestricted)
    {
        env.createData(kToday);
        dm = &env.dm();
        Login() = LoginState{true, QStringLiteral("직원"), level};
    }
};

// A member window as the desk opens it, with the dialogs answered by `runner`.
struct Window
{
    TFrmCustomer win;
    // Without a runner every dialog is rejected at once, so a test never blocks on a modal dialog
    // it did not plan for.
    Window(Fixture &f, DialogRunner runner = {})
        : win(*f.dm, f.prompter)
    {
        win.setToday(kToday);
        if (runner)
            win.setDialogRunner(runner);
        else
            win.setDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
        win.show();
    }
    // The member list, which is the default target of key().
    DbGrid *list() { return win.ui()->DBGridCust; }
    // Takes an int so callers can pass Qt key constants from plain initializer lists; the value is
    // cast back to Qt::Key for QTest.
    void key(int key, QWidget *w = nullptr) { QTest::keyClick(w ? w : list(), Qt::Key(key)); }
};

} // namespace

// Catches the web pages the window opens instead of a browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to QDesktopServices while this object is registered, in call order.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls the slot by the name given to setUrlHandler, so it must stay a slot
    // named "open" that takes a const QUrl reference.
    void open(const QUrl &url) { opened << url; }
};

class tst_Customer : public QObject
{
    Q_OBJECT
private slots:
    // With 00001 present, Insert asks for a name and then opens the entry form on the next number,
    // 00002, with the typed name filled in. Saving the form adds the row and moves the list onto
    // it.
    void insertAddsMemberByName()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "김철수", {{"Gubun", "일반회원"}}));
        f.prompter.inputs = {QStringLiteral("홍길동")};
        int forms = 0;
        Window w(f, [&](QDialog &d) {
            auto *form = qobject_cast<TFrmGoInput *>(&d);
            if (!form)
                return int(QDialog::Rejected);
            ++forms;
            // QCOMPARE returns from the function it sits in when it fails, but the runner has to
            // return an int, so the checks run inside a void lambda.
            [&] {
                QCOMPARE(form->ui()->edGono->text(), QStringLiteral("00002"));
                QCOMPARE(form->ui()->edName->text(), QStringLiteral("홍길동"));
            }();
            // The member kind is picked by its text in the combo box before saving.
            form->ui()->cbGubun->setCurrentIndex(form->ui()->cbGubun->findText("일반회원"));
            form->btnOkClick();
            return form->result();
        });
        QCOMPARE(w.win.ui()->lblTotal->text(), QStringLiteral("1"));
        w.key(Qt::Key_Insert);
        QCOMPARE(forms, 1);
        // The first prompt is the name input; its text joins the caption and the question with a
        // "|".
        QCOMPARE(f.prompter.shown.first().text, QStringLiteral("신규고객등록|성명을 입력하세요"));
        QCOMPARE(stored(*f.dm, "SELECT Status FROM Gomast WHERE Gono = '00002'"),
                 QStringLiteral("Anyall"));
        QCOMPARE(w.win.ui()->lblTotal->text(), QStringLiteral("2"));
        // after a new member the list is in member-number order, on the new member
        QCOMPARE(f.dm->DbGomast->indexName(), QStringLiteral("IGono"));
        QCOMPARE(f.dm->DbGomast->text("Name"), QStringLiteral("홍길동"));
        QCOMPARE(w.win.ui()->edName->text(), QStringLiteral("홍길동"));
        // The window must not be left busy once the insert has finished.
        QVERIFY(!w.win.isBusy());
    }

    // Both answers to the duplicate-name question.
    void insertWithAnExistingName_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No adds nothing") << false;
        QTest::newRow("Yes opens the form") << true;
    }
    // Insert with a name that already exists. The duplicate question is the second prompt, index
    // 1, after the name input at index 0. Yes goes on to the form and adds a second member of that
    // name; No adds nothing.
    void insertWithAnExistingName()
    {
        QFETCH(bool, yes);
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "홍길동"));
        QVERIFY(addMember(*f.dm, "00002", "가나다"));
        f.prompter.inputs = {QStringLiteral("홍길동")};
        f.prompter.answers = {yes ? Prompter::Answer::Yes : Prompter::Answer::No};
        int forms = 0;
        Window w(f, [&](QDialog &d) {
            auto *form = qobject_cast<TFrmGoInput *>(&d);
            if (form) {
                ++forms;
                // Picks the kind at combo index 1 so the form can be saved.
                form->ui()->cbGubun->setCurrentIndex(1);
                form->btnOkClick();
            }
            // The result of the dialog itself is returned; a dialog that was never accepted
            // reports 0, which is QDialog::Rejected.
            return d.result();
        });
        w.key(Qt::Key_Insert);
        QCOMPARE(f.prompter.texts().value(1),
                 QStringLiteral("같은 이름이 이미 있습니다.\r\r 등록하시겠습니까?"));
        QCOMPARE(forms, yes ? 1 : 0);
        QCOMPARE(stored(*f.dm, "SELECT Count(*) FROM Gomast WHERE Name = '홍길동'"),
                 yes ? QStringLiteral("2") : QStringLiteral("1"));
        // When nothing was added the list keeps the name order it was in; only a new member
        // switches it to number order.
        if (!yes)
            QCOMPARE(f.dm->DbGomast->indexName(), QStringLiteral("IName"));
    }

    // The nullopt answer cancels the name prompt, so the first Insert opens no form. The second
    // Insert reaches the form, which is rejected after a field was typed. Neither attempt may
    // leave a row behind or leave the table in an insert or edit state.
    void insertCancelled()
    {
        Fixture f;
        f.prompter.inputs = {std::nullopt, QStringLiteral("홍길동")};
        int forms = 0;
        Window w(f, [&](QDialog &d) {
            ++forms;
            // A field is changed before rejecting, so the test shows that a form with edits, once
            // cancelled, still saves nothing.
            static_cast<TFrmGoInput &>(d).ui()->edTel1->setText("010");
            d.reject(); // the entry form cancelled: no member
            return d.result();
        });
        w.key(Qt::Key_Insert);
        QCOMPARE(forms, 0);
        w.key(Qt::Key_Insert);
        QCOMPARE(forms, 1);
        QCOMPARE(stored(*f.dm, "SELECT Count(*) FROM Gomast"), QStringLiteral("0"));
        QCOMPARE(f.dm->DbGomast->state(), TTable::State::Browse);
    }

    // Edit acts on whichever list has the focus. On the member list a restricted user gets the
    // form with the start date and remaining count read-only, and other fields still save. On the
    // registration list the user is refused until the level is raised; the level is read at the
    // click, not when the window was built. On the visit list Edit does nothing.
    void editActsOnTheFocusedList()
    {
        Fixture f(LevelRestricted);
        QVERIFY(addMember(
            *f.dm, "00001", "홍길동",
            {{"Gubun", "기간회원"}, {"StartDate", "2024-01-01"}, {"EndDate", "2024-12-31"}}));
        QVERIFY(f.dm->Database.exec("INSERT INTO Registry (Gono, GDate) VALUES ('00001', "
                                    "'2024-01-01')"));
        f.dm->DbRegistry->refresh();
        bool readOnly = false;
        Window w(f, [&](QDialog &d) {
            auto *form = qobject_cast<TFrmGoInput *>(&d);
            if (!form)
                return int(QDialog::Rejected);
            readOnly =
                form->ui()->edStartDate->isReadOnly() && form->ui()->edJancount->isReadOnly();
            form->ui()->edTel1->setText("02-999");
            form->btnOkClick();
            return form->result();
        });
        int registrationEdits = 0;
        w.win.setCommandHandler(TFrmCustomer::Command::EditRegistration,
                                [&] { ++registrationEdits; });
        w.win.ui()->DBGridCust->setFocus();
        // Waiting for the window to become active lets the focus just set take effect before
        // btnEditClick looks for the focused list.
        QTest::qWaitForWindowActive(&w.win);
        w.win.btnEditClick();
        QVERIFY(readOnly);
        QCOMPARE(stored(*f.dm, "SELECT Tel1 FROM Gomast"), QStringLiteral("02-999"));

        // the registration list: refused for restricted staff
        w.win.ui()->DBGridRegist->setFocus();
        w.win.btnEditClick();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("사용할 권한이 없습니다."));
        QCOMPARE(registrationEdits, 0);
        Login().LoginLevel = LevelUnrestricted;
        w.win.btnEditClick();
        QCOMPARE(registrationEdits, 1);
        // any other list: nothing
        w.win.ui()->DBGridVisit->setFocus();
        w.win.btnEditClick();
        QCOMPARE(registrationEdits, 1);
    }

    // Space opens the find dialog. The runner picks criterion 2, types part of a name, and presses
    // Return twice: in the edit to search and in the grid to choose the row. The window must then
    // stand on 00002, with the grid's current row matching the table's.
    void spaceFindsAMember()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "김철수"));
        QVERIFY(addMember(*f.dm, "00002", "이영희"));
        QVERIFY(addMember(*f.dm, "00003", "박민수"));
        Window w(f, [&](QDialog &d) {
            auto *find = qobject_cast<TFrmGoFind *>(&d);
            if (!find)
                return int(QDialog::Rejected);
            find->setCriterion(2);
            find->ui()->edFind->setText(QStringLiteral("영희"));
            QTest::keyClick(find->ui()->edFind, Qt::Key_Return);
            QTest::keyClick(find->ui()->DBGrid1, Qt::Key_Return);
            return find->result();
        });
        // Starting on the first member makes the move to 00002 visible.
        f.dm->DbGomast->first();
        w.key(Qt::Key_Space);
        QCOMPARE(f.dm->DbGomast->text("Gono"), QStringLiteral("00002"));
        QCOMPARE(w.win.ui()->edName->text(), QStringLiteral("이영희"));
        QCOMPARE(w.list()->currentIndex().row(), f.dm->DbGomast->currentIndex());
    }

    // With the saved "Cnt" setting off, only the total shows and the period and coupon counts stay
    // blank. Ticking the box fills them: one period member (00001, valid on kToday) and one coupon
    // member (00002; 00003 has no uses left). Closing the window writes the box's state back to
    // the settings.
    void countsFollowTheCheckBox()
    {
        Fixture f;
        QVERIFY(addMember(
            *f.dm, "00001", "가",
            {{"Gubun", "기간회원"}, {"StartDate", "2024-04-01"}, {"EndDate", "2024-05-31"}}));
        QVERIFY(addMember(*f.dm, "00002", "나", {{"Gubun", "쿠폰회원"}, {"Jancount", 4}}));
        QVERIFY(addMember(*f.dm, "00003", "다", {{"Gubun", "쿠폰회원"}, {"Jancount", 0}}));
        TIniFile(AppPaths::settingsFile()).writeBool("Cnt", "0", false);
        Window w(f);
        Ui::TFrmCustomer &u = *w.win.ui();
        QCOMPARE(u.lblTotal->text(), QStringLiteral("3"));
        QVERIFY(!u.chkCnt->isChecked());
        QCOMPARE(u.lblPeriod->text(), QString());
        QCOMPARE(u.lblCoupon->text(), QString());
        QCOMPARE(u.lblPeriodCap->text(), QStringLiteral("기간 인원 : "));
        u.chkCnt->click();
        QCOMPARE(u.lblPeriod->text(), QStringLiteral("1"));
        QCOMPARE(u.lblCoupon->text(), QStringLiteral("1"));
        w.win.close();
        QCOMPARE(TIniFile(AppPaths::settingsFile()).readBool("Cnt", "0", false), true);
    }

    // A default handler set before the window is built is taken over by that window and stays
    // after the default is cleared. A restricted user still cannot run it: the Delete key does
    // nothing and the delete button is disabled. An unrestricted window runs its own handler from
    // the Delete key.
    void restrictedStaff()
    {
        Fixture f(LevelRestricted);
        QVERIFY(addMember(*f.dm, "00001", "가"));
        int deletes = 0;
        TFrmCustomer::setDefaultCommandHandler(TFrmCustomer::Command::Delete,
                                               [&](TFrmCustomer &) { ++deletes; });
        Window w(f);
        // The default is cleared right after construction so windows built later do not pick it
        // up.
        TFrmCustomer::setDefaultCommandHandler(TFrmCustomer::Command::Delete, {});
        QVERIFY(w.win.hasCommandHandler(TFrmCustomer::Command::Delete));
        QVERIFY(!w.win.ui()->btnDelete->isEnabled());
        QVERIFY(!w.win.ui()->chkCnt->isEnabled());
        w.key(Qt::Key_Delete);
        w.win.ui()->btnDelete->click();
        QCOMPARE(deletes, 0);

        // This second fixture sets the login back to unrestricted before the window `free` is
        // built.
        Fixture g;
        QVERIFY(addMember(*g.dm, "00001", "가"));
        Window free(g);
        free.win.setCommandHandler(TFrmCustomer::Command::Delete, [&] { ++deletes; });
        QVERIFY(free.win.ui()->btnDelete->isEnabled());
        QVERIFY(free.win.ui()->chkCnt->isEnabled());
        free.key(Qt::Key_Delete);
        QCOMPARE(deletes, 1);
    }

    // The register button stays disabled while no Register handler is plugged in, and F3 does
    // nothing. Once handlers are set, F2 to F5 run ticket, register, sale and payment in that
    // order, and the window is busy inside each one but not after. Register then adds 00002 with 3
    // uses, so the refreshed counts read total 2 and coupon 2: 00001 with 1 use plus 00002.
    void commandKeysRunTheirHandlers()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "가", {{"Gubun", "쿠폰회원"}, {"Jancount", 1}}));
        Window w(f);
        QStringList ran;
        bool busyInside = false;
        using C = TFrmCustomer::Command;
        QVERIFY(!w.win.ui()->btnRegist->isEnabled());
        w.key(Qt::Key_F3); // nothing plugged in: nothing happens
        const std::pair<C, const char *> commands[] = {{C::Ticket, "ticket"},
                                                       {C::Register, "register"},
                                                       {C::Sale, "sale"},
                                                       {C::Payment, "payment"}};
        for (const auto &c : commands) {
            const QString name = QString::fromLatin1(c.second);
            // The name is captured by value because each loop iteration's `name` ends with that
            // iteration.
            w.win.setCommandHandler(c.first, [&, name] {
                ran << name;
                busyInside = w.win.isBusy();
            });
        }
        QVERIFY(w.win.ui()->btnRegist->isEnabled());
        // a registration changes the counts, so they are refreshed after it
        w.win.setCommandHandler(C::Register, [&] {
            ran << "register";
            addMember(*f.dm, "00002", "나", {{"Gubun", "쿠폰회원"}, {"Jancount", 3}});
        });
        for (int k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5})
            w.key(k, w.win.ui()->DBGridVisit); // every list takes the keys
        QCOMPARE(ran, (QStringList{"ticket", "register", "sale", "payment"}));
        QVERIFY(busyInside);
        QVERIFY(!w.win.isBusy());
        QCOMPARE(w.win.ui()->lblTotal->text(), QStringLiteral("2"));
        QCOMPARE(w.win.ui()->lblCoupon->text(), QStringLiteral("2"));
    }

    // Each row gives a member kind with start and end dates, the commands expected to run in
    // order, and the last prompt text. The birthday greeting always runs first. A blank start or
    // an impossible end date such as 2024-02-30 stops after the greeting with a message, and an
    // empty kind runs only the greeting.
    void visitByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("ran");
        QTest::addColumn<QString>("message");
        QTest::newRow("general member buys goods") << "일반회원"
                                                   << ""
                                                   << ""
                                                   << "greet,sale"
                                                   << "";
        QTest::newRow("period member") << "기간회원"
                                       << "2024-01-01"
                                       << "2024-12-31"
                                       << "greet,period"
                                       << "";
        QTest::newRow("period member, blank start")
            << "기간회원"
            << " "
            << "2024-12-31"
            << "greet"
            << "등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다.";
        QTest::newRow("period member, bad end")
            << "기간회원"
            << "2024-01-01"
            << "2024-02-30"
            << "greet"
            << "등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다.";
        QTest::newRow("coupon member without uses") << "쿠폰회원"
                                                    << ""
                                                    << ""
                                                    << "greet,coupon"
                                                    << "";
        QTest::newRow("other kind") << ""
                                    << ""
                                    << ""
                                    << "greet"
                                    << "";
    }
    // Enter on a detail list runs the visit for the selected member and then puts the focus back
    // on the member list.
    void visitByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "가",
                          {{"Gubun", kind}, {"StartDate", start}, {"EndDate", end}}));
        Window w(f);
        QStringList ran;
        using C = TFrmCustomer::Command;
        w.win.setCommandHandler(C::BirthdayGreeting, [&] { ran << "greet"; });
        w.win.setCommandHandler(C::Sale, [&] { ran << "sale"; });
        w.win.setCommandHandler(C::PeriodCheckIn, [&] { ran << "period"; });
        w.win.setCommandHandler(C::CouponCheckIn, [&] { ran << "coupon"; });
        w.win.ui()->DBGridSales->setFocus();
        w.key(Qt::Key_Return, w.win.ui()->DBGridSales);
        // QTEST compares against this row's column of that name.
        QTEST(ran.join(','), "ran");
        QTEST(f.prompter.lastText(), "message");
        QCOMPARE(w.win.focusWidget(), w.win.ui()->DBGridCust);
    }

    // Column widths, hidden columns and the visit list width are written when the window closes
    // and read back by the next window. The stored 3 comes back as a visit list width of 300, and
    // the 250 the splitter leaves behind is stored and later restored as 250.
    void layoutsAreKept()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "가"));
        TIniFile(AppPaths::settingsFile()).writeInteger("VWidth", "0", 3);
        int gonoWidth = 0;
        {
            Window w(f);
            QCOMPARE(w.win.visitListWidth(), 300);
            DbGrid *cust = w.win.ui()->DBGridCust;
            cust->setColumnWidth(0, 0);
            const int nameCol = f.dm->DbGomast->fieldIndex("Name");
            cust->setColumnWidth(nameCol, 211);
            cust->setColumnHidden(f.dm->DbGomast->fieldIndex("NameEng"), true);
            w.win.ui()->DBGridLocker->setColumnWidth(f.dm->DbRacaUsed->fieldIndex("RacaNo"), 77);
            w.win.ui()->splitBottom->setSizes({250, 500});
            // Read after the other changes, so it is the width the window had when it was closed.
            gonoWidth = cust->columnWidth(f.dm->DbGomast->fieldIndex("Gono"));
            // Escape closes the window, and that close is what writes the layouts; leaving the
            // block then destroys the window before the settings are read.
            QTest::keyClick(cust, Qt::Key_Escape);
            QVERIFY(!w.win.isVisible());
        }
        const TIniFile ini(AppPaths::settingsFile());
        // Each list's layout has its own section in the settings file.
        for (const char *s : {"CUST", "PROREG", "SALES", "COUPONE", "TICKET", "LOCKER"})
            QVERIFY2(ini.sectionExists(QString::fromLatin1(s)), s);
        QCOMPARE(ini.readInteger("VWidth", "0", 0), 250);
        Window again(f);
        DbGrid *cust = again.win.ui()->DBGridCust;
        QCOMPARE(cust->columnWidth(f.dm->DbGomast->fieldIndex("Name")), 211);
        QCOMPARE(cust->columnWidth(f.dm->DbGomast->fieldIndex("Gono")), gonoWidth);
        QVERIFY(cust->isColumnHidden(f.dm->DbGomast->fieldIndex("NameEng")));
        // The photo path column is hidden even though this test never hid it.
        QVERIFY(cust->isColumnHidden(f.dm->DbGomast->fieldIndex("imgpath")));
        QCOMPARE(again.win.ui()->DBGridLocker->columnWidth(f.dm->DbRacaUsed->fieldIndex("RacaNo")),
                 77);
        QCOMPARE(again.win.visitListWidth(), 250);
    }

    // Action 1 sorts by name and action 0 by member number. The last action, sending a text
    // message, stays disabled until a SendSms handler is plugged in, and enabling follows the
    // handler without a rebuild.
    void sortFromThePopupMenu()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00002", "가"));
        QVERIFY(addMember(*f.dm, "00001", "나"));
        Window w(f);
        const QList<QAction *> actions = w.win.popupMenu()->actions();
        QCOMPARE(actions.at(1)->text(), QStringLiteral("회원 성명으로 정렬"));
        actions.at(1)->trigger();
        f.dm->DbGomast->first();
        QCOMPARE(f.dm->DbGomast->text("Name"), QStringLiteral("가"));
        QCOMPARE(actions.at(0)->text(), QStringLiteral("회원번호로 정렬"));
        actions.at(0)->trigger();
        f.dm->DbGomast->first();
        QCOMPARE(f.dm->DbGomast->text("Gono"), QStringLiteral("00001"));
        QAction *sms = actions.last();
        QCOMPARE(sms->text(), QStringLiteral("문자 보내기"));
        QVERIFY(!sms->isEnabled());
        int sent = 0;
        w.win.setCommandHandler(TFrmCustomer::Command::SendSms, [&] { ++sent; });
        QVERIFY(sms->isEnabled());
        sms->trigger();
        QCOMPARE(sent, 1);
    }

    // The visit and locker lists show only the current member's rows, with visits newest first and
    // locker use oldest first. Moving down the member list refills both lists and the detail
    // fields.
    void detailListsFollowTheMember()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "가"));
        QVERIFY(addMember(*f.dm, "00002", "나"));
        QVERIFY(
            f.dm->Database.exec("INSERT INTO Visit (Gono, InDate) VALUES ('00001', '2024-01-01'), "
                                "('00001', '2024-03-01'), ('00002', '2024-02-01')"));
        QVERIFY(f.dm->Database.exec(
            "INSERT INTO RacaUsed (Gono, GDate) VALUES ('00002', '2024-02-01'), "
            "('00002', '2024-01-01')"));
        Window w(f);
        f.dm->DbGomast->first();
        QCOMPARE(w.win.ui()->DBGridVisit->model()->rowCount(), 2);
        QCOMPARE(f.dm->DbVisit->text("InDate"), QStringLiteral("2024-03-01")); // newest first
        QTest::keyClick(w.list(), Qt::Key_Down);
        QCOMPARE(f.dm->DbGomast->text("Gono"), QStringLiteral("00002"));
        QCOMPARE(w.win.ui()->DBGridVisit->model()->rowCount(), 1);
        QCOMPARE(w.win.ui()->DBGridLocker->model()->rowCount(), 2);
        QCOMPARE(f.dm->DbRacaUsed->text("GDate"), QStringLiteral("2024-01-01")); // oldest first
        QCOMPARE(w.win.ui()->edName->text(), QStringLiteral("나"));
    }

    // Each source image format, and whether the window should accept it as a photo.
    void photoFromFile_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("saved");
        QTest::newRow("bitmap becomes JPEG") << QByteArray("BMP") << true;
        QTest::newRow("JPEG kept as it is") << QByteArray("JPEG") << true;
        QTest::newRow("GIF refused") << QByteArray("GIF") << false;
        QTest::newRow("PNG refused") << QByteArray("PNG") << false;
    }
    // The file picker is replaced by a lambda. A bitmap is converted to JPEG, a JPEG is copied
    // byte for byte, and GIF or PNG is refused with a message, leaving both the old path and the
    // photo folder untouched. The photo is stored as the member number with .jpg in the photo
    // folder, which is created by the first photo, and only the file name goes into imgpath.
    void photoFromFile()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, saved);
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "가", {{"imgpath", "old.jpg"}}));
        QImage image(40, 50, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString source =
            f.env.path(QStringLiteral("pick.") + QString::fromLatin1(format).toLower());
        if (format == "GIF") {
            // Qt reads GIF but does not write it: the smallest GIF there is
            QFile gif(source);
            QVERIFY(gif.open(QIODevice::WriteOnly));
            gif.write(QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c"
                                          "00000000010001000002024401003b"));
        } else {
            QVERIFY(image.save(source, format.constData()));
        }
        Window w(f);
        // no photo yet, no photo folder: the first photo makes it
        QVERIFY(!QFileInfo::exists(f.dm->photoFolder()));
        w.win.setPhotoFilePicker([&] { return source; });
        w.win.btnPhotoClick();
        const QString target = QDir(f.dm->photoFolder()).filePath("00001.jpg");
        if (!saved) {
            QCOMPARE(f.prompter.lastText(),
                     QStringLiteral("파일을 형식이 BMP 또는 JPG 형식만 지원됩니다."));
            QCOMPARE(f.dm->DbGomast->text("imgpath"), QStringLiteral("old.jpg"));
            QVERIFY(!QFile::exists(target));
            return;
        }
        QVERIFY(f.prompter.shown.isEmpty());
        QCOMPARE(stored(*f.dm, "SELECT imgpath FROM Gomast"), QStringLiteral("00001.jpg"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Every JPEG file begins with the bytes FF D8.
        QVERIFY(bytes.startsWith("\xFF\xD8")); // a JPEG file
        if (format == "JPEG") {
            QFile src(source);
            QVERIFY(src.open(QIODevice::ReadOnly));
            QCOMPARE(bytes, src.readAll());
        }
        QVERIFY(w.win.ui()->imgPhoto->pixmap().width() > 0);

        // and deleted again
        f.prompter.answers = {Prompter::Answer::Yes};
        w.win.btnPhotoDelClick();
        QCOMPARE(f.prompter.lastText(),
                 QStringLiteral("회원의 사진를 삭제합니다.\r\r삭제 할까요?"));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(stored(*f.dm, "SELECT imgpath FROM Gomast"), QString());
        QVERIFY(w.win.ui()->imgPhoto->pixmap().isNull());
    }

    // An empty path from the picker means the pick was cancelled, so nothing is shown. A .jpg file
    // that holds no picture gives exactly one error and keeps the old path. Delete with no photo
    // file present asks nothing, so the count of prompts stays at 1.
    void photoPickCancelledOrUnreadable()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "가", {{"imgpath", "old.jpg"}}));
        Window w(f);
        w.win.setPhotoFilePicker([] { return QString(); });
        w.win.btnPhotoClick();
        QVERIFY(f.prompter.shown.isEmpty());
        const QString junk = f.env.path("junk.jpg");
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        w.win.setPhotoFilePicker([&] { return junk; });
        w.win.btnPhotoClick();
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(int(f.prompter.shown.first().kind), int(Prompter::Kind::Error));
        QCOMPARE(stored(*f.dm, "SELECT imgpath FROM Gomast"), QStringLiteral("old.jpg"));
        // no photo file: delete asks nothing
        w.win.btnPhotoDelClick();
        QCOMPARE(f.prompter.shown.size(), 1);
    }

    // With no member, the cloth button does nothing. With a member, the first click marks the
    // clothing as rented and the second click clears the stored value again.
    void clothingRental()
    {
        Fixture f;
        Window empty(f);
        empty.win.btnClothClick(); // no member: nothing
        QVERIFY(addMember(*f.dm, "00001", "가"));
        Window w(f);
        w.win.ui()->btnCloth->click();
        QCOMPARE(w.win.ui()->edCloth->text(), QStringLiteral("대여"));
        w.win.ui()->btnCloth->click();
        QCOMPARE(stored(*f.dm, "SELECT Cloth FROM Gomast"), QString());
    }

    // Banners show only for one seller name and only on a wide enough window: they are hidden at
    // 1000 pixels wide and shown at 1100. The rule is applied again on every resize. A banner
    // click opens a page built from the BannerBase setting, and another seller name hides the
    // banners.
    void bannersOnlyForOneSellerOnWideWindows()
    {
        Fixture f;
        Window w(f);
        w.win.setSellerName(QStringLiteral("누리온"));
        // Shown normal so that resize sets the size the banner rule reads.
        w.win.showNormal();
        w.win.resize(1000, 700);
        w.win.applyBannerRule();
        QCOMPARE(w.win.width(), 1000);
        QVERIFY(w.win.ui()->imgBanner1->isHidden());
        w.win.resize(1100, 740);
        QCOMPARE(w.win.width(), 1100);
        QVERIFY(!w.win.ui()->imgBanner3->isHidden()); // applied again at the resize
        // the lists below take the page's height less 385 pixels
        QCOMPARE(w.win.ui()->pnlBottom->maximumHeight(), w.win.ui()->PageControl1->height() - 385);
        // a banner opens its page under the banner address of the settings file, not under
        // the seller's home page
        TIniFile(AppPaths::settingsFile())
            .writeString("Fitmora", "BannerBase", "http://banner.example.test/club/");
        UrlRecorder pages;
        // Sends every http URL opened through QDesktopServices to the recorder instead of a
        // browser; the handler is removed right after the click so it stays out of later tests.
        QDesktopServices::setUrlHandler("http", &pages, "open");
        QTest::mouseClick(w.win.ui()->imgBanner2, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("http");
        QCOMPARE(pages.opened,
                 QList<QUrl>{QUrl("http://banner.example.test/club/notice/notice_List3_04.asp")});
        w.win.setSellerName(QStringLiteral("다른회사"));
        QVERIFY(w.win.ui()->imgBanner2->isHidden());
    }

    // A click on the name caption toggles the caller ID memo between shown and hidden. The locker
    // history sits on the page named TabSheet2.
    void callerIdTextShownByTheNameCaption()
    {
        Fixture f;
        Window w(f);
        QPlainTextEdit *cid = w.win.callerIdMemo();
        QVERIFY(cid->isHidden());
        QTest::mouseClick(w.win.ui()->lblName, Qt::LeftButton);
        QVERIFY(!cid->isHidden());
        QTest::mouseClick(w.win.ui()->lblName, Qt::LeftButton);
        QVERIFY(cid->isHidden());
        QCOMPARE(w.win.lockerPage()->objectName(), QStringLiteral("TabSheet2"));
    }

    // newMemberWithNumber opens the entry form on the given number and keeps it as given, so a
    // two-digit "12" is stored unchanged. The runner uses the form without a null check, so this
    // test relies on the entry form being the only dialog that opens.
    void cardNumberEntryPoint()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "가"));
        Window w(f, [&](QDialog &d) {
            auto *form = qobject_cast<TFrmGoInput *>(&d);
            form->ui()->edName->setText(QStringLiteral("카드"));
            form->btnOkClick();
            return form->result();
        });
        w.win.newMemberWithNumber(QStringLiteral("12"));
        QCOMPARE(stored(*f.dm, "SELECT Name FROM Gomast WHERE Gono = '12'"),
                 QStringLiteral("카드"));
        QCOMPARE(w.win.ui()->lblTotal->text(), QStringLiteral("2"));
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// Q_OBJECT classes are declared in this source file.
QTEST_MAIN(tst_Customer)
#include "tst_Customer.moc"
