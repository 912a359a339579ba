/*
 * Holds the machinery the catalogue windows share: the comma filter, the list keys, ListWindow and
 * EntryDialog. ListWindow wires a grid and its buttons to add, edit, delete and an optional find.
 * setUpList must run first, because every handler reads m_list. Adding calls the list's append
 * callback and editing puts the current row in edit mode; either way a fresh dialog from
 * m_list.entry works on that pending row. EntryDialog binds widgets to the row's fields, and its
 * OK stores them, completes the row and posts it.
 */
#include "catalogues/CatalogueWindows.h"

#include "catalogues/CatalogueOps.h"
#include "data/TTable.h"
#include "uicommon/DbGrid.h"
#include "uicommon/FieldBinder.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace CatalogueWindows {

namespace {

class SeparatorStripper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                QString t = edit->text();
                if (t.contains(QLatin1Char(','))) {
                    t.remove(QLatin1Char(','));
                    edit->setText(t);
                }
            }
        }
        // The event still reaches the edit after its text has changed.
        return false;
    }
};

} // namespace

void stripSeparatorsOnEntry(QLineEdit *edit)
{
    edit->installEventFilter(new SeparatorStripper(edit));
}

void connectListKeys(DbGrid *grid, const ListKeys &keys)
{
    QObject::connect(grid, &DbGrid::keyPressed, grid, [keys](QKeyEvent *event) {
        // Only unmodified or keypad keys are handled.
        if (event->modifiers() & ~Qt::KeypadModifier)
            return;
        const std::function<void()> *action = nullptr;
        switch (event->key()) {
        case Qt::Key_Insert:
            action = &keys.add;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            action = &keys.edit;
            break;
        case Qt::Key_Delete:
            action = &keys.remove;
            break;
        case Qt::Key_Space:
            action = &keys.find;
            break;
        case Qt::Key_Escape:
            action = &keys.close;
            break;
        default:
            return;
        }
        // A key whose command is empty is neither accepted nor acted on.
        if (!*action)
            return;
        // taken here, so that the dialog around the list does not see it as well
        event->accept();
        (*action)();
    });
}

ListWindow::ListWindow(Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_prompter(prompter)
{
}

void ListWindow::setUpList(List list)
{
    m_list = std::move(list);
    const List &l = m_list;
    // Tooltips are set only when addTip is given. Edit and delete then take their own tips, and
    // close takes a fixed one.
    if (!l.addTip.isEmpty()) {
        l.add->setToolTip(l.addTip);
        l.edit->setToolTip(l.editTip);
        l.remove->setToolTip(l.removeTip);
        l.close->setToolTip(QStringLiteral("화면을 닫습니다.\r\n단축키:ESC"));
    }
    l.grid->setDataSet(l.table, l.model);
    if (!l.columns.isEmpty())
        l.grid->setColumns(l.columns);
    connect(l.add, &QAbstractButton::clicked, this, &ListWindow::btnAddClick);
    connect(l.edit, &QAbstractButton::clicked, this, &ListWindow::btnEditClick);
    connect(l.remove, &QAbstractButton::clicked, this, &ListWindow::btnDeleteClick);
    // find is optional. Without it there is no find button connection and Space stays unmapped.
    if (l.find)
        connect(l.find, &QAbstractButton::clicked, this, &ListWindow::btnFindClick);
    connect(l.close, &QAbstractButton::clicked, this, &QDialog::close);
    ListKeys keys{[this] { btnAddClick(); },
                  [this] { btnEditClick(); },
                  [this] { btnDeleteClick(); },
                  {},
                  [this] { close(); }};
    if (l.find)
        keys.find = [this] { btnFindClick(); };
    connectListKeys(l.grid, keys);
    // Moving to the first row gives edit and delete a current row from the start.
    l.table->first();
    l.grid->setFocus();
}

void ListWindow::openEntry()
{
    // A fresh entry dialog is made for each opening and deleted when this returns.
    const std::unique_ptr<QDialog> dlg = m_list.entry();
    dlg->exec();
    m_list.grid->setFocus();
}

void ListWindow::btnAddClick()
{
    const OpResult r = m_list.append();
    // An empty message means a quiet refusal; otherwise a warning shows, and no dialog opens.
    if (!r) {
        if (!r.message.isEmpty())
            m_prompter.warning(r.message);
        return;
    }
    openEntry();
}

void ListWindow::btnEditClick()
{
    TTable *t = m_list.table;
    // An empty table, or a row that refuses edit mode, opens no dialog.
    if (t->isEmpty() || !t->edit())
        return;
    openEntry();
}

void ListWindow::btnDeleteClick()
{
    // on an empty list there is nothing to ask about
    if (m_list.table->isEmpty())
        return;
    // The question and its kind come from the list, so each catalogue words its own confirmation.
    if (!m_prompter.confirm(m_list.confirmDelete, m_list.confirmKind))
        return;
    const OpResult r = CatalogueOps::deleteCurrentRow(*m_list.table);
    if (!r && !r.message.isEmpty())
        m_prompter.error(r.message);
}

void ListWindow::btnFindClick()
{
    if (!m_list.findText)
        return;
    QString text;
    // findText runs only when the input box is confirmed, and it gets the typed text as is.
    if (m_prompter.input(m_list.findCaption, m_list.findPrompt, text))
        m_list.findText(text);
    m_list.grid->setFocus();
}

EntryDialog::EntryDialog(TTable &row, Prompter &prompter, QWidget *parent)
    : RowEditDialog(row, parent)
    , m_prompter(prompter)
    , m_binder(std::make_unique<FieldBinder>(&row))
{
}

EntryDialog::~EntryDialog() = default;

// Every field is loaded right after binding, so all fields must be bound in this one call. A price
// edit, when given, gets the comma filter and marks the dialog as having a price.
void EntryDialog::bindFields(std::initializer_list<std::pair<QWidget *, const char *>> fields,
                             QLineEdit *price)
{
    for (const auto &[editor, field] : fields)
        m_binder->bind(editor, QString::fromLatin1(field));
    m_binder->load();
    if (price) {
        stripSeparatorsOnEntry(price);
        m_price = true;
    }
}

void EntryDialog::connectButtons(QAbstractButton *ok, QAbstractButton *cancel)
{
    connect(ok, &QAbstractButton::clicked, this, &EntryDialog::btnOkClick);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void EntryDialog::btnOkClick()
{
    // the binder refuses only a number field holding text that is not a number
    if (!m_binder->store() && m_price) {
        m_prompter.warning(QStringLiteral("금액을 숫자로 입력하세요."));
        return;
    }
    // completeRow runs after the binder's values are in the row and before the post. The post's
    // result then goes to acceptPosted with the prompter.
    completeRow();
    acceptPosted(CatalogueOps::postRow(row()), m_prompter);
}

} // namespace CatalogueWindows
