#include "catalogues/uTicketInput.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/CatalogueUi.h"
#include "data/uDm.h"
#include "ui_uTicketInput.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"

TFrmTicketInput::TFrmTicketInput(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmTicketInput>())
    , m_binder(std::make_unique<FieldBinder>(dm.DbTicket))
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_binder->bind(m_ui->edProgramCode, QStringLiteral("ProgramCode"));
    m_binder->bind(m_ui->edProgramName, QStringLiteral("ProgramName"));
    m_binder->bind(m_ui->edPay, QStringLiteral("Pay"));
    m_binder->load();
    CatalogueUi::stripSeparatorsOnEntry(m_ui->edPay);
    KeyNav::install(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmTicketInput::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edProgramName->setFocus();
}

TFrmTicketInput::~TFrmTicketInput() = default;

void TFrmTicketInput::btnOkClick()
{
    if (!m_binder->store()) {
        m_prompter.warning(QStringLiteral("금액을 숫자로 입력하세요."));
        return;
    }
    const OpResult r = CatalogueOps::postRow(*m_dm.DbTicket);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}

void TFrmTicketInput::done(int result)
{
    if (result != QDialog::Accepted)
        m_dm.DbTicket->cancel();
    QDialog::done(result);
}
