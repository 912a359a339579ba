/*
 * Edits one DbUserList row through dName and Level bindings, plus two unbound password edits. The
 * constructor never calls append or edit, so the caller must have put the row in that state. The
 * caller enables or disables the name and level widgets through the two setters. OK stores the
 * bound fields, then passes the row and both password texts to StaffAccounts::saveEntry.
 */
#include "core/uUserInput.h"

#include "base/Prompter.h"
#include "core/Login.h"
#include "data/uDm.h"
#include "ui_uUserInput.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"

TFrmUserInput::TFrmUserInput(TDm &dm, Prompter &prompter, QWidget *parent)
    : RowEditDialog(*dm.DbUserList, parent)
    , m_ui(std::make_unique<Ui::TFrmUserInput>())
    , m_binder(std::make_unique<FieldBinder>(dm.DbUserList))
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_binder->bind(m_ui->edName, QStringLiteral("dName"));
    m_binder->bind(m_ui->cbLevel, QStringLiteral("Level"));
    m_binder->load();
    KeyNav::install(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmUserInput::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmUserInput::~TFrmUserInput() = default;

void TFrmUserInput::setLevelEnabled(bool enabled)
{
    m_ui->cbLevel->setEnabled(enabled);
}

void TFrmUserInput::setNameEnabled(bool enabled)
{
    m_ui->edName->setEnabled(enabled);
}

void TFrmUserInput::btnOkClick()
{
    // The password edits are not bound, so their text reaches only saveEntry.
    m_binder->store();
    acceptPosted(StaffAccounts::saveEntry(row(), m_ui->edPasswd->text(), m_ui->edConfirm->text()),
                 m_prompter, Prompter::Kind::Information);
}
