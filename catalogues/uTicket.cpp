/*
 * Sets up the ticket list over DbTicket and DsTicket. It gives ListWindow its tool tips, row
 * creation through CatalogueOps, the delete question and a factory for TFrmTicketInput; there is
 * no find command, and every visible field is shown.
 */
#include "catalogues/uTicket.h"

#include "catalogues/CatalogueOps.h"
#include "catalogues/uTicketInput.h"
#include "data/uDm.h"
#include "ui_uTicket.h"

TFrmTicket::TFrmTicket(TDm &dm, Prompter &prompter, QWidget *parent)
    : ListWindow(prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmTicket>())
    , m_dm(dm)
{
    m_ui->setupUi(this);
    List list = listOf(m_ui.get());
    list.table = m_dm.DbTicket;
    list.model = m_dm.DsTicket;
    list.addTip = QStringLiteral("입장권을 추가로 등록합니다.\r\n단축키 : INSERT");
    list.editTip = QStringLiteral("선택한 입장권 내용를 수정합니다.\r\n단축키 :Enter");
    list.removeTip = QStringLiteral("선택된 입장권을  삭제합니다.\r\n단축키 : DELETE ");
    list.append = [this] {
        return CatalogueOps::appendCatalogueRow(m_dm, CatalogueOps::Catalogue::Ticket);
    };
    list.entry = [this, &prompter] {
        return std::make_unique<TFrmTicketInput>(m_dm, prompter, this);
    };
    list.confirmDelete = QStringLiteral("입장권을 삭제히시겠습니까?");
    setUpList(std::move(list));
}

TFrmTicket::~TFrmTicket() = default;
