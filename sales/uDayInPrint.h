#pragma once

#include "base/Clock.h"
#include "sales/DayTicket.h"
#include "uicommon/DialogRunner.h"

#include <QDialog>

#include <memory>

class TDm;
class Prompter;
class AmountField;
class Printer;

namespace Ui {
class TFrmDayInPrint;
}

// "입장권 출력": the number of persons of one ticket sale. "적용" records the sale; "취소"
// records nothing.
class TFrmDayInPrint : public QDialog
{
    Q_OBJECT
public:
    // `startedAt`: when the desk chose the ticket; the sale carries that time
    TFrmDayInPrint(TDm &dm, Prompter &prompter, const DayTicketInput &sale,
                   const QDateTime &startedAt, QWidget *parent = nullptr);
    ~TFrmDayInPrint() override;

    Ui::TFrmDayInPrint *ui() const { return m_ui.get(); }
    // the sale as recorded (after "적용")
    const DayTicketInput &sale() const { return m_sale; }

    // leaving the persons field: empty is one person; total = price × persons
    void edSuExit();
    void btnOkClick();

private:
    std::unique_ptr<Ui::TFrmDayInPrint> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    DayTicketInput m_sale;
    QDateTime m_startedAt;
    AmountField *m_danga = nullptr;
    AmountField *m_su = nullptr;
    AmountField *m_outPay = nullptr;
};

// Prints the ticket on `printer` as one document, in units of 0.1 mm counted from the
// paper's top-left corner. False when the printer cannot be opened.
bool PrintDayTicket(Printer &printer, const QList<TicketLine> &lines);
