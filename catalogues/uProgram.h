#pragma once

#include "catalogues/CatalogueWindows.h"

#include <QDialog>

#include <memory>

class Prompter;
class QKeyEvent;
class TDm;

namespace Ui {
class TFrmProgram;
}

// The programme catalogue: what a period member can register for, with its price and the
// four basic items it is classified by.
class TFrmProgram : public CatalogueWindows::ListWindow
{
    Q_OBJECT
public:
    TFrmProgram(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmProgram() override;

    Ui::TFrmProgram *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TFrmProgram> m_ui;
    TDm &m_dm;
};
