#pragma once

#include <QDateTime>

#include <functional>

// The clock of an operation or a dialog: "today" and "now" come from here, so that tests can
// fix them. An empty clock means the system clock.
using Clock = std::function<QDateTime()>;

inline QDateTime ClockNow(const Clock &clock)
{
    return clock ? clock() : QDateTime::currentDateTime();
}

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
