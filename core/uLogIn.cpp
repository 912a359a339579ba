/*
 * Implements the login dialog. The constructor clears the login state, optionally starts a
 * detached thread that queries the time server and adjusts either the given ClockSetter or the
 * system clock, and wires Enter and the buttons. On its first show the dialog makes sure the
 * master account exists and lists every account name. btnLoginClick passes the chosen name and the
 * typed password to StaffAccounts::login and accepts on success.
 */
#include "core/uLogIn.h"

#include "base/AppSettings.h"
#include "base/LoginState.h"
#include "base/Prompter.h"
#include "core/Login.h"
#include "data/uDm.h"
#include "platform/Sntp.h"
#include "ui_uLogIn.h"
#include "uicommon/KeyNav.h"

#include <thread>

TFrmLogIn::TFrmLogIn(TDm &dm, Prompter &prompter, QWidget *parent)
    : TFrmLogIn(dm, prompter, Options{}, parent)
{
}

TFrmLogIn::TFrmLogIn(TDm &dm, Prompter &prompter, const Options &options, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , m_ui(std::make_unique<Ui::TFrmLogIn>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    // Each typed character is shown as '*', character code 42.
    m_ui->edPasswd->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_ui->edPasswd->setAttribute(Qt::WA_InputMethodEnabled, false); // Latin input
    // The state is cleared here so a newly created login dialog never starts logged in.
    Login().LoggedIn = false;

    // The clock follows the time server; it must never hold up the login, and any failure
    // (no answer within 500 ms, no right to set the clock) is silent.
    if (options.syncClock) {
        const QString server = AppSettings::sntpServer();
        const quint16 port = quint16(AppSettings::sntpPort());
        ClockSetter *clock = options.clock;
        // The thread holds copies of the server, port and clock pointer and nothing of the dialog,
        // so the dialog may close first. Any ClockSetter passed in must outlive the thread.
        std::thread([server, port, clock] {
            if (!Sntp::networkPresent())
                return;
            if (const auto e = Sntp::query(server, port, 500)) {
                if (clock)
                    clock->adjust(e->offsetMs);
                else
                    Sntp::adjustSystemClock(e->offsetMs);
            }
        }).detach();
    }

    auto *nav = KeyNav::install(this);
    nav->setEnterAction(m_ui->cbUser, [this] { m_ui->edPasswd->setFocus(); });
    nav->setEnterAction(m_ui->edPasswd, [this] { btnLoginClick(); });
    connect(m_ui->btnLogin, &QPushButton::clicked, this, &TFrmLogIn::btnLoginClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmLogIn::~TFrmLogIn() = default;

void TFrmLogIn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; the flag limits FormShow to the first one.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmLogIn::FormShow()
{
    // the check for a new version itself comes with the downloads; the choice is kept here
    AppSettings::updateChoice(m_prompter);
    const QString initial = AppSettings::initialPassword();
    const StaffAccounts::MasterAccount master = StaffAccounts::ensureMaster(m_dm, initial);
    if (master.outcome == StaffAccounts::MasterAccount::Outcome::Failed) {
        // without an account nobody can log in: say why, and the program ends
        m_prompter.error(master.message + QStringLiteral("\r\r프로그램을 종료합니다."));
        // The reject is queued so it happens after showEvent returns, once the event loop picks it
        // up.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (master.outcome == StaffAccounts::MasterAccount::Outcome::Made)
        m_ui->btnLogin->setText(QStringLiteral("로그인(초기암호:") + initial + QStringLiteral(")"));
    m_ui->cbUser->clear();
    TTable *users = m_dm.DbUserList;
    const int col = users->fieldIndex(QStringLiteral("dName"));
    for (int i = 0; i < users->recordCount(); ++i)
        m_ui->cbUser->addItem(users->rowValues(i).value(col).toString());
    if (m_ui->cbUser->count() > 0)
        m_ui->cbUser->setCurrentIndex(0);
    m_ui->edPasswd->setFocus();
}

void TFrmLogIn::btnLoginClick()
{
    const OpResult r =
        StaffAccounts::login(m_dm, m_ui->cbUser->currentText(), m_ui->edPasswd->text());
    if (!r) {
        // Failure messages replace the button's text. Only the wrong-password message clears the
        // box; an unknown user keeps what was typed.
        m_ui->btnLogin->setText(r.message);
        if (r.message == QStringLiteral("비밀번호가 틀립니다."))
            m_ui->edPasswd->clear();
        return;
    }
    accept();
}
