#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

class TDm;
class Prompter;
class QLabel;
class QMenu;
class SoundPlayer;

// The main window: menu, status bar and a background picture. Every function is a window
// that a menu item opens modally.
class TFrmMain : public QMainWindow
{
    Q_OBJECT
public:
    TFrmMain(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmMain() override;

    // The automatic backup window, when the backup is due at close (tests replace it).
    void setAutoBackup(std::function<void()> run) { m_autoBackup = std::move(run); }
    // the login dialog used by "로그 오프" (tests replace it)
    void setLoginDialog(std::function<void()> run) { m_login = std::move(run); }

    QLabel *statusPanel(int i) const;
    QAction *action(const QString &caption) const; // menu item by caption
    QMenu *menu(const QString &caption) const;

    void FormActivate(); // first activation
    void applyLogin();
    void menuCustomerClick();
    void menuEventDayClick();
    void menuLogOffClick();
    void menuQuitClick();
    void menuManagerClick();
    void menuSetupClick();
    void menuUserClick();
    void menuAboutClick();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();

    TDm &m_dm;
    Prompter &m_prompter;
    QLabel *m_background = nullptr;
    QList<QLabel *> m_panels;
    bool m_activated = false;
    bool m_closingDone = false;
    std::function<void()> m_autoBackup;
    std::function<void()> m_login;
    std::unique_ptr<SoundPlayer> m_sound; // voice files of the check-in windows
};

// The text of the program's version: "3.3.0.0", or "알수없음" when it cannot be read.
QString ProgramVersionText();
