#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmDamdang;
}

// The trainers assigned to members and registrations.
class TFrmDamdang : public QDialog
{
    Q_OBJECT
public:
    TFrmDamdang(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmDamdang() override;

    Ui::TFrmDamdang *ui() const { return m_ui.get(); }
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    // the day the entry dialog computes this year's birthday for (tests fix it)
    void setToday(const QDate &today);

private:
    void openEntry();

    std::unique_ptr<Ui::TFrmDamdang> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    QDate m_today;
};
