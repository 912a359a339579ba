#pragma once

#include "catalogues/CatalogueOps.h"

#include <QDialog>

#include <memory>

class DbGrid;
class Prompter;
class TDm;

namespace Ui {
class TFrmProgramInit;
}

// The four basic-item lists a programme is classified by: categories, target groups,
// periods in months and weekday sets. Each panel adds, edits and deletes its own list;
// codes are given here, values are typed in an input box.
class TFrmProgramInit : public QDialog
{
    Q_OBJECT
public:
    TFrmProgramInit(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmProgramInit() override;

    Ui::TFrmProgramInit *ui() const { return m_ui.get(); }
    DbGrid *grid(CatalogueOps::BasicList list) const;

    void addItem(CatalogueOps::BasicList list);
    void editItem(CatalogueOps::BasicList list);
    void deleteItem(CatalogueOps::BasicList list);

private:
    std::unique_ptr<Ui::TFrmProgramInit> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
};
