#pragma once

#include <QDialog>

#include <memory>

class FieldBinder;
class Prompter;
class TDm;

namespace Ui {
class TFrmTicketInput;
}

// One day ticket, on the row of DbTicket being added or edited.
class TFrmTicketInput : public QDialog
{
    Q_OBJECT
public:
    TFrmTicketInput(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmTicketInput() override;

    Ui::TFrmTicketInput *ui() const { return m_ui.get(); }
    void btnOkClick();
    void done(int result) override;

private:
    std::unique_ptr<Ui::TFrmTicketInput> m_ui;
    std::unique_ptr<FieldBinder> m_binder;
    TDm &m_dm;
    Prompter &m_prompter;
};
