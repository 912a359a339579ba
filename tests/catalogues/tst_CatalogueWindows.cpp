/*
 * Drives the catalogue windows and their input dialogs by keys alone, as a user would, and then
 * checks the tables behind them. press and type send keys to whichever widget has the focus.
 * pressAndDrive presses the key that opens a modal dialog and runs the given steps inside it while
 * it is open. TestPrompter stands in for message and input boxes: queued inputs (nullopt meaning
 * Cancel) and answers are used in order, and shown records each prompt with its text and kind.
 * Each test builds fresh data with TestEnv, shows one window active, works through adding,
 * editing, finding and deleting, and closes the window with Escape.
 */
#include "catalogues/CatalogueOps.h"
#include "catalogues/uProgram.h"
#include "catalogues/uProgramInPut.h"
#include "catalogues/uProgramInit.h"
#include "catalogues/uSangPum.h"
#include "catalogues/uSangpumInput.h"
#include "catalogues/uTicket.h"
#include "catalogues/uTicketInput.h"
#include "catalogues/uZipcode.h"
#include "catalogues/uZipcodeInput.h"
#include "data/uDm.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "uicommon/DbGrid.h"
#include "uicommon/PickList.h"

#include "ui_uProgramInPut.h"
#include "ui_uProgramInit.h"
#include "ui_uSangpumInput.h"
#include "ui_uTicketInput.h"
#include "ui_uZipcodeInput.h"

#include <QComboBox>
#include <QLineEdit>

using namespace CatalogueOps;
using Answer = Prompter::Answer;

using namespace DialogDriver;

namespace {

// Also keeps the text each input box was opened with.
class PrefillPrompter : public TestPrompter
{
public:
    // The prefill values, in the order the input boxes were opened. An edit box is expected to
    // start with the current value.
    QStringList offered;
    bool input(const QString &caption, const QString &prompt, QString &value) override
    {
        // Recorded before the base class handles the box and can change value.
        offered << value;
        return TestPrompter::input(caption, prompt, value);
    }
};

// Adds three categories, two targets, three periods and three weekday sets, each list numbered
// from 0001 in this order. QVERIFY here returns only from this helper, so a failure does not stop
// the calling test by itself.
void addBasics(TDm &dm)
{
    for (const char *v : {"헬스", "요가", "필라테스"})
        QVERIFY(addBasicItem(dm, BasicList::Category, QString::fromUtf8(v)));
    for (const char *v : {"성인", "학생"})
        QVERIFY(addBasicItem(dm, BasicList::Target, QString::fromUtf8(v)));
    for (const char *v : {"1", "3", "12"})
        QVERIFY(addBasicItem(dm, BasicList::Period, QString::fromUtf8(v)));
    for (const char *v : {"월수금", "화목", "월화수목금토일"})
        QVERIFY(addBasicItem(dm, BasicList::Weekdays, QString::fromUtf8(v)));
}

} // namespace

class tst_CatalogueWindows : public QObject
{
    Q_OBJECT
private slots:
    void basicItemsByKeys()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        PrefillPrompter p;
        TFrmProgramInit w(dm, p);
        // The window opens with the focus on the category grid.
        QVERIFY(showActive(w));
        QCOMPARE(focused(), w.grid(BasicList::Category));

        // edit and delete on an empty list: nothing is asked, nothing happens
        press(Qt::Key_Return);
        press(Qt::Key_Delete);
        QVERIFY(p.shown.isEmpty());

        // Three inputs are queued for three Inserts. texts() gives each box's caption and prompt
        // joined by a bar.
        p.inputs = {QStringLiteral("헬스"), QStringLiteral("요가"), QStringLiteral("필라테스")};
        press(Qt::Key_Insert);
        press(Qt::Key_Insert);
        press(Qt::Key_Insert);
        QCOMPARE(p.texts(),
                 QStringList(3, QStringLiteral("프로그램 분류|프로그램명을 입력하세요")));
        TTable *gubun = dm.DbGubun;
        QCOMPARE(gubun->recordCount(), 3);
        // After adding, the new row is current: the third, 0003.
        QCOMPARE(gubun->text(QStringLiteral("GubunCode")), QStringLiteral("0003"));

        // Cancel in the input box adds nothing
        p.clear();
        // nullopt answers the input box with Cancel.
        p.inputs = {std::nullopt};
        press(Qt::Key_Insert);
        QCOMPARE(gubun->recordCount(), 3);

        // rename the second one; its code stays
        press(Qt::Key_Up);
        // Up from the last row lands on 0002.
        QCOMPARE(gubun->text(QStringLiteral("GubunCode")), QStringLiteral("0002"));
        p.inputs = {QStringLiteral("요가 플로우")};
        press(Qt::Key_Return);
        // The edit box was opened with the current name.
        QCOMPARE(p.offered.last(), QStringLiteral("요가")); // the box shows the current value
        QCOMPARE(gubun->text(QStringLiteral("Gubun")), QStringLiteral("요가 플로우"));
        QCOMPARE(gubun->text(QStringLiteral("GubunCode")), QStringLiteral("0002"));

        // delete the last one: No keeps it, Yes deletes it; the next one gets its code again
        press(Qt::Key_Down);
        // Down returns to 0003. The first Delete is answered No, and the row stays.
        p.clear();
        p.answers = {Answer::No};
        press(Qt::Key_Delete);
        QCOMPARE(p.lastText(), QStringLiteral("프로그램이 삭제 됩니다.\r\r 삭제할까요?"));
        QCOMPARE(gubun->recordCount(), 3);
        p.answers = {Answer::Yes};
        press(Qt::Key_Delete);
        // Answered Yes this time, the row is deleted.
        QCOMPARE(gubun->recordCount(), 2);
        p.inputs = {QStringLiteral("필라테스")};
        press(Qt::Key_Insert);
        // The last row left is 0002, so the re-added 필라테스 gets 0003 once more.
        QCOMPARE(gubun->text(QStringLiteral("GubunCode")), QStringLiteral("0003"));

        // Tab goes on to the target groups
        QTest::keyClick(focused(), Qt::Key_Tab);
        // Tab moves the focus from one list's grid to the next: category, target, period,
        // weekdays.
        QCOMPARE(focused(), w.grid(BasicList::Target));
        p.clear();
        p.inputs = {QStringLiteral("성인"), QStringLiteral("학생")};
        press(Qt::Key_Insert);
        press(Qt::Key_Insert);
        QCOMPARE(p.lastText(), QStringLiteral("프로그램 대상|프로그램 대상을 입력하세요"));
        QCOMPARE(dm.DbDaesang->recordCount(), 2);

        // periods: whole numbers of months only
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), w.grid(BasicList::Period));
        p.clear();
        p.inputs = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("12"),
                    QStringLiteral("6개월")};
        // The fourth value, 6개월, carries a unit and is refused with a warning. The list keeps its
        // three rows, with 12 current.
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Insert);
        QCOMPARE(p.shown.at(0).text,
                 QStringLiteral("프로그램 기간|프로그램 기간(숫자만)을 입력하세요"));
        QCOMPARE(p.lastText(), QString::fromUtf8(PeriodRefused));
        QCOMPARE(p.shown.last().kind, Prompter::Kind::Warning);
        QCOMPARE(dm.DbProgramTime->recordCount(), 3);
        QCOMPARE(dm.DbProgramTime->integer(QStringLiteral("ProgramTime")), 12);
        p.inputs = {QStringLiteral("24")};
        // Edits the current period, 12, to 24. The edit box uses its own prompt, without the
        // digits-only note the add box has.
        press(Qt::Key_Return);
        QCOMPARE(p.offered.last(), QStringLiteral("12"));
        QCOMPARE(p.lastText(), QStringLiteral("프로그램 기간|프로그램 기간을 입력하세요"));
        QCOMPARE(dm.DbProgramTime->integer(QStringLiteral("ProgramTime")), 24);

        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), w.grid(BasicList::Weekdays));
        p.clear();
        p.inputs = {QStringLiteral("월수금"), QStringLiteral("화목")};
        press(Qt::Key_Insert);
        press(Qt::Key_Insert);
        QCOMPARE(p.lastText(), QStringLiteral("이용 요일|이용가능한 요일을 입력하세요"));
        p.inputs = {QStringLiteral("화목토")};
        // The weekday edit box carries a different caption from its add box, as the expected text
        // shows. The edit keeps code 0002.
        press(Qt::Key_Return);
        QCOMPARE(p.lastText(), QStringLiteral("프로그램 시간|프로그램 시간을 입력하세요"));
        QCOMPARE(dm.DbWeek->text(QStringLiteral("Week")), QStringLiteral("화목토"));
        QCOMPARE(dm.DbWeek->text(QStringLiteral("WeekCode")), QStringLiteral("0002"));

        // Escape closes the window itself.
        press(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void programmesByKeys()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addBasics(dm);
        dm.DbGubun->first();
        dm.DbDaesang->first();
        dm.DbProgramTime->first();
        dm.DbWeek->first();
        TestPrompter p;
        TFrmProgram w(dm, p);
        QVERIFY(showActive(w));

        // The dialog opens with the next code, 0001, and the focus on the name. Return moves on
        // from field to field.
        pressAndDrive<TFrmProgramInPut>(Qt::Key_Insert, [](TFrmProgramInPut *d) {
            auto *ui = d->ui();
            QCOMPARE(ui->edProgramCode->text(), QStringLiteral("0001"));
            QCOMPARE(focused(), ui->edProgramName);
            type(QStringLiteral("요가 3개월"));
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->edGubunCode);
            press(Qt::Key_Return); // the category list opens beside the field
            QVERIFY(d->pickList()->isVisible());
            QCOMPARE(focused(), d->pickList());
            press(Qt::Key_Down);
            // Down and then Return choose the second category. This fills in both its code and its
            // name and moves the focus on to the target code.
            press(Qt::Key_Return);
            QVERIFY(!d->pickList()->isVisible());
            QCOMPARE(ui->edGubunCode->text(), QStringLiteral("0002"));
            QCOMPARE(ui->edGubun->text(), QStringLiteral("요가"));
            QCOMPARE(focused(), ui->edDaesangCode);
            // Return twice opens the target list and takes its first entry, 성인.
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            QCOMPARE(ui->edDaesang->text(), QStringLiteral("성인"));
            QCOMPARE(focused(), ui->edTimeCode);
            press(Qt::Key_Return);
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            QCOMPARE(ui->edTimeCode->text(), QStringLiteral("0002"));
            QCOMPARE(ui->edProgramTime->text(), QStringLiteral("3"));
            QCOMPARE(focused(), ui->edWeekCode);
            // Escape closes the list only
            press(Qt::Key_Return);
            press(Qt::Key_Escape);
            QVERIFY(d->isVisible());
            QVERIFY(!d->pickList()->isVisible());
            QCOMPARE(focused(), ui->edWeekCode);
            QVERIFY(ui->edWeek->text().isEmpty());
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            QCOMPARE(ui->edWeek->text(), QStringLiteral("월수금"));
            // After the weekday set, the focus reaches the pay.
            QCOMPARE(focused(), ui->edPay);
            // Up goes back, Down comes again
            press(Qt::Key_Up);
            QCOMPARE(focused(), ui->edWeekCode);
            press(Qt::Key_Down);
            QCOMPARE(focused(), ui->edPay);
            QCOMPARE(ui->edPay->text(), QStringLiteral("0"));
            // The pay shows 0. Selecting it first makes the typed digits replace it.
            ui->edPay->selectAll();
            type(QStringLiteral("120000"));
            press(Qt::Key_Return);
            // Return on the pay moves to OK, and Return there accepts the dialog.
            QCOMPARE(focused(), ui->btnOk);
            press(Qt::Key_Return);
        });
        TTable *prog = dm.DbProgram;
        // The accepted dialog posted one row carrying copies of every chosen code and value.
        QCOMPARE(prog->recordCount(), 1);
        QCOMPARE(prog->state(), TTable::State::Browse);
        QCOMPARE(prog->text(QStringLiteral("ProgramCode")), QStringLiteral("0001"));
        QCOMPARE(prog->text(QStringLiteral("ProgramName")), QStringLiteral("요가 3개월"));
        QCOMPARE(prog->text(QStringLiteral("GubunCode")), QStringLiteral("0002"));
        QCOMPARE(prog->text(QStringLiteral("Gubun")), QStringLiteral("요가"));
        QCOMPARE(prog->text(QStringLiteral("DaesangCode")), QStringLiteral("0001"));
        QCOMPARE(prog->text(QStringLiteral("Daesang")), QStringLiteral("성인"));
        QCOMPARE(prog->text(QStringLiteral("TimeCode")), QStringLiteral("0002"));
        QCOMPARE(prog->integer(QStringLiteral("ProgramTime")), 3);
        QCOMPARE(prog->text(QStringLiteral("WeekCode")), QStringLiteral("0001"));
        QCOMPARE(prog->text(QStringLiteral("Week")), QStringLiteral("월수금"));
        QCOMPARE(prog->num(QStringLiteral("Pay")), 120000.0);

        // a code typed directly is taken as it is; the value beside it is not looked up
        pressAndDrive<TFrmProgramInPut>(Qt::Key_Insert, [](TFrmProgramInPut *d) {
            auto *ui = d->ui();
            // Codes continue from the highest, 0001, to 0002.
            QCOMPARE(ui->edProgramCode->text(), QStringLiteral("0002"));
            type(QStringLiteral("헬스 1개월"));
            press(Qt::Key_Return);
            // 0001 is typed straight into the category code, and Down moves on. The category name
            // stays empty because no list was used.
            type(QStringLiteral("0001"));
            press(Qt::Key_Down);
            QCOMPARE(focused(), ui->edDaesangCode);
            QVERIFY(ui->edGubun->text().isEmpty());
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            // Three more Downs pass the target, period and weekday codes to reach the pay.
            press(Qt::Key_Down);
            type(QStringLiteral("55000"));
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        });
        QCOMPARE(prog->recordCount(), 2);
        QCOMPARE(prog->text(QStringLiteral("ProgramCode")), QStringLiteral("0002"));
        QCOMPARE(prog->text(QStringLiteral("GubunCode")), QStringLiteral("0001"));
        QVERIFY(prog->text(QStringLiteral("Gubun")).isEmpty());
        QCOMPARE(prog->num(QStringLiteral("Pay")), 55000.0);

        // Escape in the dialog leaves the catalogue as it was
        pressAndDrive<TFrmProgramInPut>(Qt::Key_Insert, [](TFrmProgramInPut *d) {
            type(QStringLiteral("버릴 프로그램"));
            press(Qt::Key_Escape);
            // Escape closes the dialog and posts nothing.
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(prog->recordCount(), 2);
        QCOMPARE(prog->state(), TTable::State::Browse);

        // editing: the price loses its separators on entry; renaming a category later does
        // not reach the programme
        press(Qt::Key_Up);
        // Up moves to 0001, so Return opens it for editing.
        QCOMPARE(prog->text(QStringLiteral("ProgramCode")), QStringLiteral("0001"));
        pressAndDrive<TFrmProgramInPut>(Qt::Key_Return, [](TFrmProgramInPut *d) {
            auto *ui = d->ui();
            QCOMPARE(ui->edProgramName->text(), QStringLiteral("요가 3개월"));
            // The pay is shown with thousands separators until the field is entered, where they
            // are dropped.
            QCOMPARE(ui->edPay->text(), QStringLiteral("120,000"));
            // Five Downs pass the name and the category, target, period and weekday codes.
            for (int i = 0; i < 5; ++i)
                press(Qt::Key_Down);
            QCOMPARE(focused(), ui->edPay);
            QCOMPARE(ui->edPay->text(), QStringLiteral("120000"));
            ui->edPay->selectAll();
            type(QStringLiteral("99000"));
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        });
        QCOMPARE(prog->num(QStringLiteral("Pay")), 99000.0);
        // Renames category 0002 after the programme using it was saved.
        dm.DbGubun->locate(QStringLiteral("GubunCode"), QStringLiteral("0002"));
        QVERIFY(changeBasicItem(dm, BasicList::Category, QStringLiteral("핫요가")));
        QVERIFY(prog->refresh());
        QCOMPARE(prog->text(QStringLiteral("Gubun")), QStringLiteral("요가"));

        // delete asks first
        p.answers = {Answer::Yes};
        // Delete on 0001 is answered Yes. Only 0002 remains, so the next code is 0003.
        press(Qt::Key_Delete);
        QCOMPARE(p.lastText(), QStringLiteral("선태된 프로그램이 삭제 됩니다.\r\r 삭제할까요?"));
        QCOMPARE(prog->recordCount(), 1);
        // the next code follows the highest one left
        pressAndDrive<TFrmProgramInPut>(Qt::Key_Insert, [](TFrmProgramInPut *d) {
            QCOMPARE(d->ui()->edProgramCode->text(), QStringLiteral("0003"));
            press(Qt::Key_Escape);
        });
        press(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void ticketsAndGoodsByKeys()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TestPrompter p;
        {
            TFrmTicket w(dm, p);
            QVERIFY(showActive(w));
            press(Qt::Key_Delete); // empty list: not asked
            QVERIFY(p.shown.isEmpty());
            // One price is typed with a separator and one without. The first row's 10000 shows
            // that a separator is stored as a plain number.
            const QList<std::pair<QString, QString>> tickets = {
                {QStringLiteral("일일 입장 성인"), QStringLiteral("10,000")},
                {QStringLiteral("일일 입장 학생"), QStringLiteral("7000")}};
            for (const auto &[name, pay] : tickets) {
                pressAndDrive<TFrmTicketInput>(Qt::Key_Insert, [name, pay](TFrmTicketInput *d) {
                    QCOMPARE(focused(), d->ui()->edProgramName);
                    type(name);
                    press(Qt::Key_Return);
                    QCOMPARE(focused(), d->ui()->edPay);
                    d->ui()->edPay->selectAll();
                    type(pay);
                    press(Qt::Key_Return);
                    press(Qt::Key_Return);
                });
            }
            TTable *t = dm.DbTicket;
            QCOMPARE(t->recordCount(), 2);
            // The second ticket, 0002, is current after its dialog closes.
            QCOMPARE(t->text(QStringLiteral("ProgramCode")), QStringLiteral("0002"));
            t->first();
            QCOMPARE(t->num(QStringLiteral("Pay")), 10000.0);
            p.answers = {Answer::Yes};
            press(Qt::Key_Delete);
            QCOMPARE(p.lastText(), QStringLiteral("입장권을 삭제히시겠습니까?"));
            QCOMPARE(t->recordCount(), 1);
            press(Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        }

        TFrmSangPum w(dm, p);
        QVERIFY(showActive(w));
        p.clear();
        press(Qt::Key_Delete);
        QVERIFY(p.shown.isEmpty());
        // Ten goods priced 1000 to 10000 in steps of 1000, so the tenth, ABC 밴드, gets code 0010
        // and pay 10000.
        const QStringList goods = {QStringLiteral("생수"),        QStringLiteral("이온음료"),
                                   QStringLiteral("단백질바"),    QStringLiteral("수건"),
                                   QStringLiteral("운동복 상의"), QStringLiteral("운동복 하의"),
                                   QStringLiteral("요가매트"),    QStringLiteral("줄넘기"),
                                   QStringLiteral("헬스장갑"),    QStringLiteral("ABC 밴드")};
        for (int i = 0; i < goods.size(); ++i) {
            const QString name = goods.at(i);
            const QString pay = QString::number(1000 * (i + 1));
            pressAndDrive<TFrmSangpumInput>(Qt::Key_Insert, [name, pay](TFrmSangpumInput *d) {
                type(name);
                press(Qt::Key_Return);
                d->ui()->edPay->selectAll();
                type(pay);
                press(Qt::Key_Return);
                press(Qt::Key_Return);
            });
        }
        TTable *g = dm.DbSangMast;
        QCOMPARE(g->recordCount(), 10);
        QCOMPARE(g->text(QStringLiteral("SangCode")), QStringLiteral("0010"));
        QCOMPARE(g->text(QStringLiteral("SangPumName")), QStringLiteral("ABC 밴드"));
        QCOMPARE(g->num(QStringLiteral("Pay")), 10000.0);

        // Space finds by name, nearest match
        p.clear();
        // Space opens the find box. 운동 lands on the first name beginning with it.
        p.inputs = {QStringLiteral("운동")};
        press(Qt::Key_Space);
        QCOMPARE(p.lastText(), QStringLiteral("상품찾기|상품명을 입력하세요"));
        QCOMPARE(g->text(QStringLiteral("SangPumName")), QStringLiteral("운동복 상의"));
        // Text after every name lands on the last row in name order, 헬스장갑. The grid's 0-based row
        // follows the table's 1-based recNo.
        p.inputs = {QStringLiteral("힣")};
        press(Qt::Key_Space);
        QCOMPARE(g->text(QStringLiteral("SangPumName")), QStringLiteral("헬스장갑"));
        QCOMPARE(g->recNo(), g->recordCount());
        QCOMPARE(w.findChild<DbGrid *>()->currentIndex().row(), g->recordCount() - 1);
        // a product added now still gets the next code
        pressAndDrive<TFrmSangpumInput>(Qt::Key_Insert, [](TFrmSangpumInput *d) {
            // Though the rows are now ordered by name, the catalogue still numbers from its
            // highest code, 0010.
            QCOMPARE(d->ui()->edSangCode->text(), QStringLiteral("0011"));
            press(Qt::Key_Escape);
        });
        QCOMPARE(g->recordCount(), 10);
        p.answers = {Answer::Yes};
        press(Qt::Key_Delete);
        QCOMPARE(p.lastText(), QStringLiteral("상품을 삭제하시겠습니까?"));
        // Delete is answered Yes and removes one of the ten.
        QCOMPARE(g->recordCount(), 9);
    }

    void zipcodesByKeys()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TestPrompter p;
        TFrmZipcode w(dm, p);
        QVERIFY(showActive(w));
        // The table is already open once the window is shown.
        TTable *zip = w.table();
        QVERIFY(zip->isActive());

        // edit and delete do nothing on an empty table
        press(Qt::Key_Return);
        press(Qt::Key_Delete);
        // Neither key shows a prompt, and neither opens the dialog.
        QVERIFY(p.shown.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());

        const QStringList towns = {QStringLiteral("청담동"), QStringLiteral("삼성동"),
                                   QStringLiteral("개포동"), QStringLiteral("역삼동"),
                                   QStringLiteral("논현동")};
        for (int i = 0; i < towns.size(); ++i) {
            const QString town = towns.at(i);
            // Codes 13500 to 13504, one for each town in the order entered.
            const QString code = QStringLiteral("1350%1").arg(i);
            pressAndDrive<TFrmZipcodeInput>(Qt::Key_Insert, [town, code](TFrmZipcodeInput *d) {
                auto *ui = d->ui();
                // Adding starts at the province field. Return moves through the city, the town and
                // the four optional fields to the zipcode.
                QCOMPARE(focused(), ui->edSido);
                type(QStringLiteral("서울"));
                press(Qt::Key_Return);
                type(QStringLiteral("강남구"));
                press(Qt::Key_Return);
                QCOMPARE(focused(), ui->edDong);
                type(town);
                for (int k = 0; k < 5; ++k)
                    press(Qt::Key_Return); // 리, 번지, 도서, 대량 left empty
                QCOMPARE(focused(), ui->edZipcode);
                type(code);
                press(Qt::Key_Return);
                press(Qt::Key_Return);
            });
        }
        QCOMPARE(zip->recordCount(), 5);
        // The town added last stays current.
        QCOMPARE(zip->text(QStringLiteral("Dong")), QStringLiteral("논현동"));
        QCOMPARE(zip->text(QStringLiteral("Zipcode")), QStringLiteral("13504"));
        QCOMPARE(zip->text(QStringLiteral("Gugun")), QStringLiteral("강남구"));

        // cancelling after typing leaves the table unchanged
        pressAndDrive<TFrmZipcodeInput>(Qt::Key_Insert, [](TFrmZipcodeInput *) {
            type(QStringLiteral("부산"));
            press(Qt::Key_Escape);
        });
        QCOMPARE(zip->recordCount(), 5);
        QCOMPARE(zip->state(), TTable::State::Browse);

        // find by town: nearest match; the list is ordered by town from then on
        p.inputs = {QStringLiteral("서초동")};
        // In town order 서초동 falls between 삼성동 and 역삼동, so the finder lands on 역삼동, the fourth row.
        press(Qt::Key_Space);
        QCOMPARE(p.lastText(), QStringLiteral("우편번호 찾기|읍면동을 입력하세요"));
        QCOMPARE(zip->text(QStringLiteral("Dong")), QStringLiteral("역삼동"));
        QCOMPARE(zip->recNo(), 4);
        p.inputs = {QStringLiteral("힣")};
        // Text past every town lands on the last, 청담동. Up then gives 역삼동, which shows the town
        // order stays in place.
        press(Qt::Key_Space);
        QCOMPARE(zip->text(QStringLiteral("Dong")), QStringLiteral("청담동"));
        QCOMPARE(zip->recNo(), 5);
        press(Qt::Key_Up);
        QCOMPARE(zip->text(QStringLiteral("Dong")), QStringLiteral("역삼동"));

        // edit in the dialog
        pressAndDrive<TFrmZipcodeInput>(Qt::Key_Return, [](TFrmZipcodeInput *d) {
            QCOMPARE(d->ui()->edDong->text(), QStringLiteral("역삼동"));
            // Seven Downs from the province field reach the zipcode field.
            for (int k = 0; k < 7; ++k)
                press(Qt::Key_Down);
            QCOMPARE(focused(), d->ui()->edZipcode);
            d->ui()->edZipcode->selectAll();
            type(QStringLiteral("135080"));
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        });
        QCOMPARE(zip->text(QStringLiteral("Zipcode")), QStringLiteral("135080"));

        // delete: a warning with Yes and No
        p.clear();
        p.answers = {Answer::Yes};
        press(Qt::Key_Delete);
        // Exactly one prompt appears, a warning, and Yes deletes the row.
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown.at(0).kind, Prompter::Kind::Warning);
        QCOMPARE(p.shown.at(0).text,
                 QStringLiteral("선택된 우편번호가 삭제됩니다.\r\r우편번호를 삭제할까요?"));
        QCOMPARE(zip->recordCount(), 4);
        press(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
};

// A full application object is needed for the windows and the keyboard focus.
QTEST_MAIN(tst_CatalogueWindows)
#include "tst_CatalogueWindows.moc"
