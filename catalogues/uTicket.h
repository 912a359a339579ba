#pragma once

#include "catalogues/CatalogueWindows.h"

#include <QDialog>

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmTicket;
}

// The day tickets sold at the desk to visitors who are not members.
class TFrmTicket : public CatalogueWindows::ListWindow
{
    Q_OBJECT
public:
    TFrmTicket(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmTicket() override;

    Ui::TFrmTicket *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TFrmTicket> m_ui;
    TDm &m_dm;
};
