#pragma once

#include <QDialog>

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmTicket;
}

// The day tickets sold at the desk to visitors who are not members.
class TFrmTicket : public QDialog
{
    Q_OBJECT
public:
    TFrmTicket(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmTicket() override;

    Ui::TFrmTicket *ui() const { return m_ui.get(); }
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    void openEntry();

    std::unique_ptr<Ui::TFrmTicket> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
};
