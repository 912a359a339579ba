/*
 * Binds the code, name and price of the current DbSangMast row to the dialog's editors, with edPay
 * as the checked price field, and wires OK and Cancel.
 */
#include "catalogues/uSangpumInput.h"

#include "data/uDm.h"
#include "ui_uSangpumInput.h"
#include "uicommon/KeyNav.h"

TFrmSangpumInput::TFrmSangpumInput(TDm &dm, Prompter &prompter, QWidget *parent)
    : EntryDialog(*dm.DbSangMast, prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmSangpumInput>())
{
    m_ui->setupUi(this);
    bindFields({{m_ui->edSangCode, "SangCode"},
                {m_ui->edSangPumName, "SangPumName"},
                {m_ui->edPay, "Pay"}},
               m_ui->edPay);
    KeyNav::install(this);
    connectButtons(m_ui->btnOk, m_ui->btnCancel);
    m_ui->edSangPumName->setFocus();
}

TFrmSangpumInput::~TFrmSangpumInput() = default;
