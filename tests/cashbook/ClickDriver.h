#pragma once

// Buttons that open a modal dialog: the click, then `drive` on the dialog while it is open,
// as KeyboardDriver::pressAndDrive does for keys.

#include "catalogues/KeyboardDriver.h"

#include <QAbstractButton>

namespace ClickDriver {

template <class Dialog>
void clickAndDrive(QAbstractButton *button, std::function<void(Dialog *)> drive)
{
    auto pending = std::make_shared<bool>(true);
    QTimer::singleShot(0, [pending, drive] {
        if (!*pending)
            return;
        *pending = false;
        auto *dlg = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dlg) {
            qWarning("the expected dialog is not open");
            return;
        }
        dlg->activateWindow();
        if (!QTest::qWaitFor([dlg] { return dlg->isActiveWindow(); }))
            qWarning("the dialog did not become active");
        drive(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    const bool opened = !*pending;
    *pending = false;
    QVERIFY2(opened, "the click opened no dialog");
}

} // namespace ClickDriver
