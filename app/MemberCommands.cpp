#include "app/MemberCommands.h"

#include "core/uMessage.h"
#include "data/uDm.h"
#include "members/uCustomer.h"
#include "sales/RegistryCommands.h"
#include "sales/SalesCommands.h"

void InstallMemberCommands(TFrmCustomer &win, SoundPlayer &sound,
                           const CheckInWindowOptions &checkIn)
{
    using Command = TFrmCustomer::Command;
    TDm &dm = win.dm();
    Prompter &prompter = win.prompter();
    // payments, goods (also the visit of a general member), tickets, deletion and the
    // locker board
    InstallSalesCommands(win);
    // the member window's own visit runs these by the member's kind
    win.setCommandHandler(Command::BirthdayGreeting,
                          [&win, &dm] { ShowBirthdayGreeting(dm, &win, win.today()); });
    win.setCommandHandler(Command::PeriodCheckIn, [&win, &dm, &prompter, &sound, checkIn] {
        RunPeriodCheckIn(dm, prompter, sound, &win, checkIn);
    });
    win.setCommandHandler(Command::CouponCheckIn, [&win, &dm, &prompter, &sound, checkIn] {
        RunCouponCheckIn(dm, prompter, sound, &win, checkIn);
    });
    win.setCommandHandler(Command::Register,
                          [&win, &dm, &prompter] { RunRegistryCommand(dm, prompter, &win); });
    win.setCommandHandler(Command::EditRegistration,
                          [&win, &dm, &prompter] { RunRegistryEdit(dm, prompter, &win); });
}
