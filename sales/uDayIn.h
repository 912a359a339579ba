#pragma once

#include "base/Clock.h"
#include "sales/DayTicket.h"
#include "uicommon/DialogRunner.h"

#include <QDialog>

#include <memory>

class TDm;
class Prompter;

namespace Ui {
class TFrmDayIn;
}

// "입장권 발매": daily admission tickets for visitors. One sale per opening: after a sale
// the window closes; a cancelled quantity dialog leaves it open for another choice. With
// the receipt printer "SRP-350" the ticket is printed on the default printer.
class TFrmDayIn : public QDialog
{
    Q_OBJECT
public:
    TFrmDayIn(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmDayIn() override;

    Ui::TFrmDayIn *ui() const { return m_ui.get(); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // how the quantity dialog is shown (QDialog::exec by default)
    void setDialogRunner(DialogRunner run) { m_run = std::move(run); }
    bool sold() const { return m_sold; }

    // "판매", Enter or double-click: the current ticket of the catalogue
    void btnSellClick();

    // Tickets go into this PDF file instead of to the default printer (empty: the printer).
    static void setTicketOutputFile(const QString &pdfFile);
    static QString ticketOutputFile();

private:
    void printTicket(const DayTicketInput &sale);

    std::unique_ptr<Ui::TFrmDayIn> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    Clock m_clock;
    DialogRunner m_run;
    bool m_sold = false;
};
