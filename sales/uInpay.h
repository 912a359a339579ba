#pragma once

#include "base/Clock.h"
#include "uicommon/DialogRunner.h"

#include <QDialog>

#include <memory>

class TDm;
class Prompter;
class AmountField;

namespace Ui {
class TFrmInpay;
}

// "미수금 입금": a payment of the current member. "적용" posts it, anything else writes
// nothing.
class TFrmInpay : public QDialog
{
    Q_OBJECT
public:
    TFrmInpay(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmInpay() override;

    Ui::TFrmInpay *ui() const { return m_ui.get(); }
    // the clock; the payment date shows its day
    void setClock(Clock clock);
    void btnOkClick();

private:
    std::unique_ptr<Ui::TFrmInpay> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    Clock m_clock;
    AmountField *m_amount = nullptr;
};
