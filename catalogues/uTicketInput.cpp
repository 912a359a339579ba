/*
 * Binds a DbTicket row by programme code, name and price, with edPay as the price field whose
 * amount must be a number on OK; focus starts on the name.
 */
#include "catalogues/uTicketInput.h"

#include "data/uDm.h"
#include "ui_uTicketInput.h"
#include "uicommon/KeyNav.h"

TFrmTicketInput::TFrmTicketInput(TDm &dm, Prompter &prompter, QWidget *parent)
    : EntryDialog(*dm.DbTicket, prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmTicketInput>())
{
    m_ui->setupUi(this);
    bindFields({{m_ui->edProgramCode, "ProgramCode"},
                {m_ui->edProgramName, "ProgramName"},
                {m_ui->edPay, "Pay"}},
               m_ui->edPay);
    KeyNav::install(this);
    connectButtons(m_ui->btnOk, m_ui->btnCancel);
    m_ui->edProgramName->setFocus();
}

TFrmTicketInput::~TFrmTicketInput() = default;
