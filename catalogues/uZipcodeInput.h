#pragma once

#include <QDialog>

#include <memory>

class FieldBinder;
class Prompter;
class TDm;
class TTable;

namespace Ui {
class TFrmZipcodeInput;
}

// One zip code with the address parts it covers, on the row of the zip-code window's own
// table object being added or edited.
class TFrmZipcodeInput : public QDialog
{
    Q_OBJECT
public:
    TFrmZipcodeInput(TDm &dm, Prompter &prompter, TTable &zipcodes, QWidget *parent = nullptr);
    ~TFrmZipcodeInput() override;

    Ui::TFrmZipcodeInput *ui() const { return m_ui.get(); }
    void btnOkClick();
    void done(int result) override;

private:
    std::unique_ptr<Ui::TFrmZipcodeInput> m_ui;
    std::unique_ptr<FieldBinder> m_binder;
    TDm &m_dm;
    Prompter &m_prompter;
    TTable &m_table;
};
