/*
 * Runs one SNTP client exchange over UDP to learn how far the local clock is from a server's. It
 * can also move the system clock by that offset, and it can report whether the machine has a
 * non-loopback IPv4 address. query() resolves the server, stamps and sends a 48-byte request, then
 * waits within one time budget for the matching reply. From the four timestamps it derives the
 * offset and the round trip. toNtp and fromNtp convert between Unix milliseconds and the NTP 32.32
 * fixed-point format.
 */
#include "platform/Sntp.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QtEndian>

#include <ctime>

namespace Sntp {
namespace {

// The NTP era starts in 1900 and Unix time in 1970, so every conversion shifts seconds by this
// constant.
constexpr quint64 kEpochDelta = 2208988800ULL; // seconds from 1900 to 1970

quint64 toNtp(qint64 msecsSinceEpoch)
{
    const quint64 secs = quint64(msecsSinceEpoch / 1000) + kEpochDelta;
    // The millisecond remainder becomes a 32-bit binary fraction; for example 500 ms gives (500 <<
    // 32) / 1000 = 2^31, exactly half a second.
    const quint64 frac = (quint64(msecsSinceEpoch % 1000) << 32) / 1000;
    return (secs << 32) | frac;
}

qint64 fromNtp(quint64 ntp)
{
    const qint64 secs = qint64(ntp >> 32) - qint64(kEpochDelta);
    // Inverse of the fraction step: 2^31 * 1000 >> 32 gives back 500 ms, truncating any
    // sub-millisecond part.
    const qint64 ms = qint64(((ntp & 0xffffffffULL) * 1000) >> 32);
    return secs * 1000 + ms;
}

} // namespace

std::optional<Exchange> query(const QString &server, quint16 port, int timeoutMs)
{
    // One timer covers name lookup, sending and every wait, so the whole call stays within
    // timeoutMs.
    QElapsedTimer budget;
    budget.start();
    // A literal address is used as is; only a host name goes through DNS, and the first IPv4
    // result is taken.
    QHostAddress address(server);
    if (address.isNull()) {
        const QHostInfo info = QHostInfo::fromName(server);
        for (const QHostAddress &a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                address = a;
                break;
            }
        if (address.isNull())
            return std::nullopt;
    }
    QUdpSocket socket;
    QByteArray packet(48, '\0');
    packet[0] = char(0x1B); // version 3, client
    const qint64 t1 = QDateTime::currentMSecsSinceEpoch();
    // Offset 40 of an NTP packet is the transmit timestamp; the server echoes it back as the
    // originate timestamp, which the reply check below depends on.
    qToBigEndian(toNtp(t1), packet.data() + 40); // transmit timestamp
    if (socket.writeDatagram(packet, address, port) != packet.size())
        return std::nullopt;
    while (budget.elapsed() < timeoutMs) {
        // The wait is never 0 ms, so when the budget is nearly spent the socket still gets a short
        // wait instead of an unbounded one.
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, timeoutMs - budget.elapsed()))))
            break;
        while (socket.hasPendingDatagrams()) {
            QByteArray reply(int(socket.pendingDatagramSize()), '\0');
            socket.readDatagram(reply.data(), reply.size());
            const qint64 t4 = QDateTime::currentMSecsSinceEpoch();
            if (reply.size() < 48)
                continue;
            // The low three bits hold the NTP mode; only server (4) or broadcast (5) answers are
            // accepted, and anything else is skipped without ending the wait.
            const int mode = reply[0] & 0x07;
            if (mode != 4 && mode != 5)
                continue;
            // the server must answer our request: its originate stamp is our transmit stamp
            if (qFromBigEndian<quint64>(reply.constData() + 24) != toNtp(t1))
                continue;
            const qint64 t2 = fromNtp(qFromBigEndian<quint64>(reply.constData() + 32));
            const qint64 t3 = fromNtp(qFromBigEndian<quint64>(reply.constData() + 40));
            Exchange e;
            // Standard SNTP offset: with t1=1000, t2=1100, t3=1102, t4=1010 it is ((100) + (92)) /
            // 2 = 96 ms, and the round trip is (10) - (2) = 8 ms.
            e.offsetMs = ((t2 - t1) + (t3 - t4)) / 2;
            e.roundTripMs = (t4 - t1) - (t3 - t2);
            return e;
        }
    }
    return std::nullopt;
}

bool adjustSystemClock(qint64 offsetMs)
{
    // The new time is read from the clock just before setting it, so time spent since query() is
    // not lost.
    const qint64 target = QDateTime::currentMSecsSinceEpoch() + offsetMs;
    timespec ts{};
    ts.tv_sec = time_t(target / 1000);
    ts.tv_nsec = long((target % 1000) * 1000000);
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

bool networkPresent()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    QHostAddress lastV4;
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            lastV4 = a;
    return !lastV4.isNull() && lastV4 != QHostAddress(QStringLiteral("127.0.0.1"));
}

} // namespace Sntp
