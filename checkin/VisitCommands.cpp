/*
 * Opens the period or the coupon check-in window modally over the member window, applying the
 * clock and dialog runner from the options, and returns the runner's result.
 */
#include "checkin/VisitCommands.h"

#include "checkin/uVisit.h"

namespace {

int runWindow(TFrmVisit &w, const CheckInWindowOptions &options)
{
    // An empty clock leaves the window on the system clock.
    if (options.clock)
        w.setClock(options.clock);
    return RunDialog(options.runDialog, w);
}

} // namespace

int RunPeriodCheckIn(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const CheckInWindowOptions &options)
{
    TFrmVisit w(dm, prompter, sound, memberWindow);
    return runWindow(w, options);
}

int RunCouponCheckIn(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const CheckInWindowOptions &options)
{
    CouponVisitWindow w(dm, prompter, sound, memberWindow);
    return runWindow(w, options);
}
