// The registration and coupon sale dialogs and the member window's commands that open them,
// headless on a real data folder: keys, pick lists, proposals, and what lands in the tables.
#include "base/LoginState.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "sales/Registration.h"
#include "sales/RegistryCommands.h"
#include "sales/uProRegistry.h"
#include "sales/uRegistry2.h"
#include "ui_uProRegistry.h"
#include "ui_uRegistry2.h"
#include "uicommon/DbGrid.h"
#include "uicommon/PickList.h"

#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>

namespace {

// Turns UTF-8 literals for titles, names and messages into QString.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Fixed clock for every command: its date becomes the draft's sale date, and its hour and minute
// become GTime.
const QDateTime kNow(QDate(2008, 1, 20), QTime(14, 30, 12));

using TestData::rows;

// All rows of the three tables a registration or coupon sale writes, joined so that before and
// after lists catch any change.
QStringList allTables(TDm &dm)
{
    return rows(dm, "SELECT * FROM Gomast") + rows(dm, "SELECT * FROM Registry") +
           rows(dm, "SELECT * FROM Inout3");
}

// Shows and activates the dialog so focus and key clicks behave as on screen. A failed wait ends
// only this helper, so callers check QTest::currentTestFailed.
void activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

class tst_RegistrationDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    TDm *m_dm = nullptr;
    TestPrompter m_prompter;

    // Adds member 00001 with the given kind and Status False; a failing QVERIFY here returns only
    // from this helper.
    void addMember(const QString &kind)
    {
        QVERIFY(TestData::addMember(*m_dm, "00001", u("홍길동"),
                                    {{"Gubun", kind}, {"Status", "False"}}));
    }
    // Adds two programmes, 0001 for one month at 100,000 and 0002 for three months at 240,000,
    // plus trainer 0001. first() leaves programme 0001 current, which calendarPicksAndProposes
    // relies on.
    void addCatalogue()
    {
        TTable *p = m_dm->DbProgram;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(p->append());
            p->setText("ProgramCode", QStringLiteral("000%1").arg(i + 1));
            p->setText("ProgramName", i == 0 ? u("헬스 1개월") : u("요가 3개월"));
            p->setText("Week", i == 0 ? u("월수금") : u("화목"));
            p->setInteger("ProgramTime", i == 0 ? 1 : 3);
            p->setNum("Pay", i == 0 ? 100000 : 240000);
            QVERIFY(p->post());
        }
        QVERIFY(p->first());
        TTable *d = m_dm->DbDamdang;
        QVERIFY(d->append());
        d->setText("DamdangNo", "0001");
        d->setText("DamdangName", u("김코치"));
        QVERIFY(d->post());
    }
    // Command options with the fixed clock and a runner used in place of running the dialog: the
    // test drives the dialog and returns its result code.
    RegistryCommandOptions options(DialogRunner run)
    {
        RegistryCommandOptions o;
        o.clock = [] { return kNow; };
        o.runDialog = std::move(run);
        return o;
    }

private slots:
    // Fresh data and an empty prompter per test; the unrestricted level lets edit commands open
    // unless a test lowers it.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData());
        m_dm = &m_env->dm();
        m_prompter = TestPrompter();
        Login().LoginLevel = LevelUnrestricted;
    }
    void cleanup()
    {
        // Clears the borrowed pointer before the environment that owns the TDm is destroyed.
        m_dm = nullptr;
        m_env.reset();
    }

    // The whole registration by keyboard, as the desk does it.
    void registerByKeyboard()
    {
        addMember(MemberOps::KindPeriod);
        addCatalogue();
        bool ran = false;
        // For a period member, the command opens the registration dialog and hands it to the
        // runner.
        const bool posted = RunRegistryCommand(*m_dm, m_prompter, nullptr, options([&](QDialog &d) {
            ran = true;
            // The reference cast throws if the command opened a different dialog type.
            auto &w = dynamic_cast<TFrmProRegistry &>(d);
            auto *ui = w.ui();
            activate(&w);
            // activate's QVERIFY cannot stop this lambda, so a failed activation is caught here.
            if (QTest::currentTestFailed())
                return 0;
            // Checks run in an inner lambda, so a failing QCOMPARE leaves only that lambda and
            // w.result() is still returned.
            [&] {
                QCOMPARE(w.windowTitle(), u("프로그램 등록"));
                QCOMPARE(ui->edtGono->text(), QStringLiteral("00001"));
                QCOMPARE(ui->edtName->text(), u("홍길동"));
                QCOMPARE(ui->edtGDate->text(), QStringLiteral("2008-01-20"));
                QCOMPARE(ui->edtStartTime->text(), QStringLiteral("00:00"));
                QCOMPARE(ui->edtEndTime->text(), QStringLiteral("24:00"));
                QCOMPARE(ui->edtOutpay->text(), QStringLiteral("0"));
                QCOMPARE(ui->cmbPayGubun->currentText(), u("현금"));
                QCOMPARE(QApplication::focusWidget(), ui->edtProgram);

                // programme pick list: Enter opens it, Down moves, Enter picks
                QTest::keyClick(ui->edtProgram, Qt::Key_Return);
                QVERIFY(w.programList()->isVisible());
                QCOMPARE(QApplication::focusWidget(), w.programList());
                // Down from the first entry selects programme 0002, whose 240,000 fills both
                // amount and paid with separators.
                QTest::keyClick(w.programList(), Qt::Key_Down);
                QTest::keyClick(w.programList(), Qt::Key_Return);
                QVERIFY(!w.programList()->isVisible());
                QVERIFY(w.isVisible());
                QCOMPARE(ui->edtProgram->text(), u("요가 3개월"));
                QCOMPARE(ui->edtOutpay->text(), QStringLiteral("240,000"));
                QCOMPARE(ui->edtInPay->text(), QStringLiteral("240,000"));
                QCOMPARE(QApplication::focusWidget(), ui->edtDamdang);

                // trainer list: Escape returns to the field, Enter picks
                QTest::keyClick(ui->edtDamdang, Qt::Key_Return);
                QVERIFY(w.trainerList()->isVisible());
                QTest::keyClick(w.trainerList(), Qt::Key_Escape);
                QVERIFY(!w.trainerList()->isVisible());
                QVERIFY(w.isVisible()); // Escape in the list does not close the dialog
                QCOMPARE(QApplication::focusWidget(), ui->edtDamdang);
                // Enter reopens the list, and Enter picks the only trainer, moving focus on to the
                // start date.
                QTest::keyClick(ui->edtDamdang, Qt::Key_Return);
                QTest::keyClick(w.trainerList(), Qt::Key_Return);
                QCOMPARE(ui->edtDamdang->text(), u("김코치"));
                QCOMPARE(QApplication::focusWidget(), ui->edtStartDate);

                // start date + 3 months - 1 day: the 31st becomes the 30th of April, less a day
                ui->edtStartDate->setText("2008-01-31");
                QTest::keyClick(ui->edtStartDate, Qt::Key_Return);
                QCOMPARE(ui->edtEndDate->text(), QStringLiteral("2008-04-29"));
                QCOMPARE(QApplication::focusWidget(), ui->edtEndDate);
                // Up and Down move between the two date fields; Enter on the end date goes on to
                // the start time.
                QTest::keyClick(ui->edtEndDate, Qt::Key_Up);
                QCOMPARE(QApplication::focusWidget(), ui->edtStartDate);
                QTest::keyClick(ui->edtStartDate, Qt::Key_Down);
                QCOMPARE(QApplication::focusWidget(), ui->edtEndDate);
                QTest::keyClick(ui->edtEndDate, Qt::Key_Return);
                QCOMPARE(QApplication::focusWidget(), ui->edtStartTime);
                ui->edtStartTime->setText("07:00");
                ui->edtEndTime->setText("12:00");

                // paid: separators go on entering it, Enter computes the balance
                ui->edtInPay->setFocus();
                // Entering the paid field strips the separators from the 240,000 shown.
                QCOMPARE(ui->edtInPay->text(), QStringLiteral("240000"));
                ui->edtInPay->setText("200,000");
                QTest::keyClick(ui->edtInPay, Qt::Key_Return);
                // The balance is amount less paid, 240,000 - 200,000 = 40,000, shown with
                // separators.
                QCOMPARE(ui->edtMiPay->text(), QStringLiteral("40,000"));
                QCOMPARE(QApplication::focusWidget(), ui->edtMiPay);
                ui->cmbPayGubun->setCurrentText(u("신용카드"));
                // OK posts the draft and accepts the dialog, and its result is what the runner
                // returns.
                QTest::mouseClick(ui->btnOk, Qt::LeftButton);
            }();
            return w.result();
        }));
        QVERIFY(ran);
        QVERIFY(posted);
        // No prompt appeared, so no date or other check refused the draft.
        QVERIFY(m_prompter.shown.isEmpty());
        // Amounts are stored as plain numbers even though they were typed with separators.
        QCOMPARE(rows(*m_dm, "SELECT ProgramName, Week, ProgramTime, DamdangName, GDate, GMonth, "
                             "StartDate, EndDate, StartTime, EndTime, Outpay, InPay, MiPay, "
                             "PayGubun FROM Registry"),
                 QStringList{u("요가 3개월|화목|3|김코치|2008-01-20|2008-01|2008-01-31|2008-04-29|"
                               "07:00|12:00|240000|200000|40000|신용카드")});
        TTable *g = m_dm->DbGomast;
        QCOMPARE(g->num("OutPay"), 240000.0);
        QCOMPARE(g->num("MiPay"), 40000.0);
        QCOMPARE(g->text("Status"), QStringLiteral("False")); // starts after today
        QCOMPARE(g->text("StartDate"), QStringLiteral("2008-01-31"));
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("escape");
        QTest::newRow("registration, 취소") << MemberOps::KindPeriod << false;
        QTest::newRow("registration, Escape") << MemberOps::KindPeriod << true;
        QTest::newRow("coupon, 취소") << MemberOps::KindCoupon << false;
        QTest::newRow("coupon, Escape") << MemberOps::KindCoupon << true;
    }
    void cancelWritesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, escape);
        addMember(kind);
        addCatalogue();
        const QStringList before = allTables(*m_dm);
        const bool posted = RunRegistryCommand(*m_dm, m_prompter, nullptr, options([&](QDialog &d) {
            activate(&d);
            // The member kind decides the dialog: a period member gets TFrmProRegistry, a coupon
            // member TFrmRegistry2.
            if (auto *w = qobject_cast<TFrmProRegistry *>(&d)) {
                w->ui()->edtStartDate->setText("2008-01-01");
                w->ui()->edtEndDate->setText("2008-01-31");
                w->ui()->edtOutpay->setText("50000");
                if (!escape)
                    QTest::mouseClick(w->ui()->btnCancel, Qt::LeftButton);
            } else if (auto *c = qobject_cast<TFrmRegistry2 *>(&d)) {
                c->ui()->edtCnt->setText("10");
                if (!escape)
                    QTest::mouseClick(c->ui()->btnCancel, Qt::LeftButton);
            }
            // Escape is sent to whichever widget holds focus, and must reject the dialog from
            // there.
            if (escape)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return d.result();
        }));
        // A rejected dialog posts nothing and leaves the member table browsing.
        QVERIFY(!posted);
        QCOMPARE(allTables(*m_dm), before);
        QCOMPARE(m_dm->DbRegistry->recordCount(), 0);
        QCOMPARE(m_dm->DbGomast->state(), TTable::State::Browse);
    }

    void invalidDateKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank start") << ""
                                     << "2008-02-01" << u("기간시작일을 정확히 입력하세요");
        QTest::newRow("half a start") << "2008-02"
                                      << "2008-02-01" << u("기간시작일을 정확히 입력하세요");
        QTest::newRow("blank end") << "2008-01-01"
                                   << "" << u("기간만료일를 정확히 입력하세요");
        // 2008 has a 29 February but no 30th, so the end is refused.
        QTest::newRow("no 30 february") << "2008-01-01"
                                        << "2008-02-30" << u("기간만료일를 정확히 입력하세요");
    }
    void invalidDateKeepsTheDialogOpen()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        addMember(MemberOps::KindPeriod);
        const QStringList before = allTables(*m_dm);
        // The dialog is built directly from a fresh draft, without the command, and given today's
        // date.
        TFrmProRegistry w(*m_dm, m_prompter, newRegistryDraft(*m_dm, kNow.date()));
        w.setToday(kNow.date());
        activate(&w);
        w.ui()->edtStartDate->setText(start);
        w.ui()->edtEndDate->setText(end);
        // An amount is typed so the check below shows it survives the rejection.
        w.ui()->edtOutpay->setText("90,000");
        QTest::mouseClick(w.ui()->btnOk, Qt::LeftButton);
        // The prompter records the message, and the dialog stays open instead of accepting.
        QTEST(m_prompter.lastText(), "message");
        QVERIFY(w.isVisible());
        QCOMPARE(w.ui()->edtOutpay->text(), QStringLiteral("90,000")); // everything typed stays
        QCOMPARE(allTables(*m_dm), before);
    }

    // Amounts typed with separators, blanks or nothing at all never stop the posting: an empty
    // or non-numeric amount reads as 0.
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<double>("outPay");
        QTest::addColumn<double>("miPay");
        QTest::newRow("separators") << "1,200,000"
                                    << "200,000" << 1200000.0 << 200000.0;
        // Blanks inside and around the digits are ignored, so " 50 000 " reads as 50,000; an empty
        // balance reads as 0.
        QTest::newRow("blanks") << " 50 000 "
                                << "" << 50000.0 << 0.0;
        QTest::newRow("empty") << ""
                               << "" << 0.0 << 0.0;
        // A letter in place of a digit makes the balance unreadable, so it is 0 too.
        QTest::newRow("not a number") << "abc"
                                      << "1O,000" << 0.0 << 0.0;
        // A negative balance is stored as typed.
        QTest::newRow("negative balance") << "10,000"
                                          << "-5,000" << 10000.0 << -5000.0;
    }
    void typedAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        addMember(MemberOps::KindPeriod);
        TFrmProRegistry w(*m_dm, m_prompter, newRegistryDraft(*m_dm, kNow.date()));
        w.setToday(kNow.date());
        w.ui()->edtStartDate->setText("2008-01-01");
        w.ui()->edtEndDate->setText("2008-01-31");
        w.ui()->edtOutpay->setText(amount);
        w.ui()->edtMiPay->setText(balance);
        // btnOkClick is called directly, so the dialog need not be shown.
        w.btnOkClick();
        // Puts the last prompt, if any, into the failure text.
        QVERIFY2(m_prompter.shown.isEmpty(), qPrintable(m_prompter.lastText()));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QTEST(m_dm->DbGomast->num("OutPay"), "outPay");
        QTEST(m_dm->DbGomast->num("MiPay"), "miPay");
    }

    void calendarPicksAndProposes()
    {
        addMember(MemberOps::KindPeriod);
        addCatalogue();
        RegistryDraft d = newRegistryDraft(*m_dm, kNow.date());
        // Programme 0001 is current after addCatalogue, so the draft gets its one-month term.
        pickProgram(*m_dm, d); // one month
        TFrmProRegistry w(*m_dm, m_prompter, d);
        activate(&w);
        // The start date field's first action opens the calendar.
        const QList<QAction *> actions = w.ui()->edtStartDate->actions();
        QVERIFY(!actions.isEmpty());
        actions.first()->trigger();
        auto *cal = w.findChild<QCalendarWidget *>();
        QVERIFY(cal);
        // Emitting activated acts as a pick: the date fills the start field and the one-month
        // proposal follows, 2008-02-29 less a day in this leap year.
        emit cal->activated(QDate(2008, 1, 31));
        QCOMPARE(w.ui()->edtStartDate->text(), QStringLiteral("2008-01-31"));
        QCOMPARE(w.ui()->edtEndDate->text(), QStringLiteral("2008-02-28"));
    }

    void noProgrammeNoProposal()
    {
        addMember(MemberOps::KindPeriod);
        TFrmProRegistry w(*m_dm, m_prompter, newRegistryDraft(*m_dm, kNow.date()));
        // The end date is typed first so the test can see that it is kept.
        w.ui()->edtEndDate->setText("2008-12-31");
        w.ui()->edtStartDate->setText("2008-03-10");
        // With no programme picked, the month count is 0, and proposeEndDate leaves the typed end
        // date in place instead of clearing it.
        w.proposeEndDate();
        QCOMPARE(w.ui()->edtEndDate->text(), QStringLiteral("2008-12-31"));
    }

    void editCommand_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("opens");
        QTest::newRow("unrestricted") << LevelUnrestricted << true;
        QTest::newRow("restricted") << LevelRestricted << false;
    }
    void editCommand()
    {
        QFETCH(QString, level);
        QFETCH(bool, opens);
        addMember(MemberOps::KindPeriod);
        RegistryDraft d = newRegistryDraft(*m_dm, kNow.date());
        d.startDate = "2008-01-01";
        d.endDate = "2008-01-31";
        d.outPay = 100000;
        d.inPay = 70000;
        d.miPay = 30000;
        // A stored registration with 30,000 owing gives the edit command a row to open.
        QVERIFY(postRegistration(*m_dm, d, kNow.date()).ok);
        Login().LoginLevel = level;
        const QStringList before = allTables(*m_dm);

        bool ran = false;
        const bool posted = RunRegistryEdit(*m_dm, m_prompter, nullptr, options([&](QDialog &dlg) {
            ran = true;
            auto &w = dynamic_cast<TFrmProRegistry &>(dlg);
            [&] {
                QCOMPARE(w.windowTitle(), u("등록 내용 수정"));
                QCOMPARE(w.ui()->edtOutpay->text(), QStringLiteral("100,000"));
                QCOMPARE(w.ui()->edtMiPay->text(), QStringLiteral("30,000"));
                QCOMPARE(w.ui()->edtStartDate->text(), QStringLiteral("2008-01-01"));
            }();
            // The edit raises the amount and clears the balance, so the member totals move by the
            // differences to 120,000 and 0.
            w.ui()->edtOutpay->setText("120,000");
            w.ui()->edtMiPay->setText("0");
            w.btnOkClick();
            return w.result();
        }));
        QCOMPARE(ran, opens);
        QCOMPARE(posted, opens);
        if (!opens) {
            // A restricted user gets one permission prompt, no dialog and no change.
            QCOMPARE(m_prompter.texts(), QStringList{u("사용할 권한이 없습니다.")});
            QCOMPARE(allTables(*m_dm), before);
            return;
        }
        QCOMPARE(m_dm->DbGomast->num("OutPay"), 120000.0);
        QCOMPARE(m_dm->DbGomast->num("MiPay"), 0.0);
        // Still one row, because the edit replaced it.
        QCOMPARE(m_dm->DbRegistry->recordCount(), 1);
    }

    // With no registration to edit, the command stops before the permission check: even the
    // restricted level shows no prompt, and no dialog runs.
    void editCommandWithoutRows()
    {
        addMember(MemberOps::KindPeriod);
        Login().LoginLevel = LevelRestricted;
        bool ran = false;
        QVERIFY(!RunRegistryEdit(*m_dm, m_prompter, nullptr, options([&](QDialog &) {
            ran = true;
            return 0;
        })));
        QVERIFY(!ran);
        QVERIFY(m_prompter.shown.isEmpty());
    }

    void couponSale()
    {
        addMember(MemberOps::KindCoupon);
        // For a coupon member, the command opens the coupon sale dialog instead.
        const bool posted = RunRegistryCommand(*m_dm, m_prompter, nullptr, options([&](QDialog &d) {
            auto &w = dynamic_cast<TFrmRegistry2 &>(d);
            auto *ui = w.ui();
            activate(&w);
            [&] {
                QCOMPARE(w.windowTitle(), u("쿠폰 판매"));
                QCOMPARE(ui->dteGDate->date(), kNow.date());
                QCOMPARE(ui->edtOutpay->text(), QStringLiteral("0"));
                QCOMPARE(ui->edtCnt->text(), QStringLiteral("0"));
                QCOMPARE(ui->cmbPayGubun->currentText(), u("현금"));
                ui->edtOutpay->setText("1,234,000");
                ui->edtOutpay->setFocus(); // entering shows it without separators
                QCOMPARE(ui->edtOutpay->text(), QStringLiteral("1234000"));
                ui->edtSangpumName->setText(u("10회권"));
                ui->edtCnt->setText("3");
                ui->dteGDate->setDate(QDate(2008, 1, 19)); // a Saturday
            }();
            // OK posts with the picked date and the clock's time: 2008-01-19 gives the Saturday
            // letter, and 14:30 drops the seconds.
            QTest::mouseClick(ui->btnOk, Qt::LeftButton);
            return w.result();
        }));
        QVERIFY(posted);
        QCOMPARE(rows(*m_dm, "SELECT GDate, GMonth, GWeek, GTime, SangPumName, OutPay, Cnt, "
                             "PayGubun FROM Inout3"),
                 QStringList{u("2008-01-19|2008-01|토|14:30|10회권|1234000|3|현금")});
        // Three uses added to a member with none make Jancount and Outcount 3 and Status True.
        QCOMPARE(m_dm->DbGomast->num("Jancount"), 3.0);
        QCOMPARE(m_dm->DbGomast->num("Outcount"), 3.0);
        QCOMPARE(m_dm->DbGomast->num("OutPay"), 1234000.0);
        QCOMPARE(m_dm->DbGomast->text("Status"), QStringLiteral("True"));
    }

    void generalMemberGetsNothing()
    {
        // A general member gets neither dialog, so the command returns false without running the
        // runner.
        addMember(MemberOps::KindGeneral);
        bool ran = false;
        QVERIFY(!RunRegistryCommand(*m_dm, m_prompter, nullptr, options([&](QDialog &) {
            ran = true;
            return 0;
        })));
        QVERIFY(!ran);
    }
};

// A full QApplication is needed here for window activation, focus and key events.
QTEST_MAIN(tst_RegistrationDialogs)
#include "tst_RegistrationDialogs.moc"
