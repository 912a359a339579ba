/*
 * Edits one zip-code row on the table object passed in by the zip-code window. Each edit box is
 * bound to its column, key navigation is installed, and OK and Cancel go through the base entry
 * dialog.
 */
#include "catalogues/uZipcodeInput.h"

#include "ui_uZipcodeInput.h"
#include "uicommon/KeyNav.h"

TFrmZipcodeInput::TFrmZipcodeInput(TDm &, Prompter &prompter, TTable &zipcodes, QWidget *parent)
    : EntryDialog(zipcodes, prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmZipcodeInput>())
{
    m_ui->setupUi(this);
    bindFields({{m_ui->edSido, "Sido"},
                {m_ui->edGugun, "Gugun"},
                {m_ui->edDong, "Dong"},
                {m_ui->edRi, "Ri"},
                {m_ui->edBunji, "Bunji"},
                {m_ui->edIland, "iland"},
                {m_ui->edAbulk, "abulk"},
                {m_ui->edZipcode, "Zipcode"}});
    KeyNav::install(this);
    connectButtons(m_ui->btnOk, m_ui->btnCancel);
    // Typing starts at Sido, not at the Zipcode box that is bound last.
    m_ui->edSido->setFocus();
}

TFrmZipcodeInput::~TFrmZipcodeInput() = default;
