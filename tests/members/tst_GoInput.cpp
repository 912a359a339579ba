/*
 * Drives the member entry form TFrmGoInput on fresh data with a logged-in unrestricted user, both
 * for a new member and for editing the current one. The tests cover the resident number box: the
 * dash it inserts, the caret, the sex, birthday and age it derives, and the masking. They also
 * cover this year's birthday on a solar/lunar change, zip lookup through TFrmPostFind, saving with
 * F9 or OK, cancel undoing the edits, the Enter order, number change through TFrmGonoEdit,
 * read-only period fields for restricted staff and date checks. setDialogRunner lets a test drive
 * each dialog the form opens in place of its modal loop. setToday fixes the day from which ages
 * and this year's birthdays follow.
 */
#include "members/uGoInput.h"

#include "base/LoginState.h"
#include "calendar/SolarLunar.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "members/uGonoEdit.h"
#include "members/uPostFind.h"
#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uGoInput.h"
#include "ui_uGonoEdit.h"
#include "ui_uPostFind.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The fixed day 2024-05-01. Ages here are year difference plus one, so a 2001 birth gives 2024 -
// 2001 + 1 = 24 whether or not the birthday has passed.
const QDate kToday(2024, 5, 1);

using TestData::addMember;
using TestData::count;
using TestData::stored;

// Sends a tab focus-out straight to the widget, so its leave handling runs without the real focus
// moving.
void leave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

void choose(QComboBox *box, const QString &text)
{
    // findText gives -1 for a missing item, and index -1 clears the box.
    box->setCurrentIndex(box->findText(text));
}

struct Fixture
{
    TestEnv env;
    TestPrompter prompter;
    TDm *dm = nullptr;
    Fixture()
    {
        env.createData(kToday);
        dm = &env.dm();
        // Login() is shared state. Each fixture resets it to an unrestricted user, and
        // restrictedStaffKeepThePeriod changes its level.
        Login() = LoginState{true, QStringLiteral("마스터"), LevelUnrestricted};
    }
};

} // namespace

class tst_GoInput : public QObject
{
    Q_OBJECT
private slots:
    void residentNumberTypedAndLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("derived");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birthDay");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("juno");
        // Seventh digit 3: a boy born in the 2000s, so 010203 is 2001-02-03, and his age is 24.
        QTest::newRow("2000s boy") << "0102033456788" << true << "남"
                                   << "2001-02-03"
                                   << "24"
                                   << "010203-3******";
        // The last digit changed breaks the check digit. Nothing is derived and the age shows 0,
        // yet the number is still masked when saved.
        QTest::newRow("check digit wrong") << "0102033456780" << false << ""
                                           << ""
                                           << "0"
                                           << "010203-3******";
        // Seventh digit 2: a woman born in the 1900s, so 2024 - 1985 + 1 = 40.
        QTest::newRow("1900s woman") << "8501012234569" << true << "여"
                                     << "1985-01-01"
                                     << "40"
                                     << "850101-2******";
    }
    void residentNumberTypedAndLeft()
    {
        QFETCH(QString, typed);
        QFETCH(bool, derived);
        Fixture f;
        TFrmGoInput form(*f.dm, f.prompter);
        form.setToday(kToday);
        QVERIFY(form.startNewMember(QStringLiteral("홍길동")));
        form.show();
        QLineEdit *juno = form.ui()->edJuno;
        QTest::keyClicks(juno, typed.left(6));
        // After six digits the form appends the dash and puts the caret behind it, at 7.
        QCOMPARE(juno->text(), typed.left(6) + QLatin1Char('-')); // the separator follows
        QCOMPARE(juno->cursorPosition(), 7);
        QTest::keyClicks(juno, typed.mid(6));
        leave(juno);
        QCoreApplication::processEvents();
        QTEST(form.ui()->cbSex->currentText(), "sex");
        QTEST(form.ui()->edBirthDay->text(), "birthDay");
        QTEST(form.ui()->edNai->text(), "age");
        if (derived) {
            // the full number does not stay on the screen, and the focus moves on
            QTEST(juno->text(), "juno");
            // A valid number sends the focus on to the solar/lunar box.
            QCOMPARE(form.focusWidget(), form.ui()->cbEm);
            // leaving the masked number again changes nothing
            form.ui()->edNai->setText(QStringLiteral("99"));
            // Leaving the masked text again derives nothing, so the age typed over the derived one
            // stays.
            leave(juno);
            QCOMPARE(form.ui()->edNai->text(), QStringLiteral("99"));
        }
        QVERIFY(f.prompter.shown.isEmpty());
        form.btnOkClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QTEST(stored(*f.dm, "SELECT Juno FROM Gomast"), "juno");
        // Only the masked number reaches the database, and no row keeps the hidden tail of the
        // typed digits.
        QCOMPARE(count(*f.dm, "SELECT Count(*) FROM Gomast WHERE Juno LIKE '%5678%'"), 0);
    }

    // The caret while the number is typed: the dash after six digits with the caret behind
    // it, the caret at the end while the text is shorter than six, and where the clerk put
    // it once the text is longer (a digit mended in the middle stays mended there).
    void residentNumberCaret_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key"); // a digit's key or Backspace
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("the sixth digit brings the dash")
            << "01020" << 5 << int(Qt::Key_3) << "010203-" << 7;
        // Typing 9 at caret 1 into 0102 gives 09102, which is still under six digits before any
        // dash, so the caret jumps to the end, 5.
        QTest::newRow("short: the caret goes to the end")
            << "0102" << 1 << int(Qt::Key_9) << "09102" << 5;
        // Backspace at caret 2 deletes the second character, and the caret stays where it fell, at
        // 1.
        QTest::newRow("seven long: the caret stays")
            << "010203-1" << 2 << int(Qt::Key_Backspace) << "00203-1" << 1;
        // An inserted digit brings no second dash, even though seven digits now stand before the
        // existing one.
        QTest::newRow("a digit typed into a long number")
            << "010203-" << 2 << int(Qt::Key_5) << "0150203-" << 3;
    }
    void residentNumberCaret()
    {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(int, key);
        Fixture f;
        TFrmGoInput form(*f.dm, f.prompter);
        QVERIFY(form.startNewMember(QStringLiteral("홍길동")));
        form.show();
        QLineEdit *juno = form.ui()->edJuno;
        juno->setText(before);
        juno->setCursorPosition(caret);
        QTest::keyClick(juno, Qt::Key(key));
        QTEST(juno->text(), "after");
        QTEST(juno->cursorPosition(), "caretAfter");
    }

    void thisYearBirthdayOnSolarLunarChange()
    {
        Fixture f;
        TFrmGoInput form(*f.dm, f.prompter);
        form.setToday(kToday);
        QVERIFY(form.startNewMember(QStringLiteral("홍길동")));
        Ui::TFrmGoInput &u = *form.ui();
        u.edBirthDay->setText(QStringLiteral("1990-12-20"));
        // Solar: the same month and day in 2024, and an age of 2024 - 1990 + 1 = 35.
        choose(u.cbEm, QStringLiteral("양"));
        QCOMPARE(u.edYBirthDay->text(), QStringLiteral("2024-12-20"));
        QCOMPARE(u.edNai->text(), QStringLiteral("35"));

        // lunar 12-20 falls in January of next year: last lunar year's date, in this January
        choose(u.cbEm, QStringLiteral("음"));
        const QString lunar = u.edYBirthDay->text();
        // The expected date comes from ThisYearBirthday itself, so only its January placement is
        // checked by hand.
        QCOMPARE(lunar,
                 ThisYearBirthday(QStringLiteral("1990-12-20"), QStringLiteral("음"), kToday));
        QVERIFY2(lunar.startsWith(QStringLiteral("2024-01-")), qPrintable(lunar));

        // the same choice again does not recompute
        u.edYBirthDay->setText(QStringLiteral("2024-07-07"));
        choose(u.cbEm, QStringLiteral("음"));
        QCOMPARE(u.edYBirthDay->text(), QStringLiteral("2024-07-07"));

        // no valid birthday: nothing
        u.edBirthDay->setText(QStringLiteral("1990-13-01"));
        u.edNai->setText(QStringLiteral("1"));
        // The choice changes from 음 to 양, yet an invalid birthday leaves both this year's birthday
        // and the age untouched.
        choose(u.cbEm, QStringLiteral("양"));
        QCOMPARE(u.edYBirthDay->text(), QStringLiteral("2024-07-07"));
        QCOMPARE(u.edNai->text(), QStringLiteral("1"));

        // opening a lunar member's form is no change of the drop-down
        form.reject();
        // The yBirthDay value x is a marker: if loading 음 into the box counted as a change, it
        // would be recomputed over.
        QVERIFY(addMember(*f.dm, "00005", "음력",
                          {{"bEm", "음"},
                           {"BirthDay", "1990-01-01"},
                           {"yBirthDay", "x"},
                           {"Gubun", "일반회원"}}));
        TFrmGoInput edit(*f.dm, f.prompter);
        edit.setToday(kToday);
        QVERIFY(edit.startEdit());
        QCOMPARE(edit.ui()->cbEm->currentText(), QStringLiteral("음"));
        QCOMPARE(edit.ui()->edYBirthDay->text(), QStringLiteral("x"));
    }

    void zipLookup()
    {
        Fixture f;
        TDm &dm = *f.dm;
        // Two zip rows in one district. The second carries post-office box text in abulk, which
        // goes to the second address line.
        QVERIFY(dm.Database.exec("INSERT INTO Zipcode (Zipcode, Sido, Gugun, Dong, Ri, iland, "
                                 "Bunji, abulk) VALUES ('135080', '서울', '강남구', '역삼1동', '', "
                                 "'', '', '')"));
        QVERIFY(dm.Database.exec("INSERT INTO Zipcode (Zipcode, Sido, Gugun, Dong, Ri, iland, "
                                 "Bunji, abulk) VALUES ('135081', '서울', '강남구', '역삼2동', "
                                 "'', '', '', '강남우체국 사서함')"));
        TFrmGoInput form(dm, f.prompter);
        form.setToday(kToday);
        int picks = 0;
        // Every dialog the form opens comes here, and the returned code is what the form acts on.
        // Any other dialog is rejected.
        form.setDialogRunner([&](QDialog &d) {
            auto *pick = qobject_cast<TFrmPostFind *>(&d);
            if (!pick)
                return int(QDialog::Rejected);
            ++picks;
            // Rejects unless both 역삼 rows were listed, so a wrong query shows up as a missing
            // pick.
            if (pick->rowCount() != 2)
                return int(QDialog::Rejected);
            DbGrid *grid = pick->ui()->DBGrid1;
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return); // Enter chooses
            return pick->result();
        });
        QVERIFY(form.startNewMember(QStringLiteral("홍길동")));
        form.show();
        Ui::TFrmGoInput &u = *form.ui();
        u.edPost1->setFocus();
        u.edPost1->setText(QStringLiteral("역삼"));
        QTest::keyClick(u.edPost1, Qt::Key_Return);
        QCOMPARE(picks, 1);
        QCOMPARE(u.edPost1->text(), QStringLiteral("135081"));
        // The first line holds the joined region parts, and the empty trailing parts leave two
        // spaces at the end.
        QCOMPARE(u.edJuso11->text(), QStringLiteral("서울 강남구 역삼2동  "));
        QCOMPARE(u.edJuso12->text(), QStringLiteral("강남우체국 사서함"));
        QCOMPARE(form.focusWidget(), u.edJuso12);
        // Focus moves to the second address line with the caret at its end.
        QCOMPARE(u.edJuso12->cursorPosition(), int(u.edJuso12->text().size()));

        // nothing found
        u.edPost1->setText(QStringLiteral("없는동"));
        QTest::keyClick(u.edPost1, Qt::Key_Return);
        // No match shows the no-data message and opens no pick dialog.
        QCOMPARE(f.prompter.lastText(), QStringLiteral("자료가 없습니다."));
        QCOMPARE(picks, 1);

        // a typed zip code: on to the next field
        u.edPost1->setFocus();
        // A typed zip code with a dash starts no lookup, and Enter simply moves on.
        u.edPost1->setText(QStringLiteral("135-080"));
        QTest::keyClick(u.edPost1, Qt::Key_Return);
        QCOMPARE(form.focusWidget(), u.edJuso12);
        QCOMPARE(picks, 1);

        // the work address the same way
        u.PageControl1->setCurrentIndex(1);
        u.edPost2->setFocus();
        u.edPost2->setText(QStringLiteral("역삼"));
        QTest::keyClick(u.edPost2, Qt::Key_Return);
        QCOMPARE(u.edJuso21->text(), QStringLiteral("서울 강남구 역삼2동  "));
        QCOMPARE(u.edPost2->text(), QStringLiteral("135081"));
    }

    void okSetsStatusAndCopiesName()
    {
        Fixture f;
        TDm &dm = *f.dm;
        QVERIFY(addMember(dm, "00001", "홍길동", {{"Gubun", "일반회원"}}));
        // Visit and RacaUsed keep a copy of the member's name, which OK must rename too.
        QVERIFY(dm.Database.exec("INSERT INTO Visit (Gono, Name) VALUES ('00001', '홍길동')"));
        QVERIFY(dm.Database.exec("INSERT INTO RacaUsed (Gono, Name) VALUES ('00001', '홍길동')"));
        TFrmGoInput form(dm, f.prompter);
        form.setToday(QDate(2024, 2, 1));
        QVERIFY(form.startEdit());
        Ui::TFrmGoInput &u = *form.ui();
        // A period member ending on 2024-01-31, before the set day 2024-02-01, is saved with
        // Status False.
        choose(u.cbGubun, QStringLiteral("기간회원"));
        u.edName->setText(QStringLiteral("홍길순"));
        u.edStartDate->setText(QStringLiteral("2024-01-01"));
        u.edEndDate->setText(QStringLiteral("2024-01-31"));
        form.btnOkClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(stored(dm, "SELECT Status FROM Gomast"), QStringLiteral("False"));
        QCOMPARE(stored(dm, "SELECT EndDate FROM Gomast"), QStringLiteral("2024-01-31"));
        QCOMPARE(stored(dm, "SELECT Name FROM Visit"), QStringLiteral("홍길순"));
        QCOMPARE(stored(dm, "SELECT Name FROM RacaUsed"), QStringLiteral("홍길순"));
    }

    void missingKindKeepsTheFormOpen()
    {
        Fixture f;
        TFrmGoInput form(*f.dm, f.prompter);
        form.setToday(kToday);
        QVERIFY(form.startNewMember(QStringLiteral("홍길동")));
        form.show();
        // With no member kind, F9 from any field shows the one message, keeps the form open with
        // the table in insert state and writes nothing.
        form.ui()->cbGubun->setCurrentIndex(-1);
        QTest::keyClick(form.ui()->edName, Qt::Key_F9);
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("회원구분을 입력하세요")});
        QVERIFY(form.isVisible());
        QCOMPARE(f.dm->DbGomast->state(), TTable::State::Insert);
        QCOMPARE(count(*f.dm, "SELECT Count(*) FROM Gomast"), 0);
    }

    void cancelUndoesEverything()
    {
        Fixture f;
        TDm &dm = *f.dm;
        QVERIFY(addMember(dm, "00001", "홍길동", {{"Gubun", "일반회원"}, {"Tel1", "02-1"}}));
        {
            TFrmGoInput form(dm, f.prompter);
            form.setToday(kToday);
            QVERIFY(form.startNewMember(QStringLiteral("새회원")));
            form.show();
            form.ui()->edTel1->setText(QStringLiteral("010"));
            // Escape from a field cancels the new member: the table is back in browse and the
            // count stays 1.
            QTest::keyClick(form.ui()->edTel1, Qt::Key_Escape);
            QCOMPARE(form.result(), int(QDialog::Rejected));
        }
        QCOMPARE(count(dm, "SELECT Count(*) FROM Gomast"), 1);
        QCOMPARE(dm.DbGomast->state(), TTable::State::Browse);
        {
            TFrmGoInput form(dm, f.prompter);
            form.setToday(kToday);
            QVERIFY(form.startEdit());
            form.show();
            form.ui()->edTel1->setText(QStringLiteral("010"));
            form.ui()->edJuno->setText(QStringLiteral("0102033456788"));
            leave(form.ui()->edJuno);
            // Closing the window counts as cancel. The phone and resident number edits are dropped
            // both in the database and in the table's current record.
            form.close();
        }
        QCOMPARE(stored(dm, "SELECT Tel1 FROM Gomast"), QStringLiteral("02-1"));
        QCOMPARE(stored(dm, "SELECT Juno FROM Gomast"), QString());
        QCOMPARE(dm.DbGomast->text("Tel1"), QStringLiteral("02-1"));
    }

    void workZipFieldAnswersEnterOnly()
    {
        Fixture f;
        TFrmGoInput form(*f.dm, f.prompter);
        form.setToday(kToday);
        QVERIFY(form.startNewMember(QStringLiteral("홍길동")));
        form.show();
        form.ui()->PageControl1->setCurrentIndex(1);
        QLineEdit *post2 = form.ui()->edPost2;
        post2->setFocus();
        // On the work zip box Escape and F9 do nothing, while F9 from the next field saves the
        // member.
        QTest::keyClick(post2, Qt::Key_Escape);
        QTest::keyClick(post2, Qt::Key_F9);
        QVERIFY(form.isVisible());
        QCOMPARE(form.result(), 0);
        QCOMPARE(count(*f.dm, "SELECT Count(*) FROM Gomast"), 0);
        form.ui()->edJuso21->setFocus();
        QTest::keyClick(form.ui()->edJuso21, Qt::Key_F9);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(count(*f.dm, "SELECT Count(*) FROM Gomast"), 1);
    }

    void enterOrderOfTheFirstPage()
    {
        Fixture f;
        TFrmGoInput form(*f.dm, f.prompter);
        form.setToday(kToday);
        QVERIFY(form.startNewMember(QStringLiteral("홍길동")));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Ui::TFrmGoInput &u = *form.ui();
        // A new member's form opens with the focus on the member kind box.
        QCOMPARE(QApplication::focusWidget(), u.cbGubun);
        // Enter walks the first page in this order, reaching the first address line after email.
        // Up from there goes back to email.
        const QList<QWidget *> order{u.edName,  u.edNameEng,  u.edTel1,  u.edHandPhone, u.edJuno,
                                     u.cbSex,   u.edBirthDay, u.cbEm,    u.edYBirthDay, u.edNai,
                                     u.edPost1, u.edJuso12,   u.edEmail, u.edJuso11};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), u.edEmail);
    }

    void numberChangeFromTheForm()
    {
        Fixture f;
        TDm &dm = *f.dm;
        QVERIFY(
            addMember(dm, "00012", "홍길동", {{"Gubun", "일반회원"}, {"imgpath", "00012.jpg"}}));
        QVERIFY(addMember(dm, "00100", "김철수"));
        QVERIFY(dm.Database.exec("INSERT INTO Visit (Gono, Name) VALUES ('00012', '홍길동')"));
        QVERIFY(dm.Database.exec("INSERT INTO RacaUsed (Gono, Name) VALUES ('00012', '홍길동')"));
        QVERIFY(dm.Database.exec("INSERT INTO Raca (RacaNo, Gono) VALUES (7, '00012')"));
        // the photo stored earlier, in the folder its storing made
        QVERIFY(QDir().mkpath(dm.photoFolder()));
        QFile photo(QDir(dm.photoFolder()).filePath("00012.jpg"));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("x");
        photo.close();
        QVERIFY(MemberOps::selectMember(dm, "00012"));

        TFrmGoInput form(dm, f.prompter);
        form.setToday(kToday);
        QStringList tried{"00100", "00200"};
        form.setDialogRunner([&](QDialog &d) {
            auto *dlg = qobject_cast<TFrmGonoEdit *>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            // QCOMPARE returns from the enclosing function, which here must return int, so it runs
            // inside its own void lambda.
            [&] { QCOMPARE(dlg->ui()->edOld->text(), QStringLiteral("00012")); }();
            // Tries each number until the dialog accepts. A refused one leaves its result short of
            // Accepted, and the loop goes on.
            for (const QString &n : tried) {
                dlg->ui()->edNew->setText(n);
                dlg->btnChangeClick();
                if (dlg->result() == QDialog::Accepted)
                    break;
            }
            return dlg->result();
        });
        QVERIFY(form.startEdit());
        form.ui()->edTel1->setText(QStringLiteral("02-777"));
        form.btnGonoEditClick();
        // the taken number was refused with the message, the free one taken
        QCOMPARE(f.prompter.texts(),
                 QStringList{QStringLiteral("이미 있는 번호입니다.\r\r다른 번호를 입력하세요")});
        QCOMPARE(form.ui()->edGono->text(), QStringLiteral("00200"));
        QCOMPARE(count(dm, "SELECT Count(*) FROM Visit WHERE Gono = '00200'"), 1);
        QCOMPARE(count(dm, "SELECT Count(*) FROM RacaUsed WHERE Gono = '00200'"), 1);
        QCOMPARE(count(dm, "SELECT Count(*) FROM Raca WHERE Gono = '00200'"), 1);
        // The photo file is renamed to the new number as well.
        QVERIFY(QFile::exists(QDir(dm.photoFolder()).filePath("00200.jpg")));
        // Cancel of the form no longer undoes the change, nor what was saved with it
        form.reject();
        // The phone edited before the change was saved with it, together with the new image path.
        QCOMPARE(stored(dm, "SELECT Tel1 FROM Gomast WHERE Gono = '00200'"),
                 QStringLiteral("02-777"));
        QCOMPARE(stored(dm, "SELECT imgpath FROM Gomast WHERE Gono = '00200'"),
                 QStringLiteral("00200.jpg"));
    }

    void restrictedStaffKeepThePeriod()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "홍길동",
                          {{"Gubun", "기간회원"},
                           {"StartDate", "2024-01-01"},
                           {"EndDate", "2024-12-31"},
                           {"Jancount", 3}}));
        QVERIFY(f.dm->Database.exec("INSERT INTO Damdang (DamdangNo, DamdangName) VALUES "
                                    "('0001', '김코치'), ('0002', '이코치')"));
        f.dm->DbDamdang->refresh();
        // The same member under each level: only restricted staff get read-only StartDate, EndDate
        // and Jancount boxes, and the name stays editable under both.
        for (const QString &level : {LevelRestricted, LevelUnrestricted}) {
            Login().LoginLevel = level;
            TFrmGoInput form(*f.dm, f.prompter);
            form.setToday(kToday);
            QVERIFY(form.startEdit());
            const bool restricted = level == LevelRestricted;
            QCOMPARE(form.ui()->edStartDate->isReadOnly(), restricted);
            QCOMPARE(form.ui()->edEndDate->isReadOnly(), restricted);
            QCOMPARE(form.ui()->edJancount->isReadOnly(), restricted);
            QCOMPARE(form.ui()->edName->isReadOnly(), false);
            // The drop-down holds both Damdang rows after the refresh.
            QCOMPARE(form.ui()->cbDamdang->count(), 2);
            QCOMPARE(form.ui()->cbDamdang->itemText(1), QStringLiteral("이코치"));
            QCOMPARE(form.ui()->edStartDate->text(), QStringLiteral("2024-01-01"));
            form.reject();
        }
    }

    void newMemberWithCardNumber()
    {
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", "가"));
        TFrmGoInput form(*f.dm, f.prompter);
        form.setToday(kToday);
        // The card number is used as given, without padding, and the name starts empty.
        QVERIFY(form.startNewMemberWithNumber(QStringLiteral("12")));
        QCOMPARE(form.ui()->edGono->text(), QStringLiteral("12"));
        QCOMPARE(form.ui()->edName->text(), QString());
        form.ui()->edName->setText(QStringLiteral("카드회원"));
        form.btnOkClick();
        QCOMPARE(stored(*f.dm, "SELECT Gono FROM Gomast WHERE Name = '카드회원'"),
                 QStringLiteral("12"));
        // A new member saved with no start date stores a single space.
        QCOMPARE(stored(*f.dm, "SELECT StartDate FROM Gomast WHERE Name = '카드회원'"),
                 QStringLiteral(" "));
    }

    void nonNumericHighestNumberRefusesNewMember()
    {
        Fixture f;
        // The highest number X9 is not numeric, so no next number can be made. There is one error
        // prompt, and the table stays in browse.
        QVERIFY(addMember(*f.dm, "X9", "가"));
        TFrmGoInput form(*f.dm, f.prompter);
        QVERIFY(!form.startNewMember(QStringLiteral("나")));
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(int(f.prompter.shown.first().kind), int(Prompter::Kind::Error));
        QCOMPARE(f.dm->DbGomast->state(), TTable::State::Browse);
    }
    // A date box takes a real day "YYYY-MM-DD" or stays empty; anything else is refused with
    // a short message and the focus stays in the box.
    void dateBoxesTakeDaysOnly_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("month 13") << "edStartDate"
                                  << "StartDate"
                                  << "2024-13-45" << false;
        QTest::newRow("a word") << "edBirthDay"
                                << "BirthDay"
                                << "hello" << false;
        QTest::newRow("30 February") << "edEndDate"
                                     << "EndDate"
                                     << "1990-02-30" << false;
        // Month and day need two digits each, so 2024-3-05 is refused.
        QTest::newRow("one-digit month") << "edStartDate"
                                         << "StartDate"
                                         << "2024-3-05" << false;
        QTest::newRow("a real day") << "edBirthDay"
                                    << "BirthDay"
                                    << "1990-02-28" << true;
        QTest::newRow("leap day") << "edEndDate"
                                  << "EndDate"
                                  << "2024-02-29" << true;
        // An emptied box is accepted and saved empty.
        QTest::newRow("emptied") << "edEndDate"
                                 << "EndDate"
                                 << "" << true;
    }
    void dateBoxesTakeDaysOnly()
    {
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        Fixture f;
        TDm &dm = *f.dm;
        QVERIFY(addMember(dm, "00001", "홍길동",
                          {{"Gubun", "기간회원"},
                           {"BirthDay", "1990-01-01"},
                           {"StartDate", "2024-01-01"},
                           {"EndDate", "2024-12-31"}}));
        TFrmGoInput form(dm, f.prompter);
        form.setToday(kToday);
        QVERIFY(form.startEdit());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *edit = form.findChild<QLineEdit *>(box);
        QVERIFY(edit);
        edit->setText(typed);
        // the clerk presses F9 from the first page
        form.ui()->PageControl1->setCurrentIndex(0);
        form.ui()->cbGubun->setFocus();
        QTest::keyClick(form.ui()->cbGubun, Qt::Key_F9);
        if (saved) {
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(stored(dm, QStringLiteral("SELECT %1 FROM Gomast").arg(field)), typed);
            return;
        }
        QVERIFY(form.isVisible());
        QCOMPARE(f.prompter.lastText(), TFrmGoInput::MsgNoDate);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->text(), typed);
        // Each field still holds the value the member was added with, so nothing of the refused
        // edit was written.
        QCOMPARE(stored(dm, QStringLiteral("SELECT %1 FROM Gomast").arg(field)),
                 field == QLatin1String("BirthDay")    ? QStringLiteral("1990-01-01")
                 : field == QLatin1String("StartDate") ? QStringLiteral("2024-01-01")
                                                       : QStringLiteral("2024-12-31"));
    }
};

QTEST_MAIN(tst_GoInput)
#include "tst_GoInput.moc"
