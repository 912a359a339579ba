/*
 * Checks the CP949 helpers and formatFloat against fixed tables: byte counts, cutting text to a
 * byte budget on character boundaries, encoding and decoding, and number patterns. Each _data
 * function fills rows that Qt Test passes one at a time to the slot of the same name without the
 * suffix.
 */
#include "base/Cp949.h"
#include "base/DisplayFormat.h"

#include <QTest>

class tst_Cp949 : public QObject
{
    Q_OBJECT
private slots:
    // Hangul syllables count two bytes and ASCII one, so A동101 is 1 + 2 + 3 = 6, and a character
    // outside the code page still counts two.
    void byteLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("ascii") << "abc" << 3;
        QTest::newRow("member kind") << QString::fromUtf8("기간회원") << 8;
        QTest::newRow("mixed") << QString::fromUtf8("A동101") << 6;
        QTest::newRow("rare syllable") << QString::fromUtf8("똠방각하") << 8;
        QTest::newRow("won sign not in code page") << QString::fromUtf8("₩") << 2;
        QTest::newRow("empty") << QString() << 0;
    }
    void byteLength()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(Cp949::byteLength(text), bytes);
    }

    void truncated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits exactly")
            << QString::fromUtf8("기간회원") << 8 << QString::fromUtf8("기간회원");
        QTest::newRow("cut between syllables")
            << QString::fromUtf8("기간회원권") << 8 << QString::fromUtf8("기간회원");
        // With 4 bytes, a (1) plus 기 (2) makes 3, and 간 would bring it to 5, so 간 is dropped
        // rather than split.
        QTest::newRow("never half a syllable")
            << QString::fromUtf8("a기간") << 4 << QString::fromUtf8("a기");
        QTest::newRow("one byte left for hangul") << QString::fromUtf8("남자") << 1 << QString();
        QTest::newRow("ascii cut") << "abcdef" << 4 << "abcd";
        QTest::newRow("zero") << "abc" << 0 << QString();
        // what a reader sees as one character is kept whole or dropped whole
        const QString family = QString::fromUtf8("👨\u200D👩\u200D👧");
        // The family sequence counts 10 bytes, so at 8 only ab fits; at 12, ab plus the family
        // fits exactly, and the c would make 13.
        QTest::newRow("family emoji") << "ab" + family << 8 << "ab";
        QTest::newRow("family emoji fits") << "ab" + family + "c" << 12 << "ab" + family;
        const QString hanDecomposed = QString::fromUtf8("\u1112\u1161\u11AB"); // 한 as jamo
        // The three jamo form one syllable that is kept whole: one copy fits in 8 bytes, a second
        // does not.
        QTest::newRow("syllable of jamo") << hanDecomposed + hanDecomposed << 8 << hanDecomposed;
        // The e and its combining accent count as one character, so with 4 bytes the cut falls
        // before the e.
        QTest::newRow("accent kept on its letter")
            << QString::fromUtf8("cafe\u0301s") << 4 << "caf";
    }
    void truncated()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QString, expected);
        QCOMPARE(Cp949::truncated(text, size), expected);
        // In every row, the result stays within the budget.
        QVERIFY(Cp949::byteLength(Cp949::truncated(text, size)) <= size);
    }

    void encodeRoundTrip()
    {
        const QString s = QString::fromUtf8("홍길동 010-1234");
        const QByteArray b = Cp949::encode(s);
        // Three syllables at two bytes, a space and eight ASCII characters give 6 + 1 + 8 = 15.
        QCOMPARE(b.size(), 15);
        QCOMPARE(Cp949::decode(b), s);
    }

    // A semicolon splits the positive and negative patterns and a comma asks for thousands groups;
    // halves round up, so 1549.5 shows as 1,550 and 617.25 as 617.
    void displayFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money") << ",0.;-,0." << 1234567.0 << "1,234,567";
        QTest::newRow("money negative") << ",0.;-,0." << -31000.0 << "-31,000";
        QTest::newRow("money rounds") << ",0.;-,0." << 617.25 << "617";
        QTest::newRow("money half up") << ",0.;-,0." << 1549.5 << "1,550";
        QTest::newRow("zero") << ",0.;-,0." << 0.0 << "0";
        QTest::newRow("whole") << ",0;-,0" << 15500.0 << "15,500";
        QTest::newRow("hash") << "###,##0" << 50000.0 << "50,000";
        QTest::newRow("hash small") << "###,##0" << 5.0 << "5";
        QTest::newRow("count") << "###,##0" << 0.0 << "0";
        QTest::newRow("decimals") << "#,##0.00" << 1234.5 << "1,234.50";
    }
    void displayFormat()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatFloat(format, value), expected);
    }
};

// QTEST_GUILESS_MAIN makes only a QCoreApplication, as nothing here needs widgets.
QTEST_GUILESS_MAIN(tst_Cp949)
#include "tst_Cp949.moc"
