// Serial card readers and the caller-ID box on real serial ports: pseudo-terminal pairs made
// by socat, the member window holding one end, the test writing into the other.
#include "members/uCustomer.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/LoginState.h"
#include "data/uDm.h"
#include "members/uGoFind.h"
#include "platform/SerialPort.h"
#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uCustomer.h"
#include "uicommon/DbGrid.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSerialPort>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The exact prompt the prompter records when a read number matches no member; rows that expect a
// question compare texts() against it.
const QString kUnknown = QStringLiteral("등록되어 있지  않은 번호입니다.\r\r신규로 등록할 까요?..");

// Two pseudo-terminals joined by socat: the window opens `a`, the test writes into `b`.
class PtyPair
{
public:
    // The two link paths are folder/nameA and folder/nameB. The constructor ignores what start()
    // returns, so callers check running() before relying on the pair.
    explicit PtyPair(const QString &folder, const QString &name = QStringLiteral("tty"))
        : a(folder + QLatin1Char('/') + name + QLatin1Char('A'))
        , b(folder + QLatin1Char('/') + name + QLatin1Char('B'))
    {
        start();
    }
    ~PtyPair() { stop(); }
    // socat is given two raw, non-echoing pseudo-terminals linked at a and b. After it starts (up
    // to 10 s), the links are polled up to 200 times at 25 ms, about 5 s, since they appear only
    // once socat has made them; false if either is still missing.
    bool start()
    {
        // Both outputs go to the null device, so socat's -d -d diagnostics are discarded.
        m_socat.setStandardOutputFile(QProcess::nullDevice());
        m_socat.setStandardErrorFile(QProcess::nullDevice());
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                                QStringLiteral("pty,raw,echo=0,link=") + a,
                                                QStringLiteral("pty,raw,echo=0,link=") + b});
        if (!m_socat.waitForStarted(10000))
            return false;
        for (int i = 0; i < 200 && !(QFileInfo::exists(a) && QFileInfo::exists(b)); ++i)
            QTest::qWait(25);
        return QFileInfo::exists(a) && QFileInfo::exists(b);
    }
    void stop()
    {
        // The writer's descriptor is closed first and reset to -1, so a write after start() again
        // opens the new far end instead of the old one.
        closeWriter();
        if (m_socat.state() != QProcess::NotRunning) {
            // Ending socat removes both ends, which the window sees as the reader being unplugged;
            // the wait is capped at 5 s.
            m_socat.terminate();
            m_socat.waitForFinished(5000);
        }
    }
    // True only while the window's end exists and socat still runs.
    bool running() const { return QFileInfo::exists(a) && m_socat.state() == QProcess::Running; }
    // writes into the far end as the device would
    bool write(const QByteArray &bytes)
    {
        if (m_fd < 0)
            m_fd = ::open(QFile::encodeName(b).constData(), O_RDWR | O_NOCTTY);
        // Succeeds only if the whole buffer went out in one write call.
        return m_fd >= 0 && ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    void closeWriter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // The end the window opens, through the COM3 or COM4 entry in the settings file.
    const QString a;
    // The end the test writes into, standing for the device.
    const QString b;

private:
    QProcess m_socat;
    int m_fd = -1;
};

// Values written into the setup record: the reader type and its port, and the printer type and its
// second port; "NONE" leaves that device unset.
struct Devices
{
    QString reader = QStringLiteral("NONE");
    QString port = QStringLiteral("NONE");
    QString printer = QStringLiteral("NONE");
    QString port2 = QStringLiteral("NONE");
};

// The desk with three members, its devices on the given ports, "COM3" and "COM4" being the
// test's pseudo-terminals. The visit command records whom it was run for.
struct Desk
{
    TestEnv env;
    TestPrompter prompter;
    TDm *dm = nullptr;
    std::unique_ptr<TFrmCustomer> win;
    QStringList admitted;
    // Every dialog the window runs is rejected at once by default, so no modal dialog blocks a
    // test; tests replace this to watch or drive dialogs.
    DialogRunner dialogs = [](QDialog &) { return int(QDialog::Rejected); };

    explicit Desk(const Devices &devices)
    {
        // The data is created for 2024-05-01, the same day open() gives the window as today.
        env.createData(QDate(2024, 5, 1));
        dm = &env.dm();
        Login() = LoginState{true, QStringLiteral("직원"), LevelUnrestricted};
        // 00012 keeps Tel1 without hyphens and 00013 keeps it with hyphens, so the caller-ID rows
        // can show that a number is compared exactly as stored.
        TestData::addMember(
            *dm, "00012", "김하나",
            {{"Gubun", "기간회원"}, {"Tel1", "0229753186"}, {"HandPhone", "010-1111-2222"}});
        TestData::addMember(
            *dm, "00013", "최열셋",
            {{"Gubun", "기간회원"}, {"Tel1", "02-975-3186"}, {"HandPhone", "0102468135"}});
        // 00099 has no telephone numbers; open() makes it current, so any move of the cursor
        // shows.
        TestData::addMember(*dm, "00099", "이구구", {{"Gubun", "기간회원"}});
        TTable *s = dm->DbSetUp;
        s->edit();
        s->setText("Reader", devices.reader);
        s->setText("Port", devices.port);
        s->setText("Printer", devices.printer);
        s->setText("Port2", devices.port2);
        s->post();
        // COM3 and COM4 are mapped to the ttyA and cidA paths, the window-side ends of PtyPairs
        // named "tty" and "cid".
        TIniFile ini(AppPaths::settingsFile());
        ini.writeString("COMPORT", "COM3", env.path("ttyA"));
        ini.writeString("COMPORT", "COM4", env.path("cidA"));
    }
    void open()
    {
        win = std::make_unique<TFrmCustomer>(*dm, prompter);
        win->setToday(QDate(2024, 5, 1));
        // The lambda reads dialogs when a dialog runs, so a test may replace d.dialogs after
        // open() and still be heard.
        win->setDialogRunner([this](QDialog &d) { return dialogs(d); });
        // Each visit appends the current member's Gono, so admitted lists every member admitted,
        // in order.
        win->setCommandHandler(TFrmCustomer::Command::Visit,
                               [this] { admitted << dm->DbGomast->text("Gono"); });
        win->show();
        QVERIFY(QTest::qWaitForWindowActive(win.get()));
        // Starting on 00099 lets a test tell whether a read or a call moved the cursor.
        QVERIFY(dm->DbGomast->locate("Gono", "00099"));
    }
    QString status() const { return win->statusBar()->currentMessage(); }
};

// long enough for what was written to reach the window
void settle()
{
    // A fixed 150 ms wait; checks that something did not happen rely on it, since QTRY can only
    // wait for a change.
    QTest::qWait(150);
}

} // namespace

class tst_SerialReaders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QProcess socat;
        socat.start(QStringLiteral("socat"), {QStringLiteral("-V")});
        // Without a working socat every test here would fail later and less clearly, so the run
        // stops at once.
        if (!socat.waitForFinished(10000) || socat.exitCode() != 0)
            QFAIL("socat is needed for the serial port tests (tools/setup.sh test)");
    }

    // Each reader type: the line settings on the port, and what ends a read.
    void readerFraming_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<QByteArray>("notEnding");
        const int none = QSerialPort::NoParity;
        // Parity is stored as the int of the QSerialPort enum, because readerFraming compares it
        // as an int.
        QTest::newRow("KT2220") << "KT2220" << 7 << int(QSerialPort::EvenParity) << 2
                                << QByteArray("\r") << QByteArray("\n");
        QTest::newRow("MST1222") << "MST1222" << 8 << none << 1 << QByteArray("\r")
                                 << QByteArray("\n");
        QTest::newRow("JST1320") << "JST1320" << 8 << none << 2 << QByteArray("\r")
                                 << QByteArray("\n");
        QTest::newRow("WMR-100") << "WMR-100" << 8 << none << 1 << QByteArray("\r")
                                 << QByteArray("\n");
        // a carriage return alone does not end a read of this reader; the line feed does
        QTest::newRow("ZEBRA") << "ZEBRA" << 8 << none << 1 << QByteArray("\n") << QByteArray("\r");
    }
    void readerFraming()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, ending);
        QFETCH(QByteArray, notEnding);
        Devices devices;
        devices.reader = reader;
        devices.port = QStringLiteral("COM3");
        Desk d(devices);
        PtyPair pty(d.env.programFolder());
        QVERIFY(pty.running());
        d.open();
        auto *port = qobject_cast<QtSerialPort *>(d.win->readerPort());
        QVERIFY(port && port->isOpen());
        // The window must have opened the A end named in the settings file, at 9600 baud for every
        // reader type.
        QCOMPARE(port->port()->portName(), pty.a);
        QCOMPARE(port->port()->baudRate(), 9600);
        QTEST(int(port->port()->dataBits()), "dataBits");
        QTEST(int(port->port()->parity()), "parity");
        QTEST(int(port->port()->stopBits()), "stopBits");
        // An empty status bar means the port opened without error.
        QVERIFY(d.status().isEmpty());

        // After the non-ending byte and a 150 ms wait, nobody is admitted yet; the ending byte
        // then completes the read, and the stray byte does not spoil the number 00012.
        QVERIFY(pty.write("00012" + notEnding));
        settle();
        QVERIFY(d.admitted.isEmpty());
        QVERIFY(pty.write(ending));
        QTRY_COMPARE(d.admitted, QStringList{"00012"});
        QCOMPARE(d.dm->DbGomast->text("Gono"), QStringLiteral("00012"));
    }

    // reads split over several writes, reads joined in one, and what is no card at all
    void readsAsTheyArrive_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QStringList>("admitted");
        QTest::addColumn<bool>("asked");
        using L = QList<QByteArray>;
        // Each write is followed by settle(), so "0", "00", "1", "3\r" arrive apart and must be
        // joined into 00013.
        QTest::newRow("split") << L{"0", "00", "1", "3\r"} << QStringList{"00013"} << false;
        QTest::newRow("joined") << L{"00013\r00012\r"} << QStringList{"00013", "00012"} << false;
        // A write may end a read and begin the next: "000" waits for "12\r" to make 00012.
        QTest::newRow("joined across writes")
            << L{"00013\r000", "12\r"} << QStringList{"00013", "00012"} << false;
        // a reader that ends its reads with CR LF: the LF does not spoil the next read
        QTest::newRow("CR LF") << L{"00013\r\n00012\r\n"} << QStringList{"00013", "00012"} << false;
        QTest::newRow("line noise")
            << L{QByteArray("\x01\xfe\xff\x13\x80\r", 6)} << QStringList{} << false;
        QTest::newRow("no digits") << L{"ABCDE\r"} << QStringList{} << false;
        QTest::newRow("empty read") << L{"\r\r"} << QStringList{} << false;
        // far too long without its end: dropped up to the next end, then reading goes on
        QTest::newRow("runaway read")
            << L{QByteArray(300, '1'), "\r00012\r"} << QStringList{"00012"} << false;
        // A well-formed number with no member behind it admits nobody but asks the unknown-number
        // question once.
        QTest::newRow("unknown number") << L{"55555\r"} << QStringList{} << true;
    }
    void readsAsTheyArrive()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QStringList, admitted);
        QFETCH(bool, asked);
        Devices devices;
        devices.reader = QStringLiteral("WMR-100");
        devices.port = QStringLiteral("COM3");
        Desk d(devices);
        PtyPair pty(d.env.programFolder());
        d.open();
        for (const QByteArray &w : writes) {
            QVERIFY(pty.write(w));
            settle();
        }
        // QTRY_COMPARE polls until the list matches or it times out, covering reads still on their
        // way.
        QTRY_COMPARE(d.admitted, admitted);
        QCOMPARE(d.prompter.texts(), asked ? QStringList{kUnknown} : QStringList{});
        // When nothing is admitted, the cursor must still be on 00099.
        if (admitted.isEmpty())
            QCOMPARE(d.dm->DbGomast->text("Gono"), QStringLiteral("00099"));
    }

    void unknownCardRegistersTheNumber()
    {
        Devices devices;
        devices.reader = QStringLiteral("MST1222");
        devices.port = QStringLiteral("COM3");
        Desk d(devices);
        QStringList forms;
        // Each dialog's title is recorded and the dialog rejected, standing for the new-member
        // form being cancelled.
        d.dialogs = [&](QDialog &dlg) {
            forms << dlg.windowTitle();
            return int(QDialog::Rejected); // the entry form cancelled: no member
        };
        PtyPair pty(d.env.programFolder());
        d.open();
        // Answering Yes to the unknown-number question leads to the entry form.
        d.prompter.answers = {Prompter::Answer::Yes};
        QVERIFY(pty.write("12\r"));
        QTRY_COMPARE(forms.size(), 1);
        QCOMPARE(d.prompter.texts(), QStringList{kUnknown});
        QVERIFY(d.admitted.isEmpty());
        // The form was cancelled, so no member with number 12 was created.
        QVERIFY(!d.dm->DbGomast->locate("Gono", "12"));
    }

    // A card read while a dialog of the member window is open is not for it: discarded.
    void readWhileADialogIsOpenIsDiscarded()
    {
        Devices devices;
        devices.reader = QStringLiteral("KT2220");
        devices.port = QStringLiteral("COM3");
        Desk d(devices);
        PtyPair pty(d.env.programFolder());
        int searches = 0;
        // Only the member search dialog writes a card, then waits 250 ms in all so the read
        // arrives while the dialog is still running.
        d.dialogs = [&](QDialog &dlg) {
            if (qobject_cast<TFrmGoFind *>(&dlg)) {
                ++searches;
                pty.write("00012\r");
                settle();
                QTest::qWait(100);
            }
            return int(QDialog::Rejected);
        };
        d.open();
        // Space on the grid opens the member search through the dialog runner.
        QTest::keyClick(d.win->ui()->DBGridCust, Qt::Key_Space); // the member search
        QCOMPARE(searches, 1);
        settle();
        QVERIFY(d.admitted.isEmpty());
        QVERIFY(d.prompter.shown.isEmpty());
        QCOMPARE(d.dm->DbGomast->text("Gono"), QStringLiteral("00099"));
        // afterwards the next card is read again
        QVERIFY(pty.write("00013\r"));
        QTRY_COMPARE(d.admitted, QStringList{"00013"});
    }

    // The caller-ID box: reports in fragments, mobile numbers in HandPhone, others in Tel1.
    void callerId_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("current");
        using L = QList<QByteArray>;
        // The report is split even inside the keyword ("Num", "ber:"); the caption must still name
        // the member and number once "End" arrives.
        QTest::newRow("mobile") << L{"Date:0501\r\nNum", "ber:0102468135\r", "\nEnd", "\r\n"}
                                << "회원 관리 [최열셋 : 0102468135]에서 전화가 왔습니다."
                                << "00013";
        QTest::newRow("home telephone") << L{"Number:0229753186\r\nEnd\r\n"}
                                        << "회원 관리 [김하나 : 0229753186]에서 전화가 왔습니다."
                                        << "00012";
        // compared exactly: a number stored with hyphens is not found without them
        QTest::newRow("unknown") << L{"Number:0297531\r\nEnd\r\n"}
                                 << "회원 관리 [0297531]에서 전화가 왔습니다."
                                 << "00099";
        // A report without a Number line leaves the plain caption.
        QTest::newRow("no number") << L{"Date:0501\r\nEnd\r\n"} << "회원 관리"
                                   << "00099";
        // With two reports in one write, the later caller decides the caption and the current
        // member.
        QTest::newRow("two in one write")
            << L{"Number:0229753186\r\nEnd\r\nNumber:0102468135\r\nEnd\r\n"}
            << "회원 관리 [최열셋 : 0102468135]에서 전화가 왔습니다."
            << "00013";
        // A second report begun but not finished changes nothing shown by the first.
        QTest::newRow("next report begun") << L{"Number:0229753186\r\nEnd\r\nNumb", "er:0"}
                                           << "회원 관리 [김하나 : 0229753186]에서 전화가 왔습니다."
                                           << "00012";
    }
    void callerId()
    {
        QFETCH(QList<QByteArray>, writes);
        Devices devices;
        devices.printer = QStringLiteral("SEEID");
        devices.port2 = QStringLiteral("COM4");
        Desk d(devices);
        PtyPair pty(d.env.programFolder(), QStringLiteral("cid"));
        d.open();
        QVERIFY(d.win->callerIdPort() && d.win->callerIdPort()->isOpen());
        // The caller-ID port is opened with the default SerialLine settings.
        QCOMPARE(d.win->callerIdPort()->line(), SerialLine{});
        QVERIFY(!d.win->readerPort());
        QCOMPARE(d.win->windowTitle(), QStringLiteral("회원관리"));
        // Clicking the name label shows the raw data memo, checked below for the "End" text.
        QTest::mouseClick(d.win->ui()->lblName, Qt::LeftButton); // the raw data shown
        for (const QByteArray &w : writes) {
            QVERIFY(pty.write(w));
            settle();
        }
        QFETCH(QString, caption);
        QFETCH(QString, current);
        QTRY_COMPARE(d.win->windowTitle(), caption);
        QCOMPARE(d.dm->DbGomast->text("Gono"), current);
        QVERIFY(d.win->callerIdMemo()->toPlainText().contains(QStringLiteral("End")));
        // Calls only move the cursor and set the caption; the visit command never runs.
        QVERIFY(d.admitted.isEmpty()); // a call admits nobody
    }

    // While a command of the window runs, a call changes the caption but not the list.
    void callWhileBusy()
    {
        Devices devices;
        devices.printer = QStringLiteral("SEEID");
        devices.port2 = QStringLiteral("COM4");
        Desk d(devices);
        PtyPair pty(d.env.programFolder(), QStringLiteral("cid"));
        QString captionInside;
        // The report arrives while the search dialog runs; the caption is read inside it, after
        // 300 ms.
        d.dialogs = [&](QDialog &) {
            pty.write("Number:0102468135\r\nEnd\r\n");
            QTest::qWait(300);
            captionInside = d.win->windowTitle();
            return int(QDialog::Rejected);
        };
        d.open();
        QTest::keyClick(d.win->ui()->DBGridCust, Qt::Key_Space);
        QCOMPARE(captionInside,
                 QStringLiteral("회원 관리 [최열셋 : 0102468135]에서 전화가 왔습니다."));
        // After the dialog, the cursor is still on 00099: a call during a command only changes the
        // caption.
        QCOMPARE(d.dm->DbGomast->text("Gono"), QStringLiteral("00099"));
    }

    // A port that is missing, busy or unplugged: said in the status bar, the desk goes on by
    // keyboard, and the port is tried again when the window is activated again.
    void portProblems()
    {
        Devices devices;
        devices.reader = QStringLiteral("WMR-100");
        devices.port = QStringLiteral("COM3");
        devices.printer = QStringLiteral("SEEID");
        devices.port2 = QStringLiteral("COM4");
        Desk d(devices);
        // Only the caller-ID pair exists, so the reader's COM3 device is missing when the window
        // opens.
        PtyPair cid(d.env.programFolder(), QStringLiteral("cid"));
        // the reader's device is not there
        d.open();
        QVERIFY(!d.win->readerPort()->isOpen());
        // The status names the reader and its port, and the next check asks for the device path
        // too.
        QVERIFY2(d.status().contains(QStringLiteral("카드 리더기 COM3")), qPrintable(d.status()));
        QVERIFY(d.status().contains(d.env.path("ttyA")));
        QVERIFY(d.win->callerIdPort()->isOpen()); // the other device works all the same
        QVERIFY(d.prompter.shown.isEmpty());      // no box stops the desk
        // Return on the grid still admits the current member, 00099, by keyboard.
        QTest::keyClick(d.win->ui()->DBGridCust, Qt::Key_Return);
        QCOMPARE(d.admitted, QStringList{"00099"});

        // Activating another window and then this one again makes the window try its closed ports
        // once more.
        auto activateAgain = [&] {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            other.close();
            d.win->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d.win.get()));
        };
        // plugged in: found at the next activation
        PtyPair pty(d.env.programFolder());
        QVERIFY(pty.running());
        activateAgain();
        QVERIFY(d.win->readerPort()->isOpen());
        QVERIFY(d.status().isEmpty());
        QVERIFY(pty.write("00012\r"));
        QTRY_COMPARE(d.admitted.last(), QStringLiteral("00012"));

        // unplugged
        pty.stop();
        QTRY_VERIFY(!d.win->readerPort()->isOpen());
        QVERIFY2(d.status().contains(QStringLiteral("카드 리더기 COM3")), qPrintable(d.status()));
        QVERIFY(d.prompter.shown.isEmpty());
        // and back
        QVERIFY(pty.start());
        activateAgain();
        QVERIFY(d.win->readerPort()->isOpen());
        QVERIFY(pty.write("00013\r"));
        QTRY_COMPARE(d.admitted.last(), QStringLiteral("00013"));
        d.win->close();
        // Closing the window closes both ports.
        QVERIFY(!d.win->readerPort()->isOpen());
        QVERIFY(!d.win->callerIdPort()->isOpen());
    }

    void busyPort()
    {
        Devices devices;
        devices.reader = QStringLiteral("ZEBRA");
        devices.port = QStringLiteral("COM3");
        Desk d(devices);
        PtyPair pty(d.env.programFolder());
        QSerialPort other;
        other.setPortName(pty.a);
        // Another port already holds the A end open, so the window's own open fails and is
        // reported.
        QVERIFY(other.open(QIODevice::ReadWrite));
        d.open();
        QVERIFY(!d.win->readerPort()->isOpen());
        QVERIFY2(d.status().contains(QStringLiteral("카드 리더기 COM3")), qPrintable(d.status()));
        other.close();
    }

    // Which devices are opened, by the club's settings.
    void whichPortsOpen_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("port2");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("serial reader") << "JST1320"
                                       << "COM5"
                                       << "NONE"
                                       << "COM6" << QStringList{"open /dev/ttyUSB0"};
        QTest::newRow("keyboard reader") << "KBWedge"
                                         << "COM5"
                                         << "NONE"
                                         << "NONE" << QStringList{};
        QTest::newRow("no reader") << "NONE"
                                   << "COM1"
                                   << "NONE"
                                   << "NONE" << QStringList{};
        QTest::newRow("unknown reader") << "XYZ"
                                        << "COM1"
                                        << "NONE"
                                        << "NONE" << QStringList{};
        QTest::newRow("no port") << "ZEBRA"
                                 << "NONE"
                                 << "NONE"
                                 << "NONE" << QStringList{};
        QTest::newRow("port out of range") << "ZEBRA"
                                           << "COM9"
                                           << "NONE"
                                           << "NONE" << QStringList{};
        QTest::newRow("caller ID") << "KBWedge"
                                   << "NONE"
                                   << "SEEID"
                                   << "COM2" << QStringList{"open /dev/ttyS1"};
        QTest::newRow("receipt printer, not caller ID") << "KBWedge"
                                                        << "NONE"
                                                        << "SRP-350"
                                                        << "COM2" << QStringList{};
        QTest::newRow("both") << "KT2220"
                              << "COM1"
                              << "SEEID"
                              << "COM2" << QStringList{"open /dev/ttyS0", "open /dev/ttyS1"};
    }
    void whichPortsOpen()
    {
        QFETCH(QString, reader);
        QFETCH(QString, port);
        QFETCH(QString, printer);
        QFETCH(QString, port2);
        Desk d(Devices{reader, port, printer, port2});
        // The window owns these ports; the pointers are used only while win still exists.
        QList<ScriptedSerialPort *> ports; // owned by the window
        d.win = std::make_unique<TFrmCustomer>(*d.dm, d.prompter);
        // The factory replaces real ports with scripted ones that record their calls; it is set
        // before show(), when the ports are opened.
        d.win->setSerialPortFactory([&] {
            auto port = std::make_unique<ScriptedSerialPort>();
            ports << port.get();
            return port;
        });
        d.win->show();
        QStringList opened;
        // Calls are gathered in creation order; the "both" row shows the reader's port before the
        // caller-ID port.
        for (ScriptedSerialPort *p : ports)
            opened += p->calls;
        QTEST(opened, "opened");
        d.win->close();
        for (ScriptedSerialPort *p : ports)
            QVERIFY(!p->isOpen());
    }

    void portNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        // COM1 to COM4 map to /dev/ttyS(n-1), so COM4 gives /dev/ttyS3; COM5 to COM8 map to
        // /dev/ttyUSB(n-5), so COM8 gives /dev/ttyUSB3.
        QTest::newRow("COM1") << "COM1"
                              << "/dev/ttyS0";
        QTest::newRow("COM4") << "COM4"
                              << "/dev/ttyS3";
        QTest::newRow("COM5") << "COM5"
                              << "/dev/ttyUSB0";
        QTest::newRow("COM8") << "COM8"
                              << "/dev/ttyUSB3";
        // An entry in the settings file takes the place of the default mapping for that name.
        QTest::newRow("set in the settings file") << "COM2"
                                                  << "/dev/ttyACM0";
        // NONE and names past COM8 give an empty path.
        QTest::newRow("NONE") << "NONE" << QString();
        QTest::newRow("COM9") << "COM9" << QString();
        QTest::newRow("COM10") << "COM10" << QString();
    }
    void portNames()
    {
        QFETCH(QString, name);
        TestEnv env;
        TIniFile(AppPaths::settingsFile()).writeString("COMPORT", "COM2", "/dev/ttyACM0");
        QTEST(SerialDevicePath(name), "device");
    }
};

// QTEST_MAIN sets up a full application, which the shown windows need.
QTEST_MAIN(tst_SerialReaders)
#include "tst_SerialReaders.moc"
