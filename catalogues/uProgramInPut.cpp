#include "catalogues/uProgramInPut.h"

#include "data/uDm.h"
#include "ui_uProgramInPut.h"
#include "uicommon/KeyNav.h"
#include "uicommon/PickList.h"

TFrmProgramInPut::TFrmProgramInPut(TDm &dm, Prompter &prompter, QWidget *parent)
    : EntryDialog(*dm.DbProgram, prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmProgramInPut>())
    , m_dm(dm)
{
    m_ui->setupUi(this);
    m_ui->lblHint->setText(
        QStringLiteral("<- 왼쪽 입력란에서\r\n     엔터하면 선택할 \r\n     수 있습니다."));
    bindFields({{m_ui->edProgramCode, "ProgramCode"},
                {m_ui->edProgramName, "ProgramName"},
                {m_ui->edGubunCode, "GubunCode"},
                {m_ui->edGubun, "Gubun"},
                {m_ui->edDaesangCode, "DaesangCode"},
                {m_ui->edDaesang, "Daesang"},
                {m_ui->edTimeCode, "TimeCode"},
                {m_ui->edProgramTime, "ProgramTime"},
                {m_ui->edWeekCode, "WeekCode"},
                {m_ui->edWeek, "Week"},
                {m_ui->edPay, "Pay"}},
               m_ui->edPay);

    m_picks = {
        {m_dm.DbGubun, m_dm.DsGubun, QStringLiteral("GubunCode"), QStringLiteral("Gubun"),
         m_ui->edGubunCode, m_ui->edGubun, m_ui->edDaesangCode},
        {m_dm.DbDaesang, m_dm.DsDaesang, QStringLiteral("DaesangCode"), QStringLiteral("Daesang"),
         m_ui->edDaesangCode, m_ui->edDaesang, m_ui->edTimeCode},
        {m_dm.DbProgramTime, m_dm.DsProgramtime, QStringLiteral("TimeCode"),
         QStringLiteral("ProgramTime"), m_ui->edTimeCode, m_ui->edProgramTime, m_ui->edWeekCode},
        {m_dm.DbWeek, m_dm.DsWeek, QStringLiteral("WeekCode"), QStringLiteral("Week"),
         m_ui->edWeekCode, m_ui->edWeek, m_ui->edPay},
    };
    // the pick list opens under the code field, on the row of the code it holds
    m_pick = new PickList(this);
    m_pick->setObjectName(QStringLiteral("pickList"));
    connect(m_pick, &PickList::picked, this, &TFrmProgramInPut::choosePick);

    m_nav = KeyNav::install(this);
    for (int i = 0; i < m_picks.size(); ++i)
        m_nav->setEnterAction(m_picks.at(i).codeEdit, [this, i] { showPick(i); });

    connectButtons(m_ui->btnOk, m_ui->btnCancel);
    m_ui->edProgramName->setFocus();
}

TFrmProgramInPut::~TFrmProgramInPut() = default;

void TFrmProgramInPut::showPick(int which)
{
    const Pick &p = m_picks.at(which);
    m_pickIndex = which;
    m_pick->setDataSet(p.table, p.model);
    m_pick->setColumns({p.codeField, p.valueField});
    m_pick->popUp(p.codeEdit, p.codeField, p.codeEdit->text().trimmed());
}

void TFrmProgramInPut::choosePick()
{
    if (m_pickIndex < 0)
        return;
    const Pick &p = m_picks.at(m_pickIndex);
    if (p.table->isEmpty()) {
        hidePick();
        return;
    }
    p.codeEdit->setText(p.table->text(p.codeField));
    p.valueEdit->setText(p.table->text(p.valueField));
    m_pick->dismiss(false);
    m_pickIndex = -1;
    // on to the next field as Enter goes: its text selected, ready to be typed over
    p.next->setFocus(Qt::TabFocusReason);
}

void TFrmProgramInPut::hidePick()
{
    m_pick->dismiss(m_pickIndex >= 0);
    m_pickIndex = -1;
}
