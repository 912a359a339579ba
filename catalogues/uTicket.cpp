#include "catalogues/uTicket.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/CatalogueUi.h"
#include "catalogues/uTicketInput.h"
#include "data/uDm.h"
#include "ui_uTicket.h"

TFrmTicket::TFrmTicket(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmTicket>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->btnAdd->setToolTip(QStringLiteral("입장권을 추가로 등록합니다.\r\n단축키 : INSERT"));
    m_ui->btnEdit->setToolTip(QStringLiteral("선택한 입장권 내용를 수정합니다.\r\n단축키 :Enter"));
    m_ui->btnDelete->setToolTip(QStringLiteral("선택된 입장권을  삭제합니다.\r\n단축키 : DELETE "));
    m_ui->btnClose->setToolTip(QStringLiteral("화면을 닫습니다.\r\n단축키:ESC"));
    m_ui->DBGrid1->setDataSet(m_dm.DbTicket, m_dm.DsTicket);
    connect(m_ui->btnAdd, &QPushButton::clicked, this, &TFrmTicket::btnAddClick);
    connect(m_ui->btnEdit, &QPushButton::clicked, this, &TFrmTicket::btnEditClick);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFrmTicket::btnDeleteClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    CatalogueUi::connectListKeys(m_ui->DBGrid1, {[this] { btnAddClick(); },
                                                 [this] { btnEditClick(); },
                                                 [this] { btnDeleteClick(); },
                                                 {},
                                                 [this] { close(); }});
    m_dm.DbTicket->first();
    m_ui->DBGrid1->setFocus();
}

TFrmTicket::~TFrmTicket() = default;

void TFrmTicket::openEntry()
{
    TFrmTicketInput dlg(m_dm, m_prompter, this);
    dlg.exec();
    m_ui->DBGrid1->setFocus();
}

void TFrmTicket::btnAddClick()
{
    const OpResult r = CatalogueOps::appendCatalogueRow(m_dm, CatalogueOps::Catalogue::Ticket);
    if (!r) {
        if (!r.message.isEmpty())
            m_prompter.warning(r.message);
        return;
    }
    openEntry();
}

void TFrmTicket::btnEditClick()
{
    TTable *t = m_dm.DbTicket;
    if (t->isEmpty() || !t->edit())
        return;
    openEntry();
}

void TFrmTicket::btnDeleteClick()
{
    // asked only when there is a current ticket
    if (m_dm.DbTicket->isEmpty())
        return;
    if (!m_prompter.confirm(QStringLiteral("입장권을 삭제히시겠습니까?")))
        return;
    const OpResult r = CatalogueOps::deleteCurrentRow(*m_dm.DbTicket);
    if (!r && !r.message.isEmpty())
        m_prompter.error(r.message);
}
