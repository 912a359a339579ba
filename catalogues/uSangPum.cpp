#include "catalogues/uSangPum.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/CatalogueUi.h"
#include "catalogues/uSangpumInput.h"
#include "data/uDm.h"
#include "ui_uSangPum.h"

TFrmSangPum::TFrmSangPum(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmSangPum>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->btnAdd->setToolTip(QStringLiteral("추가로 상품을 등록합니다.\r\n단축키 : INSERT"));
    m_ui->btnEdit->setToolTip(QStringLiteral("선택한  상품  내용를 수정합니다.\r\n단축키 :Enter"));
    m_ui->btnDelete->setToolTip(QStringLiteral("선택된  상품을  삭제합니다.\r\n단축키 : DELETE "));
    m_ui->btnClose->setToolTip(QStringLiteral("화면을 닫습니다.\r\n단축키:ESC"));
    m_ui->DBGrid1->setDataSet(m_dm.DbSangMast, m_dm.DsSangMast);
    connect(m_ui->btnAdd, &QPushButton::clicked, this, &TFrmSangPum::btnAddClick);
    connect(m_ui->btnEdit, &QPushButton::clicked, this, &TFrmSangPum::btnEditClick);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFrmSangPum::btnDeleteClick);
    connect(m_ui->btnFind, &QPushButton::clicked, this, &TFrmSangPum::btnFindClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    CatalogueUi::connectListKeys(m_ui->DBGrid1,
                                 {[this] { btnAddClick(); }, [this] { btnEditClick(); },
                                  [this] { btnDeleteClick(); }, [this] { btnFindClick(); },
                                  [this] { close(); }});
    m_dm.DbSangMast->first();
    m_ui->DBGrid1->setFocus();
}

TFrmSangPum::~TFrmSangPum() = default;

void TFrmSangPum::openEntry()
{
    TFrmSangpumInput dlg(m_dm, m_prompter, this);
    dlg.exec();
    m_ui->DBGrid1->setFocus();
}

void TFrmSangPum::btnAddClick()
{
    const OpResult r = CatalogueOps::appendCatalogueRow(m_dm, CatalogueOps::Catalogue::Goods);
    if (!r) {
        if (!r.message.isEmpty())
            m_prompter.warning(r.message);
        return;
    }
    openEntry();
}

void TFrmSangPum::btnEditClick()
{
    TTable *t = m_dm.DbSangMast;
    if (t->isEmpty() || !t->edit())
        return;
    openEntry();
}

void TFrmSangPum::btnDeleteClick()
{
    // on an empty list there is nothing to ask about
    if (m_dm.DbSangMast->isEmpty())
        return;
    if (!m_prompter.confirm(QStringLiteral("상품을 삭제하시겠습니까?")))
        return;
    const OpResult r = CatalogueOps::deleteCurrentRow(*m_dm.DbSangMast);
    if (!r && !r.message.isEmpty())
        m_prompter.error(r.message);
}

void TFrmSangPum::btnFindClick()
{
    QString name;
    if (m_prompter.input(QStringLiteral("상품찾기"), QStringLiteral("상품명을 입력하세요"), name))
        CatalogueOps::findGoods(*m_dm.DbSangMast, name);
    m_ui->DBGrid1->setFocus();
}
