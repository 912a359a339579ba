/*
 * Sets up the period date edits and the plain date-range dialog. Each show resets both dates to
 * the first and last day of the given today's month, or of the system date when none was set, so
 * an earlier choice does not survive a reopen. The chosen dates come back as text through
 * DateText.
 */
#include "reports/uSelectDate.h"

#include "base/Routines.h"
#include "ui_uSelectDate.h"
#include "uicommon/KeyNav.h"

#include <QCalendarWidget>

void SetupPeriodEdit(QDateEdit *edit)
{
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->calendarWidget()->setFirstDayOfWeek(Qt::Sunday);
}

QDate FirstOfMonth(const QDate &day)
{
    // Gives day 1 of the same year and month.
    return QDate(day.year(), day.month(), 1);
}

QDate LastOfMonth(const QDate &day)
{
    // daysInMonth handles leap years: any day of a 29-day February gives the 29th.
    return QDate(day.year(), day.month(), day.daysInMonth());
}

TFrmSelectDate::TFrmSelectDate(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmSelectDate>())
{
    m_ui->setupUi(this);
    SetupPeriodEdit(m_ui->sDate);
    SetupPeriodEdit(m_ui->eDate);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter walks the two dates on to "적용"
    KeyNav::install(this);
    m_ui->sDate->setFocus();
}

TFrmSelectDate::~TFrmSelectDate() = default;

QString TFrmSelectDate::startText() const
{
    return DateText(m_ui->sDate->date());
}

QString TFrmSelectDate::endText() const
{
    return DateText(m_ui->eDate->date());
}

void TFrmSelectDate::showEvent(QShowEvent *event)
{
    // the calendar's drop-down would activate the dialog again: the month is set on showing
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    m_ui->sDate->setDate(FirstOfMonth(today));
    m_ui->eDate->setDate(LastOfMonth(today));
    QDialog::showEvent(event);
}
