/*
 * Lists the DbUserList accounts in a grid of dName and Level. Add, Edit and Delete, from buttons
 * or from the Insert, Enter and Delete keys on the grid, first pass the StaffAccounts checks. Add
 * and Edit put the table in insert or edit state, then open a modal TFrmUserInput with the widgets
 * the checks allow. Delete asks for confirmation and reports a failed delete with the table's last
 * error.
 */
#include "core/uUserList.h"

#include "base/LoginState.h"
#include "base/Prompter.h"
#include "core/Login.h"
#include "core/uUserInput.h"
#include "data/uDm.h"
#include "ui_uUserList.h"

#include <QKeyEvent>

TFrmUserList::TFrmUserList(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmUserList>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->DBGrid1->setDataSet(m_dm.DbUserList, m_dm.DsUserList);
    m_ui->DBGrid1->setColumns({QStringLiteral("dName"), QStringLiteral("Level")});
    m_ui->DBGrid1->setColumnWidth(m_dm.DbUserList->fieldIndex(QStringLiteral("dName")), 180);
    connect(m_ui->btnAdd, &QPushButton::clicked, this, &TFrmUserList::btnAddClick);
    connect(m_ui->btnEdit, &QPushButton::clicked, this, &TFrmUserList::btnEditClick);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFrmUserList::btnDeleteClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->DBGrid1, &DbGrid::keyPressed, this, &TFrmUserList::DBGrid1KeyDown);
    // Starts on the first row, so Enter or Edit acts on a defined record.
    m_dm.DbUserList->first();
    m_ui->DBGrid1->setFocus();
}

TFrmUserList::~TFrmUserList() = default;

void TFrmUserList::DBGrid1KeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnEditClick();
        break;
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Insert:
        btnAddClick();
        break;
    case Qt::Key_Delete:
        btnDeleteClick();
        break;
    // Any other key returns before accept and leaves the event as the grid passed it.
    default:
        return;
    }
    event->accept();
}

void TFrmUserList::openEntry(bool levelEnabled, bool nameEnabled)
{
    TFrmUserInput dlg(m_dm, m_prompter, this);
    dlg.setLevelEnabled(levelEnabled);
    dlg.setNameEnabled(nameEnabled);
    // exec blocks until the entry dialog closes; focus then returns to the grid so the keys work
    // again.
    dlg.exec();
    m_ui->DBGrid1->setFocus();
}

void TFrmUserList::btnAddClick()
{
    const OpResult r = StaffAccounts::mayAdd();
    if (!r) {
        m_prompter.info(r.message);
        return;
    }
    TTable *users = m_dm.DbUserList;
    users->append();
    // A new account starts at LevelRestricted. Both widgets are enabled, so the user may still
    // change it.
    users->setText(QStringLiteral("Level"), LevelRestricted);
    openEntry(true, true);
}

void TFrmUserList::btnEditClick()
{
    TTable *users = m_dm.DbUserList;
    // An empty list has no current row, so Edit does nothing.
    if (users->isEmpty())
        return;
    const QString name = users->text(QStringLiteral("dName"));
    const OpResult r = StaffAccounts::mayEdit(name);
    if (!r) {
        m_prompter.info(r.message);
        return;
    }
    users->edit();
    // The enabled widgets depend on the account's name, which was read before edit().
    openEntry(StaffAccounts::levelEditable(name), StaffAccounts::nameEditable(name));
}

void TFrmUserList::btnDeleteClick()
{
    TTable *users = m_dm.DbUserList;
    if (users->isEmpty())
        return;
    const OpResult r = StaffAccounts::mayDelete(users->text(QStringLiteral("dName")));
    if (!r) {
        // A refusal whose message starts with "마스터" is shown as an error; any other refusal is
        // shown as information.
        if (r.message.startsWith(QStringLiteral("마스터")))
            m_prompter.error(r.message);
        else
            m_prompter.info(r.message);
        return;
    }
    if (m_prompter.confirm(QStringLiteral("선택된 관리자가 삭제됩니다.\r\r관리자를 삭제할까요?"))) {
        if (!users->deleteRecord())
            m_prompter.error(users->lastError());
    }
}
