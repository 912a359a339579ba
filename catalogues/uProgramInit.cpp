/*
 * Shows the four basic-item lists in one dialog, each on its own grid with add, edit and delete
 * buttons. The constructor ties each BasicList value to its grid, model and buttons. Every command
 * passes that value on to CatalogueOps, which picks the table and the texts; Prompter asks for
 * input or confirmation and reports failures. After add, and after edit or delete on a list that
 * has rows, focus returns to that list's grid.
 */
#include "catalogues/uProgramInit.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueWindows.h"
#include "data/uDm.h"
#include "ui_uProgramInit.h"

using CatalogueOps::BasicList;

TFrmProgramInit::TFrmProgramInit(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmProgramInit>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    struct Panel
    {
        BasicList list;
        TDataSetModel *model;
        QPushButton *add;
        QPushButton *edit;
        QPushButton *remove;
    };
    const Panel panels[] = {
        {BasicList::Category, m_dm.DsGubun, m_ui->btnGubunAdd, m_ui->btnGubunEdit,
         m_ui->btnGubunDelete},
        {BasicList::Target, m_dm.DsDaesang, m_ui->btnDaesangAdd, m_ui->btnDaesangEdit,
         m_ui->btnDaesangDelete},
        {BasicList::Period, m_dm.DsProgramtime, m_ui->btnTimeAdd, m_ui->btnTimeEdit,
         m_ui->btnTimeDelete},
        {BasicList::Weekdays, m_dm.DsWeek, m_ui->btnWeekAdd, m_ui->btnWeekEdit,
         m_ui->btnWeekDelete},
    };
    for (const Panel &p : panels) {
        // The lambdas outlive the local panels array, so each one captures its own copy of the
        // kind.
        const BasicList list = p.list;
        DbGrid *g = grid(list);
        g->setDataSet(CatalogueOps::basicTable(m_dm, list), p.model);
        connect(p.add, &QPushButton::clicked, this, [this, list] { addItem(list); });
        connect(p.edit, &QPushButton::clicked, this, [this, list] { editItem(list); });
        connect(p.remove, &QPushButton::clicked, this, [this, list] { deleteItem(list); });
        // every panel's list also answers the keys of the other catalogue lists
        CatalogueWindows::connectListKeys(g, {[this, list] { addItem(list); },
                                              [this, list] { editItem(list); },
                                              [this, list] { deleteItem(list); },
                                              {},
                                              [this] { close(); }});
        // Each table is put on its first row once its panel is wired, so every list opens at its
        // top.
        CatalogueOps::basicTable(m_dm, list)->first();
    }
    m_ui->gridGubun->setFocus();
}

TFrmProgramInit::~TFrmProgramInit() = default;

DbGrid *TFrmProgramInit::grid(BasicList list) const
{
    switch (list) {
    case BasicList::Category:
        return m_ui->gridGubun;
    case BasicList::Target:
        return m_ui->gridDaesang;
    case BasicList::Period:
        return m_ui->gridTime;
    case BasicList::Weekdays:
        return m_ui->gridWeek;
    }
    // Reached only for a value outside the four kinds.
    return nullptr;
}

void TFrmProgramInit::addItem(BasicList list)
{
    const CatalogueOps::BasicListText &texts = CatalogueOps::basicListText(list);
    QString value;
    // A cancelled input box changes nothing, and a failure that carries no message is silent.
    if (m_prompter.input(texts.addCaption, texts.addPrompt, value)) {
        const OpResult r = CatalogueOps::addBasicItem(m_dm, list, value);
        if (!r && !r.message.isEmpty())
            m_prompter.warning(r.message);
    }
    grid(list)->setFocus();
}

void TFrmProgramInit::editItem(BasicList list)
{
    TTable *t = CatalogueOps::basicTable(m_dm, list);
    // Returning here also skips the refocus, so focus stays where it was.
    if (t->isEmpty())
        return; // nothing to edit: the list stays as it is
    const CatalogueOps::BasicListText &texts = CatalogueOps::basicListText(list);
    // The box opens with the current row's value, so OK without typing sends it unchanged.
    QString value = t->text(texts.valueField);
    if (m_prompter.input(texts.editCaption, texts.editPrompt, value)) {
        const OpResult r = CatalogueOps::changeBasicItem(m_dm, list, value);
        if (!r && !r.message.isEmpty())
            m_prompter.warning(r.message);
    }
    grid(list)->setFocus();
}

void TFrmProgramInit::deleteItem(BasicList list)
{
    TTable *t = CatalogueOps::basicTable(m_dm, list);
    if (t->isEmpty())
        return;
    if (m_prompter.confirm(CatalogueOps::basicListText(list).deleteQuestion)) {
        const OpResult r = CatalogueOps::deleteBasicItem(m_dm, list);
        // Unlike add and edit, a failed delete is reported as an error.
        if (!r && !r.message.isEmpty())
            m_prompter.error(r.message);
    }
    grid(list)->setFocus();
}
