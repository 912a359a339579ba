#pragma once

#include "catalogues/CatalogueWindows.h"

#include <QDate>
#include <QDialog>

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmDamdang;
}

// The trainers assigned to members and registrations.
class TFrmDamdang : public CatalogueWindows::ListWindow
{
    Q_OBJECT
public:
    TFrmDamdang(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmDamdang() override;

    Ui::TFrmDamdang *ui() const { return m_ui.get(); }
    // the day the entry dialog computes this year's birthday for (tests fix it)
    void setToday(const QDate &today);

private:
    std::unique_ptr<Ui::TFrmDamdang> m_ui;
    TDm &m_dm;
    QDate m_today;
};
