#pragma once

#include <QDialog>

#include <memory>

class AmountField;
class Prompter;
class TDm;

namespace Ui {
class TFrmAccountEdit;
}

// "출납 수정": one stored entry. Enter in the code field goes to the chart beside it; Enter
// or a double-click there takes the account's code and name. "저장" writes the entry and
// recomputes every balance (the bar at the bottom shows how far), "취 소" changes nothing.
class TFrmAccountEdit : public QDialog
{
    Q_OBJECT
public:
    // shows the entry with this number; ok() is false when there is none
    TFrmAccountEdit(TDm &dm, Prompter &prompter, qint64 num, QWidget *parent = nullptr);
    ~TFrmAccountEdit() override;

    Ui::TFrmAccountEdit *ui() const { return m_ui.get(); }
    bool ok() const { return m_found; }

    void btnSaveClick(); // "저장"

private:
    void chooseAccount();
    void edTextEnter();

    std::unique_ptr<Ui::TFrmAccountEdit> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    qint64 m_num;
    bool m_found = false;
    AmountField *m_inpay = nullptr;
    AmountField *m_outpay = nullptr;
};
