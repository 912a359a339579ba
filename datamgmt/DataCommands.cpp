/*
 * These are the entry points of the data menu. Four open their dialog modally on the stack and
 * return when it closes, and five forward their command to RunBulkCommand. RunBulkCommand gets the
 * period through the period dialog and asks for confirmation. It then passes the texts to
 * BulkDelete::run and shows the error message if that run fails. DataPicture draws the picture
 * that the data windows show.
 */
#include "datamgmt/DataCommands.h"

#include "base/Prompter.h"
#include "datamgmt/uAutoBackup.h"
#include "datamgmt/uBackup.h"
#include "datamgmt/uDataRebuild.h"
#include "datamgmt/uRestore.h"
#include "datamgmt/uSelecetVisitDelete.h"

#include <QPainter>

void OpenBackup(TDm &dm, Prompter &prompter, QWidget *parent)
{
    TFrmBackup dlg(dm, prompter, parent);
    dlg.exec();
}

void OpenAutoBackup(TDm &dm, Prompter &prompter, QWidget *parent)
{
    TFrmAutoBackup dlg(dm, prompter, parent);
    dlg.exec();
}

void OpenDataRebuild(TDm &dm, Prompter &prompter, QWidget *parent)
{
    TFrmDataRebuild dlg(dm, prompter, parent);
    dlg.exec();
}

void OpenRestore(TDm &dm, Prompter &prompter, QWidget *parent)
{
    TFrmRestore dlg(dm, prompter, parent);
    dlg.exec();
}

void ClearVisits(TDm &dm, Prompter &prompter, QWidget *parent)
{
    RunBulkCommand(dm, prompter, parent, BulkDelete::Command::Visits);
}

void ClearRegistrations(TDm &dm, Prompter &prompter, QWidget *parent)
{
    RunBulkCommand(dm, prompter, parent, BulkDelete::Command::Registrations);
}

void ClearTickets(TDm &dm, Prompter &prompter, QWidget *parent)
{
    RunBulkCommand(dm, prompter, parent, BulkDelete::Command::Tickets);
}

void ClearSales(TDm &dm, Prompter &prompter, QWidget *parent)
{
    RunBulkCommand(dm, prompter, parent, BulkDelete::Command::Sales);
}

void ClearCustomerSales(TDm &dm, Prompter &prompter, QWidget *parent)
{
    RunBulkCommand(dm, prompter, parent, BulkDelete::Command::CustomerSales);
}

void RunBulkCommand(TDm &dm, Prompter &prompter, QWidget *parent, BulkDelete::Command command,
                    const DialogRunner &run)
{
    // Both texts stay empty for CustomerSales; BulkDelete::run binds nothing for it.
    QString start, end;
    if (BulkDelete::takesPeriod(command)) {
        TFrmSelecetVisitDelete dlg(prompter, parent);
        // Any result but Accepted, such as a cancel or a closed window, ends the command with
        // nothing asked and nothing changed.
        if (RunDialog(run, dlg) != QDialog::Accepted)
            return;
        start = dlg.startText();
        end = dlg.endText();
        // The period commands ask with a warning and go on only on Yes. The command without a
        // period uses the plain confirm and goes on when it returns true.
        if (prompter.ask(Prompter::Kind::Warning, BulkDelete::confirmation(command, start, end)) !=
            Prompter::Answer::Yes)
            return;
    } else if (!prompter.confirm(BulkDelete::confirmation(command, {}, {}))) {
        return;
    }
    const OpResult r = BulkDelete::run(dm, command, start, end);
    // Both an empty bound and a store error come back as the result's message; a success shows
    // nothing here.
    if (!r)
        prompter.error(r.message);
}

QPixmap DataPicture()
{
    // a drawn stack of disks: the windows of the data menu carry it
    QPixmap pix(96, 96);
    pix.fill(QColor(0x2d, 0x5d, 0x8c));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xd8, 0xe6, 0xf3), 2));
    // Three disks are stacked 18 px apart. For i = 2 the top is 58: the ellipse spans 58 to 70 and
    // the band 64 to 76. Each band ends where the next disk's ellipse begins, and each ellipse is
    // drawn after its band so it caps it.
    for (int i = 0; i < 3; ++i) {
        const int top = 22 + i * 18;
        p.setBrush(QColor(0x4f, 0x86, 0xbd));
        p.drawRect(22, top + 6, 52, 12);
        p.setBrush(QColor(0x7a, 0xa8, 0xd6));
        p.drawEllipse(QRectF(22, top, 52, 12));
    }
    return pix;
}
