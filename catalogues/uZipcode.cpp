/*
 * Builds the zip-code list window. It opens its own table object over the Zipcode table, wraps it
 * in a model, and describes the columns, add, edit, delete and find behaviour to the base list
 * window through setUpList. The destructor detaches the grid and closes the table object the
 * constructor opened.
 */
#include "catalogues/uZipcode.h"

#include "catalogues/CatalogueOps.h"
#include "catalogues/uZipcodeInput.h"
#include "data/uDm.h"
#include "ui_uZipcode.h"

TFrmZipcode::TFrmZipcode(TDm &dm, Prompter &prompter, QWidget *parent)
    : ListWindow(prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmZipcode>())
    , m_dm(dm)
{
    m_ui->setupUi(this);
    m_table = new TTable(m_dm.Database, QStringLiteral("Zipcode"), this);
    // An open failure is only reported, and construction continues with the table object closed.
    if (!m_table->open())
        prompter.error(m_table->lastError());
    m_model = new TDataSetModel(m_table, this);
    List list = listOf(m_ui.get());
    list.table = m_table;
    list.model = m_model;
    list.columns = {QStringLiteral("Zipcode"), QStringLiteral("Sido"), QStringLiteral("Gugun"),
                    QStringLiteral("Dong"),    QStringLiteral("Ri"),   QStringLiteral("iland"),
                    QStringLiteral("Bunji"),   QStringLiteral("abulk")};
    list.find = m_ui->btnFind;
    // a new zip code has no code of its own to take
    list.append = [this] {
        return m_table->append() ? OpResult::success() : OpResult::failure(QString());
    };
    list.entry = [this, &prompter] {
        return std::make_unique<TFrmZipcodeInput>(m_dm, prompter, *m_table, this);
    };
    list.confirmDelete = QStringLiteral("선택된 우편번호가 삭제됩니다.\r\r우편번호를 삭제할까요?");
    list.confirmKind = Prompter::Kind::Warning;
    list.findCaption = QStringLiteral("우편번호 찾기");
    list.findPrompt = QStringLiteral("읍면동을 입력하세요");
    // Finding by town is handed to CatalogueOps::findTown on this window's own table object.
    list.findText = [this](const QString &town) { CatalogueOps::findTown(*m_table, town); };
    setUpList(std::move(list));
}

TFrmZipcode::~TFrmZipcode()
{
    // The grid lets go of the table before the table closes, so it no longer holds a closed data
    // set.
    m_ui->DBGrid1->setDataSet(nullptr);
    m_table->close();
}
