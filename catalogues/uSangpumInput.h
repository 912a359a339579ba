#pragma once

#include "catalogues/CatalogueWindows.h"

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmSangpumInput;
}

// One product, on the row of DbSangMast being added or edited.
class TFrmSangpumInput : public CatalogueWindows::EntryDialog
{
    Q_OBJECT
public:
    TFrmSangpumInput(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmSangpumInput() override;

    Ui::TFrmSangpumInput *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TFrmSangpumInput> m_ui;
};
