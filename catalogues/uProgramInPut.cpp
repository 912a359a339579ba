#include "catalogues/uProgramInPut.h"

#include "base/Prompter.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/CatalogueUi.h"
#include "data/uDm.h"
#include "ui_uProgramInPut.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"
#include "uicommon/PickList.h"

TFrmProgramInPut::TFrmProgramInPut(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmProgramInPut>())
    , m_binder(std::make_unique<FieldBinder>(dm.DbProgram))
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->lblHint->setText(
        QStringLiteral("<- 왼쪽 입력란에서\r\n     엔터하면 선택할 \r\n     수 있습니다."));
    const std::pair<QLineEdit *, const char *> fields[] = {
        {m_ui->edProgramCode, "ProgramCode"},
        {m_ui->edProgramName, "ProgramName"},
        {m_ui->edGubunCode, "GubunCode"},
        {m_ui->edGubun, "Gubun"},
        {m_ui->edDaesangCode, "DaesangCode"},
        {m_ui->edDaesang, "Daesang"},
        {m_ui->edTimeCode, "TimeCode"},
        {m_ui->edProgramTime, "ProgramTime"},
        {m_ui->edWeekCode, "WeekCode"},
        {m_ui->edWeek, "Week"},
        {m_ui->edPay, "Pay"},
    };
    for (const auto &[edit, field] : fields)
        m_binder->bind(edit, QString::fromLatin1(field));
    m_binder->load();
    CatalogueUi::stripSeparatorsOnEntry(m_ui->edPay);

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

    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmProgramInPut::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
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

void TFrmProgramInPut::btnOkClick()
{
    if (!m_binder->store()) {
        m_prompter.warning(QStringLiteral("금액을 숫자로 입력하세요."));
        return;
    }
    const OpResult r = CatalogueOps::postRow(*m_dm.DbProgram);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}

void TFrmProgramInPut::done(int result)
{
    // closing in any way but OK leaves nothing half-made
    if (result != QDialog::Accepted)
        m_dm.DbProgram->cancel();
    QDialog::done(result);
}
