#pragma once

#include "catalogues/CatalogueWindows.h"

#include <QDialog>

#include <memory>

class Prompter;
class TDataSetModel;
class TDm;
class TTable;

namespace Ui {
class TFrmZipcode;
}

// The zip-code directory: list, add, edit, delete, and find by town. The table is not one
// of the data module's: the window opens its own object over it and closes it again.
class TFrmZipcode : public CatalogueWindows::ListWindow
{
    Q_OBJECT
public:
    TFrmZipcode(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmZipcode() override;

    Ui::TFrmZipcode *ui() const { return m_ui.get(); }
    TTable *table() const { return m_table; }

private:
    std::unique_ptr<Ui::TFrmZipcode> m_ui;
    TDm &m_dm;
    TTable *m_table = nullptr;
    TDataSetModel *m_model = nullptr;
};
