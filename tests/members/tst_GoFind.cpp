/*
 * Drives the member search dialog TFrmGoFind on fresh data with five members. It checks searches
 * by home phone, mobile, name part and member number, choosing a row from the result grid, and the
 * criterion kept in settings. Each test builds its own Fixture, which leaves the current member on
 * 00011 under the name index, so a test can see whether the dialog moved the current record or
 * switched the index. Results are read from dm.QrAnalyze, whose first column holds member numbers.
 * The criterion is read back from the settings file under GoFind/0.
 */
#include "members/uGoFind.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "data/uDm.h"
#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uGoFind.h"

#include <QTest>

namespace {

using TestData::addMember;

struct Fixture
{
    TestEnv env;
    TestPrompter prompter;
    TDm *dm = nullptr;
    Fixture()
    {
        env.createData(QDate(2024, 5, 1));
        dm = &env.dm();
        addMember(*dm, "00001", "김철수", {{"Tel1", "02-555-0001"}});
        addMember(*dm, "00007", "이영희", {{"HandPhone", "010-1234-5678"}});
        addMember(*dm, "00009", "박김순", {{"HandPhone", "010-9999-1234"}});
        // Member "7" stands beside "00007", so the number search shows that a typed 7 lands on
        // 00007 and not on the literal number.
        addMember(*dm, "7", "카드회원");
        addMember(*dm, "00011", "ONeil");
        // the list stands in name order, on another member
        dm->DbGomast->setIndexName(QStringLiteral("IName"));
        // A known current member, 00011: the tests that expect no move compare the current number
        // against it.
        dm->DbGomast->locate(QStringLiteral("Name"), QStringLiteral("ONeil"));
    }
    int storedCriterion() const
    {
        // The default -1 lets a test tell an unwritten key from criterion 0.
        return TIniFile(AppPaths::settingsFile()).readInteger("GoFind", "0", -1);
    }
};

// Collects column 0 of every QrAnalyze row in row order, so expectations are order-sensitive: the
// name part 김 gives 00001 and then 00009.
QStringList resultNumbers(TDm &dm)
{
    QStringList out;
    for (int i = 0; i < dm.QrAnalyze->recordCount(); ++i)
        out << dm.QrAnalyze->rowValues(i).value(0).toString();
    return out;
}

} // namespace

class tst_GoFind : public QObject
{
    Q_OBJECT
private slots:
    void searchAndSelect_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // Criterion codes as the dialog uses them: 0 home phone, 1 mobile, 2 name part. Code 3,
        // the number, is tested in byNumber.
        QTest::newRow("name part") << 2 << "김" << QStringList{"00001", "00009"};
        QTest::newRow("home phone") << 0 << "555" << QStringList{"00001"};
        // 1234 sits in the middle of one mobile and at the end of the other, so the match is
        // anywhere in the number.
        QTest::newRow("mobile") << 1 << "1234" << QStringList{"00007", "00009"};
    }
    void searchAndSelect()
    {
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Fixture f;
        TFrmGoFind find(*f.dm, f.prompter);
        find.show();
        find.setCriterion(criterion);
        find.ui()->edFind->setText(text);
        QTest::keyClick(find.ui()->edFind, Qt::Key_Return);
        QCOMPARE(resultNumbers(*f.dm), found);
        QCOMPARE(find.ui()->edFind->text(), QString()); // emptied after the search
        QCOMPARE(f.dm->QrAnalyze->fields().at(1).displayLabel(), QStringLiteral("성명"));
        // the second row, chosen with Enter in the list
        QTest::keyClick(find.ui()->DBGrid1, Qt::Key_Down);
        QTest::keyClick(find.ui()->DBGrid1, Qt::Key_Return);
        QCOMPARE(find.result(), int(QDialog::Accepted));
        QVERIFY(find.memberChosen());
        // The second result, or the first for the single-hit home phone row, because Down on a
        // one-row grid stays on that row.
        QCOMPARE(f.dm->DbGomast->text("Gono"), found.value(1, found.first()));
        QCOMPARE(f.dm->DbGomast->indexName(), QStringLiteral("IGono"));
        QVERIFY(!f.dm->QrAnalyze->isActive());
        // The criterion used is stored when the dialog closes by choosing.
        QCOMPARE(f.storedCriterion(), criterion);
    }

    void quoteIsRemoved()
    {
        Fixture f;
        TFrmGoFind find(*f.dm, f.prompter);
        find.setCriterion(2);
        find.ui()->edFind->setText(QStringLiteral(" O'Neil "));
        // Called directly rather than through Enter: the edit keeps the cleaned text instead of
        // being emptied.
        find.btnSearchClick();
        QCOMPARE(find.ui()->edFind->text(), QStringLiteral("ONeil"));
        QCOMPARE(resultNumbers(*f.dm), QStringList{"00011"});
    }

    void byNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("current");
        // A typed 7 is taken as 00007: the dialog accepts and shows no message.
        QTest::newRow("7 is 00007") << "7" << true << ""
                                    << "00007";
        // On refusal the dialog stays open with its message, and the current member stays on
        // 00011.
        QTest::newRow("not a number") << "abc" << false << "고객번호를 잘못 입력하였습니다."
                                      << "00011";
        QTest::newRow("no such number") << "8" << false << "행당고객번호가 없습니다."
                                        << "00011";
    }
    void byNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, closed);
        QFETCH(QString, message);
        Fixture f;
        TFrmGoFind find(*f.dm, f.prompter);
        find.show();
        find.setCriterion(3);
        find.ui()->edFind->setText(text);
        QTest::keyClick(find.ui()->edFind, Qt::Key_Return);
        QCOMPARE(find.result() == QDialog::Accepted, closed);
        // The empty message of the first row means nothing was prompted.
        QTEST(f.prompter.lastText(), "message");
        QTEST(f.dm->DbGomast->text("Gono"), "current");
    }

    void criterionKeptBetweenOpenings()
    {
        Fixture f;
        {
            TFrmGoFind find(*f.dm, f.prompter);
            // Criterion 0 is the default when the settings file is missing.
            QCOMPARE(find.criterion(), 0); // no settings file yet
            find.setCriterion(2);
            // Escape rejects, yet the criterion is still stored, as the check after the block
            // shows.
            QTest::keyClick(find.ui()->edFind, Qt::Key_Escape);
            QCOMPARE(find.result(), int(QDialog::Rejected));
        }
        QCOMPARE(f.storedCriterion(), 2);
        {
            TFrmGoFind find(*f.dm, f.prompter);
            QCOMPARE(find.criterion(), 2);
        }
        // A non-numeric stored value falls back to criterion 0.
        TIniFile(AppPaths::settingsFile()).writeString("GoFind", "0", "x");
        TFrmGoFind find(*f.dm, f.prompter);
        QCOMPARE(find.criterion(), 0);
    }

    void emptyResultAndEmptyText()
    {
        Fixture f;
        TFrmGoFind find(*f.dm, f.prompter);
        find.show();
        find.setCriterion(2);
        find.ui()->edFind->setText(QStringLiteral("없는이름"));
        QTest::keyClick(find.ui()->edFind, Qt::Key_Return);
        QCOMPARE(f.dm->QrAnalyze->recordCount(), 0);
        // Enter on an empty grid neither accepts nor closes, and the result stays 0.
        QTest::keyClick(find.ui()->DBGrid1, Qt::Key_Return); // nothing to select
        QCOMPARE(find.result(), 0);
        QVERIFY(find.isVisible());
        // A quote and spaces clean down to nothing: the edit is emptied and no prompt is shown.
        find.ui()->edFind->setText(QStringLiteral("  '  "));
        find.btnSearchClick();
        QCOMPARE(find.ui()->edFind->text(), QString());
        QVERIFY(f.prompter.shown.isEmpty());
        QTest::keyClick(find.ui()->DBGrid1, Qt::Key_Escape);
        QCOMPARE(find.result(), int(QDialog::Rejected));
        QVERIFY(!find.memberChosen());
        QCOMPARE(f.dm->DbGomast->text("Gono"), QStringLiteral("00011"));
    }
};

QTEST_MAIN(tst_GoFind)
#include "tst_GoFind.moc"
