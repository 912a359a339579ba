/*
 * Sets up the goods list over DbSangMast and DsSangMast. Unlike the other catalogue lists here, it
 * has a find button, and the text typed into its input box goes to CatalogueOps::findGoods
 * together with the table.
 */
#include "catalogues/uSangPum.h"

#include "catalogues/CatalogueOps.h"
#include "catalogues/uSangpumInput.h"
#include "data/uDm.h"
#include "ui_uSangPum.h"

TFrmSangPum::TFrmSangPum(TDm &dm, Prompter &prompter, QWidget *parent)
    : ListWindow(prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmSangPum>())
    , m_dm(dm)
{
    m_ui->setupUi(this);
    List list = listOf(m_ui.get());
    list.table = m_dm.DbSangMast;
    list.model = m_dm.DsSangMast;
    // Setting find is what turns on the Space key and the find button; the other lists leave it
    // empty.
    list.find = m_ui->btnFind;
    list.addTip = QStringLiteral("추가로 상품을 등록합니다.\r\n단축키 : INSERT");
    list.editTip = QStringLiteral("선택한  상품  내용를 수정합니다.\r\n단축키 :Enter");
    list.removeTip = QStringLiteral("선택된  상품을  삭제합니다.\r\n단축키 : DELETE ");
    list.append = [this] {
        return CatalogueOps::appendCatalogueRow(m_dm, CatalogueOps::Catalogue::Goods);
    };
    list.entry = [this, &prompter] {
        return std::make_unique<TFrmSangpumInput>(m_dm, prompter, this);
    };
    list.confirmDelete = QStringLiteral("상품을 삭제하시겠습니까?");
    list.findCaption = QStringLiteral("상품찾기");
    list.findPrompt = QStringLiteral("상품명을 입력하세요");
    list.findText = [this](const QString &name) {
        CatalogueOps::findGoods(*m_dm.DbSangMast, name);
    };
    setUpList(std::move(list));
}

TFrmSangPum::~TFrmSangPum() = default;
