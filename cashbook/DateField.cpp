/*
 * A line edit masked to the "YYYY-MM-DD" digit shape, with a trailing button, Alt+Down or F4
 * opening a calendar pop-up that is created on first use and reused after. Picking a day writes it
 * into the field and emits dateAccepted; typed text becomes a date only when date() is read.
 */
#include "cashbook/DateField.h"

#include "base/Routines.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

DateField::DateField(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("9999-99-99"));
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition);
    drop->setToolTip(QStringLiteral("달력 (Alt+↓)"));
    connect(drop, &QAction::triggered, this, &DateField::showCalendar);
}

void DateField::setDate(const QDate &date)
{
    setText(date.isValid() ? DateText(date) : QString());
}

QDate DateField::date() const
{
    // Masked but unfinished text, or a day that does not exist, gives an invalid QDate rather than
    // a guess.
    return IsDateText(text()) ? TextToDate(text()) : QDate();
}

QCalendarWidget *DateField::calendar() const
{
    return m_calendar;
}

void DateField::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateField::choose);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateField::choose);
    }
    const QDate shown = date();
    // An empty or invalid field opens the calendar on today.
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void DateField::choose(const QDate &date)
{
    m_calendar->hide();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
    emit dateAccepted();
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    // Only a plain F4, or Down with Alt alone, opens it; every other key keeps the line edit's own
    // behaviour.
    if ((event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) ||
        (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
