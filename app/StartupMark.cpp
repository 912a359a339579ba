/*
 * Watches a window's events through a filter that the window owns, so the filter goes when the
 * window does. On the first paint it queues the start-up line to standard error.
 */
#include "app/StartupMark.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *window, const char *what)
        : QObject(window)
        , m_what(what)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // after this paint has reached the window, not before it
            QTimer::singleShot(0, this, [this] {
                std::fprintf(stderr, "fitmora: %s shown\n", m_what);
                std::fflush(stderr);
            });
        }
        // Returning false lets every event, the paint included, still reach the window.
        return false;
    }

private:
    // Only the pointer is kept, so the caller's text must live until the line is written.
    const char *m_what;
    bool m_seen = false;
};

} // namespace

void MarkWhenShown(QWidget *window, const char *what)
{
    // Nothing is installed when the variable is unset or empty, or when there is no window.
    if (qEnvironmentVariableIsEmpty("FIT_STARTUP_MARK") || !window)
        return;
    window->installEventFilter(new FirstPaint(window, what));
}
