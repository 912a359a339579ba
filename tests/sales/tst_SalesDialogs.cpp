// The sales dialogs and the member window's sales commands, driven as the desk drives them:
// keys, focus changes and buttons, with message boxes answered by the test prompter.
#include "base/LoginState.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "members/uCustomer.h"
#include "sales/Locker.h"
#include "sales/Payment.h"
#include "sales/SalesCommands.h"
#include "sales/SalesTestData.h"
#include "sales/uDansunPay.h"
#include "sales/uInpay.h"
#include "sales/uManRaca.h"
#include "sales/uRacaBoard.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uDansunPay.h"
#include "ui_uInpay.h"
#include "ui_uManRaca.h"
#include "uicommon/AmountField.h"
#include "uicommon/DbGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

using namespace SalesTest;
using DialogDriver::showActive;

namespace {

// The fixed moment that every clock in these tests reads, so the stored dates and times can be
// compared exactly; 10:20:30 is stored as "10:20" in GTime and Gtime.
const QDateTime Now(QDate(2024, 5, 15), QTime(10, 20, 30));
Clock fixedClock()
{
    // Each call gives a new clock that ignores the real time and always returns Now.
    return [] { return Now; };
}

bool addProduct(TDm &dm, const QString &code, const QString &name, double pay)
{
    // Appends one row to the product table. The && chain stops at the first step that fails and
    // returns false, so callers can wrap it in QVERIFY.
    TTable *s = dm.DbSangMast;
    return s->append() && s->setText("SangCode", code) && s->setText("SangPumName", name) &&
           s->setNum("Pay", pay) && s->post();
}

// leaves `edit` with Enter, as the desk does
void typeAndEnter(QLineEdit *edit, const QString &text)
{
    // The focus comes first so that the dialog's own focus handling runs as it would for a user
    // typing into the field.
    edit->setFocus();
    edit->selectAll();
    edit->setText(text);
    // Return is what makes the dialog check and take the value. Setting the text alone does
    // neither.
    QTest::keyClick(edit, Qt::Key_Return);
}

// a dialog runner that acts on the dialog instead of waiting for the desk
template <typename Dialog> DialogRunner answer(std::function<void(Dialog *)> action)
{
    // Replaces the normal modal run. The action drives the open dialog and the dialog's result
    // becomes the return value. A dialog of another type is left untouched and gives -1, so a
    // check on the result fails visibly.
    return [action](QDialog &d) {
        auto *dialog = qobject_cast<Dialog *>(&d);
        if (!dialog)
            return -1;
        action(dialog);
        return d.result();
    };
}

} // namespace

class tst_SalesDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. deleteCommand lowers LoginLevel, so the login is reset here
    // to keep that change out of the other tests.
    void init() { Login() = LoginState{true, "관리자", LevelUnrestricted}; }

    void goodsSale_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("paid"); // empty: as proposed
        QTest::addColumn<QString>("amountShown");
        QTest::addColumn<QString>("owedShown");
        QTest::addColumn<double>("point");
        // 2 × 15,500 = 31,000, fully paid in cash, so nothing is owed. The expected points are
        // 3,100.
        QTest::newRow("cash") << "현금"
                              << ""
                              << "31,000"
                              << "0" << 3100.0;
        // 20,000 of the 31,000 is paid by card, so 31,000 − 20,000 = 11,000 is owed. The expected
        // points are 1,000.
        QTest::newRow("card, part paid") << "신용카드"
                                         << "20,000"
                                         << "31,000"
                                         << "11,000" << 1000.0;
        // Paying from points takes the whole 31,000 off the bonus balance, hence −31,000.
        QTest::newRow("points") << "적립금"
                                << ""
                                << "31,000"
                                << "0" << -31000.0;
    }
    void goodsSale()
    {
        QFETCH(QString, kind);
        QFETCH(QString, paid);
        QFETCH(QString, amountShown);
        QFETCH(QString, owedShown);
        QFETCH(double, point);
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        QVERIFY(addProduct(dm, "0001", "물", 1000));
        QVERIFY(addProduct(dm, "0002", "프로틴", 15500));
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원", {{"MiPay", 5000.0}}));
        TestPrompter prompter;

        TFrmDansunPay dlg(dm, prompter);
        dlg.setClock(fixedClock());
        auto *ui = dlg.ui();
        QCOMPARE(dlg.windowTitle(), QString("고객 매출"));
        QCOMPARE(ui->edGono->text(), QString("00001"));
        QCOMPARE(ui->dtDate->date(), Now.date());
        // The product grid must hold the focus as soon as the dialog shows, since the user's first
        // Return goes to it.
        QVERIFY(showActive(dlg));
        QVERIFY(ui->DBGridSangMast->hasFocus());
        QVERIFY(dm.DbSangMast->locate("SangCode", "0002"));
        // Return on the grid copies the current product into the fields and moves the focus to the
        // quantity. Paid follows the unit price, so nothing is owed yet.
        QTest::keyClick(ui->DBGridSangMast, Qt::Key_Return);
        QCOMPARE(ui->edSangPumName->text(), QString("프로틴"));
        QCOMPARE(ui->edDanga->text(), QString("15,500"));
        QCOMPARE(ui->edInPay->text(), QString("15,500"));
        QCOMPARE(ui->edMiPay->text(), QString("0"));
        QVERIFY(ui->edSu->hasFocus());

        typeAndEnter(ui->edSu, "2");
        QVERIFY(ui->edOutPay->hasFocus());
        // The amount field has the focus and is being edited, so it shows 31000 without
        // separators, while the paid field shows 31,000.
        QCOMPARE(ui->edOutPay->text(), QString(amountShown).remove(',')); // being edited
        QCOMPARE(ui->edInPay->text(), amountShown);
        ui->cbPayGubun->setCurrentText(kind);
        if (!paid.isEmpty()) {
            ui->edInPay->setFocus();
            // Entering the paid field drops its separators. Leaving it with Enter recomputes the
            // owed field.
            QCOMPARE(ui->edInPay->text(), QString("31000")); // separators go for editing
            typeAndEnter(ui->edInPay, paid);
        }
        // the owed field may have the focus now, and then shows no separators
        QCOMPARE(ui->edMiPay->text().remove(','), QString(owedShown).remove(','));
        QTest::mouseClick(ui->btnOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(prompter.shown.isEmpty());

        // The sale row must carry the chosen kind and the points, with the time taken from the
        // fixed clock.
        const QVariantMap row = lastRow(dm, "Inout");
        QCOMPARE(row["SangCode"].toString(), QString("0002"));
        QCOMPARE(row["su"].toDouble(), 2.0);
        QCOMPARE(row["OutPay"].toDouble(), 31000.0);
        QCOMPARE(row["PayGubun"].toString(), kind);
        QCOMPARE(row["Point"].toDouble(), point);
        QCOMPARE(row["GTime"].toString(), QString("10:20"));
        // The member's running totals get the sale amount and the points. The owed amount is added
        // to the 5,000 the member already owed, e.g. 5,000 + 11,000 = 16,000 for the card row.
        QCOMPARE(memberNum(dm, "00001", "OutPay"), 31000.0);
        QCOMPARE(memberNum(dm, "00001", "BonusJanPay"), point);
        QCOMPARE(memberNum(dm, "00001", "MiPay"), 5000.0 + AmountValue(owedShown));
    }

    void goodsSaleBadInput()
    {
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        QVERIFY(addProduct(dm, "0002", "프로틴", 15500));
        QVERIFY(addMember(dm, "00001", "홍길동"));
        TestPrompter prompter;
        TFrmDansunPay dlg(dm, prompter);
        dlg.setClock(fixedClock());
        auto *ui = dlg.ui();
        QVERIFY(showActive(dlg));
        // Puts a product into the fields the way Return on the grid does, so the test can start at
        // the quantity.
        dlg.pickProduct();

        // a quantity that is no number is refused and the focus stays
        typeAndEnter(ui->edSu, "두개");
        // QTRY_COMPARE waits because the refusal message may be raised after the key event is
        // handled.
        QTRY_COMPARE(prompter.texts(), QStringList{"수량을 숫자로 입력하세요."});
        QVERIFY(ui->edSu->hasFocus());
        // The refused quantity leaves the amount at its old value, and the typed text stays in
        // place for correction.
        QCOMPARE(ui->edOutPay->text(), QString("15,500"));
        QCOMPARE(ui->edSu->text(), QString("두개"));

        // an empty unit price reads as 0
        ui->edDanga->clear();
        typeAndEnter(ui->edSu, "3");
        // Quantity 3 × an empty unit price gives 0. The empty price field is left as it is, not
        // filled with 0.
        QCOMPARE(ui->edOutPay->text(), QString("0"));
        QCOMPARE(ui->edDanga->text(), QString());

        // the paid amount changed, then the quantity: paid follows the amount, owed waits
        typeAndEnter(ui->edDanga, "15500");
        typeAndEnter(ui->edSu, "2");
        typeAndEnter(ui->edInPay, "20000");
        // Enter in the paid field moves on to the owed field, which now has the focus and so shows
        // 31,000 − 20,000 = 11000 without separators.
        QVERIFY(ui->edMiPay->hasFocus());
        QCOMPARE(ui->edMiPay->text(), QString("11000"));
        typeAndEnter(ui->edSu, "3");
        // A new quantity of 3 resets paid to the new amount, 3 × 15,500 = 46,500. Owed keeps the
        // 11,000 worked out before, so it no longer equals amount minus paid.
        QCOMPARE(ui->edInPay->text(), QString("46,500"));
        QCOMPARE(ui->edMiPay->text(), QString("11,000"));

        // OK with a paid amount that is no number: refused, nothing written
        prompter.clear();
        ui->edInPay->setText("x1");
        // Calling the slot directly skips the focus change a mouse click would cause, so only the
        // OK check gives the message.
        dlg.btnOkClick();
        QCOMPARE(prompter.texts(), QStringList{"금액을 숫자로 입력하세요."});
        QVERIFY(ui->edInPay->hasFocus());
        QVERIFY(dlg.isVisible());
        QCOMPARE(count(dm, "Inout"), 0);

        // leaving toward "취소" does not complain, and cancel writes nothing
        prompter.clear();
        // Moving the focus onto the cancel button first is how the dialog knows not to check the
        // field being left.
        ui->btnCancel->setFocus();
        QTest::mouseClick(ui->btnCancel, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // Lets any deferred message run, so an unwanted prompt would show up in prompter.shown.
        QCoreApplication::processEvents();
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(count(dm, "Inout"), 0);
        QCOMPARE(memberNum(dm, "00001", "OutPay"), 0.0);
    }

    void payment_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("owed");
        QTest::addColumn<double>("points");
        // Separators in the typed amount are accepted: owed 50,000 − 20,000 = 30,000, points
        // untouched.
        QTest::newRow("cash") << "20,000"
                              << "현금" << 30000.0 << 30000.0;
        // The payment is taken from points: owed 30,000 and points 30,000 − 20,000 = 10,000.
        QTest::newRow("from points") << "20000"
                                     << "적립금" << 30000.0 << 10000.0;
        // An empty amount reads as 0 and is still accepted; both balances stay as they were.
        QTest::newRow("empty pays nothing") << ""
                                            << "현금" << 50000.0 << 30000.0;
    }
    void payment()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kind);
        QFETCH(double, owed);
        QFETCH(double, points);
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원",
                          {{"MiPay", 50000.0}, {"BonusJanPay", 30000.0}}));
        TestPrompter prompter;
        TFrmInpay dlg(dm, prompter);
        dlg.setClock(fixedClock());
        auto *ui = dlg.ui();
        QCOMPARE(dlg.windowTitle(), QString("미수금 입금"));
        QCOMPARE(ui->edName->text(), QString("홍길동"));
        QCOMPARE(ui->cbPayGubun->currentText(), QString("현금"));
        QCOMPARE(ui->dtDate->date(), Now.date());
        // The row takes the date picked in the dialog, while the member's LastDate takes the
        // clock's date, as checked below.
        ui->dtDate->setDate(QDate(2024, 5, 8)); // dated last week
        ui->edContent->setText("잔금");
        ui->edInPay->setText(typed);
        ui->cbPayGubun->setCurrentText(kind);
        dlg.btnOkClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(memberNum(dm, "00001", "MiPay"), owed);
        QCOMPARE(memberNum(dm, "00001", "BonusJanPay"), points);
        QCOMPARE(memberText(dm, "00001", "LastDate"), QString("2024-05-15"));
        const QVariantMap row = lastRow(dm, "Inout");
        QCOMPARE(row["GDate"].toString(), QString("2024-05-08"));
        QCOMPARE(row["SangPumName"].toString(), QString("잔금"));
        // The row holds the typed note as its product name and the fixed kind that marks it as a
        // payment.
        QCOMPARE(row["Gjong"].toString(), QString("입금"));
    }

    void paymentRefusedOrCancelled()
    {
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원", {{"MiPay", 50000.0}}));
        // A dump of the whole data set, compared at the end to prove that neither refused nor
        // cancelled payments write anything.
        const QString before = snapshot(dm);
        TestPrompter prompter;
        {
            TFrmInpay dlg(dm, prompter);
            QVERIFY(showActive(dlg));
            typeAndEnter(dlg.ui()->edInPay, "이만원");
            QTRY_COMPARE(prompter.texts(), QStringList{"금액을 숫자로 입력하세요."});
            QVERIFY(dlg.ui()->edInPay->hasFocus());
            dlg.btnOkClick();
            // OK with the same bad text raises a second message and leaves the dialog open.
            QCOMPARE(prompter.shown.size(), 2);
            QVERIFY(dlg.isVisible());
            // Closes the dialog without writing, since the bad amount would keep OK refusing.
            dlg.reject();
        }
        {
            TFrmInpay dlg(dm, prompter);
            dlg.ui()->edInPay->setText("20000");
            // A cancel click writes nothing, even with a valid amount already typed.
            QTest::mouseClick(dlg.ui()->btnCancel, Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
        }
        QCOMPARE(snapshot(dm), before);
    }

    void paymentCommand()
    {
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        TestPrompter prompter;
        // no member: nothing opens
        QVERIFY(!RunPaymentCommand(dm, prompter, nullptr));
        QVERIFY(!RunGoodsSaleCommand(dm, prompter, nullptr));
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원", {{"MiPay", 50000.0}}));
        // The runner types 20,000 and accepts. The command then returns true and the member owes
        // 50,000 − 20,000 = 30,000.
        QVERIFY(RunPaymentCommand(dm, prompter, nullptr, answer<TFrmInpay>([](TFrmInpay *d) {
                                      d->ui()->edInPay->setText("20000");
                                      d->btnOkClick();
                                  })));
        QCOMPARE(memberNum(dm, "00001", "MiPay"), 30000.0);
        // A rejected sale dialog makes the command return false. The one Inout row is the payment
        // above.
        QVERIFY(!RunGoodsSaleCommand(dm, prompter, nullptr,
                                     answer<TFrmDansunPay>([](TFrmDansunPay *d) { d->reject(); })));
        QCOMPARE(count(dm, "Inout"), 1);
    }

    void deleteCommand_data()
    {
        QTest::addColumn<QString>("level");
        // The answers are stored as ints because the test data columns hold QList<int>. They are
        // cast back to Prompter::Answer below.
        QTest::addColumn<QList<int>>("answers"); // Prompter::Answer
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("shown");
        const QString q = "상품 판매 자료가 삭제됩니다.\r\r삭제 할까요?";
        QTest::newRow("yes") << LevelUnrestricted << QList<int>{int(Prompter::Answer::Yes)} << true
                             << QStringList{q};
        QTest::newRow("no") << LevelUnrestricted << QList<int>{int(Prompter::Answer::No)} << false
                            << QStringList{q};
        // Below the unrestricted level the command returns false before it asks anything, so the
        // prompter shows no text.
        QTest::newRow("restricted: nothing, not even the question")
            << LevelRestricted << QList<int>{int(Prompter::Answer::Yes)} << false << QStringList{};
    }
    void deleteCommand()
    {
        QFETCH(QString, level);
        QFETCH(QList<int>, answers);
        QFETCH(bool, deleted);
        QFETCH(QStringList, shown);
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        QVERIFY(addMember(dm, "00001", "홍길동"));
        // A 31,000 cash sale posted directly gives the member OutPay 31,000 and BonusJanPay 3,100.
        // Deleting the sale must take both back to 0.
        GoodsSaleInput s{"2024-05-15", "1", "a", 15500, 2, 31000, 31000, 0, "현금"};
        QVERIFY(PostGoodsSale(dm, s, Now.time()).ok);
        Login().LoginLevel = level;
        TestPrompter prompter;
        for (int a : answers)
            prompter.answers << Prompter::Answer(a);
        QCOMPARE(RunDeleteCommand(dm, prompter, DeleteTarget::SaleOrPayment), deleted);
        QCOMPARE(prompter.texts(), shown);
        QCOMPARE(count(dm, "Inout"), deleted ? 0 : 1);
        QCOMPARE(memberNum(dm, "00001", "OutPay"), deleted ? 0.0 : 31000.0);
        QCOMPARE(memberNum(dm, "00001", "BonusJanPay"), deleted ? 0.0 : 3100.0);

        // an empty list: nothing happens, no question
        prompter.clear();
        prompter.answers = {Prompter::Answer::Yes};
        // The member has no visits, so this delete returns false and asks nothing, even with Yes
        // queued.
        QVERIFY(!RunDeleteCommand(dm, prompter, DeleteTarget::Visit));
        QVERIFY(prompter.shown.isEmpty());
    }

    void deleteMemberRedrawsBoard()
    {
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        TestPrompter prompter;
        TRacaBoard board(dm, prompter);
        QVERIFY(CreateLockers(dm).ok);
        QVERIFY(addMember(dm, "00001", "홍길동"));
        // Locker 275 is the fifth locker of page 1 (271–540), so it shows at row 0, column 4
        // there.
        QVERIFY(AssignLocker(dm, OpenLocker(dm, 275), Now.date(), Now.time()).ok);
        board.activate();
        board.btnNextClick();
        QCOMPARE(board.grid()->item(0, 4)->text(), QString("0275 홍길동"));
        prompter.answers = {Prompter::Answer::Yes};
        // Passing the board lets the command redraw it after the member is gone.
        QVERIFY(RunDeleteCommand(dm, prompter, DeleteTarget::Member, &board));
        QCOMPARE(prompter.texts(), QStringList{"고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"});
        // The redraw goes back to page 0. The next click returns to page 1 to see locker 275
        // empty.
        QCOMPARE(board.page(), 0);
        board.btnNextClick();
        QCOMPARE(board.grid()->item(0, 4)->text(), QString("0275 "));
    }

    // The commands plugged into the member window: the delete acts on the list that had the
    // focus, also from the button; the locker board sits on the second tab.
    void memberWindow()
    {
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        QVERIFY(CreateLockers(dm).ok);
        QVERIFY(addMember(dm, "00002", "이몽룡"));
        QVERIFY(addMember(dm, "00001", "홍길동", "일반회원", {{"MiPay", 10000.0}}));
        QVERIFY(AssignLocker(dm, OpenLocker(dm, 4), Now.date(), Now.time()).ok);
        GoodsSaleInput s{"2024-05-15", "1", "a", 15500, 2, 31000, 20000, 11000, "신용카드"};
        QVERIFY(PostGoodsSale(dm, s, Now.time()).ok);
        QVERIFY(PostPayment(dm, {"2024-05-15", "", 5000, "현금"}, Now.date(), Now.time()).ok);
        TestPrompter prompter;
        TFrmCustomer win(dm, prompter);
        win.setToday(Now.date());
        // Any other dialog the window opens is rejected at once, so nothing waits for the user.
        win.setDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
        TRacaBoard *board = InstallSalesCommands(win);
        QVERIFY(showActive(win));
        QCOMPARE(board->parentWidget(), win.lockerPage());
        // The lockers exist already, so the first activation disables the create button.
        QVERIFY(!board->btnCreate()->isEnabled()); // set up at the first activation
        QCOMPARE(board->grid()->item(0, 3)->text(), QString("0004 홍길동"));
        QVERIFY(selectMember(dm, "00001"));
        // The selected member has the sale and the payment, two rows in all.
        QCOMPARE(dm.DbInout->recordCount(), 2);

        // Delete in the goods-sale list: the newest row (the payment) goes and is reversed
        auto *sales = win.findChild<DbGrid *>("DBGridSales");
        QVERIFY(sales);
        sales->setFocus();
        // Makes the payment row current. Delete acts on that row alone.
        QVERIFY(dm.DbInout->locate("Gjong", "입금"));
        prompter.answers = {Prompter::Answer::Yes};
        QTest::keyClick(sales, Qt::Key_Delete);
        QCOMPARE(prompter.texts(), QStringList{"상품 판매 자료가 삭제됩니다.\r\r삭제 할까요?"});
        QCOMPARE(count(dm, "Inout WHERE Gjong = '입금'"), 0);
        // The sale left 10,000 + 11,000 owed, and the payment cut it to 16,000. Deleting the
        // payment reverses it: 21,000.
        QCOMPARE(memberNum(dm, "00001", "MiPay"), 21000.0);

        // the "삭제" button on the member list: the whole member
        prompter.clear();
        auto *members = win.findChild<DbGrid *>("DBGridCust");
        members->setFocus();
        QVERIFY(selectMember(dm, "00001"));
        prompter.answers = {Prompter::Answer::Yes};
        // With the member list focused, the button deletes the whole member rather than a sale.
        win.findChild<QPushButton *>("btnDelete")->click();
        QCOMPARE(prompter.texts(), QStringList{"고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"});
        // Only the other member is left. Their sales go with them, and their locker is shown free
        // again.
        QCOMPARE(count(dm, "Gomast"), 1);
        QCOMPARE(count(dm, "Inout"), 0);
        QCOMPARE(board->grid()->item(0, 3)->text(), QString("0004 "));
        win.reject();
    }

    void boardButtons()
    {
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        TestPrompter prompter;
        TRacaBoard board(dm, prompter);
        // 27 rows × 10 columns gives 270 lockers per page, numbered row by row: page p, row r,
        // column c shows p × 270 + r × 10 + c + 1.
        QCOMPARE(board.grid()->rowCount(), 27);
        QCOMPARE(board.grid()->columnCount(), 10);
        board.activate();
        // Before any lockers exist only create is enabled, and the grid is empty.
        QVERIFY(board.btnCreate()->isEnabled());
        for (QPushButton *b : {board.btnReset(), board.btnShow(), board.btnPrev(), board.btnNext()})
            QVERIFY(!b->isEnabled());
        QCOMPARE(board.grid()->item(0, 0)->text(), QString());

        board.btnCreateClick();
        QVERIFY(!board.btnCreate()->isEnabled());
        for (QPushButton *b : {board.btnReset(), board.btnShow(), board.btnPrev(), board.btnNext()})
            QVERIFY(b->isEnabled());
        QCOMPARE(board.grid()->item(0, 0)->text(), QString("0001 "));
        // The last cell of page 0 is 0 × 270 + 26 × 10 + 9 + 1 = 270.
        QCOMPARE(board.grid()->item(26, 9)->text(), QString("0270 "));
        board.btnPrevClick(); // not below page 0
        QCOMPARE(board.page(), 0);
        // 1,620 lockers make six pages, 0 to 5. Seven clicks stop at 5, whose first cell is 5 ×
        // 270 + 1 = 1351.
        for (int i = 0; i < 7; ++i)
            board.btnNextClick(); // not beyond page 5
        QCOMPARE(board.page(), 5);
        QCOMPARE(board.grid()->item(0, 0)->text(), QString("1351 "));
        QCOMPARE(board.grid()->item(26, 9)->text(), QString("1620 "));
        // The show button redraws from page 0.
        board.btnShowClick();
        QCOMPARE(board.page(), 0);

        // a second board (the window opened again) finds the lockers
        TRacaBoard again(dm, prompter);
        again.activate();
        QVERIFY(!again.btnCreate()->isEnabled());
        QVERIFY(again.btnReset()->isEnabled());

        // reset: No changes nothing, Yes clears
        prompter.answers = {Prompter::Answer::No};
        // The reset asks first, and a No leaves all 1,620 lockers in place.
        board.btnResetClick();
        QCOMPARE(count(dm, "Raca"), 1620);
        QCOMPARE(prompter.texts(), QStringList{"락커의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"});
        prompter.answers = {Prompter::Answer::Yes};
        board.btnResetClick();
        QCOMPARE(count(dm, "Raca"), 0);
        // After the reset the buttons are back as they were before create.
        QVERIFY(board.btnCreate()->isEnabled());
        QVERIFY(!board.btnReset()->isEnabled());
        QCOMPARE(board.grid()->item(0, 0)->text(), QString());
    }

    // The board tells held, expired and free lockers apart by colour, and the current
    // member's locker stands out in bold; moving to another member moves the mark.
    void boardColours()
    {
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        TestPrompter prompter;
        QVERIFY(CreateLockers(dm).ok);
        // clang-format off
        const struct { int locker; const char *gono; const char *name; const char *end; } held[] = {
            {1, "00002", "이몽룡", "2024-12-31"}, // running
            {2, "00003", "성춘향", "2024-05-14"}, // ended yesterday
            {4, "00001", "홍길동", "2024-05-15"}, // ends today: still running
        };
        // clang-format on
        for (const auto &h : held) {
            // Each held locker gets a member and an end date. Locker 3 stays free.
            QVERIFY(addMember(dm, h.gono, h.name, "기간회원"));
            QVERIFY(dm.DbRaca->locate("RacaNo", h.locker));
            QVERIFY(dm.DbRaca->edit());
            dm.DbRaca->setBoolean("Status", true);
            dm.DbRaca->setText("Gono", h.gono);
            dm.DbRaca->setText("Name", h.name);
            dm.DbRaca->setText("eDate", h.end);
            QVERIFY(dm.DbRaca->post());
        }
        QVERIFY(selectMember(dm, "00001"));
        TRacaBoard board(dm, prompter);
        board.setClock(fixedClock());
        board.activate();
        // Only lockers 1 to 10 can be reached this way, since row 0 of page 0 holds lockers 1 to
        // 10.
        auto cell = [&](int n) { return board.grid()->item(0, n - 1); };
        // The board stores each cell's state as an int under Qt::UserRole.
        auto state = [&](int n) { return Locker::CellState(cell(n)->data(Qt::UserRole).toInt()); };
        QCOMPARE(state(1), Locker::CellState::Occupied);
        QCOMPARE(state(2), Locker::CellState::Expired);
        QCOMPARE(state(3), Locker::CellState::Free);
        // Ending on the clock's date still counts as held. Ending the day before counts as
        // expired.
        QCOMPARE(state(4), Locker::CellState::Occupied);
        // four looks: held, expired, free and the current member's, all different
        QSet<QRgb> looks;
        for (int n : {1, 2, 3, 4})
            looks << cell(n)->background().color().rgb();
        // Locker 4 is both held and the current member's, and its colour differs from the plain
        // held colour of locker 1.
        QCOMPARE(looks.size(), 4);
        QVERIFY(cell(4)->font().bold());
        QVERIFY(!cell(1)->font().bold());
        const QColor heldLook = cell(1)->background().color();
        // another member current: the mark follows
        QVERIFY(selectMember(dm, "00002"));
        // showPage redraws with the new current member. Without it the old mark would stay.
        board.showPage(0);
        QVERIFY(cell(1)->font().bold());
        QVERIFY(!cell(4)->font().bold());
        // Locker 4 loses its mark and falls back to the plain held colour.
        QCOMPARE(cell(4)->background().color(), heldLook);
    }

    void lockerDialog()
    {
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        TestPrompter prompter;
        QVERIFY(CreateLockers(dm).ok);
        QVERIFY(addMember(dm, "00002", "이몽룡", "기간회원"));
        QVERIFY(addMember(dm, "00001", "홍길동", "기간회원",
                          {{"StartDate", "2008-03-01"}, {"EndDate", "2008-08-31"}}));
        TRacaBoard board(dm, prompter);
        board.setClock(fixedClock());
        board.activate();

        // assign locker 13 (row 1, column 2) with fee and deposit
        board.setDialogRunner(answer<TFrmManRaca>([](TFrmManRaca *d) {
            QCOMPARE(d->windowTitle(), QString("라카"));
            QCOMPARE(d->ui()->btnFirst->text(), QString("부여"));
            QCOMPARE(d->ui()->btnSecond->text(), QString("취소"));
            QCOMPARE(d->ui()->edRacaNo->text(), QString("13"));
            QCOMPARE(d->ui()->edSDate->text(), QString("2008-03-01"));
            QCOMPARE(d->ui()->edEDate->text(), QString("2008-08-31"));
            d->ui()->edPay->setText("30,000");
            d->ui()->edPrePay->setText("10000");
            d->btnFirstClick();
        }));
        // Row 1, column 2 is locker 1 × 10 + 2 + 1 = 13. The call returns true when the dialog
        // accepted the change.
        QVERIFY(board.cellDoubleClick(1, 2));
        QCOMPARE(board.grid()->item(1, 2)->text(), QString("0013 홍길동"));
        QCOMPARE(memberText(dm, "00001", "RacaNo"), QString("13"));
        QCOMPARE(count(dm, "RacaUsed WHERE Gubun = '판매' AND Pay = 30000 AND prePay = 10000"), 1);

        // a second locker is refused
        QVERIFY(!board.cellDoubleClick(1, 3));
        QCOMPARE(prompter.lastText(), QString("이미 다른 라카를 사용중인 회원입니다."));

        // "취소" on a free locker writes nothing
        QVERIFY(selectMember(dm, "00002"));
        const QString before = snapshot(dm);
        board.setDialogRunner(answer<TFrmManRaca>([](TFrmManRaca *d) { d->btnSecondClick(); }));
        // The second button is the cancel on a free locker, so the call returns false and the data
        // stays the same.
        QVERIFY(!board.cellDoubleClick(0, 0));
        QCOMPARE(snapshot(dm), before);

        // the held locker shows its holder; change its dates, then take it back
        board.setDialogRunner(answer<TFrmManRaca>([](TFrmManRaca *d) {
            QCOMPARE(d->ui()->btnFirst->text(), QString("회수"));
            QCOMPARE(d->ui()->btnSecond->text(), QString("변경"));
            QCOMPARE(d->ui()->edGono->text(), QString("00001"));
            QCOMPARE(d->ui()->edPay->text(), QString("30,000"));
            d->ui()->edEDate->setText("2008-12-31");
            d->btnSecondClick();
        }));
        QVERIFY(board.cellDoubleClick(1, 2));
        QCOMPARE(count(dm, "Raca WHERE RacaNo = 13 AND eDate = '2008-12-31'"), 1);
        // A change of dates rewrites the locker row only; no new history row is added.
        QCOMPARE(count(dm, "RacaUsed"), 1);

        board.setDialogRunner(answer<TFrmManRaca>([](TFrmManRaca *d) {
            d->ui()->edPrePay->setText("보증금");
            // The bad deposit is refused, and the dialog stays open for the second try below.
            d->btnFirstClick(); // refused: the deposit is no number
            QCOMPARE(d->result(), int(QDialog::Rejected));
            d->ui()->edPrePay->setText("10,000");
            d->btnFirstClick();
        }));
        QVERIFY(board.cellDoubleClick(1, 2));
        QCOMPARE(prompter.lastText(), QString("보증금을 숫자로 입력하세요."));
        QCOMPARE(board.grid()->item(1, 2)->text(), QString("0013 "));
        QCOMPARE(memberText(dm, "00001", "RacaNo"), QString());
        // Taking the locker back adds a refund row that returns the 10,000 deposit as −10,000,
        // with no fee, stamped with the clock's date and time.
        QCOMPARE(count(dm, "RacaUsed WHERE Gubun = '환불' AND Pay = 0 AND prePay = -10000 AND "
                           "GDate = '2024-05-15' AND Gtime = '10:20'"),
                 1);
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot, calling init before every test
// function.
QTEST_MAIN(tst_SalesDialogs)
#include "tst_SalesDialogs.moc"
