/*
 * Tests for the resident registration number routines cover the check-digit formula, which texts
 * count as valid, and the sex, birthday, age and masked form derived from each number. They also
 * cover the separator hint used while typing. Every derivation uses the fixed date kToday, so the
 * ages and the not-yet-born refusals stay stable. The last test drives the new-member form with
 * real key presses. The number typed into edJuno fills sex, birthday and age, the saved member
 * keeps only the masked number, and the birthday greeting appears on this year's birthday but not
 * two days earlier.
 */
#include "calendar/ResidentNumber.h"

#include "base/LoginState.h"
#include "core/BirthdayGreeting.h"
#include "core/uMessage.h"
#include "data/uDm.h"
#include "members/uGoInput.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uGoInput.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A number whose check digit matches.
QString withCheck(const QString &first13)
{
    // The check digit is computed over the 13 characters, separator included, as
    // checkDigitKnownValue shows, and is appended as the 14th character.
    return first13 + QString::number(ResidentNumber::checkDigit(first13));
}

// A number whose check digit does not match, as a randomly issued serial mostly ends.
QString withWrongCheck(const QString &first13)
{
    // For every digit from 0 to 9, adding one modulo 10 gives a digit that differs from the real
    // check digit.
    return first13 + QString::number((ResidentNumber::checkDigit(first13) + 1) % 10);
}

// The fixed "today" for all tests: ages, the not-born-yet refusals and this year's birthdays are
// all computed against it.
const QDate kToday(2024, 6, 15);

} // namespace

class tst_ResidentNumber : public QObject
{
    Q_OBJECT
private slots:
    void checkDigitKnownValue()
    {
        // 2*0+3*1+4*0+5*2+6*0+7*3 + 8*3+9*4+2*5+3*6+4*7+5*8 = 190; (11 - 190 % 11) % 10 = 8
        QCOMPARE(ResidentNumber::checkDigit(QStringLiteral("010203-345678")), 8);
        // Appending the 8 computed above gives a 14-character number that must validate.
        QVERIFY(ResidentNumber::isValid(QStringLiteral("010203-3456788"), kToday));
    }

    void validity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        const QString good = withCheck(QStringLiteral("850101-123456"));
        QTest::newRow("valid") << good << true;
        // A blank inserted after the third digit makes the text 15 characters long, yet it stays
        // valid, so blanks are dropped before length and digits are checked.
        QTest::newRow("blanks removed") << QString(good).insert(3, QLatin1Char(' ')) << true;
        QString wrong = good;
        // Raises the last digit by one modulo 10 (7 becomes 8, 9 becomes 0), so the check digit no
        // longer matches.
        wrong[13] = QChar('0' + (good.at(13).unicode() - '0' + 1) % 10);
        QTest::newRow("check digit off by one") << wrong << false;
        // Any character may stand at index 6; an 'x' there still validates.
        QTest::newRow("separator not looked at")
            << withCheck(QStringLiteral("850101x123456")) << true;
        QTest::newRow("sex digit 5: a foreign resident")
            << withCheck(QStringLiteral("850101-523456")) << true;
        QTest::newRow("sex digit 0") << withCheck(QStringLiteral("850101-023456")) << false;
        QTest::newRow("13 characters") << good.left(13) << false;
        QTest::newRow("15 characters") << good + QLatin1Char('1') << false;
        QTest::newRow("letter among digits") << QStringLiteral("85a101-1234567") << false;
        // Even for a 2021 birth, where the check digit is not enforced, every serial position must
        // be a digit.
        QTest::newRow("letter in a random serial") << QStringLiteral("210317-48302a1") << false;
        QTest::newRow("masked") << QStringLiteral("850101-1******") << false;
        QTest::newRow("masked, born 2021") << QStringLiteral("210317-4******") << false;
        QTest::newRow("empty") << QString() << false;
        // Only ASCII digits count; full-width digits are refused.
        QTest::newRow("full-width digits")
            << QString::fromUtf8("８５０１０１-１２３４５６７") << false;
    }
    void validity()
    {
        QFETCH(QString, text);
        QTEST(ResidentNumber::isValid(text, kToday), "valid");
    }

    // What each number derives on 2024-06-15, or its refusal (empty sex and birthday).
    void derivation_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birthDay");
        QTest::addColumn<int>("age");
        // Each row gives the expected sex, ISO birthday and age. Refused rows expect empty texts
        // and age 0, and derivation() reads an empty birthday as "not accepted".
        const auto row = [](const char *name, const QString &number, const char *sex,
                            const char *birthDay, int age) {
            QTest::newRow(name) << number << QString::fromUtf8(sex) << QString::fromLatin1(birthDay)
                                << age;
        };
        const auto refused = [&row](const char *name, const QString &number) {
            row(name, number, "", "", 0);
        };
        // clang-format off
        // numbers with a check digit, as issued until October 2020
        row("2001 boy",    QStringLiteral("010203-3456788"),         "남", "2001-02-03", 24);
        // Age is this year minus the birth year plus one, whether or not the birthday has passed:
        // 2010-12-31 on 2024-06-15 gives 2024 - 2010 + 1 = 15. Sex digits 1 and 3 give 남, 2 and 4
        // give 여; digits 1 and 2 place the date in the 1900s, 3 and 4 in the 2000s.
        row("2000s girl",  withCheck(QStringLiteral("101231-412345")), "여", "2010-12-31", 15);
        row("1900s man",   withCheck(QStringLiteral("850101-123456")), "남", "1985-01-01", 40);
        row("1900s woman", withCheck(QStringLiteral("991130-234567")), "여", "1999-11-30", 26);
        // Blanks anywhere are removed, leaving 010203-3456788.
        row("blanks inside", QStringLiteral(" 010203 - 3456788 "),   "남", "2001-02-03", 24);
        // 29 February exists in 2000, the century that sex digit 4 gives.
        row("29 February 2000", withCheck(QStringLiteral("000229-412345")), "여", "2000-02-29", 25);
        // Births up to 2020-10-04 still need a matching check digit; the same date with a wrong
        // one is refused below.
        row("2020-10-04, check digit matching",
            withCheck(QStringLiteral("201004-312345")),              "남", "2020-10-04", 5);
        // born since 2020-10-05: the serial is random, there is no check digit
        row("born 2021",   withWrongCheck(QStringLiteral("210317-483027")), "여", "2021-03-17", 4);
        row("born 2023",   withWrongCheck(QStringLiteral("230912-359180")), "남", "2023-09-12", 2);
        // 2020-10-05 is the first date for which a wrong check digit is accepted; one day earlier
        // it is refused.
        row("born 2020-10-05", withWrongCheck(QStringLiteral("201005-371624")), "남", "2020-10-05", 5);
        // A number born on kToday itself is accepted, at age 1.
        row("born today",  withWrongCheck(QStringLiteral("240615-492731")), "여", "2024-06-15", 1);
        // A matching check digit is accepted for these births as well, since the digit is simply
        // not checked.
        row("born 2022, check digit matching by chance",
            withCheck(QStringLiteral("220101-355555")),              "남", "2022-01-01", 3);
        // registered foreign residents: 5 and 6 the 1900s, 7 and 8 the 2000s; no check digit
        row("foreign man 5",   withWrongCheck(QStringLiteral("780415-512345")), "남", "1978-04-15", 47);
        // Odd foreign digits 5 and 7 give 남, even 6 and 8 give 여. The age rule is the same: 1965
        // gives 2024 - 1965 + 1 = 60.
        row("foreign woman 6", withWrongCheck(QStringLiteral("650930-698765")), "여", "1965-09-30", 60);
        row("foreign man 7",   withWrongCheck(QStringLiteral("030228-713579")), "남", "2003-02-28", 22);
        row("foreign woman 8", withWrongCheck(QStringLiteral("190701-824680")), "여", "2019-07-01", 6);
        // For foreign numbers a matching check digit is accepted as well as a wrong one.
        row("foreign, check digit matching",
            withCheck(QStringLiteral("850101-523456")),              "남", "1985-01-01", 40);

        // a changed number of an older member cannot be told from a typo
        refused("2020-10-04, check digit wrong", withWrongCheck(QStringLiteral("201004-412345")));
        // The last digit should be 8 (see checkDigitKnownValue); 0 is refused.
        refused("2001, check digit wrong",  QStringLiteral("010203-3456780"));
        refused("1900s, check digit wrong", withWrongCheck(QStringLiteral("850101-123456")));
        // no such date in the century of the sex digit
        refused("month 13",          withCheck(QStringLiteral("001345-123456")));
        refused("month 00",          withCheck(QStringLiteral("850015-123456")));
        refused("day 00",            withCheck(QStringLiteral("850100-223456")));
        refused("30 February",       withCheck(QStringLiteral("850230-223456")));
        // Sex digit 2 places 00 in 1900, which is not a leap year, so 29 February does not exist;
        // with digit 4, for 2000, it does.
        refused("29 February 1900",  withCheck(QStringLiteral("000229-223456")));
        // Date validity is checked even where the check digit is not.
        refused("29 February 2023",  withWrongCheck(QStringLiteral("230229-412345")));
        // April has only 30 days, so a foreign number with 31 April is refused.
        refused("foreign, 31 April", withWrongCheck(QStringLiteral("780431-512345")));
        // not born yet
        refused("born tomorrow",     withWrongCheck(QStringLiteral("240616-312345")));
        // Dates after kToday are refused whether or not the check digit matches.
        refused("born tomorrow, check digit matching", withCheck(QStringLiteral("240616-412345")));
        // Sex digit 3 reads 850101 as 2085-01-01, which is after kToday.
        refused("2000s digit for a 1985 date", withCheck(QStringLiteral("850101-323456")));
        refused("foreign, born 2030", withWrongCheck(QStringLiteral("300101-712345")));
        // the 1800s digits, and digits beyond the foreign residents'
        refused("1800s man 9",       withCheck(QStringLiteral("850101-923456")));
        // Sex digits 9 and 0 are refused, like the foreign range's neighbours.
        refused("1800s woman 0",     withCheck(QStringLiteral("850101-023456")));
        // not a number in the typed form
        refused("empty",             QString());
        refused("blanks only",       QStringLiteral("              "));
        // Without the separator the text is 13 characters, so it is refused although the same
        // digits validate with a hyphen.
        refused("missing separator", QStringLiteral("0102033456788"));
        // The same length rule holds for a random serial.
        refused("missing separator, born 2021", QStringLiteral("2103174830271"));
        // clang-format on
    }
    void derivation()
    {
        QFETCH(QString, number);
        QFETCH(QString, birthDay);
        const ResidentNumber::Derived d = ResidentNumber::derive(number, kToday);
        const bool accepted = !birthDay.isEmpty();
        QCOMPARE(d.valid, accepted);
        // isValid must agree with derive's valid flag on every row.
        QCOMPARE(ResidentNumber::isValid(number, kToday), accepted);
        QTEST(d.sex, "sex");
        QCOMPARE(d.birthDay, birthDay);
        QTEST(d.age, "age");
        // The expected mask takes the number with all whitespace removed, keeps its first 8
        // characters and adds six asterisks, so " 010203 - 3456788 " becomes 010203-3******.
        // Refused numbers expect an empty mask.
        const QString compact = number.simplified().remove(QLatin1Char(' '));
        QCOMPARE(d.masked, accepted ? compact.left(8) + QStringLiteral("******") : QString());
    }

    void invalidDerivesNothing()
    {
        // The check digit here should be 8, so this number is refused, and every derived field
        // must stay empty.
        const ResidentNumber::Derived d =
            ResidentNumber::derive(QStringLiteral("010203-3456780"), kToday);
        QVERIFY(!d.valid);
        QVERIFY(d.sex.isEmpty());
        QVERIFY(d.birthDay.isEmpty());
        QCOMPARE(d.age, 0);
    }

    void maskingNeverKeepsTheSecretPart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // masked() works whether or not the number is valid. It removes blanks first, then keeps
        // the first eight characters of a longer text plus six asterisks; shorter texts such as
        // "010203-" are kept as they are.
        QTest::newRow("valid") << "010203-3456788"
                               << "010203-3******";
        QTest::newRow("invalid but long") << "010203-3456780"
                                          << "010203-3******";
        // With no separator the eighth character is a serial digit, so 01020334 is kept.
        QTest::newRow("without separator") << "0102033456788"
                                           << "01020334******";
        QTest::newRow("already masked") << "010203-3******"
                                        << "010203-3******";
        QTest::newRow("with blanks") << "010203 - 3456788"
                                     << "010203-3******";
        QTest::newRow("short") << "010203-"
                               << "010203-";
        QTest::newRow("empty") << ""
                               << "";
    }
    void maskingNeverKeepsTheSecretPart()
    {
        QFETCH(QString, text);
        QTEST(ResidentNumber::masked(text), "stored");
        // The stored form never exceeds 14 characters: 8 kept plus 6 asterisks.
        QVERIFY(ResidentNumber::masked(text).size() <= 14);
    }

    void separatorWhileTyping()
    {
        // Only a text of exactly six characters asks for the separator: at five it is too early,
        // and at seven it has been typed.
        QVERIFY(!ResidentNumber::wantsSeparator(QStringLiteral("01020")));
        QVERIFY(ResidentNumber::wantsSeparator(QStringLiteral("010203")));
        QVERIFY(!ResidentNumber::wantsSeparator(QStringLiteral("010203-")));
    }

    // At the desk: the number typed into a new member's form gives sex, birthday and age,
    // the solar choice this year's birthday, and the member is greeted on that day.
    void greetedOnTheBirthday_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birthDay");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("thisYear");
        // Ages are texts here because they are read back from the form's age field.
        QTest::newRow("born 2021, random serial")
            << withWrongCheck(QStringLiteral("210317-483027")) << "여"
            << "2021-03-17"
            << "4"
            << "2024-03-17";
        QTest::newRow("foreign resident born 2003")
            << withWrongCheck(QStringLiteral("030928-713579")) << "남"
            << "2003-09-28"
            << "22"
            << "2024-09-28";
        QTest::newRow("foreign resident born 1965")
            << withWrongCheck(QStringLiteral("650930-698765")) << "여"
            << "1965-09-30"
            << "60"
            << "2024-09-30";
    }
    void greetedOnTheBirthday()
    {
        QFETCH(QString, number);
        QFETCH(QString, thisYear);
        // TestEnv prepares fresh data as of kToday, so the saved member and the greeting see only
        // this test's records.
        TestEnv env;
        QVERIFY(env.createData(kToday));
        TDm &dm = env.dm();
        // Login() gives assignable shared state, set here before the form is built.
        Login() = LoginState{true, QStringLiteral("마스터"), LevelUnrestricted};
        // The prompter records every message the form would show; it must stay empty for a save
        // without prompts.
        TestPrompter prompter;
        {
            TFrmGoInput form(dm, prompter);
            // The form derives age and this year's birthday against kToday, not the real date.
            form.setToday(kToday);
            QVERIFY(form.startNewMember(QStringLiteral("김하늘")));
            form.show();
            // Key clicks go to the focus widget, so the window must be active first.
            QVERIFY(QTest::qWaitForWindowActive(&form));
            Ui::TFrmGoInput &u = *form.ui();
            const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
            for (int i = 0; i < 5; ++i) // kind, name, English name, telephone, mobile
                key(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), u.edJuno);
            // The separator is not typed; since the field then holds the full number with the
            // hyphen, the form must insert it after the sixth digit.
            QTest::keyClicks(u.edJuno, number.left(6));
            QTest::keyClicks(u.edJuno, number.mid(7));
            QCOMPARE(u.edJuno->text(), number);
            key(Qt::Key_Return);
            // QTRY_COMPARE polls until focus reaches cbEm, which allows for a move that lands
            // after the key event returns.
            QTRY_COMPARE(QApplication::focusWidget(), u.cbEm);
            QTEST(u.cbSex->currentText(), "sex");
            QTEST(u.edBirthDay->text(), "birthDay");
            QTEST(u.edNai->text(), "age");
            // Once the fields are derived, the number field shows only the masked form.
            QCOMPARE(u.edJuno->text(), number.left(8) + QStringLiteral("******"));
            // Down picks the solar kind, which must fill this year's birthday from the birth date.
            key(Qt::Key_Down);
            QCOMPARE(u.cbEm->currentText(), QStringLiteral("양"));
            QCOMPARE(u.edYBirthDay->text(), thisYear);
            // F9 must accept and save the form, with no prompt raised on the way.
            key(Qt::Key_F9);
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QVERIFY(prompter.shown.isEmpty());
        }
        // The form is destroyed at the brace above; the member table's current record must hold
        // what was entered, with the number stored only in masked form.
        TTable &g = *dm.DbGomast;
        QCOMPARE(g.text(QStringLiteral("Name")), QStringLiteral("김하늘"));
        QTEST(g.text(QStringLiteral("Sex")), "sex");
        QTEST(g.text(QStringLiteral("BirthDay")), "birthDay");
        QCOMPARE(g.text(QStringLiteral("yBirthDay")), thisYear);
        QCOMPARE(g.text(QStringLiteral("Juno")), number.left(8) + QStringLiteral("******"));

        // the Setup's window is one day: two days before, nothing; on the day, the greeting
        const QDate birthday = QDate::fromString(thisYear, Qt::ISODate);
        // Two days before the birthday, the decision must be not to show the greeting.
        QVERIFY(!DecideBirthdayGreeting(dm, birthday.addDays(-2)).show);
        QWidget desk;
        desk.resize(800, 600);
        desk.show();
        QString line1;
        QString line2;
        // The handler is registered before the greeting opens. It reads both label lines and
        // closes the dialog through its button, so that ShowBirthdayGreeting can return.
        const auto answer = DialogDriver::answerWhenShown<TFrmMessage>([&](TFrmMessage *greeting) {
            line1 = greeting->findChild<QLabel *>(QStringLiteral("lblLine1"))->text();
            line2 = greeting->findChild<QLabel *>(QStringLiteral("lblLine2"))->text();
            greeting->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
            return true;
        });
        // On the birthday itself the greeting must be shown, with the member's name and this
        // year's birthday in its two lines.
        QVERIFY(ShowBirthdayGreeting(dm, &desk, birthday));
        QCOMPARE(line1, QStringLiteral("김하늘님의"));
        QCOMPARE(line2, QStringLiteral("생일[") + thisYear + QStringLiteral("] 을 축하드립니다."));
    }
};

QTEST_MAIN(tst_ResidentNumber)
#include "tst_ResidentNumber.moc"
