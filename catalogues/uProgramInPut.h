#pragma once

#include "catalogues/CatalogueWindows.h"

#include <memory>

class KeyNav;
class PickList;
class Prompter;
class QLineEdit;
class TDataSetModel;
class TDm;
class TTable;

namespace Ui {
class TFrmProgramInPut;
}

// One programme of the catalogue, on the row of DbProgram being added or edited. Enter in
// one of the four code fields opens the matching basic-item list beside it; a choice copies
// code and value and moves on to the next field.
class TFrmProgramInPut : public CatalogueWindows::EntryDialog
{
    Q_OBJECT
public:
    TFrmProgramInPut(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmProgramInPut() override;

    Ui::TFrmProgramInPut *ui() const { return m_ui.get(); }
    // the pick list of the code fields (hidden until Enter in one of them)
    PickList *pickList() const { return m_pick; }

private:
    struct Pick
    {
        TTable *table;
        TDataSetModel *model;
        QString codeField;
        QString valueField;
        QLineEdit *codeEdit;
        QLineEdit *valueEdit;
        QWidget *next;
    };
    void showPick(int which);
    void choosePick();
    void hidePick();

    std::unique_ptr<Ui::TFrmProgramInPut> m_ui;
    TDm &m_dm;
    KeyNav *m_nav = nullptr;
    PickList *m_pick = nullptr;
    QList<Pick> m_picks;
    int m_pickIndex = -1;
};
