#include "members/DeskDevices.h"

#include "platform/SerialPort.h"

#include <QKeyEvent>
#include <QStringList>

namespace {

bool isDigitKey(const QKeyEvent *event)
{
    const QString typed = event->text();
    return typed.size() == 1 && typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9');
}

bool keepsWedge(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_NumLock:
        return true;
    default:
        break;
    }
    // A character other than a digit passes on to the list and leaves the digits alone (a
    // card may carry letters between them); a command key, a move in the list or a blank
    // ends the read.
    const QString typed = event->text();
    return typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isSpace();
}

} // namespace

DeskDevices::DeskDevices(TDm &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_makePort([] { return std::make_unique<QtSerialPort>(); })
{
}

DeskDevices::~DeskDevices() = default;

void DeskDevices::readSettings()
{
    m_settings = CardReader::readSettings(m_dm);
}

// ---- the reader "KBWedge" ----

void DeskDevices::setWedge(const QString &digits)
{
    m_wedge = digits;
    emit wedgeChanged(digits);
}

bool DeskDevices::wedgeKey(const QKeyEvent *event)
{
    if (!m_settings.wedge())
        return false;
    if (isDigitKey(event)) {
        // the digits of a card are collected, and kept out of the list's type-ahead search,
        // which would move the current member while the card is read
        if (m_wedge.size() < CardReader::ReadBuffer::Limit)
            setWedge(m_wedge + event->text());
        return true;
    }
    // a digit typed by hand in error is taken back
    if (event->key() == Qt::Key_Backspace && !m_wedge.isEmpty()) {
        setWedge(m_wedge.chopped(1));
        return true;
    }
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (m_wedge.isEmpty())
        return false; // the list's own Enter: the visit of the selected member
    const QString number = CardReader::extract(m_wedge, m_settings.readStart, m_settings.readEnd);
    setWedge(QString());
    // nothing left of the read (a start position beyond it): no member, and no member
    // without a number either
    if (!number.isEmpty())
        emit cardTyped(number);
    return true;
}

void DeskDevices::keyReachesList(const QKeyEvent *event)
{
    // Digits typed and then left for something else belong to no card: kept, they would come
    // before the next card's digits and make its number another member's.
    if (!m_wedge.isEmpty() && !keepsWedge(event))
        setWedge(QString());
}

// ---- serial ports ----

void DeskDevices::open()
{
    if (const auto framing = CardReader::serialFraming(m_settings.reader);
        framing && CardReader::isComPort(m_settings.port)) {
        m_readBuffer.setTerminator(framing->terminator);
        openPort(m_readerPort, m_settings.port, *framing, QStringLiteral("카드 리더기"));
    }
    if (m_settings.callerId() && CardReader::isComPort(m_settings.port2))
        openPort(m_callerPort, m_settings.port2, CardReader::CallerIdFraming,
                 QStringLiteral("발신자 표시기"));
}

void DeskDevices::openPort(std::unique_ptr<SerialPort> &port, const QString &portName,
                           const CardReader::Framing &framing, const QString &what)
{
    if (port && port->isOpen())
        return;
    if (!port) {
        port = m_makePort();
        const bool reader = &port == &m_readerPort;
        connect(port.get(), &SerialPort::received, this,
                reader ? &DeskDevices::readerReceived : &DeskDevices::callerIdReceived);
        connect(port.get(), &SerialPort::lost, this, [this, what, portName](const QString &m) {
            portProblem(what,
                        QStringLiteral("%1 %2 연결이 끊어졌습니다: %3").arg(what, portName, m));
        });
    }
    SerialLine line;
    line.baud = 9600;
    line.dataBits = framing.dataBits;
    line.parity = framing.parity == 'E'   ? SerialLine::Parity::Even
                  : framing.parity == 'O' ? SerialLine::Parity::Odd
                                          : SerialLine::Parity::None;
    line.stopBits = framing.stopBits;
    const QString device = SerialDevicePath(portName);
    if (port->open(device, line)) {
        if (&port == &m_readerPort)
            m_readBuffer.clear();
        else
            m_callerBuffer.clear();
        portProblem(what, QString());
        return;
    }
    portProblem(what, QStringLiteral("%1 %2(%3)를 열 수 없습니다: %4")
                          .arg(what, portName, device, port->errorString()));
}

void DeskDevices::portProblem(const QString &what, const QString &message)
{
    if (message.isEmpty())
        m_portProblems.remove(what);
    else
        m_portProblems.insert(what, message);
    emit problemsChanged(QStringList(m_portProblems.values()).join(QStringLiteral("  /  ")));
}

void DeskDevices::close()
{
    if (m_readerPort)
        m_readerPort->close();
    if (m_callerPort)
        m_callerPort->close();
}

void DeskDevices::readerReceived(const QByteArray &bytes)
{
    const QList<QByteArray> reads = m_readBuffer.append(bytes);
    for (const QByteArray &read : reads) {
        const QString number =
            CardReader::numberFromRead(read, m_settings.readStart, m_settings.readEnd);
        if (number.isEmpty())
            continue; // line noise, not a card
        emit cardReceived(number);
    }
}

void DeskDevices::callerIdReceived(const QByteArray &bytes)
{
    m_callerBuffer.append(bytes);
    emit callerIdData(m_callerBuffer.text());
    while (const std::optional<QByteArray> report = m_callerBuffer.takeReport()) {
        const QString number = CardReader::callerNumber(*report);
        emit callReported(number.isEmpty() ? CardReader::Caller{}
                                           : CardReader::lookupCaller(m_dm, number));
    }
}
