#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The clock synchronisation at login: one SNTP exchange, the clock offset the standard
// computes from its four timestamps, and setting the system clock by it.
namespace Sntp {

struct Exchange
{
    qint64 offsetMs = 0; // server time minus local time
    qint64 roundTripMs = 0;
};

// Asks `server` (host name or address) on `port`, waiting at most timeoutMs for the answer.
std::optional<Exchange> query(const QString &server, quint16 port = 123, int timeoutMs = 500);

// Shifts the system clock by the offset; needs a privilege the program usually lacks, so
// false is normal and nothing is shown.
bool adjustSystemClock(qint64 offsetMs);

// The computer counts as connected when the last IPv4 address its own host name resolves to
// exists and is not 127.0.0.1.
bool networkPresent();

} // namespace Sntp

// Who sets the clock: the system clock in the program, a recorder in tests.
class ClockSetter
{
public:
    virtual ~ClockSetter() = default;
    virtual bool adjust(qint64 offsetMs) { return Sntp::adjustSystemClock(offsetMs); }
};
