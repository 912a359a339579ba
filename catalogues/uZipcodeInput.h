#pragma once

#include "catalogues/CatalogueWindows.h"

#include <memory>

class Prompter;
class TDm;
class TTable;

namespace Ui {
class TFrmZipcodeInput;
}

// One zip code with the address parts it covers, on the row of the zip-code window's own
// table object being added or edited.
class TFrmZipcodeInput : public CatalogueWindows::EntryDialog
{
    Q_OBJECT
public:
    TFrmZipcodeInput(TDm &dm, Prompter &prompter, TTable &zipcodes, QWidget *parent = nullptr);
    ~TFrmZipcodeInput() override;

    Ui::TFrmZipcodeInput *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TFrmZipcodeInput> m_ui;
};
