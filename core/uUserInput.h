#pragma once

#include "uicommon/RowEditDialog.h"

#include <memory>

class TDm;
class Prompter;
class FieldBinder;

namespace Ui {
class TFrmUserInput;
}

// Entry of one staff account on the UserList row the list put in insert or edit state.
// OK posts it, anything else cancels it.
class TFrmUserInput : public RowEditDialog
{
    Q_OBJECT
public:
    TFrmUserInput(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmUserInput() override;

    Ui::TFrmUserInput *ui() const { return m_ui.get(); }
    void setLevelEnabled(bool enabled);
    void setNameEnabled(bool enabled);
    void btnOkClick();

private:
    std::unique_ptr<Ui::TFrmUserInput> m_ui;
    std::unique_ptr<FieldBinder> m_binder;
    TDm &m_dm;
    Prompter &m_prompter;
};
