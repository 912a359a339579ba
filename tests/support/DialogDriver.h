#pragma once

// The clerk of the window tests: keys go to the widget with the focus, Hangul comes through
// the input method, and a modal dialog that a key or a click opens is driven while it is
// open, so that no test waits on a dialog nobody answers.

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace DialogDriver {

// Shows a window as the active one, so that the focus moves in it as it does at the desk.
inline bool showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Makes a window the active one, as a window manager would (the offscreen platform leaves
// that to the window manager there is none of); false when it does not become active.
inline bool activate(QWidget *window)
{
    window->activateWindow();
    if (QTest::qWaitFor([window] { return window->isActiveWindow(); }))
        return true;
    qWarning("%s did not become active", window->metaObject()->className());
    return false;
}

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
    activate(window);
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

// Runs `open` (a key, a click) and `drive` on the modal dialog of type Dialog it opens, made
// the active window first as a window manager would; a dialog that a failed step left open is
// closed. False when `open` opened no dialog.
template <class Dialog>
bool openAndDrive(const std::function<void()> &open, std::function<void(Dialog *)> drive)
{
    auto pending = std::make_shared<bool>(true);
    QTimer::singleShot(0, [pending, drive] {
        if (!*pending)
            return; // `open` opened nothing
        *pending = false;
        auto *dlg = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dlg) {
            qWarning("the expected dialog is not open");
            return;
        }
        activate(dlg);
        drive(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
    open();
    const bool opened = !*pending;
    *pending = false;
    return opened;
}

// Presses the key that opens a modal dialog and drives that dialog (openAndDrive).
template <class Dialog> void pressAndDrive(Qt::Key key, std::function<void(Dialog *)> drive)
{
    QWidget *target = keyboardTarget();
    if (!target) {
        QFAIL("no widget has the focus");
    }
    QVERIFY2(
        openAndDrive<Dialog>([target, key] { QTest::keyClick(target, key); }, std::move(drive)),
        "the key opened no dialog");
}

// Clicks the button that opens a modal dialog and drives that dialog (openAndDrive).
template <class Dialog>
void clickAndDrive(QAbstractButton *button, std::function<void(Dialog *)> drive)
{
    QVERIFY2(openAndDrive<Dialog>([button] { QTest::mouseClick(button, Qt::LeftButton); },
                                  std::move(drive)),
             "the click opened no dialog");
}

// For a modal dialog that opens on its own while the test waits on something else (a
// greeting, the backup at closing): `answer` runs on each visible modal dialog of type
// Dialog, every `intervalMs`, until it returns true. The watch ends with the returned object.
template <class Dialog>
std::unique_ptr<QTimer> answerWhenShown(std::function<bool(Dialog *)> answer, int intervalMs = 10)
{
    auto timer = std::make_unique<QTimer>();
    QTimer *t = timer.get();
    QObject::connect(t, &QTimer::timeout, t, [t, answer] {
        auto *dlg = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dlg && dlg->isVisible() && answer(dlg))
            t->stop();
    });
    t->start(intervalMs);
    return timer;
}

} // namespace DialogDriver
