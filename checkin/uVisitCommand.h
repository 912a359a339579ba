#pragma once

#include <QDateTime>

#include <functional>

class TDm;
class Prompter;
class SoundPlayer;
class QDialog;
class QWidget;

// The member window's visit command ("방문", Enter) and its two check-in windows, as
// functions the member window calls on its current member (DbGomast's current row).
struct VisitCommandOptions
{
    // runs first, in place of the birthday greeting window (shown by default when the
    // member's birthday is near)
    std::function<void()> birthdayGreeting;
    // the goods-sale command: the visit of a general member
    std::function<void()> goodsSale;
    // the clock of the check-in (the system clock when empty)
    std::function<QDateTime()> clock;
    // shows a check-in window modally and returns its result (exec() when empty)
    std::function<int(QDialog &)> runDialog;
    // gets the focus when the command ends (the member list)
    QWidget *memberList = nullptr;
};

// Birthday greeting, then by the member's kind: general member → goods sale; period member
// → the two date checks, then the period check-in window; coupon member → the coupon
// check-in window; any other kind → nothing. Then the member list gets the focus.
void RunVisitCommand(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const VisitCommandOptions &options = {});

// The check-in windows alone, opened modally over the member window (no pre-check).
int RunPeriodCheckIn(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const VisitCommandOptions &options = {});
int RunCouponCheckIn(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *memberWindow,
                     const VisitCommandOptions &options = {});
