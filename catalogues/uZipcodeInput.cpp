#include "catalogues/uZipcodeInput.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueOps.h"
#include "data/TTable.h"
#include "ui_uZipcodeInput.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"

TFrmZipcodeInput::TFrmZipcodeInput(TDm &dm, Prompter &prompter, TTable &zipcodes, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmZipcodeInput>())
    , m_binder(std::make_unique<FieldBinder>(&zipcodes))
    , m_dm(dm)
    , m_prompter(prompter)
    , m_table(zipcodes)
{
    m_ui->setupUi(this);
    m_binder->bind(m_ui->edSido, QStringLiteral("Sido"));
    m_binder->bind(m_ui->edGugun, QStringLiteral("Gugun"));
    m_binder->bind(m_ui->edDong, QStringLiteral("Dong"));
    m_binder->bind(m_ui->edRi, QStringLiteral("Ri"));
    m_binder->bind(m_ui->edBunji, QStringLiteral("Bunji"));
    m_binder->bind(m_ui->edIland, QStringLiteral("iland"));
    m_binder->bind(m_ui->edAbulk, QStringLiteral("abulk"));
    m_binder->bind(m_ui->edZipcode, QStringLiteral("Zipcode"));
    m_binder->load();
    KeyNav::install(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmZipcodeInput::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edSido->setFocus();
}

TFrmZipcodeInput::~TFrmZipcodeInput() = default;

void TFrmZipcodeInput::btnOkClick()
{
    m_binder->store();
    const OpResult r = CatalogueOps::postRow(m_table);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}

void TFrmZipcodeInput::done(int result)
{
    if (result != QDialog::Accepted)
        m_table.cancel();
    QDialog::done(result);
}
