#pragma once

#include "base/Clock.h"
#include "sales/Locker.h"
#include "uicommon/DialogRunner.h"

#include <QDialog>

#include <memory>

class TDm;
class Prompter;
class AmountField;

namespace Ui {
class TFrmManRaca;
}

// "라카": one locker. A free locker is given to the member ("부여", "취소"); a held one is
// taken back ("회수") or gets new dates, fee and deposit ("변경"). Closing the window any
// other way writes nothing.
class TFrmManRaca : public QDialog
{
    Q_OBJECT
public:
    TFrmManRaca(TDm &dm, Prompter &prompter, const LockerEntry &entry, QWidget *parent = nullptr);
    ~TFrmManRaca() override;

    Ui::TFrmManRaca *ui() const { return m_ui.get(); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    LockerEntry::Mode mode() const { return m_entry.mode; }

    // "부여" or "회수"
    void btnFirstClick();
    // "취소" or "변경"
    void btnSecondClick();

private:
    // the dialog's fields into the entry; false when fee or deposit is no number
    bool gather(LockerEntry &entry);
    void finish(const OpResult &r);

    std::unique_ptr<Ui::TFrmManRaca> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    LockerEntry m_entry;
    Clock m_clock;
    AmountField *m_pay = nullptr;
    AmountField *m_prePay = nullptr;
};
