#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class TDm;
class Prompter;
class FieldBinder;

namespace Ui {
class TFrmSetup;
}

// The club's basic settings: the one Setup row, edited in place. Only "적용" saves; the
// update choice of this computer is written whenever the window closes.
class TFrmSetup : public QDialog
{
    Q_OBJECT
public:
    TFrmSetup(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmSetup() override;

    Ui::TFrmSetup *ui() const { return m_ui.get(); }
    void btnApplyClick();
    void setToday(const QDate &today) { m_today = today; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    std::unique_ptr<Ui::TFrmSetup> m_ui;
    std::unique_ptr<FieldBinder> m_binder;
    TDm &m_dm;
    Prompter &m_prompter;
    QDate m_today = QDate::currentDate();
    bool m_activated = false;
};
