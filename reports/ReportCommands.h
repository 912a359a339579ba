#pragma once

#include "uicommon/DialogRunner.h"

#include "reports/ReportCatalogue.h"

#include <QDate>
#include <QObject>

#include <functional>

class Prompter;
class QDialog;
class QMenu;
class QMenuBar;
class QWidget;
class TDm;
class TFrmAnalyze;

// The launchers of the report menu: one handler per menu item. Each asks for the report's
// period where it needs one, sets the report state, opens the report and shows it in the
// analysis window, modally, owned by the main window.
class ReportLaunchers : public QObject
{
    Q_OBJECT
public:
    ReportLaunchers(TDm &dm, Prompter &prompter, QWidget *owner);

    ReportCatalogue &catalogue() { return m_cat; }
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    // the day the reports and the period dialogs take as today (tests)
    void setToday(const QDate &day) { m_cat.setToday(day); }
    // called for every analysis window before it is shown (send handlers, tests)
    void setWindowSetup(std::function<void(TFrmAnalyze &)> setup) { m_setup = std::move(setup); }

    // Fills the "보고서" menu with every group and item.
    void buildMenu(QMenu *reports);

    void menuCustlistClick() { launch(101); }
    void menuCustMisuListClick() { launch(102); }
    void menuNoneVisitList3DaysClick() { launch(103, 3); }
    void menuNoneVisitList5DaysClick() { launch(103, 5); }
    void menuNoneVisitList7DaysClick() { launch(103, 7); }
    void menuNoneVisitListxDaysClick();
    void menuBirthDayListClick() { launch(104); }
    void menuEndCustListClick() { launch(105); }
    void menuValidCustListClick() { launch(108); }
    void menuCustSalesSumClick() { launch(106); }
    void menuCustRegistSumClick() { launch(107); }
    void menuProgitemsListClick() { launch(201); }
    void menuProgRegistListClick() { launch(202); }
    void menuCouponeListClick() { launch(204); }
    void menuProgCustListClick() { launch(205); }
    void menuDailyProgSumClick() { launch(206); }
    void menuMonthlyProgSumClick() { launch(207); }
    void menuProgSumClick() { launch(208); }
    void menuGoodsListClick() { launch(301); }
    void menuSalesListClick() { launch(302); }
    void menuTicketListClick() { launch(303); }
    void menuDailySalesSumClick() { launch(304); }
    void menuMonthlySalesSumClick() { launch(305); }
    void menuVisitListClick() { launch(401); }
    void menuCustVisitListClick() { launch(402); }
    void menuLockerListClick() { launch(501); }
    void menuLockerSalesListClick() { launch(502); }
    void menuPaySumClick() { launch(601); }

    // The launch sequence of one report; false when nothing was shown.
    bool launch(int code, int noVisitDays = 0);

private:
    TDm &m_dm;
    Prompter &m_prompter;
    QWidget *m_owner;
    ReportCatalogue m_cat;
    DialogRunner m_runDialog;
    std::function<void(TFrmAnalyze &)> m_setup;
};

// Builds the "보고서" menu into `reports` (an empty menu of the main window) and returns its
// launchers, owned by the menu.
ReportLaunchers *AddReportMenu(QMenu *reports, TDm &dm, Prompter &prompter, QWidget *owner);
// The same on a menu bar: appends a "보고서" menu to it.
ReportLaunchers *AddReportMenu(QMenuBar *bar, TDm &dm, Prompter &prompter, QWidget *owner);
