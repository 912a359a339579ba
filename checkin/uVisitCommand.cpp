/*
 * Runs the member window's visit command on the current DbGomast row. It greets the member, then
 * routes by the Gubun field: to the goods-sale callback, to the period check-in window after two
 * date checks, or to the coupon check-in window. Both window runners go through runWindow, which
 * applies the optional clock and dialog runner from VisitCommandOptions before the window is shown
 * modally. The member list, when given, gets the focus whichever branch ran.
 */
#include "checkin/uVisitCommand.h"

#include "checkin/uVisit.h"
#include "core/Prompter.h"
#include "core/Routines.h"
#include "core/uMessage.h"
#include "data/uDm.h"
#include "sales/Registration.h"

#include <QWidget>

namespace {

// The clock is set before the window runs, so the check-in reads the injected time from the start;
// the dialog's result code is passed back unchanged.
int runWindow(TFrmVisit &w, const VisitCommandOptions &options)
{
    if (options.clock)
        w.setClock(options.clock);
    return options.runDialog ? options.runDialog(w) : w.exec();
}

} // namespace

int RunPeriodCheckIn(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const VisitCommandOptions &options)
{
    TFrmVisit w(dm, prompter, sound, memberWindow);
    return runWindow(w, options);
}

int RunCouponCheckIn(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const VisitCommandOptions &options)
{
    CouponVisitWindow w(dm, prompter, sound, memberWindow);
    return runWindow(w, options);
}

void RunVisitCommand(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const VisitCommandOptions &options)
{
    // A supplied greeting callback replaces the default check. The default is skipped on an empty
    // member table, so no field of a missing row is read.
    if (options.birthdayGreeting) {
        options.birthdayGreeting();
    } else if (!dm.DbGomast->isEmpty()) {
        const QDate today = options.clock ? options.clock().date() : QDate::currentDate();
        ShowBirthdayGreeting(dm, memberWindow, today);
    }

    TTable *g = dm.DbGomast;
    // Gubun is read only when a row exists; with no row the kind is an empty text.
    const QString kind = g->isEmpty() ? QString() : g->text(QStringLiteral("Gubun"));
    if (kind == MemberKindGeneral) {
        // general members never pass check-in
        if (options.goodsSale)
            options.goodsSale();
    } else if (kind == MemberKindPeriod) {
        if (!IsDateText(g->text(QStringLiteral("StartDate"))))
            prompter.warning(
                QStringLiteral("등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다."));
        else if (!IsDateText(g->text(QStringLiteral("EndDate"))))
            prompter.warning(
                QStringLiteral("등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다."));
        else
            RunPeriodCheckIn(dm, prompter, sound, memberWindow, options);
    } else if (kind == MemberKindCoupon) {
        RunCouponCheckIn(dm, prompter, sound, memberWindow, options);
    }

    if (options.memberList)
        options.memberList->setFocus();
}
