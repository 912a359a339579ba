/*
 * Turns the Setup row into device settings, and raw port bytes into member numbers and callers.
 * Reader bytes go through ReadBuffer, which cuts them at the reader type's terminator, then
 * through numberFromRead, which strips line ends, takes the number with extract and checks it.
 * Caller-ID bytes collect in CallerIdBuffer until a report ends with "End\r\n". callerNumber takes
 * the telephone number out of that report, lookupCaller finds the member, and callerCaption builds
 * the window title.
 */
#include "members/CardReader.h"

#include "data/uDm.h"

namespace CardReader {

Settings readSettings(TDm &dm)
{
    // A missing Setup row, or a null ReadStart or ReadEnd, keeps the defaults: KBWedge, start 1,
    // length 5.
    Settings s;
    TTable *setup = dm.DbSetUp;
    if (!setup || setup->isEmpty())
        return s;
    s.reader = setup->text(QStringLiteral("Reader"));
    s.port = setup->text(QStringLiteral("Port"));
    if (!setup->isNull(QStringLiteral("ReadStart")))
        s.readStart = int(setup->integer(QStringLiteral("ReadStart")));
    if (!setup->isNull(QStringLiteral("ReadEnd")))
        s.readEnd = int(setup->integer(QStringLiteral("ReadEnd")));
    s.printer = setup->text(QStringLiteral("Printer"));
    s.port2 = setup->text(QStringLiteral("Port2"));
    return s;
}

std::optional<Framing> serialFraming(const QString &reader)
{
    // clang-format off
    static const struct { const char *reader; Framing framing; } kTypes[] = {
        {"KT2220",  {7, 'E', 2, '\r'}},
        {"MST1222", {8, 'N', 1, '\r'}},
        {"JST1320", {8, 'N', 2, '\r'}},
        {"WMR-100", {8, 'N', 1, '\r'}},
        {"ZEBRA",   {8, 'N', 1, '\n'}},
    };
    // clang-format on
    for (const auto &t : kTypes)
        if (reader == QLatin1String(t.reader))
            return t.framing;
    // Matching is exact and case-sensitive. An unlisted type gets no framing, and
    // DeskDevices::open then leaves its port closed.
    return std::nullopt;
}

bool isComPort(const QString &port)
{
    static const QStringList kPorts = {"COM1", "COM2", "COM3", "COM4",
                                       "COM5", "COM6", "COM7", "COM8"};
    return kPorts.contains(port);
}

QString extract(const QString &read, int readStart, int readEnd)
{
    if (readEnd < 1)
        return {};
    // Positions below 1 count as 1. Example: start 3 and length 5 on "AB12345X" give "12345", and
    // on "AB123" give "123"; start 9 on "AB123" gives nothing.
    const int from = qMax(readStart, 1) - 1;
    if (from >= read.size())
        return {};
    return read.mid(from, readEnd);
}

QString numberFromRead(const QByteArray &read, int readStart, int readEnd)
{
    QByteArray bytes = read;
    auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    // Trailing line ends go first, then leading ones: "\n00123\r" becomes "00123".
    while (!bytes.isEmpty() && lineEnd(bytes.back()))
        bytes.chop(1);
    qsizetype start = 0;
    while (start < bytes.size() && lineEnd(bytes.at(start)))
        ++start;
    bytes = bytes.mid(start);
    const QString number = extract(QString::fromLatin1(bytes), readStart, readEnd);
    bool digit = false;
    for (const QChar c : number) {
        // Only the extracted part is checked: "12-3" is refused for the dash, "ABCDE" for lacking
        // a digit.
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return {};
        digit = digit || c.isDigit();
    }
    return digit ? number : QString();
}

ReadBuffer::ReadBuffer(char terminator)
    : m_terminator(terminator)
{
}

QList<QByteArray> ReadBuffer::append(const QByteArray &bytes)
{
    QList<QByteArray> reads;
    for (const char c : bytes) {
        if (m_skipping) {
            // The terminator that ends a skip is dropped too; the next read starts after it.
            m_skipping = c != m_terminator;
            continue;
        }
        m_pending.append(c);
        if (c == m_terminator) {
            reads.append(m_pending);
            m_pending.clear();
        } else if (m_pending.size() > Limit) {
            m_pending.clear();
            m_skipping = true;
        }
    }
    return reads;
}

void ReadBuffer::clear()
{
    m_pending.clear();
    m_skipping = false;
}

void CallerIdBuffer::append(const QByteArray &bytes)
{
    m_pending.append(bytes);
    // Past the limit the buffer is kept while it holds an end, so takeReport can still cut that
    // report out.
    if (m_pending.size() > Limit && !m_pending.contains("End\r\n"))
        m_pending.clear();
}

std::optional<QByteArray> CallerIdBuffer::takeReport()
{
    static const QByteArray kEnd = QByteArrayLiteral("End\r\n");
    const qsizetype at = m_pending.indexOf(kEnd);
    if (at < 0)
        return std::nullopt;
    // Example: with "Number:021\r\nEnd\r\nNu" buffered, the report runs through "End\r\n" and "Nu"
    // stays. Callers loop until no report is left.
    const QByteArray report = m_pending.left(at + kEnd.size());
    m_pending.remove(0, report.size());
    return report;
}

QString callerNumber(const QByteArray &report)
{
    static const QByteArray kNumber = QByteArrayLiteral("Number:");
    const qsizetype at = report.indexOf(kNumber);
    if (at < 0)
        return {};
    const qsizetype from = at + kNumber.size();
    const qsizetype end = report.indexOf("\r\n", from);
    // Spaces after the colon are kept. Without a CR LF after the number, the rest of the report is
    // taken.
    return QString::fromLatin1(report.mid(from, end < 0 ? -1 : end - from));
}

Caller lookupCaller(TDm &dm, const QString &number)
{
    Caller c;
    c.number = number;
    if (number.isEmpty())
        return c;
    TQuery q(dm.Database);
    q.setSql(number.startsWith(QLatin1String("01"))
                 ? QStringLiteral("SELECT Gono, Name FROM Gomast WHERE HandPhone = :ATEL")
                 : QStringLiteral("SELECT Gono, Name FROM Gomast WHERE TEL1 = :ATEL"));
    q.setParam(QStringLiteral("ATEL"), number);
    if (!q.open()) {
        c.message = q.lastError();
        return c;
    }
    // When several members share the number, the first row is used. A failed query leaves found
    // false and sets message.
    if (q.recordCount() > 0) {
        q.first();
        c.found = true;
        c.gono = q.text(QStringLiteral("Gono"));
        c.name = q.text(QStringLiteral("Name"));
    }
    return c;
}

QString callerCaption(const Caller &caller)
{
    const QString title = QStringLiteral("회원 관리");
    if (caller.number.isEmpty())
        return title;
    if (caller.found)
        return title + QStringLiteral(" [") + caller.name + QStringLiteral(" : ") + caller.number +
               QStringLiteral("]에서 전화가 왔습니다.");
    return title + QStringLiteral(" [") + caller.number + QStringLiteral("]에서 전화가 왔습니다.");
}

} // namespace CardReader
