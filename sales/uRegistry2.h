#pragma once

#include "base/Clock.h"
#include "sales/Registration.h"

#include <QDialog>

#include <functional>
#include <memory>

class TDm;
class Prompter;

namespace Ui {
class TFrmRegistry2;
}

// The coupon sale dialog ("쿠폰 판매"): sale date, what was sold, amount, number of uses and
// payment kind for the current coupon member. "적용" posts the sale with the member's totals
// in one step and closes; "취소" or closing the dialog writes nothing.
class TFrmRegistry2 : public QDialog
{
    Q_OBJECT
public:
    TFrmRegistry2(TDm &dm, Prompter &prompter, const CouponDraft &draft, QWidget *parent = nullptr);
    ~TFrmRegistry2() override;

    Ui::TFrmRegistry2 *ui() const { return m_ui.get(); }
    const CouponDraft &draft() const { return m_draft; }
    // the clock of the posting time (the system clock by default)
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void btnOkClick();
    void btnCancelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFrmRegistry2> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    CouponDraft m_draft;
    Clock m_clock;
};
