/*
 * Sets up the programme list over DbProgram and DsProgram. It gives ListWindow the tool tips, row
 * creation through CatalogueOps, the delete question and a factory for TFrmProgramInPut; this list
 * has no find command.
 */
#include "catalogues/uProgram.h"

#include "catalogues/CatalogueOps.h"
#include "catalogues/uProgramInPut.h"
#include "data/uDm.h"
#include "ui_uProgram.h"

TFrmProgram::TFrmProgram(TDm &dm, Prompter &prompter, QWidget *parent)
    : ListWindow(prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmProgram>())
    , m_dm(dm)
{
    m_ui->setupUi(this);
    List list = listOf(m_ui.get());
    list.table = m_dm.DbProgram;
    list.model = m_dm.DsProgram;
    // Only these six fields are shown, in this order, so the code fields that the entry dialog
    // binds stay out of the grid.
    list.columns = {QStringLiteral("ProgramName"), QStringLiteral("Pay"),
                    QStringLiteral("Daesang"),     QStringLiteral("Gubun"),
                    QStringLiteral("Week"),        QStringLiteral("ProgramTime")};
    list.addTip = QStringLiteral("프로그램을 추가로 등록합니다.\r\n단축키 : INSERT");
    list.editTip = QStringLiteral("선택한  프로그램  내용를 수정합니다.\r\n단축키 :Enter");
    list.removeTip = QStringLiteral("선택된  프로그램을  삭제합니다.\r\n단축키 : DELETE ");
    list.append = [this] {
        return CatalogueOps::appendCatalogueRow(m_dm, CatalogueOps::Catalogue::Program);
    };
    list.entry = [this, &prompter] {
        return std::make_unique<TFrmProgramInPut>(m_dm, prompter, this);
    };
    list.confirmDelete = QStringLiteral("선태된 프로그램이 삭제 됩니다.\r\r 삭제할까요?");
    setUpList(std::move(list));
}

TFrmProgram::~TFrmProgram() = default;
