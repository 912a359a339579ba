// Fitmora+: membership management for fitness clubs.
#include "app/SendCommands.h"
#include "app/StartupMark.h"
#include "app/uMain.h"
#include "app/uSplash.h"
#include "base/LoginState.h"
#include "core/uLogIn.h"
#include "data/DbCreate.h"
#include "data/uDm.h"
#include "platform/InstanceGuard.h"
#include "uicommon/QtKorean.h"
#include "uicommon/WidgetPrompter.h"

#include "BuildConfig.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>

namespace {

// The running copy's windows come to the front when a second copy is started: the main
// window and, above it, the dialog the desk is working in.
void bringToFront()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
    }
    QWidget *active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (active) {
        active->raise();
        active->activateWindow();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // the Korean font names of receipts and reports map to the Nanum fonts
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) {
        // beside the executable, also when it was started through PATH (argv[0] is then
        // a bare name); the application object that knows its folder does not exist yet
        const QString conf = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                             QStringLiteral("/fonts/fitmora-fonts.conf");
        if (QFileInfo::exists(conf))
            qputenv("FONTCONFIG_FILE", conf.toLocal8Bit());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fitmora+"));
    QApplication::setApplicationVersion(QStringLiteral(FIT_VERSION_TEXT));
    // the standard file, print and message boxes speak Korean like the rest of the program
    LoadQtKorean(app);
    WidgetPrompter prompter;
    InstallReportSendCommands(prompter);

    // One copy per user session. A second one brings the running copy to the front and
    // says so, instead of ending without a word.
    InstanceGuard guard;
    if (!guard.acquired()) {
        const bool shown = guard.askRunningToShow();
        prompter.info(shown ? InstanceGuard::MsgRunning
                            : QStringLiteral("프로그램이 이미 실행 중입니다."));
        return 0;
    }
    guard.listen();
    QObject::connect(&guard, &InstanceGuard::showRequested, &app, &bringToFront);

    auto splash = std::make_unique<TFrmSplash>();
    splash->show();
    app.processEvents();

    const DbCreate::Outcome created = DbCreate::run(QDate::currentDate());
    if (!created.ok) {
        splash->hide();
        if (!created.message.isEmpty())
            prompter.error(created.message);
        return 1;
    }

    QApplication::setApplicationDisplayName(QStringLiteral("Fitmora+"));
    TDm dm;
    if (!dm.open(created.dataFolder)) {
        splash->hide();
        prompter.error(dm.lastError());
        return 1;
    }

    TFrmMain main(dm, prompter);
    // hidden and freed before the login: waiting for the main window, not yet shown, would
    // hold the login back
    splash.reset();
    {
        TFrmLogIn login(dm, prompter);
        MarkWhenShown(&login, "login");
        login.exec();
    }
    main.show();
    return app.exec();
}
