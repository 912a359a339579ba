#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QSerialPort;
class QTimer;

// How the bytes of a serial line are framed.
struct SerialLine
{
    enum class Parity { None, Even, Odd };
    int baud = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
    bool operator==(const SerialLine &) const = default;
};

// One serial port of the desk (a card reader, the caller-ID box). What arrives is handed on
// as it comes, on the user-interface thread; the receiver cuts it into messages.
class SerialPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialPort() override = default;

    // Opens `device` (a device file) with the line settings; false when it cannot, with the
    // reason in errorString(). An open port is closed first, unless it is the same device
    // with the same settings, which stays open as it is.
    virtual bool open(const QString &device, const SerialLine &line) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString device() const = 0;
    // the line settings the port is set to
    virtual SerialLine line() const = 0;
    virtual QString errorString() const = 0;

signals:
    void received(const QByteArray &bytes);
    // An open port stopped working (a USB reader unplugged): it is closed now.
    void lost(const QString &message);
};

// The real port (Qt Serial Port).
class QtSerialPort : public SerialPort
{
    Q_OBJECT
public:
    explicit QtSerialPort(QObject *parent = nullptr);
    ~QtSerialPort() override;

    bool open(const QString &device, const SerialLine &line) override;
    void close() override;
    bool isOpen() const override;
    QString device() const override { return m_device; }
    SerialLine line() const override;
    QString errorString() const override { return m_error; }

    // the port object itself, to see what it was set to
    QSerialPort *port() const { return m_port.get(); }

private:
    void apply(const SerialLine &line);
    void portError();
    void giveUp(const QString &message);

    std::unique_ptr<QSerialPort> m_port;
    std::unique_ptr<QTimer> m_watch;
    QString m_device;
    QString m_error;
};

// A port the test writes into: records what it was asked to do and hands on what the test
// feeds it.
class ScriptedSerialPort : public SerialPort
{
    Q_OBJECT
public:
    using SerialPort::SerialPort;

    bool open(const QString &device, const SerialLine &line) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString device() const override { return m_device; }
    SerialLine line() const override { return m_line; }
    QString errorString() const override { return m_error; }

    // as if the bytes had arrived
    void feed(const QByteArray &bytes) { emit received(bytes); }
    // as if the device had been unplugged
    void unplug(const QString &message);

    QString refuseWith; // when set, open() fails with this message
    QStringList calls;  // "open <device>", "close"

private:
    bool m_open = false;
    QString m_device;
    SerialLine m_line;
    QString m_error;
};

// The device file of a port name of the club's settings, "COM1" … "COM8" (any case): the
// settings file's section "COMPORT" names it under the port's key ("COM3=/dev/ttyUSB0");
// without an entry COM1 … COM4 are the first four serial ports (/dev/ttyS0 …) and COM5 …
// COM8 the first four USB serial adapters (/dev/ttyUSB0 …). Empty for any other name.
QString SerialDevicePath(const QString &portName);
