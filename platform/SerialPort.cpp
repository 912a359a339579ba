#include "platform/SerialPort.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"

#include <QSerialPort>

namespace {

QSerialPort::DataBits dataBitsOf(int bits)
{
    switch (bits) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    default:
        return QSerialPort::Data8;
    }
}

QSerialPort::Parity parityOf(SerialLine::Parity p)
{
    switch (p) {
    case SerialLine::Parity::Even:
        return QSerialPort::EvenParity;
    case SerialLine::Parity::Odd:
        return QSerialPort::OddParity;
    case SerialLine::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

} // namespace

QtSerialPort::QtSerialPort(QObject *parent)
    : SerialPort(parent)
    , m_port(std::make_unique<QSerialPort>())
{
    connect(m_port.get(), &QSerialPort::readyRead, this,
            [this] { emit received(m_port->readAll()); });
    // handled after the port has finished the read that failed, not inside it
    connect(m_port.get(), &QSerialPort::errorOccurred, this, &QtSerialPort::portError,
            Qt::QueuedConnection);
}

QtSerialPort::~QtSerialPort()
{
    close();
}

bool QtSerialPort::open(const QString &device, const SerialLine &wanted)
{
    if (m_port->isOpen()) {
        if (device == m_device && wanted == line())
            return true;
        close();
    }
    m_device = device;
    m_error.clear();
    apply(wanted);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = m_port->errorString();
        return false;
    }
    // a reader that sent while nobody listened starts with a clean line
    m_port->clear(QSerialPort::Input);
    return true;
}

void QtSerialPort::apply(const SerialLine &wanted)
{
    m_port->setPortName(m_device);
    m_port->setBaudRate(wanted.baud);
    m_port->setDataBits(dataBitsOf(wanted.dataBits));
    m_port->setParity(parityOf(wanted.parity));
    m_port->setStopBits(wanted.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
}

void QtSerialPort::close()
{
    if (m_port->isOpen())
        m_port->close();
}

bool QtSerialPort::isOpen() const
{
    return m_port->isOpen();
}

SerialLine QtSerialPort::line() const
{
    SerialLine l;
    l.baud = m_port->baudRate();
    l.dataBits = int(m_port->dataBits());
    switch (m_port->parity()) {
    case QSerialPort::EvenParity:
        l.parity = SerialLine::Parity::Even;
        break;
    case QSerialPort::OddParity:
        l.parity = SerialLine::Parity::Odd;
        break;
    default:
        l.parity = SerialLine::Parity::None;
        break;
    }
    l.stopBits = m_port->stopBits() == QSerialPort::TwoStop ? 2 : 1;
    return l;
}

void QtSerialPort::portError()
{
    const QSerialPort::SerialPortError error = m_port->error();
    if (!m_port->isOpen())
        return; // a failed open() says so itself
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
        error != QSerialPort::PermissionError && error != QSerialPort::DeviceNotFoundError)
        return;
    // A device that is gone (a USB reader unplugged, the far end of a line hung up) keeps
    // failing every read: the port is closed, and opened once more at once in case the fault
    // was passing. When that fails too, the port is given up until it is opened again.
    const QString message = m_port->errorString();
    m_port->close();
    m_port->clearError();
    m_port->setPortName(m_device);
    if (m_port->open(QIODevice::ReadWrite))
        return;
    m_error = message;
    emit lost(message);
}

bool ScriptedSerialPort::open(const QString &device, const SerialLine &line)
{
    if (m_open && device == m_device && line == m_line)
        return true;
    calls << QStringLiteral("open %1").arg(device);
    m_device = device;
    m_line = line;
    m_error = refuseWith;
    m_open = refuseWith.isEmpty();
    return m_open;
}

void ScriptedSerialPort::close()
{
    if (!m_open)
        return;
    calls << QStringLiteral("close");
    m_open = false;
}

void ScriptedSerialPort::unplug(const QString &message)
{
    m_open = false;
    m_error = message;
    emit lost(message);
}

QString SerialDevicePath(const QString &portName)
{
    const QString name = portName.trimmed().toUpper();
    bool ok = false;
    const int n = name.startsWith(QLatin1String("COM")) ? name.mid(3).toInt(&ok) : 0;
    if (!ok || n < 1 || n > 8 || name.size() != 4)
        return {};
    const QString configured =
        TIniFile(AppPaths::settingsFile()).readString(QStringLiteral("COMPORT"), name).trimmed();
    if (!configured.isEmpty())
        return configured;
    return n <= 4 ? QStringLiteral("/dev/ttyS%1").arg(n - 1)
                  : QStringLiteral("/dev/ttyUSB%1").arg(n - 5);
}
