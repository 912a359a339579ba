/*
 * Combines the two period edits with a grid over the data module's shared programme table, showing
 * its code, name and pay columns. OK, Cancel or activating a grid row closes the dialog, while the
 * dates come back as text. Each show resets the dates to the first and last day of today's month.
 */
#include "reports/uSelectDateProgram.h"

#include "base/Routines.h"
#include "data/uDm.h"
#include "reports/uSelectDate.h"
#include "ui_uSelectDateProgram.h"
#include "uicommon/KeyNav.h"

TFrmSelectDateProgram::TFrmSelectDateProgram(TDm &dm, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmSelectDateProgram>())
    , m_dm(dm)
{
    m_ui->setupUi(this);
    SetupPeriodEdit(m_ui->sDate);
    SetupPeriodEdit(m_ui->edate);
    // The grid moves the shared table's cursor, so the row left current is seen by every other
    // user of DbProgram.
    m_ui->DBGrid1->setDataSet(m_dm.DbProgram, m_dm.DsProgram);
    m_ui->DBGrid1->setColumns(
        {QStringLiteral("ProgramCode"), QStringLiteral("ProgramName"), QStringLiteral("Pay")});
    connect(m_ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row accepts at once, leaving that row current.
    connect(m_ui->DBGrid1, &DbGrid::rowActivated, this, &QDialog::accept);
    // Enter walks the two dates to the list of programmes and on to "적용"
    KeyNav::install(this);
    m_ui->sDate->setFocus();
}

TFrmSelectDateProgram::~TFrmSelectDateProgram() = default;

QString TFrmSelectDateProgram::startText() const
{
    return DateText(m_ui->sDate->date());
}

QString TFrmSelectDateProgram::endText() const
{
    return DateText(m_ui->edate->date());
}

void TFrmSelectDateProgram::showEvent(QShowEvent *event)
{
    // Falls back to the system date when setToday was not given a valid day.
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    m_ui->sDate->setDate(FirstOfMonth(today));
    m_ui->edate->setDate(LastOfMonth(today));
    QDialog::showEvent(event);
}
