// The cash-book windows driven from the keyboard as a clerk drives them: the chart of
// accounts, a week of entries with F8 and F9, editing and deleting from the list, the period
// deletion with its carry-forward entry, and the export read back by a spreadsheet reader.
#include "CashBookTestData.h"
#include "cashbook/uAcDelete.h"
#include "cashbook/uAccount.h"
#include "cashbook/uAccountEdit.h"
#include "cashbook/uAccountInPut.h"
#include "cashbook/uGaejung.h"
#include "cashbook/uGaejungInput.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"

#include "ui_uAcDelete.h"
#include "ui_uAccount.h"
#include "ui_uAccountEdit.h"
#include "ui_uAccountInPut.h"
#include "ui_uGaejung.h"
#include "ui_uGaejungInput.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace CashBookTest;
using namespace DialogDriver;
using Answer = Prompter::Answer;

namespace {

// Every window in these tests reads this fixed moment as now. 2008-03-05 is a Wednesday, so the
// book opens on the week from Monday 2008-03-03 to Sunday 2008-03-09.
const QDateTime Wednesday(QDate(2008, 3, 5), QTime(10, 30));

// the texts of a column of the window's list, as the grid shows them
QStringList column(TFrmAccount &w, const char *field)
{
    // The column is looked up by field name through the list, not by its position in the grid.
    // Each cell is read through the model's default display role, so it comes back as the grid
    // formats it, for example "-30,000" rather than a raw number.
    QAbstractItemModel *m = w.ui()->DBGrid1->model();
    const int col = w.list().fieldIndex(QString::fromLatin1(field));
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, col)).toString();
    return out;
}

// the whole text of a field, replaced by typing as a clerk does after selecting it
void retype(const QString &text)
{
    // Selecting all first makes the typed text replace the old contents. If focus is not on a line
    // edit, nothing is selected and the text is typed where the cursor is.
    if (auto *edit = qobject_cast<QLineEdit *>(focused()))
        edit->selectAll();
    type(text);
}

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // After two minutes the process is given up on. A failure or a non-zero exit only logs a
    // warning with the process's error output; the caller then fails when it cannot open the file
    // the program should have written.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

} // namespace

class tst_CashBookWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // The fake prompter records each prompt in order. Its queued answers are used up one per
    // question, which lets a test refuse a deletion and then confirm it.
    TestPrompter m_prompter;
    TDm &dm() { return m_env->dm(); }

    std::unique_ptr<TFrmAccount> openBook()
    {
        // The window uses the fixture's data module and the shared prompter, so its questions are
        // answered from this class's queue.
        auto w = std::make_unique<TFrmAccount>(dm(), m_prompter);
        // The clock is replaced before the window shows, so its choice of period and any entry
        // dated today use the fixed Wednesday.
        w->setClock([] { return Wednesday; });
        // the main menu sets today first; the window's own opening rule stands
        w->setPeriod(Wednesday.date(), Wednesday.date());
        // A window that fails to become active only produces a warning. The key presses and focus
        // checks that follow then show where the failure is.
        if (!showActive(*w))
            qWarning("the cash book did not become active");
        return w;
    }

private slots:
    void init()
    {
        // Each test function gets a new environment with freshly created data, so accounts and
        // entries never carry over from one test to the next.
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData());
        // Resetting the prompter clears both the queued answers and the record of prompts shown in
        // the previous test.
        m_prompter = TestPrompter();
    }
    void cleanup() { m_env.reset(); }

    // Two accounts made, one renamed and one deleted, by keys alone.
    void chartOfAccounts()
    {
        TFrmGaejung w(dm(), m_prompter);
        QVERIFY(showActive(w));
        QCOMPARE(w.windowTitle(), u("계정"));
        pressAndDrive<TFrmGaejungInput>(Qt::Key_Insert, [](TFrmGaejungInput *d) {
            QCOMPARE(d->windowTitle(), u("계정 [등록/수정]"));
            // A new account is given the next free code, padded to four digits. The kind box
            // starts on the expense choice.
            QCOMPARE(d->ui()->edGaejungCode->text(), QString("0001"));
            QCOMPARE(d->ui()->cbInorOut->currentText(), u("지출"));
            QCOMPARE(focused(), d->ui()->edGaejungName);
            type(u("회비"));
            press(Qt::Key_Return);
            QCOMPARE(focused(), d->ui()->cbInorOut);
            // Up moves the kind box one choice up, from the expense choice to the income choice.
            press(Qt::Key_Up);
            QCOMPARE(d->ui()->cbInorOut->currentText(), u("수입"));
            press(Qt::Key_Return);
            QCOMPARE(focused(), d->ui()->btnOk);
            press(Qt::Key_Return);
        });
        // Three Returns go from the name to the kind box to OK and accept, so this account keeps
        // the default expense kind.
        pressAndDrive<TFrmGaejungInput>(Qt::Key_Insert, [](TFrmGaejungInput *d) {
            QCOMPARE(d->ui()->edGaejungCode->text(), QString("0002"));
            type(u("소모품"));
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        });
        // Escape gives up a new account
        pressAndDrive<TFrmGaejungInput>(Qt::Key_Insert, [](TFrmGaejungInput *d) {
            type(u("잡비"));
            press(Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        });
        // Two records means the cancelled third account was never written.
        TTable *t = dm().DbGaejung;
        QCOMPARE(t->recordCount(), 2);
        QVERIFY(t->first());
        // The table is read in code order: first 0001 with income, then 0002 with expense.
        QCOMPARE(t->text("GaejungName") + t->text("InorOut"), u("회비수입"));
        QVERIFY(t->next());
        QCOMPARE(t->text("GaejungCode") + t->text("GaejungName") + t->text("InorOut"),
                 u("0002소모품지출"));

        // Return on the list opens the edit dialog for the current record, which here is 0002, the
        // last one inserted.
        pressAndDrive<TFrmGaejungInput>(Qt::Key_Return, [](TFrmGaejungInput *d) {
            QCOMPARE(d->ui()->edGaejungName->text(), u("소모품"));
            retype(u("비품"));
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        });
        QCOMPARE(t->text("GaejungName"), u("비품"));
        QCOMPARE(t->recordCount(), 2);

        // The first Delete is answered No and leaves both records. The second is answered Yes and
        // removes the current record.
        m_prompter.answers = {Answer::No, Answer::Yes};
        press(Qt::Key_Delete);
        QCOMPARE(m_prompter.lastText(), u("계정코드를 삭제하시겠습니까?"));
        QCOMPARE(t->recordCount(), 2);
        press(Qt::Key_Delete);
        QCOMPARE(t->recordCount(), 1);
        // Escape closes the chart window itself.
        press(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // A week of entries: the code finds the account, Enter runs through the fields to the
    // amount of the account's kind, F8 stores and starts the next, F9 stores, recomputes and
    // closes. Bad amounts and days are refused where they are typed.
    void weekOfEntries()
    {
        QVERIFY(addAccount(dm(), "0001", u("회비"), u("수입")));
        QVERIFY(addAccount(dm(), "0002", u("소모품"), u("지출")));
        auto w = openBook();
        QCOMPARE(w->windowTitle(), u("금전출납부"));
        // The window widens the single day set just before to the Monday–Sunday week around it.
        QCOMPARE(w->ui()->sDate->text(), QString("2008-03-03"));
        QCOMPARE(w->ui()->eDate->text(), QString("2008-03-09"));
        QCOMPARE(w->list().recordCount(), 0);

        pressAndDrive<TFrmAccountInPut>(Qt::Key_Insert, [this](TFrmAccountInPut *d) {
            auto *ui = d->ui();
            QCOMPARE(d->windowTitle(), u("출납"));
            QCOMPARE(ui->edDate->text(), QString("2008-03-05"));
            QCOMPARE(focused(), ui->edCode);
            type("1");
            // Typing one digit already moves the account table to the first matching code, before
            // the field is left.
            QCOMPARE(dm().DbGaejung->text("GaejungCode"), QString("0001"));
            // Leaving the field completes the code to four digits and fills in the account's name.
            press(Qt::Key_Return); // leaving the code takes the account
            QCOMPARE(ui->edCode->text(), QString("0001"));
            QCOMPARE(ui->edName->text(), u("회비"));
            QCOMPARE(focused(), ui->edName);
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->edText);
            type(u("3월 회비"));
            // Because 0001 is an income account, Return from the text skips the expense field.
            press(Qt::Key_Return); // an income account: to the income
            QCOMPARE(focused(), ui->edInpay);
            retype("100000");
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->btnContinue);
            // The focused button is the continue (F8) button. It stores the entry, clears the code
            // and text, and keeps the date for the next entry.
            press(Qt::Key_Return); // 계속F8
            QCOMPARE(d->stored(), 1);
            QCOMPARE(focused(), ui->edCode);
            QVERIFY(ui->edCode->text().isEmpty());
            QVERIFY(ui->edText->text().isEmpty());
            QCOMPARE(ui->edDate->text(), QString("2008-03-05"));

            // an earlier day for the next one
            press(Qt::Key_Up);
            QCOMPARE(focused(), ui->edDate);
            // The date is typed as eight bare digits.
            retype("20080303");
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->edCode);
            type("2");
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            type(u("세제"));
            press(Qt::Key_Down); // Down as Enter: an expense account, to the expense
            QCOMPARE(focused(), ui->edOutpay);
            // A non-numeric amount is refused in the field itself. QTRY gives the prompt and the
            // return of focus time to arrive after the key event.
            retype("abc");
            press(Qt::Key_Return);
            QTRY_COMPARE(m_prompter.lastText(), u("금액을 숫자로 입력하세요."));
            QTRY_COMPARE(focused(), ui->edOutpay);
            // Digits grouped with commas are accepted; this entry stores 30,000.
            retype("30,000");
            press(Qt::Key_F8);
            QCOMPARE(d->stored(), 2);

            // a day that does not exist is refused, and nothing is stored
            press(Qt::Key_Up);
            retype("20080230");
            press(Qt::Key_Return);
            type("2");
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            type(u("수건"));
            press(Qt::Key_Return);
            retype("20000");
            press(Qt::Key_F9);
            QCOMPARE(m_prompter.lastText(), u("날짜를 정확히 입력하세요."));
            QCOMPARE(focused(), ui->edDate);
            QVERIFY(d->isVisible());
            retype("20080305");
            // Once the date is corrected, F9 stores the third entry and closes the dialog.
            press(Qt::Key_F9);
            QVERIFY(!d->isVisible());
            QCOMPARE(d->stored(), 3);
        });
        // The list is in date order. The entry typed second, on 03-03, comes first.
        QCOMPARE(column(*w, "Gdate"), QStringList({"2008-03-03", "2008-03-05", "2008-03-05"}));
        QCOMPARE(column(*w, "GaejungName"), QStringList({u("소모품"), u("회비"), u("소모품")}));
        QCOMPARE(column(*w, "InOutText"), QStringList({u("세제"), u("3월 회비"), u("수건")}));
        // Running balance: −30,000, then −30,000 + 100,000 = 70,000, then 70,000 − 20,000 =
        // 50,000.
        QCOMPARE(column(*w, "JanPay"), QStringList({"-30,000", "70,000", "50,000"}));
        // The totals come from the three entries: income 100,000, expense 30,000 + 20,000 =
        // 50,000, difference 50,000.
        QCOMPARE(w->ui()->edInSum->text(), QString("100,000"));
        QCOMPARE(w->ui()->edOutSum->text(), QString("50,000"));
        QCOMPARE(w->ui()->edDiff->text(), QString("50,000"));

        // Escape gives up the entry being typed; an empty amount is 0
        pressAndDrive<TFrmAccountInPut>(Qt::Key_Insert, [](TFrmAccountInPut *d) {
            type("1");
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            type(u("취소될 입금"));
            // Escape with a half-typed entry closes the dialog and stores nothing; the book still
            // holds three entries.
            press(Qt::Key_Escape);
            QVERIFY(!d->isVisible());
            QCOMPARE(d->stored(), 0);
        });
        QCOMPARE(book(dm()).size(), 3);
        pressAndDrive<TFrmAccountInPut>(Qt::Key_Insert, [](TFrmAccountInPut *d) {
            type("2");
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            type(u("무료 행사"));
            press(Qt::Key_Return);
            // The expense field is left with no digits typed.
            retype("");
            press(Qt::Key_F9);
            QVERIFY(!d->isVisible());
        });
        // The empty amount is stored as 0, so the balance of the new last row stays at 50,000.
        QCOMPARE(column(*w, "OutPay").last(), QString("0"));
        QCOMPARE(column(*w, "JanPay").last(), QString("50,000"));
    }

    // Two entries with F8 and the third cancelled: balance 0 until "고침".
    void continueThenCancel()
    {
        QVERIFY(addAccount(dm(), "0001", u("회비"), u("수입")));
        auto w = openBook();
        pressAndDrive<TFrmAccountInPut>(Qt::Key_Insert, [](TFrmAccountInPut *d) {
            for (const char *amount : {"1000", "2000"}) {
                type("1");
                press(Qt::Key_Return);
                press(Qt::Key_Return);
                press(Qt::Key_Return);
                retype(amount);
                // F8 stores each entry without recomputing balances. This is why both rows show 0
                // until the recompute button is clicked.
                press(Qt::Key_F8);
            }
            type("1");
            press(Qt::Key_Escape);
            QCOMPARE(d->stored(), 2);
        });
        QCOMPARE(column(*w, "JanPay"), QStringList({"0", "0"}));
        QTest::mouseClick(w->ui()->btnRecompute, Qt::LeftButton);
        // Clicking recompute gives 1,000 and 1,000 + 2,000 = 3,000, and hides the recompute panel.
        QCOMPARE(column(*w, "JanPay"), QStringList({"1,000", "3,000"}));
        QVERIFY(!w->ui()->PanelRecompute->isVisible());
    }

    // Enter on a row edits it: the code goes to the chart, the chart gives the account, the
    // text leads to the amount of its kind; the list comes back on the same row. Delete asks
    // first.
    void editAndDeleteFromTheList()
    {
        QVERIFY(addAccount(dm(), "0001", u("회비"), u("수입")));
        QVERIFY(addAccount(dm(), "0002", u("소모품"), u("지출")));
        // The entries are added straight to the data, bypassing the dialogs. The list shows them
        // in date order, 03-03 to 03-05.
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-03", "0001", "회비", 100000, 0), true));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-04", "0001", "회비", 50000, 0, "사물함"),
                                   true));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-05", "0002", "소모품", 0, 20000), true));
        auto w = openBook();
        // When the book opens, focus is on the list. Down selects the second row, the 03-04 entry.
        QCOMPARE(focused(), w->ui()->DBGrid1);
        press(Qt::Key_Down);
        QCOMPARE(w->list().currentIndex(), 1);
        pressAndDrive<TFrmAccountEdit>(Qt::Key_Return, [](TFrmAccountEdit *d) {
            auto *ui = d->ui();
            QCOMPARE(d->windowTitle(), u("출납 수정"));
            QCOMPARE(ui->edDate->text(), QString("2008-03-04"));
            QCOMPARE(ui->edCode->text(), QString("0001"));
            QCOMPARE(ui->edText->text(), u("사물함"));
            QCOMPARE(ui->edInpay->text(), QString("50,000"));
            QCOMPARE(focused(), ui->edDate);
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->edCode);
            // Typing a code and pressing Return sends focus to the account grid. Return there
            // takes the highlighted account, 0002, and moves on to the text.
            retype("2");
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->DBGridGaejung);
            press(Qt::Key_Return);
            QCOMPARE(ui->edCode->text(), QString("0002"));
            QCOMPARE(ui->edName->text(), u("소모품"));
            QCOMPARE(focused(), ui->edText);
            retype(u("사물함 수리"));
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->edOutpay);
            retype("5000");
            // Moving up and back down reaches the amounts again. The old income of 50,000 is set
            // to 0, so the row keeps only the 5,000 expense.
            press(Qt::Key_Up);
            press(Qt::Key_Up);
            QCOMPARE(focused(), ui->edText);
            press(Qt::Key_Down);
            retype("0");
            press(Qt::Key_Return);
            retype("5000");
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->btnSave);
            press(Qt::Key_Return);
            QVERIFY(!d->isVisible());
            // The progress bar is expected to stand at 3, the number of entries in the list.
            QCOMPARE(ui->ProgressBar->value(), 3);
        });
        // After saving, the list comes back on the same row it was edited from.
        QCOMPARE(w->list().currentIndex(), 1);
        QCOMPARE(column(*w, "GaejungName"), QStringList({u("회비"), u("소모품"), u("소모품")}));
        // Balances: 100,000, then 100,000 − 5,000 = 95,000, then 95,000 − 20,000 = 75,000.
        QCOMPARE(column(*w, "JanPay"), QStringList({"100,000", "95,000", "75,000"}));

        // the edit dialog's cancel changes nothing
        pressAndDrive<TFrmAccountEdit>(Qt::Key_Return, [](TFrmAccountEdit *) {
            // Tab moves from the date to the code, where 9 is typed before Escape throws the
            // change away.
            press(Qt::Key_Tab);
            retype("9");
            press(Qt::Key_Escape);
        });
        QCOMPARE(column(*w, "GaejungCode"), QStringList({"0001", "0002", "0002"}));

        // As in the chart window, No keeps the row and Yes deletes it. The deleted row is the
        // current one, the edited 03-04 entry.
        m_prompter.answers = {Answer::No, Answer::Yes};
        press(Qt::Key_Delete);
        QCOMPARE(m_prompter.shown.last().kind, Prompter::Kind::Warning);
        QCOMPARE(m_prompter.lastText(), u("출납내용을 삭제합니다.\r\r정말로 삭제 할까요?"));
        QCOMPARE(w->list().recordCount(), 3);
        press(Qt::Key_Delete);
        // After the deletion the balances are 100,000 and 100,000 − 20,000 = 80,000, and only the
        // 20,000 expense is left in the total.
        QCOMPARE(column(*w, "JanPay"), QStringList({"100,000", "80,000"}));
        QCOMPARE(w->ui()->edOutSum->text(), QString("20,000"));
        press(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        // Closing the window must also close the list's query.
        QVERIFY(!w->list().isActive()); // closing the window closes its list
    }

    // The period deletion: malformed dates are refused, a real period leaves one
    // carry-forward entry dated today and the book's final balance as it was.
    void periodDeletion()
    {
        QVERIFY(addAccount(dm(), "0001", u("회비"), u("수입")));
        QVERIFY(addAccount(dm(), "0002", u("소모품"), u("지출")));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-01-05", "0001", "회비", 500000, 0), true));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-02-10", "0002", "소모품", 0, 200000), true));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-04", "0002", "소모품", 0, 10000), true));
        auto w = openBook();
        // Only the 03-04 entry falls in the week. Its balance still counts the earlier entries:
        // 500,000 − 200,000 − 10,000 = 290,000.
        QCOMPARE(column(*w, "JanPay"), QStringList({"290,000"}));

        clickAndDrive<TFrmAcDelete>(w->ui()->btnAcDelete, [this](TFrmAcDelete *d) {
            QCOMPARE(d->windowTitle(), u("기간 자료 삭제"));
            QCOMPARE(focused(), d->ui()->sDate);
            // The first date is left as the dialog opened it, and only the second is typed. The
            // deletion must be refused with the dialog still open, and no entry removed.
            press(Qt::Key_Return);
            type("20080229");
            press(Qt::Key_Return);
            QCOMPARE(focused(), d->ui()->btnDelete);
            press(Qt::Key_Return);
            QCOMPARE(m_prompter.lastText(), u("기간을 정확히 선택하세요"));
            QVERIFY(d->isVisible());
            press(Qt::Key_Escape);
        });
        QCOMPARE(book(dm()).size(), 3);

        // A single Yes answers the confirmation, which comes after both dates are typed.
        m_prompter.answers = {Answer::Yes};
        clickAndDrive<TFrmAcDelete>(w->ui()->btnAcDelete, [this](TFrmAcDelete *d) {
            type("20080101");
            press(Qt::Key_Return);
            type("20080229");
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            QCOMPARE(m_prompter.lastText(), u("선택한 기간의 자료를 삭제합니다.\r\r삭제 할까요?."));
            QVERIFY(!d->isVisible());
            QVERIFY(d->deleted());
        });
        // The January and February entries are replaced by one entry dated today, 03-05, with code
        // 0000 and the period as its text.
        QCOMPARE(column(*w, "Gdate"), QStringList({"2008-03-04", "2008-03-05"}));
        QCOMPARE(column(*w, "GaejungCode"), QStringList({"0002", "0000"}));
        QCOMPARE(column(*w, "GaejungName"), QStringList({u("소모품"), u("자료삭제")}));
        QCOMPARE(column(*w, "InOutText"), QStringList({"", "2008-01-01~2008-02-29"}));
        // The carry-forward entry holds the deleted period's totals: 500,000 income and 200,000
        // expense.
        QCOMPARE(column(*w, "Inpay").last(), QString("500,000"));
        QCOMPARE(column(*w, "OutPay").last(), QString("200,000"));
        // The 03-04 entry now has no earlier entries, so its balance is −10,000. Adding the
        // carry-forward's 500,000 − 200,000 brings the final balance back to 290,000.
        QCOMPARE(column(*w, "JanPay"), QStringList({"-10,000", "290,000"}));
        QCOMPARE(book(dm()).size(), 2);
    }

    // A day chosen in the second date's calendar reloads the list at once.
    void periodFromTheCalendar()
    {
        QVERIFY(addAccount(dm(), "0001", u("회비"), u("수입")));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-11", "0001", "회비", 1000, 0), true));
        auto w = openBook();
        // The only entry, 03-11, falls outside the opening week, so the list starts empty.
        QCOMPARE(w->list().recordCount(), 0);
        // Tab from the list wraps round to the first date; a second Tab reaches the second date.
        press(Qt::Key_Tab); // from the list round to the first date, then the second
        press(Qt::Key_Tab);
        QCOMPARE(focused(), w->ui()->eDate);
        // Alt+Down opens the date field's calendar popup and gives it focus.
        QTest::keyClick(focused(), Qt::Key_Down, Qt::AltModifier);
        QCalendarWidget *calendar = w->ui()->eDate->calendar();
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate(2008, 3, 9));
        QVERIFY(calendar->isAncestorOf(focused()));
        // Two steps right go from 03-09 to 03-11. Return picks that day and closes the popup, and
        // the list then loads the 03-11 entry.
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        QVERIFY(!calendar->isVisible());
        QCOMPARE(w->ui()->eDate->text(), QString("2008-03-11"));
        QCOMPARE(column(*w, "Gdate"), QStringList{"2008-03-11"});
    }

    // The list goes out in every format of the report window under the file-naming rule;
    // the workbook opens in a real spreadsheet reader with the list's titles and numbers.
    void exportTheList_data()
    {
        QTest::addColumn<QString>("chosen");
        // The type is the index of the format chosen in the save dialog: 1 gives a comma-separated
        // file, 4 the older workbook format and 5 the newer one.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("written");
        QTest::newRow("csv keeps its name") << "week.csv" << 1 << "week.csv";
        QTest::newRow("csv gets its extension") << "week" << 1 << "week.csv";
        QTest::newRow("xlsx") << "week" << 5 << "week.xlsx";
        // A name that already has an extension, in whatever case, is written unchanged.
        QTest::newRow("xls") << "week.XLS" << 4 << "week.XLS";
    }
    void exportTheList()
    {
        QFETCH(QString, chosen);
        QFETCH(int, type);
        QFETCH(QString, written);
        QVERIFY(addAccount(dm(), "0001", u("회비"), u("수입")));
        // The two entries give the balances 1,234,567 and 1,234,567 − 2,000 = 1,232,567.
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-03", "0001", "회비", 1234567, 0, "연회비"),
                                   false));
        QVERIFY(
            CashBook::addEntry(dm(), entry("2008-03-04", "0001", "회비", 0, 2000, "환불"), true));
        auto w = openBook();
        QTemporaryDir dir;
        // The save dialog is replaced by a lambda that always accepts, with the row's name placed
        // in the temporary directory and the row's format index.
        w->setSaveDialog([&](QString &name, int &index) {
            name = dir.filePath(chosen);
            index = type;
            return true;
        });
        QTest::mouseClick(w->ui()->btnSave, Qt::LeftButton);
        const QString file = dir.filePath(written);
        QVERIFY2(QFile::exists(file), qPrintable(file));
        // the comma-separated file as written; the workbooks through gnumeric
        QString text;
        if (written.endsWith(".csv")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // The comma-separated file must start with the UTF-8 byte order mark. It is stripped
            // before decoding.
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
            // Commas become semicolons, so this file is compared with the same expected lines as
            // the workbook that the spreadsheet converter writes with ';' as separator.
            text = QString::fromUtf8(bytes.mid(3)).replace(',', ';');
        } else {
            const QString out = dir.filePath("read.csv");
            // The spreadsheet converter reads the workbook and writes it as raw text: ';' between
            // fields, no quoting and Unix line ends.
            run("ssconvert", {"--export-type=Gnumeric_stf:stf_assistant", "-O",
                              "format=raw separator=; quoting-mode=never eol=unix", file, out});
            QFile f(out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(f.readAll());
        }
        // Carriage returns are removed and empty lines are dropped, so files with either kind of
        // line ending give the same three lines.
        const QStringList lines = text.remove('\r').split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], u("월일;코드;계정명;출납 내용;수입 금액;지출 금액;잔 액"));
        // Amounts are exported as plain numbers without thousands separators, unlike the grid.
        QCOMPARE(lines[1], u("2008-03-03;0001;회비;연회비;1234567;0;1234567"));
        QCOMPARE(lines[2], u("2008-03-04;0001;회비;환불;0;2000;1232567"));
    }
};

QTEST_MAIN(tst_CashBookWindows)
#include "tst_CashBookWindows.moc"
