#include "app/MemberCommands.h"

#include "checkin/uVisitCommand.h"
#include "core/uMessage.h"
#include "data/uDm.h"
#include "members/uCustomer.h"
#include "sales/uRegistryCommand.h"
#include "sales/uSalesCommands.h"

void InstallMemberCommands(TFrmCustomer &win, SoundPlayer &sound)
{
    using Command = TFrmCustomer::Command;
    TDm &dm = win.dm();
    Prompter &prompter = win.prompter();
    InstallSalesCommands(win); // payments, goods, tickets, deletion and the locker board
    win.setCommandHandler(Command::Visit, [&win, &dm, &prompter, &sound] {
        VisitCommandOptions options;
        options.birthdayGreeting = [&win, &dm] { ShowBirthdayGreeting(dm, &win, win.today()); };
        options.goodsSale = [&win, &dm, &prompter] { RunGoodsSaleCommand(dm, prompter, &win); };
        options.memberList = win.findChild<QWidget *>(QStringLiteral("DBGridCust"));
        RunVisitCommand(dm, prompter, sound, &win, options);
    });
    win.setCommandHandler(Command::Register, [&win, &dm, &prompter] {
        RunRegistryCommand(dm, prompter, &win);
    });
    win.setCommandHandler(Command::EditRegistration, [&win, &dm, &prompter] {
        RunRegistryEdit(dm, prompter, &win);
    });
}
