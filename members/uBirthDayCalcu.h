#pragma once

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>

class TDm;
class Prompter;

namespace Ui {
class TFrmBirthDayCalcu;
}

// "금년 생일 정리": recomputes this year's birthday and age of every member, with a
// progress bar.
class TFrmBirthDayCalcu : public QDialog
{
    Q_OBJECT
public:
    TFrmBirthDayCalcu(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmBirthDayCalcu() override;

    Ui::TFrmBirthDayCalcu *ui() const { return m_ui.get(); }
    // the clock of the recomputation; today by default
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    void btnCalcuClick();
    void btnCloseClick();

private:
    std::unique_ptr<Ui::TFrmBirthDayCalcu> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    std::function<QDate()> m_today;
};
