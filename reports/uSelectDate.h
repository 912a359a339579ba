#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui {
class TFrmSelectDate;
}
class QDateEdit;

// Sets up every date edit of the period dialogs: a drop-down calendar whose weeks start on
// Sunday, four-digit years.
void SetupPeriodEdit(QDateEdit *edit);
// the first and the last day of the month of `day`
QDate FirstOfMonth(const QDate &day);
QDate LastOfMonth(const QDate &day);

// The date-range dialog of the reports, "기간설정": each time it is shown, the current month.
// "적용" closes it with OK, "취소" with Cancel. The two dates are not compared.
class TFrmSelectDate : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelectDate(QWidget *parent = nullptr);
    ~TFrmSelectDate() override;

    Ui::TFrmSelectDate *ui() const { return m_ui.get(); }
    // the day the dialog takes as today; invalid: the system clock
    void setToday(const QDate &day) { m_today = day; }
    QString startText() const;
    QString endText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFrmSelectDate> m_ui;
    QDate m_today;
};
