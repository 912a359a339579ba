/*
 * Declares the goods list window, which holds its UI form and the data module its constructor
 * uses.
 */
#pragma once

#include "catalogues/CatalogueWindows.h"

#include <QDialog>

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmSangPum;
}

// The goods sold to members, with their selling prices.
class TFrmSangPum : public CatalogueWindows::ListWindow
{
    Q_OBJECT
public:
    TFrmSangPum(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmSangPum() override;

    Ui::TFrmSangPum *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TFrmSangPum> m_ui;
    // Not owned; it must outlive the window.
    TDm &m_dm;
};
