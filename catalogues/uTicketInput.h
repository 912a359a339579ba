#pragma once

#include "catalogues/CatalogueWindows.h"

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmTicketInput;
}

// One day ticket, on the row of DbTicket being added or edited.
class TFrmTicketInput : public CatalogueWindows::EntryDialog
{
    Q_OBJECT
public:
    TFrmTicketInput(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmTicketInput() override;

    Ui::TFrmTicketInput *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TFrmTicketInput> m_ui;
};
