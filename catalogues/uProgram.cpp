#include "catalogues/uProgram.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/CatalogueUi.h"
#include "catalogues/uProgramInPut.h"
#include "data/uDm.h"
#include "ui_uProgram.h"

TFrmProgram::TFrmProgram(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmProgram>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->btnAdd->setToolTip(QStringLiteral("프로그램을 추가로 등록합니다.\r\n단축키 : INSERT"));
    m_ui->btnEdit->setToolTip(
        QStringLiteral("선택한  프로그램  내용를 수정합니다.\r\n단축키 :Enter"));
    m_ui->btnDelete->setToolTip(
        QStringLiteral("선택된  프로그램을  삭제합니다.\r\n단축키 : DELETE "));
    m_ui->btnClose->setToolTip(QStringLiteral("화면을 닫습니다.\r\n단축키:ESC"));
    m_ui->DBGrid1->setDataSet(m_dm.DbProgram, m_dm.DsProgram);
    m_ui->DBGrid1->setColumns({QStringLiteral("ProgramName"), QStringLiteral("Pay"),
                               QStringLiteral("Daesang"), QStringLiteral("Gubun"),
                               QStringLiteral("Week"), QStringLiteral("ProgramTime")});
    connect(m_ui->btnAdd, &QPushButton::clicked, this, &TFrmProgram::btnAddClick);
    connect(m_ui->btnEdit, &QPushButton::clicked, this, &TFrmProgram::btnEditClick);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFrmProgram::btnDeleteClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    CatalogueUi::connectListKeys(m_ui->DBGrid1, {[this] { btnAddClick(); },
                                                 [this] { btnEditClick(); },
                                                 [this] { btnDeleteClick(); },
                                                 {},
                                                 [this] { close(); }});
    m_dm.DbProgram->first();
    m_ui->DBGrid1->setFocus();
}

TFrmProgram::~TFrmProgram() = default;

void TFrmProgram::openEntry()
{
    TFrmProgramInPut dlg(m_dm, m_prompter, this);
    dlg.exec();
    m_ui->DBGrid1->setFocus();
}

void TFrmProgram::btnAddClick()
{
    const OpResult r = CatalogueOps::appendCatalogueRow(m_dm, CatalogueOps::Catalogue::Program);
    if (!r) {
        if (!r.message.isEmpty())
            m_prompter.warning(r.message);
        return;
    }
    openEntry();
}

void TFrmProgram::btnEditClick()
{
    TTable *t = m_dm.DbProgram;
    if (t->isEmpty() || !t->edit())
        return;
    openEntry();
}

void TFrmProgram::btnDeleteClick()
{
    if (m_dm.DbProgram->isEmpty())
        return;
    if (!m_prompter.confirm(QStringLiteral("선태된 프로그램이 삭제 됩니다.\r\r 삭제할까요?")))
        return;
    const OpResult r = CatalogueOps::deleteCurrentRow(*m_dm.DbProgram);
    if (!r && !r.message.isEmpty())
        m_prompter.error(r.message);
}
