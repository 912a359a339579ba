#pragma once

#include <QDialog>

#include <memory>

class TDm;
class Prompter;
class QKeyEvent;

namespace Ui {
class TFrmGoFind;
}

// Member search by home phone, mobile, name (a part of it) or member number. What is found
// or selected becomes the current member, with the member list in member-number order.
// The criterion is kept in fitdesk.ini ("GoFind"/"0").
class TFrmGoFind : public QDialog
{
    Q_OBJECT
public:
    TFrmGoFind(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmGoFind() override;

    Ui::TFrmGoFind *ui() const { return m_ui.get(); }
    int criterion() const;
    void setCriterion(int index);
    // true when a member was found or selected
    bool memberChosen() const { return m_chosen; }

    void btnSearchClick();
    void btnSelectClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void gridKeyDown(QKeyEvent *event);

    std::unique_ptr<Ui::TFrmGoFind> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    bool m_shown = false;
    bool m_chosen = false;
};
