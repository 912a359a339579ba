#pragma once

#include "datamgmt/BulkDelete.h"
#include "uicommon/DialogRunner.h"

#include <QPixmap>

class TDm;
class Prompter;
class QWidget;

// The commands of the menu "자료관리": each opens its window modally or runs its command.
void OpenBackup(TDm &dm, Prompter &prompter, QWidget *parent);
void OpenAutoBackup(TDm &dm, Prompter &prompter, QWidget *parent);
void OpenDataRebuild(TDm &dm, Prompter &prompter, QWidget *parent);
void OpenRestore(TDm &dm, Prompter &prompter, QWidget *parent);
void ClearVisits(TDm &dm, Prompter &prompter, QWidget *parent);
void ClearRegistrations(TDm &dm, Prompter &prompter, QWidget *parent);
void ClearTickets(TDm &dm, Prompter &prompter, QWidget *parent);
void ClearSales(TDm &dm, Prompter &prompter, QWidget *parent);
void ClearCustomerSales(TDm &dm, Prompter &prompter, QWidget *parent);

// A bulk command: the period dialog (for the four that take one), the confirmation, the
// statement. `run` shows the period dialog (tests answer it).
void RunBulkCommand(TDm &dm, Prompter &prompter, QWidget *parent, BulkDelete::Command command,
                    const DialogRunner &run = {});

// the picture of the data windows
QPixmap DataPicture();
