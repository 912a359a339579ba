#pragma once

#include "base/Clock.h"
#include "sales/GoodsSale.h"
#include "uicommon/DialogRunner.h"

#include <QDialog>

#include <memory>

class TDm;
class Prompter;
class AmountField;

namespace Ui {
class TFrmDansunPay;
}

// "고객 매출": one product line sold to the current member. The goods catalogue on the left
// fills the line; "적용" posts it with its points, anything else writes nothing.
class TFrmDansunPay : public QDialog
{
    Q_OBJECT
public:
    TFrmDansunPay(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmDansunPay() override;

    Ui::TFrmDansunPay *ui() const { return m_ui.get(); }
    void setClock(Clock clock);

    // Enter or double-click in the catalogue
    void pickProduct();
    // leaving the quantity: amount = price × quantity, paid = amount
    void edSuExit();
    // leaving the paid amount: owed = amount − paid
    void edInPayExit();
    void btnOkClick();

private:
    std::unique_ptr<Ui::TFrmDansunPay> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    Clock m_clock;
    AmountField *m_danga = nullptr;
    AmountField *m_su = nullptr;
    AmountField *m_outPay = nullptr;
    AmountField *m_inPay = nullptr;
    AmountField *m_miPay = nullptr;
};
