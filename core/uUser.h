#pragma once

#include "uicommon/RowEditDialog.h"

#include <memory>

class TDm;
class Prompter;
class FieldBinder;

namespace Ui {
class TFrmUser;
}

// The club's business profile: the one User row. "적용" saves; closing otherwise discards.
class TFrmUser : public RowEditDialog
{
    Q_OBJECT
public:
    TFrmUser(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmUser() override;

    Ui::TFrmUser *ui() const { return m_ui.get(); }
    void btnApplyClick();

private:
    std::unique_ptr<Ui::TFrmUser> m_ui;
    std::unique_ptr<FieldBinder> m_binder;
    TDm &m_dm;
    Prompter &m_prompter;
};
