#pragma once

#include "members/CardReader.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class SerialPort;
class TDm;

// The devices at the desk that name a member, by the club's settings (the Setup row): a card
// reader that types like a keyboard ("KBWedge"), a serial card reader and the caller-ID box.
// The member window owns one, hands it the keys typed into its lists and acts on what it
// reads. What a port cannot do is told through problemsChanged(), never in a box that would
// stop the desk.
class DeskDevices : public QObject
{
    Q_OBJECT
public:
    using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;

    explicit DeskDevices(TDm &dm, QObject *parent = nullptr);
    ~DeskDevices() override;

    // how the serial ports are made (real ports by default)
    void setSerialPortFactory(SerialPortFactory factory) { m_makePort = std::move(factory); }
    // takes the devices of the club's settings
    void readSettings();
    const CardReader::Settings &settings() const { return m_settings; }

    // Opens the card reader and caller-ID ports that are configured and not open yet; a port
    // that failed is tried again at each call.
    void open();
    void close();
    SerialPort *readerPort() const { return m_readerPort.get(); }
    SerialPort *callerIdPort() const { return m_callerPort.get(); }

    // ---- the reader "KBWedge" ----
    // A key that reached one of the window's lists: true when the reader took it (a digit,
    // Backspace taking a digit back, Enter ending a read). Enter with no digits is left to
    // the list.
    bool wedgeKey(const QKeyEvent *event);
    // A key about to reach a list: one that ends a read drops the digits typed so far, which
    // belong to no card any more.
    void keyReachesList(const QKeyEvent *event);
    // the digits typed since the last Enter
    QString wedgeBuffer() const { return m_wedge; }
    void dropWedge() { setWedge(QString()); }

signals:
    // the member number of a card read by the keyboard reader
    void cardTyped(const QString &number);
    // the member number of a card read by the serial reader
    void cardReceived(const QString &number);
    // the digits of the keyboard reader typed so far
    void wedgeChanged(const QString &digits);
    // what the ports cannot do, the devices' lines joined; empty when they all work
    void problemsChanged(const QString &problems);
    // what the caller-ID box has sent and is not yet taken as a report
    void callerIdData(const QString &text);
    // a report of the caller-ID box, with the member calling (an empty number: a report
    // without one)
    void callReported(const CardReader::Caller &caller);

private:
    void setWedge(const QString &digits);
    void openPort(std::unique_ptr<SerialPort> &port, const QString &portName,
                  const CardReader::Framing &framing, const QString &what);
    void portProblem(const QString &what, const QString &message);
    void readerReceived(const QByteArray &bytes);
    void callerIdReceived(const QByteArray &bytes);

    TDm &m_dm;
    CardReader::Settings m_settings;
    SerialPortFactory m_makePort;
    std::unique_ptr<SerialPort> m_readerPort;
    std::unique_ptr<SerialPort> m_callerPort;
    CardReader::ReadBuffer m_readBuffer;
    CardReader::CallerIdBuffer m_callerBuffer;
    QMap<QString, QString> m_portProblems; // device -> what went wrong
    QString m_wedge;
};
