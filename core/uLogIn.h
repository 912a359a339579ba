#pragma once

#include <QDialog>

#include <memory>

class TDm;
class Prompter;
class ClockSetter;

namespace Ui {
class TFrmLogIn;
}

// The login dialog. Creating it clears the login state and, when the computer is on a
// network, synchronises the clock with the time server in the background; showing it makes
// the master account when there is no account yet and fills the user list.
class TFrmLogIn : public QDialog
{
    Q_OBJECT
public:
    struct Options
    {
        bool syncClock = true;
        ClockSetter *clock = nullptr; // the system clock when null
    };
    TFrmLogIn(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    TFrmLogIn(TDm &dm, Prompter &prompter, const Options &options, QWidget *parent = nullptr);
    ~TFrmLogIn() override;

    Ui::TFrmLogIn *ui() const { return m_ui.get(); }
    void btnLoginClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TFrmLogIn> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    bool m_shown = false;
};
