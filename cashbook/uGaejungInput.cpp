/*
 * Edits the pending DbGaejung row through a FieldBinder. The constructor loads the row's code,
 * name and in/out fields into the widgets. OK stores them back and posts through
 * CashBook::postAccount. done cancels the row on any result other than accepted.
 */
#include "cashbook/uGaejungInput.h"

#include "base/Prompter.h"
#include "cashbook/CashBook.h"
#include "data/uDm.h"
#include "ui_uGaejungInput.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"

TFrmGaejungInput::TFrmGaejungInput(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmGaejungInput>())
    , m_binder(std::make_unique<FieldBinder>(dm.DbGaejung))
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_binder->bind(m_ui->edGaejungCode, QStringLiteral("GaejungCode"));
    m_binder->bind(m_ui->edGaejungName, QStringLiteral("GaejungName"));
    m_binder->bind(m_ui->cbInorOut, QStringLiteral("InorOut"));
    m_binder->load();
    KeyNav::install(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmGaejungInput::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edGaejungName->setFocus();
}

TFrmGaejungInput::~TFrmGaejungInput() = default;

void TFrmGaejungInput::btnOkClick()
{
    // Widget values reach the row before the post. A failed post shows its message and keeps the
    // dialog open with the row still pending.
    m_binder->store();
    const OpResult r = CashBook::postAccount(m_dm);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}

void TFrmGaejungInput::done(int result)
{
    // Cancel, Escape and closing the window all end here, so the pending insert or edit is dropped
    // whichever way the dialog is left.
    if (result != QDialog::Accepted)
        m_dm.DbGaejung->cancel();
    QDialog::done(result);
}
