#pragma once

#include <QDialog>

#include <memory>

class TDm;
class Prompter;
class QKeyEvent;

namespace Ui {
class TFrmUserList;
}

// The staff accounts: name and level of every account (the password is never shown).
class TFrmUserList : public QDialog
{
    Q_OBJECT
public:
    TFrmUserList(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmUserList() override;

    Ui::TFrmUserList *ui() const { return m_ui.get(); }
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    void DBGrid1KeyDown(QKeyEvent *event);
    void openEntry(bool levelEnabled, bool nameEnabled);

    std::unique_ptr<Ui::TFrmUserList> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
};
