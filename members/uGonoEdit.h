#pragma once

#include <QDialog>

#include <memory>

class TDm;
class Prompter;

namespace Ui {
class TFrmGonoEdit;
}

// Gives the member that the entry form is editing a new number; the member's history, its
// locker and its photo follow. Opened by the entry form's "변경".
class TFrmGonoEdit : public QDialog
{
    Q_OBJECT
public:
    TFrmGonoEdit(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmGonoEdit() override;

    Ui::TFrmGonoEdit *ui() const { return m_ui.get(); }
    void btnChangeClick();

private:
    std::unique_ptr<Ui::TFrmGonoEdit> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
};
