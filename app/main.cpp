// Fitmora+: membership management for fitness clubs.
#include "app/SendCommands.h"
#include "app/uMain.h"
#include "app/uSplash.h"
#include "base/LoginState.h"
#include "core/uLogIn.h"
#include "data/DbCreate.h"
#include "data/uDm.h"
#include "platform/InstanceGuard.h"
#include "uicommon/WidgetPrompter.h"

#include "BuildConfig.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    // one copy per machine; a second one ends without a word
    InstanceGuard guard;
    if (!guard.acquired())
        return 0;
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
    WidgetPrompter prompter;
    InstallReportSendCommands(prompter);

    TFrmSplash splash;
    splash.show();
    app.processEvents();

    const DbCreate::Outcome created = DbCreate::run(QDate::currentDate());
    if (!created.ok) {
        splash.hide();
        if (!created.message.isEmpty())
            prompter.error(created.message);
        return 1;
    }

    QApplication::setApplicationDisplayName(QStringLiteral("Fitmora+"));
    TDm dm;
    if (!dm.open(created.dataFolder)) {
        splash.hide();
        prompter.error(dm.lastError());
        return 1;
    }

    TFrmMain main(dm, prompter);
    splash.finish(&main);
    {
        TFrmLogIn login(dm, prompter);
        login.exec();
    }
    main.show();
    return app.exec();
}
