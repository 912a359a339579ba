/*
 * Sets up the trainer list over DbDamdang and DsDamdang. ListWindow supplies the grid, keys and
 * buttons; this file fills in the table, the tool tips, row creation through CatalogueOps, the
 * delete question and a factory for the TFrmDamdangInput entry dialog.
 */
#include "catalogues/uDamdang.h"

#include "catalogues/CatalogueOps.h"
#include "catalogues/uDamdangInput.h"
#include "data/uDm.h"
#include "ui_uDamdang.h"

TFrmDamdang::TFrmDamdang(TDm &dm, Prompter &prompter, QWidget *parent)
    : ListWindow(prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmDamdang>())
    , m_dm(dm)
{
    m_ui->setupUi(this);
    List list = listOf(m_ui.get());
    list.table = m_dm.DbDamdang;
    list.model = m_dm.DsDamdang;
    list.addTip = QStringLiteral("담당자를 신규로 등록합니다.\r\n단축키 : INSERT");
    list.editTip = QStringLiteral("선택한 담당자 정보를 수정합니다.\r\n단축키 :Enter");
    list.removeTip = QStringLiteral("선택된 담당자를  삭제합니다.\r\n단축키 : DELETE ");
    list.append = [this] {
        return CatalogueOps::appendCatalogueRow(m_dm, CatalogueOps::Catalogue::Trainer);
    };
    list.entry = [this, &prompter] {
        auto dlg = std::make_unique<TFrmDamdangInput>(m_dm, prompter, this);
        // m_today stays an invalid QDate until setToday is called, so by default the dialog keeps
        // its own current date.
        if (m_today.isValid())
            dlg->setToday(m_today);
        return dlg;
    };
    list.confirmDelete = QStringLiteral("선택된 트레이너를 삭제하시겠습니까?");
    setUpList(std::move(list));
}

TFrmDamdang::~TFrmDamdang() = default;

void TFrmDamdang::setToday(const QDate &today)
{
    m_today = today;
}
