/*
 * Wires the report menu to the report catalogue. buildMenu adds one action per report, grouped in
 * submenus, and connects each action to a handler that calls launch with that report's code.
 * launch asks for a period through the date dialog or the programme dialog when the catalogue
 * entry needs one. It writes the period, code and day count into the catalogue state, clears sort
 * and conditions, opens the result and runs the analysis window modally. Every dialog runs through
 * m_runDialog, which calls exec() unless it is replaced, so tests can answer the dialogs
 * themselves.
 */
#include "reports/ReportCommands.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "reports/uAnalyze.h"
#include "reports/uSelectDate.h"
#include "reports/uSelectDateProgram.h"

#include <QMenu>
#include <QMenuBar>

ReportLaunchers::ReportLaunchers(TDm &dm, Prompter &prompter, QWidget *owner)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_owner(owner)
    , m_cat(dm)
    , m_runDialog([](QDialog &d) { return d.exec(); })
{
}

void ReportLaunchers::buildMenu(QMenu *reports)
{
    using Slot = void (ReportLaunchers::*)();
    // The lambda takes a pointer to a ReportLaunchers member, so each action calls its handler on
    // this object. Captions are narrow UTF-8 literals and are converted with fromUtf8.
    auto item = [this](QMenu *menu, const char *caption, Slot slot) {
        QAction *a = menu->addAction(QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *members = reports->addMenu(QStringLiteral("회원 관련"));
    item(members, "회원등록 현황", &ReportLaunchers::menuCustlistClick);
    item(members, "미수회원 현황", &ReportLaunchers::menuCustMisuListClick);
    QMenu *noVisit = members->addMenu(QStringLiteral("미방문 유효 회원 검색"));
    item(noVisit, "3일 이상 미방문", &ReportLaunchers::menuNoneVisitList3DaysClick);
    item(noVisit, "5일 이상 미방문", &ReportLaunchers::menuNoneVisitList5DaysClick);
    item(noVisit, "7일 이상 미방문", &ReportLaunchers::menuNoneVisitList7DaysClick);
    item(noVisit, "X일 이상 미방문", &ReportLaunchers::menuNoneVisitListxDaysClick);
    item(members, "기간 생일 회원 검색", &ReportLaunchers::menuBirthDayListClick);
    item(members, "기간 만료 회원 검색", &ReportLaunchers::menuEndCustListClick);
    item(members, "현재 유효 회원 검색", &ReportLaunchers::menuValidCustListClick);
    item(members, "회원별 기간 판매 합계", &ReportLaunchers::menuCustSalesSumClick);
    item(members, "회원별 기간 등록 합계", &ReportLaunchers::menuCustRegistSumClick);

    QMenu *programmes = reports->addMenu(QStringLiteral("프로그램 관련"));
    item(programmes, "프로그램 현황", &ReportLaunchers::menuProgitemsListClick);
    item(programmes, "기간 프로그램 등록 현황", &ReportLaunchers::menuProgRegistListClick);
    item(programmes, "기간 쿠폰  등록 현황", &ReportLaunchers::menuCouponeListClick);
    item(programmes, "프로그램별  등록회원 현황", &ReportLaunchers::menuProgCustListClick);
    item(programmes, "일별 프로그램 등록 합계", &ReportLaunchers::menuDailyProgSumClick);
    item(programmes, "월별 프로그램 등록 합계", &ReportLaunchers::menuMonthlyProgSumClick);
    item(programmes, "프로그램별 등록 합계", &ReportLaunchers::menuProgSumClick);

    QMenu *sales = reports->addMenu(QStringLiteral("판매 관련"));
    item(sales, "상품 등록 현황", &ReportLaunchers::menuGoodsListClick);
    item(sales, "기간 판매 현황", &ReportLaunchers::menuSalesListClick);
    item(sales, "입장권 판매 현황", &ReportLaunchers::menuTicketListClick);
    item(sales, "일별 판매 합계", &ReportLaunchers::menuDailySalesSumClick);
    item(sales, "월별 판매 합계", &ReportLaunchers::menuMonthlySalesSumClick);

    QMenu *visits = reports->addMenu(QStringLiteral("방문 관련"));
    item(visits, "기간 방문 내역", &ReportLaunchers::menuVisitListClick);
    item(visits, "고객별  방문횟수", &ReportLaunchers::menuCustVisitListClick);

    QMenu *lockers = reports->addMenu(QStringLiteral("라카 관련"));
    item(lockers, "라카 사용 현황", &ReportLaunchers::menuLockerListClick);
    item(lockers, "라카 판매 현황", &ReportLaunchers::menuLockerSalesListClick);

    // The daily takings report (601) sits directly in the top menu, outside the five groups.
    item(reports, "일별 매출 합계", &ReportLaunchers::menuPaySumClick);
}

void ReportLaunchers::menuNoneVisitListxDaysClick()
{
    QString text;
    // A cancelled prompt ends here, and no report is shown.
    if (!m_prompter.input(QStringLiteral("미방문 기간을 입력하세요"), QStringLiteral("미방문기간"),
                          text))
        return;
    // Text that fails the integer test gets a notice and no report. An accepted value such as "10"
    // opens report 103 with 10 days.
    if (!IsIntegerText(text)) {
        m_prompter.message(Prompter::Kind::Information, QStringLiteral("숫자만 입력하세요"));
        return;
    }
    launch(103, text.toInt());
}

bool ReportLaunchers::launch(int code, int noVisitDays)
{
    const ReportInfo *info = FindReport(code);
    if (!info)
        return false;
    // The period is cleared first, so a report without a period does not carry over the dates of
    // the last report.
    m_cat.PeriodStart.clear();
    m_cat.PeriodEnd.clear();
    QString programName;
    if (info->period == ReportPeriod::Range) {
        TFrmSelectDate dlg(m_owner);
        dlg.setToday(m_cat.today());
        // Any result other than Accepted ends the launch with nothing opened or changed beyond the
        // cleared period.
        if (m_runDialog(dlg) != QDialog::Accepted)
            return false;
        m_cat.PeriodStart = dlg.startText();
        m_cat.PeriodEnd = dlg.endText();
    } else if (info->period == ReportPeriod::ProgramRange) {
        TFrmSelectDateProgram dlg(m_dm, m_owner);
        dlg.setToday(m_cat.today());
        if (m_runDialog(dlg) != QDialog::Accepted)
            return false;
        m_cat.PeriodStart = dlg.startText();
        m_cat.PeriodEnd = dlg.endText();
        // With no current programme row there is no code or name for the statement and title, so
        // nothing opens.
        if (m_dm.DbProgram->isEmpty())
            return false;
        m_cat.SelProgramCode = m_dm.DbProgram->text(QStringLiteral("ProgramCode"));
        programName = m_dm.DbProgram->text(QStringLiteral("ProgramName"));
    }
    m_cat.AnalyzeCode = code;
    // The day count is stored only for 103. Other codes leave NoVisitDays as it was, and
    // ReportTitle uses it only for 103.
    if (code == 103)
        m_cat.NoVisitDays = noVisitDays;

    TFrmAnalyze win(m_cat, m_prompter, m_owner);
    win.setDialogRunner(m_runDialog);
    // Sort and conditions are cleared before the statement is built, because OpenAnalyze takes
    // whatever conditions it finds in FilterList.
    m_cat.SortFieldName.clear();
    m_cat.SortOrder.clear();
    m_cat.FilterList.clear();
    if (!m_cat.OpenAnalyze(code)) {
        // An empty lastError means the code is not in the catalogue, so only a message from the
        // store or the builder is shown.
        if (!m_cat.lastError().isEmpty())
            m_prompter.error(m_cat.lastError());
        return false;
    }
    win.setWindowTitle(ReportTitle(code, m_cat.NoVisitDays, programName));
    // The setup hook sees the window after it has been titled and before it is shown.
    if (m_setup)
        m_setup(win);
    m_runDialog(win);
    return true;
}

ReportLaunchers *AddReportMenu(QMenu *reports, TDm &dm, Prompter &prompter, QWidget *owner)
{
    auto *launchers = new ReportLaunchers(dm, prompter, owner);
    // With the menu as its QObject parent, the launchers are deleted together with the menu.
    launchers->setParent(reports);
    launchers->buildMenu(reports);
    return launchers;
}

ReportLaunchers *AddReportMenu(QMenuBar *bar, TDm &dm, Prompter &prompter, QWidget *owner)
{
    return AddReportMenu(bar->addMenu(QStringLiteral("보고서")), dm, prompter, owner);
}
