#include "catalogues/uSangpumInput.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/CatalogueUi.h"
#include "data/uDm.h"
#include "ui_uSangpumInput.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"

TFrmSangpumInput::TFrmSangpumInput(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmSangpumInput>())
    , m_binder(std::make_unique<FieldBinder>(dm.DbSangMast))
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_binder->bind(m_ui->edSangCode, QStringLiteral("SangCode"));
    m_binder->bind(m_ui->edSangPumName, QStringLiteral("SangPumName"));
    m_binder->bind(m_ui->edPay, QStringLiteral("Pay"));
    m_binder->load();
    CatalogueUi::stripSeparatorsOnEntry(m_ui->edPay);
    KeyNav::install(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmSangpumInput::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edSangPumName->setFocus();
}

TFrmSangpumInput::~TFrmSangpumInput() = default;

void TFrmSangpumInput::btnOkClick()
{
    if (!m_binder->store()) {
        m_prompter.warning(QStringLiteral("금액을 숫자로 입력하세요."));
        return;
    }
    const OpResult r = CatalogueOps::postRow(*m_dm.DbSangMast);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}

void TFrmSangpumInput::done(int result)
{
    if (result != QDialog::Accepted)
        m_dm.DbSangMast->cancel();
    QDialog::done(result);
}
