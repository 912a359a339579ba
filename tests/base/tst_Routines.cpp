/*
 * Data-driven Qt tests fix the behaviour of the shared phone, e-mail, number, date, text and INI
 * routines. Each *_data slot fills a table of named rows, and its partner slot fetches one row at
 * a time, calls the routine and compares every column with QTEST. The INI test also checks three
 * things: values written through one TIniFile are read back by a separate object on the same file
 * in a temporary directory, and nested TIniBatch scopes hold every write back until the outermost
 * scope ends. QTEST_GUILESS_MAIN runs it all without a GUI application.
 */
#include "base/IniFile.h"
#include "base/Routines.h"

#include <QTemporaryDir>
#include <QTest>

class tst_Routines : public QObject
{
    Q_OBJECT
private slots:
    void splitPhone_data()
    {
        // The columns after phone are the expected parts; rows with ok false still fix what each
        // part holds, so a change to the output on refusal fails here too.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("ok");
        QTest::newRow("mobile with hyphens") << "010-2468-1357"
                                             << "010"
                                             << "2468"
                                             << "1357" << true;
        QTest::newRow("seoul") << "02-123-4567"
                               << "02"
                               << "123"
                               << "4567" << true;
        QTest::newRow("seoul with blanks") << "02 123 4567"
                                           << "02"
                                           << "123"
                                           << "4567" << true;
        // Seven digits with no leading zero give no area part and split 3 + 4.
        QTest::newRow("seven digits, no zero") << "1234567"
                                               << ""
                                               << "123"
                                               << "4567" << true;
        // Six digits cannot fill the 3 + 4 split, so every part stays empty.
        QTest::newRow("six digits") << "123456"
                                    << ""
                                    << ""
                                    << "" << false;
        QTest::newRow("0131 not 0130") << "0131234567"
                                       << "0130"
                                       << "013123"
                                       << "4567" << false;
        // Eleven digits: the 0130 prefix is taken off, leaving 1234567, which splits as 123 and
        // 4567 like the seven-digit row.
        QTest::newRow("0130 removed") << "01301234567"
                                      << "0130"
                                      << "123"
                                      << "4567" << true;
        QTest::newRow("regional") << "031-987-6543"
                                  << "031"
                                  << "987"
                                  << "6543" << true;
        // A two-digit middle part is refused, though all three parts are still filled in.
        QTest::newRow("too short middle") << "031-98-6543"
                                          << "031"
                                          << "98"
                                          << "6543" << false;
        QTest::newRow("no digits") << "abc"
                                   << ""
                                   << ""
                                   << "" << false;
    }
    void splitPhone()
    {
        QFETCH(QString, phone);
        const PhoneParts p = SplitPhone(phone);
        QTEST(p.area, "area");
        QTEST(p.middle, "middle");
        QTEST(p.last, "last");
        QTEST(p.ok, "ok");
    }

    void email_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "hong@example.com" << true;
        QTest::newRow("dotted local") << "gil.dong_1@club-a.example.com" << true;
        QTest::newRow("no dot in domain") << "hong@examplecom" << false;
        QTest::newRow("domain begins with dot") << "hong@.example.com" << false;
        QTest::newRow("two dots") << "hong..x@example.com" << false;
        // Non-ASCII letters in the local part are refused.
        QTest::newRow("hangul local") << QString::fromUtf8("홍길동@example.com") << false;
        QTest::newRow("no at") << "hong.example.com" << false;
        QTest::newRow("dot last") << "hong@example.com." << false;
        QTest::newRow("dot second to last") << "hong@example.c.m" << false;
        // This row and the one above both end with a single character after the last dot, and both
        // are expected to be refused.
        QTest::newRow("short domain") << "a@b.c" << false;
        QTest::newRow("second at") << "a@b@example.com" << false;
        // A blank anywhere in the address is refused.
        QTest::newRow("blank") << "hong @example.com" << false;
    }
    void email()
    {
        QFETCH(QString, text);
        QTEST(IsEmailAddress(text), "ok");
    }

    void integerAndDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isInt");
        QTest::addColumn<bool>("isDate");
        QTest::newRow("int") << "30" << true << false;
        QTest::newRow("signed") << "-5" << true << false;
        QTest::newRow("plus") << "+7" << true << false;
        QTest::newRow("decimal") << "1.5" << false << false;
        QTest::newRow("separator") << "1,000" << false << false;
        // 2147483648 is one more than the largest 32-bit int, so the integer check is expected to
        // respect that range.
        QTest::newRow("overflow") << "2147483648" << false << false;
        QTest::newRow("empty") << "" << false << false;
        // 2024 is a leap year, so 29 February is a date; the next row's 2023 is not a leap year.
        QTest::newRow("date") << "2024-02-29" << false << true;
        QTest::newRow("no such day") << "2023-02-29" << false << false;
        QTest::newRow("month 13") << "2024-13-01" << false << false;
        // Dates must be yyyy-MM-dd with zero padding; the next row shows that trailing blanks are
        // not trimmed first.
        QTest::newRow("short") << "2024-1-5" << false << false;
        QTest::newRow("blanks count not") << "2024-1-5  " << false << false;
    }
    void integerAndDate()
    {
        QFETCH(QString, text);
        QTEST(IsIntegerText(text), "isInt");
        QTEST(IsDateText(text), "isDate");
    }

    void weekday()
    {
        // 2024-05-05 was a Sunday, 05-06 a Monday and 05-11 a Saturday; DateText pads month and
        // day to two digits.
        QCOMPARE(WeekdayLetter(QDate(2024, 5, 5)), QString::fromUtf8("일"));
        QCOMPARE(WeekdayLetter(QDate(2024, 5, 6)), QString::fromUtf8("월"));
        QCOMPARE(WeekdayLetter(QDate(2024, 5, 11)), QString::fromUtf8("토"));
        QCOMPARE(DateText(QDate(2008, 1, 31)), QStringLiteral("2008-01-31"));
    }

    void textRoutines()
    {
        QCOMPARE(LeftText("abc", 0), QString());
        // A count beyond the length gives an empty string rather than the whole text, the same as
        // a count of zero.
        QCOMPARE(LeftText("abc", 4), QString());
        QCOMPARE(RightText("abc", 2), QStringLiteral("bc"));
        QCOMPARE(RemovePrefix("0130123", "0130"), QStringLiteral("123"));
        QCOMPARE(RemoveSuffix("a.exe", ".exe"), QStringLiteral("a"));
        QCOMPARE(RemoveAll("1,234,000", ","), QStringLiteral("1234000"));
        bool ok = false;
        // Surrounding blanks and thousands commas are dropped before the number is read; empty
        // text counts as a valid zero, while non-numeric text gives zero with ok cleared.
        QCOMPARE(AmountValue(" 15,500 ", &ok), 15500.0);
        QVERIFY(ok);
        QCOMPARE(AmountValue("", &ok), 0.0);
        QVERIFY(ok);
        QCOMPARE(AmountValue("abc", &ok), 0.0);
        QVERIFY(!ok);
    }

    void iniFile()
    {
        // The directory and the ini inside it are removed when dir goes out of scope, so each run
        // starts with no file, and reads on the missing file return the given defaults.
        QTemporaryDir dir;
        TIniFile ini(dir.filePath("fitdesk.ini"));
        QVERIFY(!ini.exists());
        QCOMPARE(ini.readInteger("VISIT", "0", 2), 2);
        QCOMPARE(ini.readBool("Cnt", "0", true), true);
        QVERIFY(ini.writeBool("SOUND", "0", true));
        QVERIFY(ini.writeInteger("VerInfo", "Ver", 330));
        // A non-ASCII section name and an '=' inside the value must both round-trip.
        QVERIFY(ini.writeString(QString::fromUtf8("A현재 유효 회원 현황"), "Col1", "a=b"));
        TIniFile again(dir.filePath("fitdesk.ini"));
        // A new object reads the file written above; section and key names match without regard to
        // case, and a bool written true reads back as the text 1.
        QCOMPARE(again.readString("sound", "0"), QStringLiteral("1"));
        QCOMPARE(again.readBool("SOUND", "0", false), true);
        QCOMPARE(again.readInteger("verinfo", "VER", 1), 330);
        QCOMPARE(again.readString(QString::fromUtf8("A현재 유효 회원 현황"), "Col1"),
                 QStringLiteral("a=b"));
        // Erasing a section removes its keys and leaves the other sections as they were.
        QVERIFY(again.eraseSection("SOUND"));
        QVERIFY(!again.valueExists("SOUND", "0"));
        QCOMPARE(again.readInteger("VerInfo", "Ver", 1), 330);

        // a batch reads its own writes, writes the file once at the outermost end, and keeps
        // what was in the file
        {
            TIniBatch outer(again);
            {
                TIniBatch inner(again);
                // The inner batch ends at the next brace without writing, because the outer batch
                // is still open.
                QVERIFY(again.writeString("CUST", "Gono", "0,80,1"));
            }
            QVERIFY(again.writeString("CUST", "Name", "1,120,0"));
            QCOMPARE(again.readString("cust", "gono"), QStringLiteral("0,80,1"));
            // A separate object on the same file shows that nothing has reached disk while the
            // outer batch is open.
            QVERIFY(!TIniFile(dir.filePath("fitdesk.ini")).sectionExists("CUST"));
        }
        TIniFile third(dir.filePath("fitdesk.ini"));
        // After the outer batch ends, a fresh object sees both keys in the order they were
        // written, along with the VerInfo value from before the batch.
        QCOMPARE(third.readSection("CUST"), (QStringList{"Gono", "Name"}));
        QCOMPARE(third.readString("CUST", "Name"), QStringLiteral("1,120,0"));
        QCOMPARE(third.readInteger("VerInfo", "Ver", 1), 330);
    }
};

QTEST_GUILESS_MAIN(tst_Routines)
#include "tst_Routines.moc"
