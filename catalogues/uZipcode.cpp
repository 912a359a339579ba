#include "catalogues/uZipcode.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/CatalogueUi.h"
#include "catalogues/uZipcodeInput.h"
#include "data/uDm.h"
#include "ui_uZipcode.h"

TFrmZipcode::TFrmZipcode(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmZipcode>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_table = new TTable(m_dm.Database, QStringLiteral("Zipcode"), this);
    if (!m_table->open())
        m_prompter.error(m_table->lastError());
    m_model = new TDataSetModel(m_table, this);
    m_ui->DBGrid1->setDataSet(m_table, m_model);
    m_ui->DBGrid1->setColumns({QStringLiteral("Zipcode"), QStringLiteral("Sido"),
                               QStringLiteral("Gugun"), QStringLiteral("Dong"),
                               QStringLiteral("Ri"), QStringLiteral("iland"),
                               QStringLiteral("Bunji"), QStringLiteral("abulk")});
    connect(m_ui->btnAdd, &QPushButton::clicked, this, &TFrmZipcode::btnAddClick);
    connect(m_ui->btnEdit, &QPushButton::clicked, this, &TFrmZipcode::btnEditClick);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFrmZipcode::btnDeleteClick);
    connect(m_ui->btnFind, &QPushButton::clicked, this, &TFrmZipcode::btnFindClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    CatalogueUi::connectListKeys(m_ui->DBGrid1,
                                 {[this] { btnAddClick(); }, [this] { btnEditClick(); },
                                  [this] { btnDeleteClick(); }, [this] { btnFindClick(); },
                                  [this] { close(); }});
    m_ui->DBGrid1->setFocus();
}

TFrmZipcode::~TFrmZipcode()
{
    m_ui->DBGrid1->setDataSet(nullptr);
    m_table->close();
}

void TFrmZipcode::openEntry()
{
    TFrmZipcodeInput dlg(m_dm, m_prompter, *m_table, this);
    dlg.exec();
    m_ui->DBGrid1->setFocus();
}

void TFrmZipcode::btnAddClick()
{
    if (!m_table->append())
        return;
    openEntry();
}

void TFrmZipcode::btnEditClick()
{
    if (m_table->isEmpty() || !m_table->edit())
        return;
    openEntry();
}

void TFrmZipcode::btnDeleteClick()
{
    if (m_table->isEmpty())
        return;
    if (m_prompter.ask(Prompter::Kind::Warning,
                       QStringLiteral("선택된 우편번호가 삭제됩니다.\r\r우편번호를 삭제할까요?")) !=
        Prompter::Answer::Yes)
        return;
    const OpResult r = CatalogueOps::deleteCurrentRow(*m_table);
    if (!r && !r.message.isEmpty())
        m_prompter.error(r.message);
}

void TFrmZipcode::btnFindClick()
{
    QString town;
    if (m_prompter.input(QStringLiteral("우편번호 찾기"), QStringLiteral("읍면동을 입력하세요"),
                         town))
        CatalogueOps::findTown(*m_table, town);
    m_ui->DBGrid1->setFocus();
}
