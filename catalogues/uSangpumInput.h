#pragma once

#include "catalogues/CatalogueUi.h"

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmSangpumInput;
}

// One product, on the row of DbSangMast being added or edited.
class TFrmSangpumInput : public CatalogueUi::EntryDialog
{
    Q_OBJECT
public:
    TFrmSangpumInput(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmSangpumInput() override;

    Ui::TFrmSangpumInput *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TFrmSangpumInput> m_ui;
};
