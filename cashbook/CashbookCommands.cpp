#include "cashbook/CashbookCommands.h"

#include "cashbook/uAccount.h"

void OpenAccount(TDm &dm, Prompter &prompter, QWidget *parent)
{
    TFrmAccount dlg(dm, prompter, parent);
    // the window's own opening puts this week in place of today
    dlg.setPeriod(QDate::currentDate(), QDate::currentDate());
    dlg.exec();
}
