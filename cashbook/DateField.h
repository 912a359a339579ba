#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPointer>

class QCalendarWidget;

// A date typed as "YYYY-MM-DD" into a masked field, or picked from a calendar that drops
// down from the field's button (or Alt+Down, F4). The field may be left empty or half typed:
// whoever reads it decides whether its text is a date, and says so.
class DateField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    void setDate(const QDate &date);
    // the day typed, invalid when the text is not a real day
    QDate date() const;
    void showCalendar();
    QCalendarWidget *calendar() const;

signals:
    // a day was chosen in the calendar
    void dateAccepted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(const QDate &date);

    QPointer<QCalendarWidget> m_calendar;
};
