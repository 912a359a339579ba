#pragma once

#include "base/OpResult.h"
#include "base/Prompter.h"
#include "uicommon/RowEditDialog.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class DbGrid;
class FieldBinder;
class QAbstractButton;
class QLineEdit;
class TDataSetModel;
class TTable;

// What the catalogue windows share: the list windows' body, the entry dialogs' body, the keys
// of their lists and the price fields.
namespace CatalogueWindows {

// Entering the field shows the amount without its thousands separators, ready to edit.
void stripSeparatorsOnEntry(QLineEdit *edit);

// The commands a list answers from the keyboard; an empty one leaves its key alone.
struct ListKeys
{
    std::function<void()> add;    // Insert
    std::function<void()> edit;   // Enter
    std::function<void()> remove; // Delete
    std::function<void()> find;   // Space
    std::function<void()> close;  // Escape
};
void connectListKeys(DbGrid *grid, const ListKeys &keys);

// A catalogue list window: a grid over one table object, with buttons and keys to add
// (Insert), edit (Enter), delete (Delete), find (Space, where the list has it) and close
// (Escape). Adding starts a new row and editing puts the current row in edit; both open the
// window's entry dialog on it. Deleting asks first.
class ListWindow : public QDialog
{
    Q_OBJECT
public:
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnFindClick();

protected:
    struct List
    {
        DbGrid *grid = nullptr;
        TTable *table = nullptr;
        TDataSetModel *model = nullptr;
        QStringList columns; // empty: every visible field
        QAbstractButton *add = nullptr;
        QAbstractButton *edit = nullptr;
        QAbstractButton *remove = nullptr;
        QAbstractButton *find = nullptr; // none: the list has no find
        QAbstractButton *close = nullptr;
        // tool tips of the add, edit and delete buttons (none: the form's own); the close
        // button's is the same in every list
        QString addTip, editTip, removeTip;
        // starts the new row; a failure with a message is shown as a warning
        std::function<OpResult()> append;
        // the entry dialog over the row being added or edited
        std::function<std::unique_ptr<QDialog>()> entry;
        QString confirmDelete;
        Prompter::Kind confirmKind = Prompter::Kind::Confirmation;
        // the input box of the find command and what it does with the text
        QString findCaption, findPrompt;
        std::function<void(const QString &)> findText;
    };

    // the grid and the buttons of a list form, which every list form names alike
    template <class Form> static List listOf(Form *form)
    {
        List list;
        list.grid = form->DBGrid1;
        list.add = form->btnAdd;
        list.edit = form->btnEdit;
        list.remove = form->btnDelete;
        list.close = form->btnClose;
        return list;
    }

    ListWindow(Prompter &prompter, QWidget *parent);
    // after the form is set up: shows the table from its first row and connects the commands
    void setUpList(List list);
    Prompter &prompter() const { return m_prompter; }

private:
    void openEntry();

    Prompter &m_prompter;
    List m_list;
};

// A catalogue entry dialog over the row its list window started or put in edit: the editors
// bound to the row's fields, OK posting the row and Cancel dropping it.
class EntryDialog : public RowEditDialog
{
    Q_OBJECT
public:
    ~EntryDialog() override;

    void btnOkClick();

protected:
    EntryDialog(TTable &row, Prompter &prompter, QWidget *parent);

    // Binds each editor to its field and shows the row's values. The price field shows its
    // amount without separators when entered, and OK refuses a price that is not a number.
    void bindFields(std::initializer_list<std::pair<QWidget *, const char *>> fields,
                    QLineEdit *price = nullptr);
    void connectButtons(QAbstractButton *ok, QAbstractButton *cancel);
    // what the row takes beyond its editors, just before it is posted
    virtual void completeRow() {}

    FieldBinder &binder() const { return *m_binder; }
    Prompter &prompter() const { return m_prompter; }

private:
    Prompter &m_prompter;
    std::unique_ptr<FieldBinder> m_binder;
    bool m_price = false;
};

} // namespace CatalogueWindows
