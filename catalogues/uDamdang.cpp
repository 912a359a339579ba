#include "catalogues/uDamdang.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/CatalogueUi.h"
#include "catalogues/uDamdangInput.h"
#include "data/uDm.h"
#include "ui_uDamdang.h"

TFrmDamdang::TFrmDamdang(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmDamdang>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->btnAdd->setToolTip(QStringLiteral("담당자를 신규로 등록합니다.\r\n단축키 : INSERT"));
    m_ui->btnEdit->setToolTip(QStringLiteral("선택한 담당자 정보를 수정합니다.\r\n단축키 :Enter"));
    m_ui->btnDelete->setToolTip(QStringLiteral("선택된 담당자를  삭제합니다.\r\n단축키 : DELETE "));
    m_ui->btnClose->setToolTip(QStringLiteral("화면을 닫습니다.\r\n단축키:ESC"));
    m_ui->DBGrid1->setDataSet(m_dm.DbDamdang, m_dm.DsDamdang);
    connect(m_ui->btnAdd, &QPushButton::clicked, this, &TFrmDamdang::btnAddClick);
    connect(m_ui->btnEdit, &QPushButton::clicked, this, &TFrmDamdang::btnEditClick);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFrmDamdang::btnDeleteClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    CatalogueUi::connectListKeys(m_ui->DBGrid1, {[this] { btnAddClick(); },
                                                 [this] { btnEditClick(); },
                                                 [this] { btnDeleteClick(); },
                                                 {},
                                                 [this] { close(); }});
    m_dm.DbDamdang->first();
    m_ui->DBGrid1->setFocus();
}

TFrmDamdang::~TFrmDamdang() = default;

void TFrmDamdang::setToday(const QDate &today)
{
    m_today = today;
}

void TFrmDamdang::openEntry()
{
    TFrmDamdangInput dlg(m_dm, m_prompter, this);
    if (m_today.isValid())
        dlg.setToday(m_today);
    dlg.exec();
    m_ui->DBGrid1->setFocus();
}

void TFrmDamdang::btnAddClick()
{
    const OpResult r = CatalogueOps::appendCatalogueRow(m_dm, CatalogueOps::Catalogue::Trainer);
    if (!r) {
        if (!r.message.isEmpty())
            m_prompter.warning(r.message);
        return;
    }
    openEntry();
}

void TFrmDamdang::btnEditClick()
{
    TTable *t = m_dm.DbDamdang;
    if (t->isEmpty() || !t->edit())
        return;
    openEntry();
}

void TFrmDamdang::btnDeleteClick()
{
    if (m_dm.DbDamdang->isEmpty())
        return;
    if (!m_prompter.confirm(QStringLiteral("선택된 트레이너를 삭제하시겠습니까?")))
        return;
    const OpResult r = CatalogueOps::deleteCurrentRow(*m_dm.DbDamdang);
    if (!r && !r.message.isEmpty())
        m_prompter.error(r.message);
}
