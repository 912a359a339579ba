// The report windows: launchers and period dialogs, the analysis window's conditions, sort,
// columns and layouts, member editing, send commands, export and printing (read back from a
// PDF with pdftotext).
#include "ClubData.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "data/uDm.h"
#include "members/uGoInput.h"
#include "reports/Export.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPrint.h"
#include "reports/uAnalyze.h"
#include "reports/uFillter.h"
#include "reports/uSelectDate.h"
#include "reports/uSelectDateProgram.h"
#include "support/ProgramFonts.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uAnalyze.h"
#include "ui_uFillter.h"
#include "ui_uSelectDate.h"
#include "ui_uSelectDateProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using ClubData::u;

namespace {

// The fixed today shared by the data, the catalogue and the launchers, so month periods and day
// counts never depend on the clock.
const QDate kToday(2024, 5, 10);

// Returns the text of every item of a list widget, top to bottom.
QStringList listLines(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Reads one field of every record as a string, in the data set's current row order.
QStringList column(TDataSet &ds, const QString &field)
{
    QStringList out;
    const int col = ds.fieldIndex(field);
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.rowValues(r).value(col).toString();
    return out;
}

// Runs an external tool, waits up to 60 seconds and returns only its standard output as UTF-8;
// stderr is dropped.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test gets a fresh store from init, filled with ClubData, and a cleared prompter. Windows
// are driven through their click methods and key events, and each dialog they open is answered by
// a runner instead of being shown modally.
class tst_Analyze : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test in init, so a dropped table or a bulk insert in one test does not
    // reach the next.
    std::unique_ptr<TestEnv> m_env;
    // Records the texts shown and answers input boxes from its inputs queue; tests inspect it
    // after each command.
    TestPrompter m_prompter;

    TDm &dm() { return m_env->dm(); }

    // an analysis window over an opened report, as a launcher leaves it
    struct Window
    {
        // The catalogue holds the report state the window works on: code, period, sort, conditions
        // and the fixed today.
        ReportCatalogue cat;
        TFrmAnalyze win;
        QList<QDialog *> asked; // child dialogs, in order
        // By default any dialog the window asks for is cancelled.
        DialogRunner answer = [](QDialog &) { return int(QDialog::Rejected); };

        Window(TDm &dm, Prompter &prompter, int code, const QString &start = {},
               const QString &end = {})
            : cat(dm)
            , win(cat, prompter)
        {
            // The catalogue fields the report queries read are set before OpenAnalyze, as a
            // launcher would set them; a failed open only logs the error, so a test sees it as an
            // inactive result.
            cat.setToday(kToday);
            cat.AnalyzeCode = code;
            cat.PeriodStart = start;
            cat.PeriodEnd = end;
            cat.NoVisitDays = 3;
            cat.SelProgramCode = "0001";
            // Each dialog is recorded first and then answered by whatever answer holds at that
            // moment, so a test can swap answers between commands.
            win.setDialogRunner([this](QDialog &d) {
                asked << &d;
                return answer(d);
            });
            if (!cat.OpenAnalyze(code))
                qWarning("%s", qPrintable(cat.lastError()));
            win.setWindowTitle(ReportTitle(code, 3));
            win.show();
        }
        // The result the window shows lives in the data module, not in the window.
        TQuery &result() { return *cat.dm().QrAnalyze; }
        // makes a column of the grid the selected one
        void select(const QString &field, int row = 0)
        {
            const int col = result().fieldIndex(field);
            // The grid's current index is what the window's commands read as the chosen column and
            // row.
            win.grid()->setCurrentIndex(win.grid()->model()->index(row, col));
        }
        bool columnShown(const QString &field)
        {
            return !win.grid()->isColumnHidden(result().fieldIndex(field));
        }
    };

    // the condition dialog answered with two bounds
    static DialogRunner condition(const QString &start, const QString &end,
                                  QString *caption = nullptr, QString *prefilled = nullptr)
    {
        // Answers only the condition dialog and cancels any other. The lambda captures by value,
        // so caption and prefilled must still point to live strings when it runs; they get the
        // title and the start edit's text before the bounds are typed over it.
        return [=](QDialog &d) {
            auto *f = qobject_cast<TFrmFillter *>(&d);
            if (!f)
                return int(QDialog::Rejected);
            if (caption)
                *caption = f->windowTitle();
            if (prefilled)
                *prefilled = f->ui()->edtStart->text();
            f->ui()->edtStart->setText(start);
            f->ui()->edtEnd->setText(end);
            return int(QDialog::Accepted);
        };
    }

private slots:
    void init()
    {
        // A new store dated at kToday, filled with the club data below.
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData(kToday));
        QVERIFY(ClubData::fill(dm()));
        // Drops queued inputs and recorded texts left by the previous test.
        m_prompter = TestPrompter();
    }
    void cleanup() { m_env.reset(); }

    void menuHasEveryItem()
    {
        QWidget owner;
        QMenu reports(QStringLiteral("보고서"));
        ReportLaunchers *l = AddReportMenu(&reports, dm(), m_prompter, &owner);
        QVERIFY(l);
        QStringList top;
        for (QAction *a : reports.actions())
            top << a->text();
        QCOMPARE(top, (QStringList{u("회원 관련"), u("프로그램 관련"), u("판매 관련"),
                                   u("방문 관련"), u("라카 관련"), u("일별 매출 합계")}));
        auto items = [&](int i) {
            QStringList out;
            for (QAction *a : reports.actions().at(i)->menu()->actions())
                out << a->text();
            return out;
        };
        QCOMPARE(items(0), (QStringList{u("회원등록 현황"), u("미수회원 현황"),
                                        u("미방문 유효 회원 검색"), u("기간 생일 회원 검색"),
                                        u("기간 만료 회원 검색"), u("현재 유효 회원 검색"),
                                        u("회원별 기간 판매 합계"), u("회원별 기간 등록 합계")}));
        QStringList noVisit;
        // The third member item holds its own submenu of day counts.
        for (QAction *a : reports.actions().at(0)->menu()->actions().at(2)->menu()->actions())
            noVisit << a->text();
        QCOMPARE(noVisit, (QStringList{u("3일 이상 미방문"), u("5일 이상 미방문"),
                                       u("7일 이상 미방문"), u("X일 이상 미방문")}));
        QCOMPARE(items(1), (QStringList{u("프로그램 현황"), u("기간 프로그램 등록 현황"),
                                        u("기간 쿠폰  등록 현황"), u("프로그램별  등록회원 현황"),
                                        u("일별 프로그램 등록 합계"), u("월별 프로그램 등록 합계"),
                                        u("프로그램별 등록 합계")}));
        QCOMPARE(items(2),
                 (QStringList{u("상품 등록 현황"), u("기간 판매 현황"), u("입장권 판매 현황"),
                              u("일별 판매 합계"), u("월별 판매 합계")}));
        QCOMPARE(items(3), (QStringList{u("기간 방문 내역"), u("고객별  방문횟수")}));
        QCOMPARE(items(4), (QStringList{u("라카 사용 현황"), u("라카 판매 현황")}));

        // an item runs its launcher: the period dialog is asked for, and cancelled
        QStringList shown;
        l->setDialogRunner([&](QDialog &d) {
            shown << d.metaObject()->className();
            return int(QDialog::Rejected);
        });
        // The sixth top item is a report by itself rather than a submenu; triggering it shows only
        // the period dialog, which is cancelled.
        reports.actions().at(5)->trigger();
        QCOMPARE(shown, QStringList{"TFrmSelectDate"});
    }

    void launchSequence_data()
    {
        // Each row gives the report code, the expected window title, the period dialog class or
        // empty, the expected grid rows and whether the message menu item and button are on.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dialog"); // the period dialog, if any
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("menuEnabled");
        QTest::addColumn<bool>("buttonEnabled");
        // Report 101 lists all four members and opens without a period dialog.
        QTest::newRow("101") << 101 << u("회원 등록 현황") << "" << 4 << true << true;
        // 104 finds the two members whose birthday falls in the month of today: 00001 and 00003.
        QTest::newRow("104") << 104 << u("기간 생일 회원 현황") << "TFrmSelectDate" << 2 << true
                             << true;
        // 108 keeps the two period members whose end still lies ahead; the coupon member has
        // expired and the general member has no period.
        QTest::newRow("108") << 108 << u("현재 유효 회원 현황") << "" << 2 << true << true;
        QTest::newRow("106") << 106 << u("회원별 기간 판매 합계") << "TFrmSelectDate" << 3 << false
                             << false;
        // 205 with programme 0002: its only registration is in the month before, so the month of
        // today gives 0 rows.
        QTest::newRow("205") << 205 << u("요가 등록 회원 현황") << "TFrmSelectDateProgram" << 0
                             << false << true;
        // 401 counts the three visits of the month; the fourth is a month earlier.
        QTest::newRow("401") << 401 << u("기간 방문 현황") << "TFrmSelectDate" << 3 << true << true;
        QTest::newRow("601") << 601 << u("일별 매출 합계") << "TFrmSelectDate" << 4 << false
                             << false;
    }
    void launchSequence()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QString, dialog);
        QFETCH(int, rows);
        QFETCH(bool, menuEnabled);
        QFETCH(bool, buttonEnabled);
        QWidget owner;
        ReportLaunchers l(dm(), m_prompter, &owner);
        l.setToday(kToday);
        QStringList shown;
        QString start, end, windowTitle, count, periodLabel;
        bool menuOn = false, buttonOn = false, xroshotOn = true, popup = false;
        QString dialogTitle;
        int gridRows = -1;
        // The runner sees each dialog of the launch in turn: it accepts a period dialog as
        // offered, and for the analysis window it records what the window shows, then closes it as
        // a user would.
        l.setDialogRunner([&](QDialog &d) {
            shown << d.metaObject()->className();
            if (auto *s = qobject_cast<TFrmSelectDate *>(&d)) {
                d.show(); // the month is set when the dialog shows
                start = s->startText();
                end = s->endText();
                popup = s->ui()->sDate->calendarPopup() && s->ui()->eDate->calendarPopup();
                dialogTitle = s->windowTitle();
                return int(QDialog::Accepted);
            }
            if (auto *p = qobject_cast<TFrmSelectDateProgram *>(&d)) {
                d.show();
                start = p->startText();
                end = p->endText();
                popup = p->ui()->sDate->calendarPopup() && p->ui()->edate->calendarPopup();
                dialogTitle = p->windowTitle();
                // the second programme of the list
                p->ui()->DBGrid1->setCurrentIndex(p->ui()->DBGrid1->model()->index(1, 1));
                return int(QDialog::Accepted);
            }
            if (auto *w = qobject_cast<TFrmAnalyze *>(&d)) {
                d.show();
                windowTitle = w->windowTitle();
                count = w->ui()->dspCnt->text();
                periodLabel = w->ui()->dspsdate->text() + "~" + w->ui()->dspedate->text();
                menuOn = w->menuAction(u("메세지 발송"))->isEnabled();
                buttonOn = w->ui()->btnMessage->isEnabled();
                gridRows = w->grid()->model()->rowCount();
                xroshotOn = w->menuAction(u("크로샷 메세지 보내기"))->isEnabled();
                // reject must leave the result closed and the condition list empty, as the end of
                // the test checks.
                w->reject(); // the user closes the window
                return int(QDialog::Rejected);
            }
            return int(QDialog::Rejected);
        });
        QVERIFY(l.launch(code));
        QStringList want;
        if (!dialog.isEmpty())
            want << dialog;
        want << "TFrmAnalyze";
        // The period dialog, when the report has one, comes before the analysis window, and no
        // other dialog appears.
        QCOMPARE(shown, want);
        QCOMPARE(windowTitle, title);
        QCOMPARE(gridRows, rows);
        // The count label shows the same number as the grid's rows.
        QCOMPARE(count, QString::number(rows));
        QCOMPARE(menuOn, menuEnabled);
        QCOMPARE(buttonOn, buttonEnabled);
        // xroshotOn starts true, so this holds only if the window was reached and its item read as
        // disabled.
        QVERIFY(!xroshotOn);
        if (!dialog.isEmpty()) {
            QVERIFY(popup);
            QCOMPARE(dialogTitle,
                     dialog == "TFrmSelectDate" ? u("기간설정") : u("프로그램 등록 고객 현황 "));
            // the period dialogs offer the month of today
            QCOMPARE(start, QString("2024-05-01"));
            QCOMPARE(end, QString("2024-05-31"));
            QCOMPARE(periodLabel, QString("2024-05-01~2024-05-31"));
        } else {
            // Without a period dialog both date labels are empty, leaving just the separator.
            QCOMPARE(periodLabel, QString("~"));
        }
        if (code == 205)
            QCOMPARE(l.catalogue().SelProgramCode, QString("0002"));
        // the window closed its result and gave back the condition list
        QVERIFY(!dm().QrAnalyze->isActive());
        QCOMPARE(l.catalogue().FilterList.count(), 0);
    }

    void launchStops()
    {
        QWidget owner;
        ReportLaunchers l(dm(), m_prompter, &owner);
        l.setToday(kToday);
        QStringList shown;
        l.setDialogRunner([&](QDialog &d) {
            shown << d.metaObject()->className();
            return int(QDialog::Rejected);
        });
        // cancel in the period dialog opens nothing
        QVERIFY(!l.launch(202));
        QCOMPARE(shown, QStringList{"TFrmSelectDate"});

        // the input box of "X일 이상 미방문": cancel, a text that is no number, then 3
        shown.clear();
        // Three answers for three clicks: nullopt is Cancel, "3일" is refused as not a number and
        // "3" is taken.
        m_prompter.inputs = {std::nullopt, QString("3일"), QString("3")};
        l.menuNoneVisitListxDaysClick();
        QVERIFY(shown.isEmpty());
        QCOMPARE(m_prompter.texts(), QStringList{u("미방문 기간을 입력하세요|미방문기간")});
        l.menuNoneVisitListxDaysClick();
        QCOMPARE(m_prompter.lastText(), u("숫자만 입력하세요"));
        QVERIFY(shown.isEmpty());
        QString title;
        l.setDialogRunner([&](QDialog &d) {
            title = d.windowTitle();
            return int(QDialog::Rejected);
        });
        l.menuNoneVisitListxDaysClick();
        // The window title carries the day count the user typed, and the catalogue keeps it.
        QCOMPARE(title, u("3일 이상 미방문 고객"));
        QCOMPARE(l.catalogue().NoVisitDays, 3);
        // The fixed 7-day item sets its own count without an input box.
        l.menuNoneVisitList7DaysClick();
        QCOMPARE(title, u("7일 이상 미방문 고객"));

        // a statement the store refuses: the message, and no window
        QSqlQuery q(dm().Database.db());
        // Removing the table report 303 reads makes its query fail after the period dialog is
        // accepted.
        QVERIFY(q.exec("DROP TABLE Inout2"));
        shown.clear();
        l.setDialogRunner([&](QDialog &d) {
            shown << d.metaObject()->className();
            return int(QDialog::Accepted);
        });
        m_prompter.clear();
        QVERIFY(!l.launch(303));
        QCOMPARE(shown, QStringList{"TFrmSelectDate"});
        // Exactly one message, an error, and shown holds no analysis window.
        QCOMPARE(m_prompter.shown.size(), 1);
        QCOMPARE(m_prompter.shown.first().kind, Prompter::Kind::Error);
    }

    void emptyProgrammeTableOpensNothing()
    {
        // A store made without ClubData has no programmes, so after the programme dialog is
        // accepted with nothing to choose, the launch returns false.
        TestEnv env;
        QVERIFY(env.createData(kToday));
        QWidget owner;
        ReportLaunchers l(env.dm(), m_prompter, &owner);
        QStringList shown;
        l.setDialogRunner([&](QDialog &d) {
            shown << d.metaObject()->className();
            return int(QDialog::Accepted);
        });
        QVERIFY(!l.launch(205));
        QCOMPARE(shown, QStringList{"TFrmSelectDateProgram"});
    }

    void conditions()
    {
        Window w(dm(), m_prompter, 101);
        QCOMPARE(w.result().recordCount(), 4);
        QString caption, prefilled;
        // Row 1 holds member 00002, whose name the condition dialog offers as its start bound.
        w.select("Name", 1);
        w.answer = condition(u("김철수"), u("이영희"), &caption, &prefilled);
        w.win.menuFillterClick();
        QCOMPARE(caption, u("조건지정 [ 성명 ]"));
        QCOMPARE(prefilled, u("김철수")); // the value of the current row
        QStringList names = column(w.result(), "Gono");
        // Sorted before comparing, as the test does not fix the order of the filtered rows.
        names.sort();
        // Names from 김철수 to 이영희 inclusive keep 00002, 00003 and 00004, whose name sorts between
        // them; 00001's name sorts after the end bound.
        QCOMPARE(names, (QStringList{"00002", "00003", "00004"}));
        // a number column: the edit shows the value without its format
        w.select("MiPay", 0); // 김철수, first in the order of names
        // The bounds carry thousands separators; the list below shows them without. 00004, with
        // MiPay 0, falls out, while 50,000 and 1,000 stay.
        w.answer = condition("1,000", "50,000", &caption, &prefilled);
        w.win.menuFillterClick();
        QCOMPARE(prefilled, QString("50000"));
        QCOMPARE(column(w.result(), "Gono"), (QStringList{"00002", "00003"}));
        QCOMPARE(listLines(w.win.ui()->ListBox1),
                 (QStringList{u("성명  :  (\"김철수 <= 조건 <= 이영희\")"),
                              u("미수금액  :  (\"1000 <= 조건 <= 50000\")")}));
        QCOMPARE(w.win.ui()->dspCnt->text(), QString("2"));

        // the same column again replaces its condition, which moves to the end
        w.select("Name", 0);
        // The bound 홍 is a prefix of 00001's name, so that name sorts after it, and 00002's sorts
        // before 박; with the MiPay condition still on, only 00003 remains.
        w.answer = condition(u("박"), u("홍"));
        w.win.menuFillterClick();
        QCOMPARE(listLines(w.win.ui()->ListBox1),
                 (QStringList{u("미수금액  :  (\"1000 <= 조건 <= 50000\")"),
                              u("성명  :  (\"박 <= 조건 <= 홍\")")}));
        QCOMPARE(column(w.result(), "Gono"), QStringList{"00003"});

        // cancel adds nothing but runs the report again
        w.select("Gono", 0);
        w.answer = [](QDialog &) { return int(QDialog::Rejected); };
        w.result().close();
        // The dialog count stays at 3, the three conditions asked for earlier.
        w.win.menuFillterClick(); // nothing while the result is closed
        QCOMPARE(w.asked.size(), 3);
        QVERIFY(w.cat.OpenAnalyze(101));
        w.select("Gono", 0);
        // This time the dialog is cancelled: the list keeps its two conditions and the result is
        // open again.
        w.win.menuFillterClick();
        QCOMPARE(w.asked.size(), 4);
        QCOMPARE(w.win.filterList().count(), 2);
        QVERIFY(w.result().isActive());

        // a numeric bound without a digit: the store's refusal, the window open, the result
        // closed, the condition kept until it is cleared
        w.select("MiPay", 0);
        w.answer = condition(u("없음"), "10");
        m_prompter.clear();
        // The refusal is one error message; the window stays open with its result closed, and the
        // bad bound is kept as the second condition.
        w.win.menuFillterClick();
        QCOMPARE(m_prompter.shown.size(), 1);
        QCOMPARE(m_prompter.shown.first().kind, Prompter::Kind::Error);
        QVERIFY(!w.result().isActive());
        QVERIFY(w.win.isVisible());
        QCOMPARE(w.win.filterList().count(), 2);
        w.win.btnSaveClick(); // commands that need the result do nothing
        w.win.btnPrintClick();
        // Clearing the conditions runs the report again over all four members and empties the
        // list.
        w.win.menuDisFillterClick();
        QVERIFY(w.result().isActive());
        QCOMPARE(w.result().recordCount(), 4);
        QVERIFY(listLines(w.win.ui()->ListBox1).isEmpty());
    }

    void sorting()
    {
        Window w(dm(), m_prompter, 101);
        w.select("Name");
        w.win.menuUpSortClick();
        // Ascending by name gives 00002, 00004, 00003, 00001, in Hangul order of the first
        // letters.
        QCOMPARE(column(w.result(), "Gono"), (QStringList{"00002", "00004", "00003", "00001"}));
        QCOMPARE(listLines(w.win.ui()->ListBox2), QStringList{u("오름차순 정렬 : 성명")});
        w.select("MiPay");
        // A new sort replaces the old one in the list; descending MiPay puts 00002, owing 50,000,
        // first, and the catalogue records field and direction.
        w.win.menuDownSortClick();
        QCOMPARE(listLines(w.win.ui()->ListBox2), QStringList{u("내림차순 정렬 : 미수금액")});
        QCOMPARE(column(w.result(), "Gono").first(), QString("00002"));
        QCOMPARE(w.cat.SortFieldName, QString("MiPay"));
        QCOMPARE(w.cat.SortOrder, QString("DESC"));

        // a fixed report lists the sort but keeps its order
        Window f(dm(), m_prompter, 106, "2024-05-01", "2024-05-31");
        const QStringList before = column(f.result(), "Gono");
        f.select("Gono");
        // Report 106 lists the sort in ListBox2, but its row order stays as before.
        f.win.menuDownSortClick();
        QCOMPARE(listLines(f.win.ui()->ListBox2), QStringList{u("내림차순 정렬 : 회원번호")});
        QCOMPARE(column(f.result(), "Gono"), before);
    }

    void columnsAndLayouts()
    {
        {
            Window w(dm(), m_prompter, 101);
            QVERIFY(w.columnShown("Name"));
            // Memo starts hidden by the report itself.
            QVERIFY(!w.columnShown("Memo"));
            w.select("Name");
            w.win.menuFieldHideClick();
            QVERIFY(!w.columnShown("Name"));
            w.select("Tel1");
            w.win.menuFieldHideClick();
            // Showing the fields again brings back both columns the user hid, Name and Tel1.
            w.win.menuFieldViewClick();
            QVERIFY(w.columnShown("Name"));
            QVERIFY(w.columnShown("Tel1"));
            QVERIFY(!w.columnShown("Memo")); // hidden by the report, not by the user
            w.select("Juno");
            w.win.menuFieldHideClick();
            // A width to find again after reopening.
            w.win.grid()->setColumnWidth(w.result().fieldIndex("Gono"), 173);
            // Closing the window saves its layout to the settings file and closes the result.
            w.win.close();
            QVERIFY(!w.result().isActive());
        }
        const TIniFile ini(AppPaths::settingsFile());
        // The layout is stored in a section named after the report with a leading A.
        QVERIFY(ini.sectionExists(u("A회원 등록 현황")));
        {
            // the layout returns with the window of the same title
            Window w(dm(), m_prompter, 101);
            // The saved layout restores the hidden Juno, the shown Name and the width of 173.
            QVERIFY(!w.columnShown("Juno"));
            QVERIFY(w.columnShown("Name"));
            QCOMPARE(w.win.grid()->columnWidth(w.result().fieldIndex("Gono")), 173);
            // a hidden column comes back with the next refresh's layout
            w.select("Name");
            w.win.menuFieldHideClick();
            // refresh reapplies the saved layout, in which Name was shown, so a hide made since
            // the last save does not survive it.
            w.win.refresh();
            QVERIFY(w.columnShown("Name"));
            w.win.close();
        }
        {
            // another report keeps its own layout
            Window w(dm(), m_prompter, 102);
            // Report 102 reads its own section, in which Juno was never hidden.
            QVERIFY(w.columnShown("Juno"));
            w.win.close();
        }
    }

    void editMember()
    {
        Window w(dm(), m_prompter, 101);
        w.select("Name", 2);
        QStringList asked;
        QString edited;
        // Records each dialog and the member number DbGomast stands on when it opens, then cancels
        // it.
        w.answer = [&](QDialog &d) {
            asked << d.metaObject()->className();
            edited = dm().DbGomast->text("Gono");
            return int(QDialog::Rejected);
        };
        // Enter alone does nothing
        QTest::keyClick(w.win.grid(), Qt::Key_Return);
        QVERIFY(asked.isEmpty());
        // Ctrl+Return opens the member input window on the member of the current row, here row 2,
        // member 00003.
        QTest::keyClick(w.win.grid(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(asked, QStringList{"TFrmGoInput"});
        QCOMPARE(edited, QString("00003"));
        // After the member window closes, the report runs again and the cursor returns to the same
        // row index.
        QCOMPARE(w.result().currentIndex(), 2); // back on the row after the re-run
        QVERIFY(w.result().isActive());

        Window owing(dm(), m_prompter, 102);
        owing.answer = w.answer;
        owing.select("Name", 0);
        QTest::keyClick(owing.win.grid(), Qt::Key_Return, Qt::ControlModifier);
        // Still one dialog: in report 102 the same keys open no member window.
        QCOMPARE(asked.size(), 1);
    }

    // Ctrl+F finds a text in the selected column, going on after the current row and round to
    // the top; F3 finds the next one; a text nowhere in the column leaves the row alone.
    void findInGrid()
    {
        Window w(dm(), m_prompter, 101);
        // the report opens with the keys in its grid, not on its first button
        QVERIFY(QTest::qWaitForWindowActive(&w.win));
        // The grid holds focus as soon as the window is active.
        QCOMPARE(QApplication::focusWidget(), w.win.grid());
        const QStringList names = column(w.result(), "Name");
        // Row numbers come from the result rather than being assumed, since the test does not fix
        // the report's order.
        const int hong = names.indexOf(u("홍길동"));
        const int kim = names.indexOf(u("김철수"));
        QVERIFY(hong >= 0 && kim >= 0);
        // Starting on 00002's row, a search for part of 00001's name lands on that row; the grid's
        // current index and selected field follow the result's cursor.
        w.select("Name", kim);
        m_prompter.inputs = {u("길동")};
        QTest::keyClick(w.win.grid(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(w.result().currentIndex(), hong);
        QCOMPARE(w.win.grid()->currentIndex().row(), hong);
        QCOMPARE(w.win.grid()->selectedField(), QString("Name"));

        // two names end in 수: F3 goes from one to the other and comes round
        m_prompter.inputs = {u("수")};
        QTest::keyClick(w.win.grid(), Qt::Key_F, Qt::ControlModifier);
        const int first = w.result().currentIndex();
        QVERIFY(names.at(first).contains(u("수")));
        // F3 repeats the last text without asking again.
        QTest::keyClick(w.win.grid(), Qt::Key_F3);
        const int second = w.result().currentIndex();
        QVERIFY(second != first && names.at(second).contains(u("수")));
        QTest::keyClick(w.win.grid(), Qt::Key_F3);
        // The column has exactly two matches, so the second F3 wraps back to the first one.
        QCOMPARE(w.result().currentIndex(), first);

        // a member number is not in the name column; Cancel does nothing
        m_prompter.inputs = {QString("00002"), std::nullopt};
        // The member number is searched in the Name column, found nowhere, reported, and the row
        // stays.
        QTest::keyClick(w.win.grid(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(w.result().currentIndex(), first);
        QCOMPARE(m_prompter.lastText(), u("'00002'을(를) 찾을 수 없습니다."));
        m_prompter.clear();
        // The second queued answer, nullopt, cancels the input box; only its prompt is recorded.
        QTest::keyClick(w.win.grid(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(m_prompter.texts(), QStringList{u("찾기|찾을 내용을 입력하세요")});
        QCOMPARE(w.result().currentIndex(), first);
    }

    void sendCommands()
    {
        QStringList sent;
        bool progressShown = false;
        {
            Window w(dm(), m_prompter, 401, "2024-05-01", "2024-05-31");
            // no send window yet: the command says so instead of doing nothing
            m_prompter.clear();
            w.win.menuSendEmailClick();
            w.win.btnMessageClick();
            // Both commands, with no handler set, show the not-available message.
            QCOMPARE(m_prompter.texts(), QStringList(2, TFrmAnalyze::NotAvailableYet));
            // Enter on a button the clerk tabbed to presses it, though it is no default
            m_prompter.clear();
            w.win.ui()->btnMessage->setFocus(Qt::TabFocusReason);
            // Return on the focused button triggers it exactly once.
            QTest::keyClick(w.win.ui()->btnMessage, Qt::Key_Return);
            QCOMPARE(m_prompter.texts(), QStringList{TFrmAnalyze::NotAvailableYet});
            m_prompter.clear();
            // Handlers are set per window and per kind; each receives the window, and this one
            // reads the progress panel while it runs.
            w.win.setSendHandler(TFrmAnalyze::Send::SureM, [&](TFrmAnalyze &win) {
                progressShown = win.ui()->pnProgress->isVisible();
                // When a handler runs, DmQuery holds 2 records, while the report has three visit
                // rows from two members.
                sent << "sms:" + QString::number(dm().DmQuery->recordCount());
            });
            w.win.setSendHandler(TFrmAnalyze::Send::Email, [&](TFrmAnalyze &) {
                sent << "mail:" + QString::number(dm().DmQuery->recordCount());
            });
            w.win.setSendHandler(TFrmAnalyze::Send::Label, [&](TFrmAnalyze &) { sent << "label"; });
            // The button and this menu item reach the same handler, hence the two "sms:2" entries.
            w.win.btnMessageClick();
            w.win.MenuSureMClick();
            w.win.menuSendEmailClick();
            w.win.menuPrnLabelClick();
            QCOMPARE(sent, (QStringList{"sms:2", "sms:2", "mail:2", "label"}));
            QVERIFY(progressShown);
            // The progress panel is hidden again once the handler returns.
            QVERIFY(w.win.ui()->pnProgress->isHidden());
        }
        {
            // a report without a send list sends nothing
            sent.clear();
            Window w(dm(), m_prompter, 106, "2024-05-01", "2024-05-31");
            // A default handler serves windows without one of their own; it is static, so it is
            // cleared at the end to keep later tests free of it.
            TFrmAnalyze::setDefaultSendHandler(TFrmAnalyze::Send::Email,
                                               [&](TFrmAnalyze &) { sent << "mail"; });
            m_prompter.clear();
            // Report 106 has no send list, so even the default handler is not called.
            w.win.menuSendEmailClick();
            QVERIFY(sent.isEmpty());
            QCOMPARE(m_prompter.texts(), QStringList{TFrmAnalyze::NoSendList});
            // an empty send list sends nothing either, and says so
            Window e(dm(), m_prompter, 105, "2025-01-01", "2025-01-31");
            m_prompter.clear();
            e.win.menuSendEmailClick();
            QVERIFY(sent.isEmpty());
            QCOMPARE(m_prompter.texts(), QStringList{TFrmAnalyze::NobodyToSend});
            Window m(dm(), m_prompter, 108);
            // Report 108 has members to send to, and with no window handler the default one runs
            // once.
            m.win.menuSendEmailClick();
            QCOMPARE(sent, QStringList{"mail"});
            TFrmAnalyze::setDefaultSendHandler(TFrmAnalyze::Send::Email, {});
        }
    }

    void exportFiles_data()
    {
        // type is the index of the file type the save dialog returns.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The type's extension is added unless the name already ends in it, in any case;
        // report.txt saved as CSV gets .csv after it.
        QTest::newRow("csv") << 1 << "report"
                             << "report.csv";
        QTest::newRow("csv upper case") << 1 << "REPORT.CSV"
                                        << "REPORT.CSV";
        QTest::newRow("csv after txt") << 1 << "report.txt"
                                       << "report.txt.csv";
        QTest::newRow("text") << 0 << "list"
                              << "list.txt";
        QTest::newRow("html") << 2 << "list"
                              << "list.htm";
        QTest::newRow("rtf") << 3 << "list"
                             << "list.rtf";
        QTest::newRow("xls") << 4 << "list"
                             << "list.xls";
        QTest::newRow("xlsx") << 5 << "list"
                              << "list.xlsx";
    }
    void exportFiles()
    {
        QFETCH(int, type);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QTemporaryDir dir;
        Window w(dm(), m_prompter, 101);
        w.select("Juno");
        w.win.menuFieldHideClick();
        // Answers the save dialog with the chosen name and type; returning true means the user
        // saved.
        w.win.setSaveDialog([&](QString &name, int &t) {
            name = dir.filePath(chosen);
            t = type;
            return true;
        });
        w.win.btnSaveClick();
        // the desk is told where the file went
        QCOMPARE(m_prompter.texts(), QStringList{u("파일을 저장했습니다.\r\r") +
                                                 QDir::toNativeSeparators(dir.filePath(written))});
        QVERIFY(QFile::exists(dir.filePath(written)));
        // One file only, so nothing was also written under the name without its extension.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        if (type == 1) {
            // the grid's visible columns, every row
            QFile f(dir.filePath(written));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The first three bytes come before the header text and are dropped; lines are split
            // on CRLF.
            const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split("\r\n");
            QVERIFY(lines.first().startsWith(u("회원번호,")));
            QVERIFY(!lines.first().contains(u("주민등록번호")));
            QVERIFY(!lines.first().contains(u("메모")));
            // Header, four member rows and the empty piece after the final CRLF: 1 + 4 + 1 = 6.
            QCOMPARE(lines.size(), 6);
        }
        // cancel writes nothing
        w.win.setSaveDialog([](QString &, int &) { return false; });
        // Returning false cancels, and the file count stays at 1.
        w.win.btnSaveClick();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    void printing()
    {
        {
            Window m(dm(), m_prompter, 101);
            // Report 101 has no period, so its print title is the bare report name.
            QCOMPARE(m.win.printTitle(), u("회원 등록 현황"));
        }
        Window w(dm(), m_prompter, 401, "2024-05-01", "2024-05-31");
        // With a period the print title gets it in brackets after the report name; the text above
        // the table is the print date from kToday.
        w.win.setWindowTitle(ReportTitle(401));
        QCOMPARE(w.win.printTitle(), u("기간 방문 현황[2024-05-01~2024-05-31]"));
        QCOMPARE(w.win.printBeforeText(), u("출력일 : 2024-05-10"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("report.pdf");
        bool previewed = false;
        QPageLayout::Orientation orientation = QPageLayout::Landscape;
        // Receives the preview instead of showing it and prints to a PDF in the preview's
        // orientation, as a user pressing Print would.
        w.win.setPreviewRunner([&](QPrintPreviewDialog &dlg) {
            previewed = true;
            orientation = dlg.printer()->pageLayout().orientation();
            // the user prints from the preview: here to a PDF file
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrientation(dlg.printer()->pageLayout().orientation());
            // paintRequested makes the window draw the report onto the given printer.
            emit dlg.paintRequested(&printer);
        });
        w.win.btnPrintClick();
        QVERIFY(previewed);
        // This report's columns fit a portrait page.
        QCOMPARE(orientation, QPageLayout::Portrait);
        // With "-" pdftotext writes to stdout; QChar(1) in its output is turned into spaces before
        // searching.
        const QString text = run("pdftotext", {"-layout", pdf, "-"}).replace(QChar(1), ' ');
        for (const QString &want :
             {u("기간 방문 현황[2024-05-01~2024-05-31]"), u("출력일 : 2024-05-10"), u("회원번호"),
              u("휴대폰"), QString("010-1111-1111"), u("홍길동"), QString("Page. 1")})
            QVERIFY2(text.contains(want), qPrintable(want + "\n" + text));
        // the report's own columns only: no member column of another report
        QVERIFY(!text.contains(u("주민등록번호")));
        // pdffonts lists the fonts embedded in the PDF.
        const QString fonts = run("pdffonts", {pdf});
        QVERIFY2(fonts.contains("NanumGothic"), qPrintable(fonts));
    }

    // The member list: 38 columns and thousands of members, a long address far down the
    // list. The page turns to landscape, every caption is printed, no text is cut, the
    // pages are numbered without a gap, and the preview says how to print it larger.
    void printingWideReport()
    {
        const QString longAddress = u("경상북도 울릉군 울릉읍 도동리 산");
        const QString longName = u("황보가나다라마바사아자차카");
        {
            QSqlDatabase db = dm().Database.db();
            // One transaction around all 2,600 inserts.
            QVERIFY(db.transaction());
            QSqlQuery q(db);
            QVERIFY(q.prepare("INSERT INTO Gomast (Gono, Name, Gubun, Juso11, Status, MiPay, "
                              "OutPay, Incount, Jancount) VALUES (?, ?, ?, ?, 'False', 0, 0, 0, "
                              "0)"));
            for (int i = 100; i < 2700; ++i) {
                // i padded to five digits, so 100 becomes 00100 and the numbers sort with the
                // fixture's 00001 to 00004.
                q.addBindValue(QString("%1").arg(i, 5, 10, QLatin1Char('0')));
                // Member 02500 gets the long name and 02600 the long address; all others share one
                // short value.
                q.addBindValue(i == 2500 ? longName : u("가"));
                q.addBindValue(u("기간회원"));
                q.addBindValue(i == 2600 ? longAddress : u("서울"));
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
            QVERIFY(db.commit());
        }
        Window w(dm(), m_prompter, 101);
        // 2,600 inserted rows plus the fixture's 4 members.
        QVERIFY(w.result().recordCount() > 2600);
        QStringList captions;
        // Captions are collected from the visible grid fields only, so columns the report hides
        // are not expected in the print.
        for (const QString &field : w.win.grid()->visibleFields())
            captions << w.result().fieldInfo(field)->displayLabel();
        QVERIFY(captions.size() >= 38); // the member report shows every member field

        QTemporaryDir dir;
        const QString pdf = dir.filePath("members.pdf");
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        QString note;
        w.win.setPreviewRunner([&](QPrintPreviewDialog &dlg) {
            orientation = dlg.printer()->pageLayout().orientation();
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrientation(orientation);
            emit dlg.paintRequested(&printer);
            // The scale note is read only when the preview shows it.
            if (auto *label = dlg.findChild<QLabel *>("lblScaleNote"); label && !label->isHidden())
                note = label->text();
        });
        w.win.btnPrintClick();
        QCOMPARE(orientation, QPageLayout::Landscape);
        QVERIFY2(note.contains(u("선택필드 숨기기")), qPrintable(note));

        // pdftotext spaces the small letters as it likes: compare without blanks
        QString text = run("pdftotext", {"-layout", pdf, "-"}).replace(QChar(1), ' ');
        // With all whitespace removed, "Page. 3" is searched as "Page.3".
        text.remove(QRegularExpression("\\s"));
        auto bare = [](QString s) { return s.remove(QRegularExpression("\\s")); };
        for (const QString &caption : std::as_const(captions))
            QVERIFY2(text.contains(bare(caption)), qPrintable(caption));
        QVERIFY(text.contains(bare(longName)));
        QVERIFY(text.contains(bare(longAddress)));
        QVERIFY(!text.contains(QChar(0x2026))); // nothing cut with "…"
        // Counts pages by finding Page.1, Page.2 and so on until one is missing; the next checks
        // confirm no higher number and the same count from pdfinfo, so there is no gap.
        int pages = 0;
        while (text.contains(QString("Page.%1").arg(pages + 1)))
            ++pages;
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QVERIFY(!text.contains(QString("Page.%1").arg(pages + 1)));
        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\b").arg(pages))),
                 qPrintable(info));
    }

    // Many rows: every page has its number, the rows go on over the pages.
    void printingManyPages()
    {
        // A MemoryTable with two columns, the first numeric, filled directly without the store.
        MemoryTable t;
        t.m_headers = {"No", u("성명")};
        t.m_numeric = {true, false};
        for (int i = 1; i <= 150; ++i)
            t.m_rows << QVector<QVariant>{double(i), u("회원%1").arg(i)};
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("many.pdf"));
        printer.setPageOrientation(QPageLayout::Portrait);
        ReportPrint print(t, u("제목"), u("출력일 : 2024-05-10"));
        QVERIFY(print.print(&printer));
        // 150 rows do not fit on one portrait page.
        QVERIFY(print.pageCount() >= 2);
        const QString text =
            run("pdftotext", {"-layout", dir.filePath("many.pdf"), "-"}).replace(QChar(1), ' ');
        for (int p = 1; p <= print.pageCount(); ++p)
            QVERIFY(text.contains(QString("Page. %1").arg(p)));
        QVERIFY(text.contains(u("회원150")));
        // The title is printed once in the whole document, not on every page.
        QCOMPARE(text.count(u("제목")), 1);
    }

    void conditionDialogKeys()
    {
        TFrmFillter dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        dlg.ui()->edtStart->setFocus();
        // Return in the start edit moves focus to the end edit instead of accepting the dialog.
        QTest::keyClick(dlg.ui()->edtStart, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dlg.ui()->edtEnd);
        QVERIFY(dlg.isVisible());
        // Up and Down move focus between the two edits.
        QTest::keyClick(dlg.ui()->edtEnd, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), dlg.ui()->edtStart);
        QTest::keyClick(dlg.ui()->edtStart, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), dlg.ui()->edtEnd);
    }
};

FIT_TEST_MAIN_WITH_PROGRAM_FONTS(tst_Analyze)

#include "tst_Analyze.moc"
