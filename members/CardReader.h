#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class TDm;

// Member cards and the caller-ID box at the desk: the reader types and how their reads are
// framed, the member number taken from a read, and the caller-ID reports with the member who
// is calling.
namespace CardReader {

inline const QString ReaderWedge = QStringLiteral("KBWedge");
inline const QString CallerIdPrinter = QStringLiteral("SEEID");
inline const QString MsgUnknownNumber =
    QStringLiteral("등록되어 있지  않은 번호입니다.\r\r신규로 등록할 까요?..");

// The device settings of the club (the one Setup row).
struct Settings
{
    QString reader = ReaderWedge; // card reader type
    QString port;                 // its port, "COM1" … "COM8" or "NONE"
    int readStart = 1;            // 1-based position of the member number in a read
    int readEnd = 5;              // length of the member number
    QString printer;              // "SEEID": a caller-ID box on port2
    QString port2;
    bool wedge() const { return reader == ReaderWedge; }
    bool callerId() const { return printer == CallerIdPrinter; }
};
Settings readSettings(TDm &dm);

// The serial framing of a reader type: 9600 baud with these data bits, parity ('N', 'E')
// and stop bits; a read ends with the terminator byte. None for "KBWedge", "NONE" and any
// type not known.
struct Framing
{
    int dataBits = 8;
    char parity = 'N';
    int stopBits = 1;
    char terminator = '\r';
};
std::optional<Framing> serialFraming(const QString &reader);
// the caller-ID box: 9600 baud, 8 data bits, no parity, 1 stop bit
inline constexpr Framing CallerIdFraming{8, 'N', 1, '\n'};
// "COM1" … "COM8": a port that is opened; anything else leaves the device unused
bool isComPort(const QString &port);

// The characters from position `readStart` (1-based), `readEnd` of them (fewer when the
// read ends first).
QString extract(const QString &read, int readStart, int readEnd);

// A completed read of a serial reader as a member number: line ends around the read are
// dropped (a reader that ends its reads with CR LF leaves the LF at the start of the next
// read), then the number is extracted. Empty when what is left is no card number: nothing,
// a character that is neither an ASCII letter nor a digit (line noise, a wrong baud rate),
// or no digit at all.
QString numberFromRead(const QByteArray &read, int readStart, int readEnd);

// The bytes of a reader port cut into reads at the terminator of the reader's type.
class ReadBuffer
{
public:
    // a read that grows past `limit` bytes without its terminator is noise: it is dropped,
    // and so is everything up to the next terminator
    static constexpr int Limit = 256;

    explicit ReadBuffer(char terminator = '\r');
    void setTerminator(char terminator) { m_terminator = terminator; }
    // Appends what arrived; returns the reads it completed, in order, each with its
    // terminator.
    QList<QByteArray> append(const QByteArray &bytes);
    void clear();
    QByteArray pending() const { return m_pending; }

private:
    QByteArray m_pending;
    char m_terminator;
    bool m_skipping = false;
};

// The reports of the caller-ID box: "Number:" and the telephone number on a line of their
// own, somewhere in a report that ends with "End\r\n".
class CallerIdBuffer
{
public:
    // the box never sends a report this long: more without an end is noise and dropped
    static constexpr int Limit = 4096;

    void append(const QByteArray &bytes);
    // what is buffered, as text
    QString text() const { return QString::fromLatin1(m_pending); }
    // The first complete report, taken out of the buffer (what came after its end stays for
    // the next one); none while the report is not complete.
    std::optional<QByteArray> takeReport();
    void clear() { m_pending.clear(); }

private:
    QByteArray m_pending;
};

// The telephone number of a report: what follows the first "Number:" up to the next CR LF;
// empty without "Number:".
QString callerNumber(const QByteArray &report);

struct Caller
{
    QString number;
    bool found = false;
    QString gono; // the first member with that number
    QString name;
    QString message; // when the store failed
};
// Looks the number up as it was received: a mobile number (starting "01") in HandPhone, any
// other in Tel1.
Caller lookupCaller(TDm &dm, const QString &number);
// The member window's caption for a call: "회원 관리" without a number.
QString callerCaption(const Caller &caller);

} // namespace CardReader
