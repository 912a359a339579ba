/*
 * Drives the trainer list window and its entry dialog through simulated keys against freshly
 * created data, then checks what reached the trainer table. trainersByKeys walks one whole entry.
 * The dialog proposes 0001, and the dash of the resident number appears after six digits. Leaving
 * a valid number fills the birth date, and each Down in the solar/lunar box recomputes this year's
 * birthday. It then reopens the row to show a masked number changes nothing, and deletes through
 * scripted prompter answers. trainerBirthdays runs the dialog alone over one appended row with
 * today fixed at 2008-06-15, so every expected birthday is fixed.
 */
#include "calendar/ResidentNumber.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/uDamdang.h"
#include "catalogues/uDamdangInput.h"
#include "data/uDm.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"

#include "ui_uDamdangInput.h"

#include <QComboBox>
#include <QLineEdit>

using namespace CatalogueOps;
using namespace DialogDriver;
using Answer = Prompter::Answer;

namespace {

// Appends the check digit from ResidentNumber::checkDigit to the first 13 characters (six digits,
// dash, six digits), giving a 14-character number that passes the dialog's validation.
QString residentNumber(const QString &first13)
{
    return first13 + QString::number(ResidentNumber::checkDigit(first13));
}

// Also keeps the text each input box was opened with.

} // namespace

// The trainer list and its entry dialog, by keyboard: the resident number gives the birth
// date, the solar or lunar choice this year's birthday, and only the masked number is kept.
class tst_TrainerWindows : public QObject
{
    Q_OBJECT
private slots:
    // Works only through the keyboard, so the focus order of the dialog is part of what is
    // checked.
    void trainersByKeys()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TestPrompter p;
        TFrmDamdang w(dm, p);
        // Fixing today makes this year's birthday always a 2008 date.
        w.setToday(QDate(2008, 6, 15));
        QVERIFY(showActive(w));

        const QString juno = residentNumber(QStringLiteral("750101-123456"));
        // Insert on the list opens a new entry dialog, and the lambda runs against it while it is
        // open.
        pressAndDrive<TFrmDamdangInput>(Qt::Key_Insert, [juno](TFrmDamdangInput *d) {
            auto *ui = d->ui();
            // The table starts empty, so the first proposed number is 0001.
            QCOMPARE(ui->edDamdangNo->text(), QStringLiteral("0001"));
            QCOMPARE(focused(), ui->edDamdangName);
            type(QStringLiteral("김코치"));
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->edJuno);
            // The dash is inserted on its own after the sixth digit, and the cursor lands after it
            // at position 7.
            type(QStringLiteral("750101"));
            QCOMPARE(ui->edJuno->text(), QStringLiteral("750101-"));
            QCOMPARE(ui->edJuno->cursorPosition(), 7);
            // mid(7) skips the dash already present and types the remaining seven characters.
            type(juno.mid(7));
            QCOMPARE(ui->edJuno->text(), juno);
            press(Qt::Key_Return); // leaving a valid number: birth date, then solar/lunar
            QCOMPARE(ui->edBirthDay->text(), QStringLiteral("1975-01-01"));
            QCOMPARE(focused(), ui->cbEm);
            // The first Down selects solar, and a birth on 01-01 gives 2008-01-01.
            press(Qt::Key_Down);
            QCOMPARE(ui->cbEm->currentText(), QStringLiteral("양"));
            QCOMPARE(ui->edYBirthDay->text(), QStringLiteral("2008-01-01"));
            press(Qt::Key_Down);
            QCOMPARE(ui->cbEm->currentText(), QStringLiteral("음"));
            // lunar 2008-01-01 is the lunar new year, 7 February 2008
            QCOMPARE(ui->edYBirthDay->text(), QStringLiteral("2008-02-07"));
            press(Qt::Key_Return); // this year's birthday is passed over
            QCOMPARE(focused(), ui->edTel1);
            type(QStringLiteral("02-555-1234"));
            // The second Return passes over the field between Tel1 and Tel3.
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->edTel3);
            type(QStringLiteral("010-1234-5678"));
            // Three Ups from edTel3 climb back to edYBirthDay, so Up moves focus one field
            // backwards, just as the Downs below walk forward again.
            press(Qt::Key_Up);
            press(Qt::Key_Up);
            press(Qt::Key_Up);
            QCOMPARE(focused(), ui->edYBirthDay);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->btnOk);
            // Return on OK saves the entry and closes the dialog.
            press(Qt::Key_Return);
        });
        TTable *t = dm.DbDamdang;
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->text(QStringLiteral("DamdangNo")), QStringLiteral("0001"));
        QCOMPARE(t->text(QStringLiteral("DamdangName")), QStringLiteral("김코치"));
        // the number is kept only in its masked form
        QCOMPARE(t->text(QStringLiteral("Juno")), QStringLiteral("750101-1******"));
        QCOMPARE(t->text(QStringLiteral("BirthDay")), QStringLiteral("1975-01-01"));
        QCOMPARE(t->text(QStringLiteral("Em")), QStringLiteral("음"));
        QCOMPARE(t->text(QStringLiteral("yBirthDay")), QStringLiteral("2008-02-07"));
        QCOMPARE(t->text(QStringLiteral("Tel1")), QStringLiteral("02-555-1234"));
        QCOMPARE(t->text(QStringLiteral("Tel3")), QStringLiteral("010-1234-5678"));

        // a stored masked number fails the check on leaving: nothing changes
        pressAndDrive<TFrmDamdangInput>(Qt::Key_Return, [](TFrmDamdangInput *d) {
            auto *ui = d->ui();
            QCOMPARE(ui->edJuno->text(), QStringLiteral("750101-1******"));
            QCOMPARE(ui->edBirthDay->text(), QStringLiteral("1975-01-01"));
            // The birth date is changed by hand so it can be seen whether leaving the number field
            // overwrites it.
            ui->edBirthDay->setText(QStringLiteral("1975-01-02"));
            press(Qt::Key_Return);
            // Return from the name field reaches edJuno, and the next Return leaves the masked
            // number without recomputing anything.
            QCOMPARE(focused(), ui->edJuno);
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->edBirthDay);
            QCOMPARE(ui->edBirthDay->text(), QStringLiteral("1975-01-02"));
            QCOMPARE(ui->edYBirthDay->text(), QStringLiteral("2008-02-07"));
            // Escape cancels, which is why the table below still holds 1975-01-01.
            press(Qt::Key_Escape);
        });
        QCOMPARE(t->text(QStringLiteral("BirthDay")), QStringLiteral("1975-01-01"));
        QCOMPARE(t->text(QStringLiteral("Juno")), QStringLiteral("750101-1******"));

        // delete asks; on an empty list there is nothing to ask about
        p.answers = {Answer::No, Answer::Yes};
        press(Qt::Key_Delete);
        QCOMPARE(p.lastText(), QStringLiteral("선택된 트레이너를 삭제하시겠습니까?"));
        QCOMPARE(t->recordCount(), 1);
        press(Qt::Key_Delete);
        QCOMPARE(t->recordCount(), 0);
        // Clearing the prompter makes the empty shown list prove that the third Delete asked
        // nothing.
        p.clear();
        press(Qt::Key_Delete);
        QVERIFY(p.shown.isEmpty());
        press(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // A row with a resident number types it; a row without one types the birth date. One Down
    // chooses solar and two choose lunar.
    void trainerBirthdays_data()
    {
        QTest::addColumn<QString>("juno");     // first 13 characters, or empty
        QTest::addColumn<QString>("birthDay"); // typed when there is no number
        QTest::addColumn<int>("presses");      // Down presses in the solar/lunar choice
        QTest::addColumn<QString>("expectedBirth");
        QTest::addColumn<QString>("expectedThisYear");
        // The check digit is appended by residentNumber, so each row lists only the first 13
        // characters.
        QTest::newRow("sex digit 2: the 1900s") << "820315-223456"
                                                << "" << 1 << "1982-03-15"
                                                << "2008-03-15";
        QTest::newRow("sex digit 3: the 2000s") << "010203-312345"
                                                << "" << 1 << "2001-02-03"
                                                << "2008-02-03";
        QTest::newRow("sex digit 4: the 2000s") << "050607-412345"
                                                << "" << 1 << "2005-06-07"
                                                << "2008-06-07";
        // registered foreign residents: 5 and 6 the 1900s, 7 and 8 the 2000s
        QTest::newRow("sex digit 6: a foreign resident of the 1900s") << "780921-698765"
                                                                      << "" << 1 << "1978-09-21"
                                                                      << "2008-09-21";
        QTest::newRow("sex digit 7: a foreign resident of the 2000s") << "020430-713579"
                                                                      << "" << 1 << "2002-04-30"
                                                                      << "2008-04-30";
        QTest::newRow("solar 1975-10-05") << ""
                                          << "1975-10-05" << 1 << "1975-10-05"
                                          << "2008-10-05";
        // lunar 12-20 of 2008 falls in January 2009: last lunar year's is taken
        QTest::newRow("lunar birthday late in the lunar year") << ""
                                                               << "1970-12-20" << 2 << "1970-12-20"
                                                               << "2008-01-27";
        // An unreadable birth date is kept as typed, and this year's birthday stays empty.
        QTest::newRow("no valid birth date: nothing computed") << ""
                                                               << "1970-13" << 2 << "1970-13"
                                                               << "";
    }
    void trainerBirthdays()
    {
        QFETCH(QString, juno);
        QFETCH(QString, birthDay);
        QFETCH(int, presses);
        QFETCH(QString, expectedBirth);
        QFETCH(QString, expectedThisYear);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TestPrompter p;
        // The dialog edits this appended row, so the count stays at 1 after saving.
        QVERIFY(appendCatalogueRow(dm, Catalogue::Trainer));
        TFrmDamdangInput d(dm, p);
        d.setToday(QDate(2008, 6, 15));
        QVERIFY(showActive(d));
        auto *ui = d.ui();
        // Return from the name field moves to edJuno.
        press(Qt::Key_Return);
        QCOMPARE(focused(), ui->edJuno);
        if (!juno.isEmpty()) {
            const QString full = residentNumber(juno);
            type(full.left(6)); // the dash comes by itself
            type(full.mid(7));
            QCOMPARE(ui->edJuno->text(), full);
            press(Qt::Key_Return);
        } else {
            // An empty number is left as is, and focus moves on to edBirthDay.
            press(Qt::Key_Return);
            type(birthDay);
            press(Qt::Key_Return);
        }
        QCOMPARE(ui->edBirthDay->text(), expectedBirth);
        QCOMPARE(focused(), ui->cbEm);
        for (int i = 0; i < presses; ++i)
            press(Qt::Key_Down);
        QCOMPARE(ui->edYBirthDay->text(), expectedThisYear);
        // Return from the solar/lunar box skips this year's birthday to Tel1; three more Returns
        // cross the phone fields to OK.
        press(Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Return);
        QCOMPARE(focused(), ui->btnOk);
        press(Qt::Key_Return);
        TTable *t = dm.DbDamdang;
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->text(QStringLiteral("BirthDay")), expectedBirth);
        QCOMPARE(t->text(QStringLiteral("yBirthDay")), expectedThisYear);
        // The masked form keeps eight characters (birth digits, dash, sex digit) and replaces the
        // remaining six with asterisks.
        if (!juno.isEmpty())
            QCOMPARE(t->text(QStringLiteral("Juno")), juno.left(8) + QStringLiteral("******"));
    }
};

QTEST_MAIN(tst_TrainerWindows)
#include "tst_TrainerWindows.moc"
