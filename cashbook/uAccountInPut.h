#pragma once

#include <QDate>
#include <QDialog>

#include <memory>
#include <optional>

class AmountField;
class Prompter;
class TDm;
namespace CashBook {
struct Entry;
}

namespace Ui {
class TFrmAccountInPut;
}

// "출납": new cash-book entries, one after the other. The code field finds the account in
// the chart beside it; leaving it takes that account's code and name. "계속F8" stores the
// entry and starts the next one on the same day without recomputing the balances; "저장F9"
// stores it, recomputes every balance and closes; "취 소" (Escape) gives up the entry being
// typed.
class TFrmAccountInPut : public QDialog
{
    Q_OBJECT
public:
    TFrmAccountInPut(TDm &dm, Prompter &prompter, const QDate &today, QWidget *parent = nullptr);
    ~TFrmAccountInPut() override;

    Ui::TFrmAccountInPut *ui() const { return m_ui.get(); }
    // entries stored since the dialog opened
    int stored() const { return m_stored; }

    void btnContinueClick(); // "계속F8"
    void btnSaveClick();     // "저장F9"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edCodeChange(const QString &text);
    void edCodeExit();
    void chooseAccount();
    void edTextEnter();
    std::optional<CashBook::Entry> gather();
    bool store(bool recompute);

    std::unique_ptr<Ui::TFrmAccountInPut> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    AmountField *m_inpay = nullptr;
    AmountField *m_outpay = nullptr;
    QString m_code; // the account's code taken into the entry
    int m_stored = 0;
};
