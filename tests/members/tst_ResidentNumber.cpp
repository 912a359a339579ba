/*
 * Checks the resident number rules through ResidentNumber's static functions: the check digit,
 * which strings are valid, what derive() yields from a valid number for a given current year, how
 * masked() hides the tail of any input, and when wantsSeparator() asks for a separator while
 * typing. withCheck() turns 13 characters into a valid number, so rows need not carry their own
 * check digits. Each *_data() table feeds the slot of the same name through QFETCH and QTEST.
 */
#include "members/ResidentNumber.h"

#include <QTest>

// A valid number for the first 13 characters: the check digit appended.
static QString withCheck(const QString &first13)
{
    // For example "010203-345678" has check digit 8, giving "010203-3456788".
    return first13 + QString::number(ResidentNumber::checkDigit(first13));
}

class tst_ResidentNumber : public QObject
{
    Q_OBJECT
private slots:
    void checkDigitKnownValue()
    {
        // 2*0+3*1+4*0+5*2+6*0+7*3 + 8*3+9*4+2*5+3*6+4*7+5*8 = 190; (11 - 190 % 11) % 10 = 8
        QCOMPARE(ResidentNumber::checkDigit(QStringLiteral("010203-345678")), 8);
        // The 14-character form ending in the computed digit 8 must also pass isValid().
        QVERIFY(ResidentNumber::isValid(QStringLiteral("010203-3456788")));
    }

    void validity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        const QString good = withCheck(QStringLiteral("850101-123456"));
        QTest::newRow("valid") << good << true;
        // A blank at index 3 makes 15 characters, yet the row stays valid, so blanks are dropped
        // before the length is judged.
        QTest::newRow("blanks removed") << QString(good).insert(3, QLatin1Char(' ')) << true;
        QString wrong = good;
        // The check digit d becomes (d + 1) % 10, so 8 turns to 9 and 9 wraps to 0; it always
        // differs from the right digit.
        wrong[13] = QChar('0' + (good.at(13).unicode() - '0' + 1) % 10);
        QTest::newRow("check digit off by one") << wrong << false;
        // Index 6 may hold any character; only the digits around it are checked.
        QTest::newRow("separator not looked at")
            << withCheck(QStringLiteral("850101x123456")) << true;
        // The other rows use sex digits 1 to 4; 5 and 0 are refused even with a correct check
        // digit.
        QTest::newRow("sex digit 5") << withCheck(QStringLiteral("850101-523456")) << false;
        QTest::newRow("sex digit 0") << withCheck(QStringLiteral("850101-023456")) << false;
        // Dropping the check digit leaves 13 characters; one digit extra makes 15; both fail on
        // length.
        QTest::newRow("13 characters") << good.left(13) << false;
        QTest::newRow("15 characters") << good + QLatin1Char('1') << false;
        QTest::newRow("letter among digits") << QStringLiteral("85a101-1234567") << false;
        // Asterisks are not digits, so a stored masked value never passes as valid.
        QTest::newRow("masked") << QStringLiteral("850101-1******") << false;
        QTest::newRow("empty") << QString() << false;
        // Only ASCII digits count; full-width forms of the same digits are refused.
        QTest::newRow("full-width digits")
            << QString::fromUtf8("８５０１０１-１２３４５６７") << false;
    }
    void validity()
    {
        QFETCH(QString, text);
        QTEST(ResidentNumber::isValid(text), "valid");
    }

    void derivation_data()
    {
        QTest::addColumn<QString>("first13");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birthDay");
        // The expected age is the year difference plus one: 2024 - 2001 + 1 = 24 for the first
        // row.
        QTest::addColumn<int>("age");
        // The masked form keeps the first 8 characters (birth date, separator, sex digit) and puts
        // six asterisks in place of the rest.
        QTest::addColumn<QString>("masked");
        // current year 2024 in every row
        QTest::newRow("2001 boy") << "010203-345678"
                                  << "남"
                                  << "2001-02-03" << 24 << "010203-3******";
        QTest::newRow("2000s girl") << "101231-412345"
                                    << "여"
                                    << "2010-12-31" << 15 << "101231-4******";
        // Sex digits 1 and 2 put the birth year in the 1900s: 85 gives 1985, age 2024 - 1985 + 1 =
        // 40.
        QTest::newRow("1900s man") << "850101-123456"
                                   << "남"
                                   << "1985-01-01" << 40 << "850101-1******";
        QTest::newRow("1900s woman") << "991130-234567"
                                     << "여"
                                     << "1999-11-30" << 26 << "991130-2******";
        // the birthday is taken as written, not checked as a calendar date
        QTest::newRow("no such date") << "001345-123456"
                                      << "남"
                                      << "1900-13-45" << 125 << "001345-1******";
    }
    void derivation()
    {
        QFETCH(QString, first13);
        // Passing 2024 as the current year keeps the ages independent of the clock.
        const ResidentNumber::Derived d = ResidentNumber::derive(withCheck(first13), 2024);
        QVERIFY(d.valid);
        QTEST(d.sex, "sex");
        QTEST(d.birthDay, "birthDay");
        QTEST(d.age, "age");
        QTEST(d.masked, "masked");
    }

    void invalidDerivesNothing()
    {
        // The right check digit here is 8, so the final 0 makes it invalid, and every derived
        // field stays empty or 0.
        const ResidentNumber::Derived d =
            ResidentNumber::derive(QStringLiteral("010203-3456780"), 2024);
        QVERIFY(!d.valid);
        QVERIFY(d.sex.isEmpty());
        QVERIFY(d.birthDay.isEmpty());
        QCOMPARE(d.age, 0);
    }

    // masked() is given any text, valid or not; after blanks go, the rows show 8 characters kept
    // and the rest masked, and 7 characters or fewer left as they are.
    void maskingNeverKeepsTheSecretPart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("valid") << "010203-3456788"
                               << "010203-3******";
        QTest::newRow("invalid but long") << "010203-3456780"
                                          << "010203-3******";
        // Without a separator the 8 kept characters take in one digit of the hidden part:
        // "01020334" plus six asterisks.
        QTest::newRow("without separator") << "0102033456788"
                                           << "01020334******";
        // Masking an already masked value changes nothing, so masking twice gives the same stored
        // form.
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
        QVERIFY(ResidentNumber::masked(text).size() <= 14);
    }

    void separatorWhileTyping()
    {
        // The separator is wanted once 6 characters are typed: not at 5, and not again once it is
        // there.
        QVERIFY(!ResidentNumber::wantsSeparator(QStringLiteral("01020")));
        QVERIFY(ResidentNumber::wantsSeparator(QStringLiteral("010203")));
        QVERIFY(!ResidentNumber::wantsSeparator(QStringLiteral("010203-")));
    }
};

QTEST_GUILESS_MAIN(tst_ResidentNumber)
#include "tst_ResidentNumber.moc"
