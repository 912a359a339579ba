/*
 * Builds the main window: a background label, eight sunken status-bar panels and a menu bar whose
 * items open modal windows, either through member slots or through free opener functions taking
 * the data module, the prompter and this window. The first WindowActivate runs FormActivate once.
 * It closes the window when nobody is logged in; otherwise it maximises the window, fills the
 * panels and applies the login's rights to the menu. Log-off reruns the login and then reapplies
 * rights or closes. The first close while logged in records the run date and, when due, the backup
 * date before starting the automatic backup.
 */
#include "app/uMain.h"

#include "app/MemberCommands.h"
#include "app/uAbout.h"
#include "base/AppPaths.h"
#include "base/LoginState.h"
#include "base/Prompter.h"
#include "base/SaleInfo.h"
#include "cashbook/CashbookCommands.h"
#include "catalogues/CatalogueCommands.h"
#include "core/Closing.h"
#include "core/uLogIn.h"
#include "core/uSetup.h"
#include "core/uUser.h"
#include "core/uUserList.h"
#include "data/uDm.h"
#include "datamgmt/DataCommands.h"
#include "members/uBirthDayCalcu.h"
#include "members/uCustomer.h"
#include "platform/Sound.h"
#include "reports/ReportCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTimer>

namespace {

// The application's style with the hints' delay of the program: a hint shows 100 ms after
// the mouse comes to rest over a button.
class HintDelayStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of `base`.
    HintDelayStyle(QStyle *base, int delay)
        : QProxyStyle(base)
        , m_delay(delay)
    {
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only the tooltip wake-up delay is changed; every other hint is the base style's.
        if (hint == SH_ToolTip_WakeUpDelay)
            return m_delay;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int m_delay;
};

void setHintDelay(int ms)
{
    // When the current style already answers with this delay, nothing is done, so repeated calls
    // do not wrap proxy around proxy.
    if (QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) == ms)
        return;
    // A fresh instance of the current style, made by name, becomes the base, and QApplication
    // takes ownership of the new proxy.
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new HintDelayStyle(base, ms));
}

} // namespace

QString ProgramVersionText()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("알수없음") : v;
}

TFrmMain::TFrmMain(TDm &dm, Prompter &prompter, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_sound(std::make_unique<MediaSoundPlayer>())
{
    // The default opens the automatic backup window. closeEvent runs the backup step only while
    // this is non-empty.
    m_autoBackup = [this] { OpenAutoBackup(m_dm, m_prompter, this); };
    setObjectName(QStringLiteral("FrmMain"));
    m_background = new QLabel(this);
    m_background->setAlignment(Qt::AlignCenter);
    m_background->setScaledContents(true);
    m_background->setStyleSheet(QStringLiteral("background: #2d5d8c;"));
    setCentralWidget(m_background);

    // Each entry is a panel's width, alignment and caption. The code writes by index: 1 the login
    // name, 3 the level, 5 the seller, 6 the version and 7 the data path.
    static const struct
    {
        int width;
        Qt::Alignment align;
        const char *text;
    } panels[] = {{50, Qt::AlignCenter, "관리자"}, {100, Qt::AlignCenter, ""},
                  {50, Qt::AlignLeft, "권한"},     {80, Qt::AlignLeft, ""},
                  {50, Qt::AlignCenter, "판매자"}, {200, Qt::AlignLeft, ""},
                  {150, Qt::AlignLeft, ""},        {100, Qt::AlignLeft, ""}};
    for (const auto &p : panels) {
        auto *label = new QLabel(QString::fromUtf8(p.text), this);
        label->setFixedWidth(p.width);
        label->setAlignment(p.align | Qt::AlignVCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(label);
        m_panels.append(label);
    }
    // the last panel stretches over what is left, so the data path can be read
    m_panels.last()->setMinimumWidth(100);
    m_panels.last()->setMaximumWidth(QWIDGETSIZE_MAX);
    buildMenu();
    // the menu without the mouse: F10 opens its first menu, the arrows walk it, Enter runs
    // an item (the captions carry no accelerator letters)
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // Takes the first enabled, visible top-level entry that has a menu, opens it and lights its
    // first enabled, visible item that is not a separator; it stops after that one menu. With no
    // such entry, F10 does nothing.
    connect(menuKey, &QShortcut::activated, this, [this] {
        for (QAction *a : menuBar()->actions()) {
            if (a->isEnabled() && a->isVisible() && a->menu()) {
                menuBar()->setActiveAction(a);
                // its first item lit, as a menu opened by keys shows it
                for (QAction *item : a->menu()->actions()) {
                    if (item->isEnabled() && item->isVisible() && !item->isSeparator()) {
                        a->menu()->setActiveAction(item);
                        break;
                    }
                }
                return;
            }
        }
    });
}

TFrmMain::~TFrmMain() = default;

QLabel *TFrmMain::statusPanel(int i) const
{
    // Out of range, value() returns nullptr.
    return m_panels.value(i);
}

QAction *TFrmMain::action(const QString &caption) const
{
    // findChildren searches recursively, so items inside the menus are found too. Captions must
    // match exactly, spacing included; the first match wins and no match gives nullptr.
    const auto all = menuBar()->findChildren<QAction *>();
    for (QAction *a : all)
        if (a->text() == caption)
            return a;
    return nullptr;
}

QMenu *TFrmMain::menu(const QString &caption) const
{
    const auto menus = menuBar()->findChildren<QMenu *>();
    for (QMenu *m : menus)
        if (m->title() == caption)
            return m;
    return nullptr;
}

void TFrmMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    // `item` wires a caption to a member slot; `open` below wires it to a free opener called with
    // the data module, the prompter and this window.
    auto item = [this](QMenu *m, const char *caption, void (TFrmMain::*slot)()) {
        QAction *a = m->addAction(QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *manage = bar->addMenu(QStringLiteral("관     리"));
    item(manage, "회원 관리", &TFrmMain::menuCustomerClick);
    connect(manage->addAction(QStringLiteral("금전 출납")), &QAction::triggered, this,
            [this] { OpenAccount(m_dm, m_prompter, this); });
    item(manage, "로그 오프", &TFrmMain::menuLogOffClick);
    item(manage, "종  료", &TFrmMain::menuQuitClick);
    auto open = [this](QMenu *m, const char *caption,
                       void (*opener)(TDm &, Prompter &, QWidget *)) {
        QAction *a = m->addAction(QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, [this, opener] { opener(m_dm, m_prompter, this); });
    };
    QMenu *program = bar->addMenu(QStringLiteral("프로그램"));
    open(program, "기초 항목", &OpenProgramInit);
    open(program, "프로그램 등록", &OpenProgram);
    open(program, "일일 입장권", &OpenTicket);
    QMenu *basics = bar->addMenu(QStringLiteral("기초항목"));
    open(basics, "상품등록", &OpenGoods);
    open(basics, "트레이너 등록", &OpenDamdang);
    item(basics, "관리자 등록", &TFrmMain::menuManagerClick);
    open(basics, "우편번호 등록", &OpenZipcode);
    item(basics, "기초설정", &TFrmMain::menuSetupClick);
    item(basics, "사용자", &TFrmMain::menuUserClick);
    // applyLogin disables this whole menu for restricted logins.
    AddReportMenu(bar->addMenu(QStringLiteral("보고서")), m_dm, m_prompter, this);
    QMenu *data = bar->addMenu(QStringLiteral("자료관리"));
    open(data, "자료 백업", &OpenBackup);
    open(data, "자료 정리", &OpenDataRebuild);
    open(data, "자료 복구", &OpenRestore);
    item(data, "금년생일 정리", &TFrmMain::menuEventDayClick);
    data->addSeparator();
    open(data, "방문자료 삭제", &ClearVisits);
    open(data, "등록자료 삭제", &ClearRegistrations);
    open(data, "일일입장 삭제", &ClearTickets);
    open(data, "판매자료 삭제", &ClearSales);
    open(data, "고객매출자료 삭제", &ClearCustomerSales);
    QMenu *help = bar->addMenu(QStringLiteral("도움말"));
    item(help, "About", &TFrmMain::menuAboutClick);
}

bool TFrmMain::event(QEvent *event)
{
    // The base class handles the event first; the flag is set before FormActivate, so the
    // processEvents call inside it cannot reach FormActivate a second time.
    const bool r = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true; // runs once
        FormActivate();
    }
    return r;
}

void TFrmMain::FormActivate()
{
    if (!Login().LoggedIn) {
        // The close is deferred to the event loop, because this runs while the activation event is
        // still being handled.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    setHintDelay(100);
    const QString picture = AppPaths::inProgram(QStringLiteral("pic/main.jpg"));
    if (QFileInfo::exists(picture)) {
        QPixmap pix(picture);
        if (!pix.isNull())
            m_background->setPixmap(pix);
    }
    const SaleInfo seller = SaleInfo::read();
    // The title is the DbUser record's "Sangho" field, and it stays empty when DbUser has no
    // record.
    setWindowTitle(m_dm.DbUser->isEmpty() ? QString()
                                          : m_dm.DbUser->text(QStringLiteral("Sangho")));
    // The name runs straight into "Tel:" with no space between them.
    m_panels[5]->setText(seller.Name + QStringLiteral("Tel:") + seller.Tel);
    m_panels[6]->setText(QStringLiteral(" 버전 : ") + ProgramVersionText());
    m_panels[7]->setText(QStringLiteral(" 데이터 경로 : ") + m_dm.dataFolder());
    applyLogin();
    QCoreApplication::processEvents();
}

void TFrmMain::applyLogin()
{
    m_panels[1]->setText(Login().LoginName);
    m_panels[3]->setText(Login().LoginLevel);
    // A restricted login keeps only "회원 관리" among these four; the other three and the report menu
    // are disabled. An unrestricted login enables all of them. Captions that are not found are
    // skipped.
    const bool restricted = Login().restricted();
    for (const char *caption : {"회원 관리", "금전 출납", "프로그램 등록", "기초설정"}) {
        if (QAction *a = action(QString::fromUtf8(caption)))
            a->setEnabled(caption == QByteArray("회원 관리") || !restricted);
    }
    if (QMenu *reports = menu(QStringLiteral("보고서")))
        reports->menuAction()->setEnabled(!restricted);
}

void TFrmMain::menuEventDayClick()
{
    TFrmBirthDayCalcu dlg(m_dm, m_prompter, this);
    dlg.exec();
}

void TFrmMain::menuLogOffClick()
{
    // m_login replaces the dialog in tests. Either way, the login state afterwards decides what
    // happens next.
    if (m_login) {
        m_login();
    } else {
        TFrmLogIn dlg(m_dm, m_prompter, this);
        dlg.exec();
    }
    // On a failed login the window closes, and closeEvent then skips its closing tasks because
    // nobody is logged in.
    if (Login().LoggedIn)
        applyLogin();
    else
        close();
}

void TFrmMain::menuCustomerClick()
{
    TFrmCustomer dlg(m_dm, m_prompter, this);
    // The member window gets the front-desk commands with the sound player this window owns and
    // the default check-in options.
    InstallMemberCommands(dlg, *m_sound);
    dlg.exec();
}

void TFrmMain::menuQuitClick()
{
    close();
}

void TFrmMain::menuManagerClick()
{
    TFrmUserList dlg(m_dm, m_prompter, this);
    dlg.exec();
}

void TFrmMain::menuSetupClick()
{
    TFrmSetup dlg(m_dm, m_prompter, this);
    // A rejected dialog drops DbSetUp's pending changes. An accepted one posts them, and a failed
    // post is shown and then cancelled.
    if (dlg.exec() != QDialog::Accepted) {
        m_dm.DbSetUp->cancel();
    } else if (!m_dm.DbSetUp->post()) {
        // the dialog posted already; whatever is still pending and fails is said, not lost
        m_prompter.error(StoreErrorText(m_dm.DbSetUp->lastError()));
        m_dm.DbSetUp->cancel();
    }
}

void TFrmMain::menuUserClick()
{
    TFrmUser dlg(m_dm, m_prompter, this);
    dlg.exec();
}

void TFrmMain::menuAboutClick()
{
    TFrmAbout dlg(this);
    dlg.exec();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // m_closingDone makes the closing tasks run only once, and only while logged in, even if close
    // is asked for again.
    if (!m_closingDone && Login().LoggedIn) {
        m_closingDone = true;
        const QDate today = QDate::currentDate();
        // A failure to write the last-run date is shown, and the close still goes on.
        if (const OpResult r = Closing::writeLastRun(today); !r)
            m_prompter.error(r.message);
        // the backup window makes the archive by itself; without one nothing is recorded
        if (m_autoBackup && Closing::backupDue(m_dm, today)) {
            // The backup date is stored before the backup window runs; a failure to store it is
            // shown, and the backup still runs.
            if (!Closing::markBackup(m_dm, today))
                m_prompter.error(QStringLiteral("자동 백업 날짜를 저장하지 못했습니다.\r\r") +
                                 StoreErrorText(m_dm.DbSetUp->lastError()));
            m_autoBackup();
        }
    }
    // The close is always accepted; no step above can refuse it.
    event->accept();
}
