#pragma once

// The keyboard of the window tests: keys go to the widget with the focus, Hangul comes
// through the input method, and dialogs opened by a key are driven while they are open.

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace KeyboardDriver {

// The keyboard: every key goes to the widget that has the focus.
inline QWidget *focused()
{
    return QApplication::focusWidget();
}

// A window manager gives the focus back to the window under a dialog that closes; the
// offscreen platform does not, so the keyboard does it before its next key.
inline QWidget *keyboardTarget()
{
    if (QWidget *w = focused())
        return w;
    QWidget *window = QApplication::activeModalWidget();
    if (!window) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isWindow())
                window = top;
    }
    if (!window)
        return nullptr;
    window->activateWindow();
    QTest::qWaitFor([window] { return window->isActiveWindow(); });
    return focused();
}

inline void press(Qt::Key key)
{
    QWidget *w = keyboardTarget();
    if (!w) {
        QFAIL("no widget has the focus");
    }
    QTest::keyClick(w, key);
}

// Hangul arrives through the input method as committed text; digits and Latin letters
// are typed key by key.
inline void type(const QString &text)
{
    QWidget *w = keyboardTarget();
    if (!w) {
        QFAIL("no widget has the focus");
    }
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(w, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

// Presses the key that opens a modal dialog and runs `drive` on that dialog; a dialog a
// failed step left open is closed, so that the test never waits on it.
template <class Dialog> void pressAndDrive(Qt::Key key, std::function<void(Dialog *)> drive)
{
    QWidget *target = keyboardTarget();
    if (!target) {
        QFAIL("no widget has the focus");
    }
    auto pending = std::make_shared<bool>(true);
    QTimer::singleShot(0, [pending, drive] {
        if (!*pending)
            return; // the key opened nothing
        *pending = false;
        auto *dlg = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dlg) {
            qWarning("the expected dialog is not open");
            return;
        }
        // the offscreen platform leaves activation to the window manager there is none of
        dlg->activateWindow();
        if (!QTest::qWaitFor([dlg] { return dlg->isActiveWindow(); }))
            qWarning("the dialog did not become active");
        drive(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
    QTest::keyClick(target, key);
    const bool opened = !*pending;
    *pending = false;
    QVERIFY2(opened, "the key opened no dialog");
}

inline bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitFor([&w] { return w.isActiveWindow(); });
}

} // namespace KeyboardDriver
