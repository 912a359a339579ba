#pragma once

#include "base/Clock.h"
#include "uicommon/DialogRunner.h"

#include <QDateTime>

#include <functional>

class TDm;
class Prompter;
class SoundPlayer;
class QDialog;
class QWidget;

// The two check-in windows as commands of the member window, on its current member
// (DbGomast's current row). The member window's visit ("방문", Enter) picks one of them by
// the member's kind.
struct CheckInWindowOptions
{
    // the clock of the check-in (the system clock when empty)
    Clock clock;
    // shows a check-in window modally and returns its result (exec() when empty)
    DialogRunner runDialog;
};

// The check-in windows alone, opened modally over the member window (no pre-check).
int RunPeriodCheckIn(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const CheckInWindowOptions &options = {});
int RunCouponCheckIn(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const CheckInWindowOptions &options = {});
