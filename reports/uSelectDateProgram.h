#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class TDm;

namespace Ui {
class TFrmSelectDateProgram;
}

// The programme and date-range dialog of report 205: the current month (set each time it is
// shown) and a read-only list of the programme catalogue over the shared programme table.
// The chosen programme is the programme table's current row when the dialog closes.
class TFrmSelectDateProgram : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelectDateProgram(TDm &dm, QWidget *parent = nullptr);
    ~TFrmSelectDateProgram() override;

    Ui::TFrmSelectDateProgram *ui() const { return m_ui.get(); }
    void setToday(const QDate &day) { m_today = day; }
    QString startText() const;
    QString endText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFrmSelectDateProgram> m_ui;
    TDm &m_dm;
    QDate m_today;
};
