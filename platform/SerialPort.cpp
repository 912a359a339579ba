#include "platform/SerialPort.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"

#include <QFile>
#include <QSerialPort>
#include <QTimer>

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

// The port's failure in words, with the system's own text after it.
QString failureText(const QSerialPort &port)
{
    QString what;
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        what = QStringLiteral("장치가 없습니다");
        break;
    case QSerialPort::PermissionError:
        what = QStringLiteral("사용 권한이 없거나 다른 프로그램이 사용 중입니다");
        break;
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
        // what the system says after a failed read is often left over from something else
        return QStringLiteral("장치가 분리되었습니다");
    default:
        what = QStringLiteral("장치를 사용할 수 없습니다");
        break;
    }
    const QString system = port.errorString();
    return system.isEmpty() ? what : what + QStringLiteral(" (") + system + QLatin1Char(')');
}

// how often an open port checks that its device is still there
constexpr int kWatchMs = 1000;

} // namespace

QtSerialPort::QtSerialPort(QObject *parent)
    : SerialPort(parent)
    , m_port(std::make_unique<QSerialPort>())
    , m_watch(std::make_unique<QTimer>())
{
    // A device that goes away does not always make its reads fail: a line whose far end hung
    // up only reads nothing, again and again. Its device file is gone, though.
    m_watch->setInterval(kWatchMs);
    connect(m_watch.get(), &QTimer::timeout, this, [this] {
        if (m_port->isOpen() && !QFile::exists(m_device))
            giveUp(QStringLiteral("장치가 분리되었습니다"));
    });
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
        m_error = failureText(*m_port);
        return false;
    }
    // a reader that sent while nobody listened starts with a clean line
    m_port->clear(QSerialPort::Input);
    m_watch->start();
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
    m_watch->stop();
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
    // A device that is gone (a USB reader unplugged) fails every read: the port is closed, and
    // opened once more at once in case the fault was passing. When that fails too, the port
    // is given up until it is opened again.
    const QString message = failureText(*m_port);
    m_port->close();
    m_port->clearError();
    m_port->setPortName(m_device);
    if (m_port->open(QIODevice::ReadWrite))
        return;
    giveUp(message);
}

void QtSerialPort::giveUp(const QString &message)
{
    close();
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
