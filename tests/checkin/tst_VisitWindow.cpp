// The check-in windows and the member window's visit command, headless, on a real data
// folder with the clock under the test's control.
#include "app/MemberCommands.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "checkin/uVisit.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "members/uCustomer.h"
#include "platform/Sound.h"
#include "sales/Registration.h"
#include "ui_uCustomer.h"
#include "ui_uVisit.h"

#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// Every non-ASCII name, label text and message in these tests is written as a UTF-8 literal and
// passed through here.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// 2024-03-04 is a Monday.
const QDateTime kMondayMorning(QDate(2024, 3, 4), QTime(8, 15, 0));

// Counts the visit rows of all members through SQL, independently of the windows' table objects.
int visitRows(TDm &dm)
{
    return TestData::count(dm, "SELECT COUNT(*) FROM Visit");
}

} // namespace

class tst_VisitWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    TDm *m_dm = nullptr;
    // Collects the messages the windows would show. An empty shown list means no prompt was
    // raised.
    TestPrompter m_prompter;
    // Collects, in played, the path of each voice file the windows ask to play, so nothing is
    // heard during the tests.
    RecordingSoundPlayer m_sound;

    // Every member added here has the same name and the 06:00–10:00 time window. uses goes to
    // Jancount, and cloth is the text lblCloth is expected to show.
    void addMember(const QString &gono, const QString &kind, const QString &start,
                   const QString &end, double uses = 0, const QString &cloth = {})
    {
        QVERIFY(TestData::addMember(*m_dm, gono, u("홍길동"),
                                    {{"Gubun", kind},
                                     {"StartDate", start},
                                     {"EndDate", end},
                                     {"StartTime", "06:00"},
                                     {"EndTime", "10:00"},
                                     {"Cloth", cloth},
                                     {"Jancount", uses}}));
    }
    // The registration row carries only its dates and weekday text.
    void addRegistration(const QString &start, const QString &end, const QString &week)
    {
        QVERIFY(TestData::addRow(m_dm->DbRegistry,
                                 {{"StartDate", start}, {"EndDate", end}, {"Week", week}}));
    }
    void periodMember(const QString &cloth = {})
    {
        addMember("00001", MemberOps::KindPeriod, "2024-03-01", "2024-03-31", 0, cloth);
        addRegistration("2024-03-01", "2024-03-31", u("월수금"));
    }
    // Creates only OK.wav, NO2.wav and NO5.wav, each holding just the four bytes "RIFF". The tests
    // need the files to be present, not to be playable.
    void writeVoiceFiles()
    {
        QVERIFY(QDir().mkpath(m_env->path("sound")));
        for (const char *name : {"OK.wav", "NO2.wav", "NO5.wav"}) {
            QFile f(m_env->path(QStringLiteral("sound/") + QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("RIFF");
        }
    }
    // Writes value under key "0" of the given section in the settings file. closingDelay reads
    // VISIT and SOUND back the same way.
    void setSetting(const QString &section, int value)
    {
        QVERIFY(TIniFile(AppPaths::settingsFile()).writeInteger(section, "0", value));
    }

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData());
        m_dm = &m_env->dm();
        // The prompter and sound recorder are members of the test object rather than of the
        // environment, so they are reset here for each test.
        m_prompter = TestPrompter();
        m_sound.played.clear();
    }
    void cleanup()
    {
        m_dm = nullptr;
        m_env.reset();
    }

    void admissionShown()
    {
        periodMember(u("대여"));
        writeVoiceFiles();
        // A SOUND value of 1 turns the voice on.
        setSetting("SOUND", 1);
        QWidget memberWindow;
        memberWindow.setGeometry(100, 100, 1000, 700);
        // The member window is passed as parent, so the check-in window is placed over it.
        TFrmVisit w(*m_dm, m_prompter, m_sound, &memberWindow);
        w.setClock([] { return kMondayMorning; });
        w.show();
        // The check-in already ran during show(): the labels, the voice and the visit row below
        // all come from opening the window.
        QVERIFY(w.activated());
        QCOMPARE(w.ui()->lblName->text(), u("홍길동 회원님 환영합니다."));
        QCOMPARE(w.ui()->lblMessage->text(), QString());
        QCOMPARE(w.ui()->lblDate->text(), u("기간 만료일 : 2024-03-31"));
        QCOMPARE(w.ui()->lblCloth->text(), u("대여"));
        // The voice is played by its full path under the data folder's sound directory.
        QCOMPARE(m_sound.played, QStringList{m_env->path("sound/OK.wav")});
        QCOMPARE(visitRows(*m_dm), 1);
        QVERIFY(m_prompter.shown.isEmpty());
        // centred over the member window, without a frame, in the shape of its picture
        QCOMPARE(w.frameGeometry().center(), memberWindow.frameGeometry().center());
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        // The mask leaves out the top-left corner and covers the centre.
        QVERIFY(!w.mask().contains(QPoint(0, 0)));
        QVERIFY(w.mask().contains(w.rect().center()));
        // the opening is done once
        w.hide();
        w.show();
        QCOMPARE(visitRows(*m_dm), 1);
    }

    void refusalShown_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::newRow("voice on") << true;
        QTest::newRow("voice off") << false;
    }
    void refusalShown()
    {
        QFETCH(bool, sound);
        periodMember();
        writeVoiceFiles();
        setSetting("SOUND", sound ? 1 : 0);
        TFrmVisit w(*m_dm, m_prompter, m_sound);
        // A Tuesday falls outside the Monday-Wednesday-Friday registration.
        w.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(8, 0)); }); // a Tuesday
        w.show();
        QCOMPARE(w.ui()->lblName->text(), u("홍길동 회원님"));
        QCOMPARE(w.ui()->lblMessage->text(), u("이용하실 수 없는 요일입니다."));
        // The refusal line is coloured red through its style sheet.
        QVERIFY(w.ui()->lblMessage->styleSheet().contains("220, 0, 0"));
        QCOMPARE(w.ui()->lblDate->text(), QString());
        QCOMPARE(w.ui()->lblCloth->text(), QString());
        // With the voice off, nothing is played even though NO5.wav exists.
        QCOMPARE(m_sound.played, sound ? QStringList{m_env->path("sound/NO5.wav")} : QStringList{});
        QCOMPARE(visitRows(*m_dm), 0);
    }

    // No voice files are written here. Admission still shows, nothing is played, and no prompt is
    // raised about the missing file.
    void missingVoiceFileIsSkipped()
    {
        periodMember();
        setSetting("SOUND", 1);
        TFrmVisit w(*m_dm, m_prompter, m_sound);
        w.setClock([] { return kMondayMorning; });
        w.show();
        QCOMPARE(w.ui()->lblName->text(), u("홍길동 회원님 환영합니다."));
        QVERIFY(m_sound.played.isEmpty());
        QVERIFY(m_prompter.shown.isEmpty());
    }

    void unreadableRegistryDate()
    {
        periodMember();
        // The second registration ends on the 31st of a 30-day month, a date that cannot be read.
        addRegistration("2024-03-01", "2024-04-31", u("월"));
        TFrmVisit w(*m_dm, m_prompter, m_sound);
        w.setClock([] { return kMondayMorning; });
        w.show();
        // Exactly one prompt is raised, and it names the unreadable date. No visit is posted.
        QCOMPARE(m_prompter.texts(), QStringList{dateConversionMessage("2024-04-31")});
        QCOMPARE(visitRows(*m_dm), 0);
        QVERIFY(w.timer()->isActive()); // closes after its delay as usual
    }

    // The delay comes from "VISIT"/"0"; a change made in the window is used next time.
    void closingDelay()
    {
        periodMember();
        // A VISIT value of 5 sets the closing delay in seconds, shown in spnDelay.
        setSetting("VISIT", 5);
        QDateTime now = kMondayMorning;
        {
            TFrmVisit w(*m_dm, m_prompter, m_sound);
            // The clock is captured by reference, so advancing now also advances the window's time
            // between ticks.
            w.setClock([&now] { return now; });
            w.show();
            QCOMPARE(w.ui()->spnDelay->value(), 5);
            QVERIFY(w.timer()->isActive());
            // The timer ticks every second, and each tick compares the clock with the delay. After
            // 4 of 5 seconds the window stays open; at 5 it closes with Accepted.
            QCOMPARE(w.timer()->interval(), 1000);
            now = now.addSecs(4);
            w.TimerTimer();
            QVERIFY(w.isVisible());
            now = now.addSecs(1);
            w.TimerTimer();
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            // These changes are made after the window has closed. The block must end before the
            // settings are read back, and by then both values are in the settings file.
            w.ui()->spnDelay->setValue(7);
            w.ui()->chkSound->setChecked(true);
        }
        const TIniFile ini(AppPaths::settingsFile());
        QCOMPARE(ini.readInteger("VISIT", "0", 0), 7);
        QCOMPARE(ini.readBool("SOUND", "0", false), true);
        // The coupon window reads the same VISIT and SOUND settings as the period window.
        CouponVisitWindow next(*m_dm, m_prompter, m_sound);
        QCOMPARE(next.ui()->spnDelay->value(), 7);
        QVERIFY(next.ui()->chkSound->isChecked());
    }

    void defaultSettings()
    {
        TFrmVisit w(*m_dm, m_prompter, m_sound);
        // With no settings written, the delay is 2 seconds and the voice is off.
        QCOMPARE(w.ui()->spnDelay->value(), 2);
        QVERIFY(!w.ui()->chkSound->isChecked());
        QCOMPARE(w.ui()->chkSound->text(), u("음성 알림  닫기"));
    }

    void enterCloses()
    {
        periodMember();
        TFrmVisit w(*m_dm, m_prompter, m_sound);
        w.setClock([] { return kMondayMorning; });
        w.show();
        // The window is activated so it has keyboard focus. Focus lands on the hidden edit, and
        // Return there closes the window.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.ui()->edtHidden);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void doubleClickCloses()
    {
        periodMember();
        TFrmVisit w(*m_dm, m_prompter, m_sound);
        w.setClock([] { return kMondayMorning; });
        w.show();
        // Double-clicking the name label closes the window as well.
        QTest::mouseDClick(w.ui()->lblName, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    void couponWindow()
    {
        // A coupon member with 3 uses and no dates. Opening the window takes one use, leaving 2.
        addMember("00002", MemberOps::KindCoupon, "", "", 3);
        CouponVisitWindow w(*m_dm, m_prompter, m_sound);
        w.setClock([] { return kMondayMorning; });
        w.show();
        QCOMPARE(w.windowTitle(), u("쿠폰 회원 방문체크"));
        QCOMPARE(w.kind(), CheckInKind::Coupon);
        QCOMPARE(w.ui()->lblName->text(), u("홍길동 회원님 환영합니다."));
        QCOMPARE(w.ui()->lblDate->text(), u("잔여횟수는 2 회 입니다."));
        QCOMPARE(m_dm->DbGomast->num("Jancount"), 2.0);
        QCOMPARE(visitRows(*m_dm), 1);
    }

    // ---- the member window's visit command ----

    void visitCommand_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("window"); // the check-in window opened, "" for none
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("goodsSale");
        // A period member with readable dates opens TFrmVisit and raises no message.
        QTest::newRow("period member") << MemberOps::KindPeriod << "2024-03-01"
                                       << "2024-03-31"
                                       << "TFrmVisit" << QStringList{} << false;
        // An empty start date stops the command before any window, with the start-date message.
        // The \r\r line breaks are part of the text.
        QTest::newRow("period member without a start")
            << MemberOps::KindPeriod << ""
            << "2024-03-31"
            << "" << QStringList{u("등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다.")}
            << false;
        // An impossible end date stops the command the same way, with the end-date message.
        QTest::newRow("period member with an impossible end")
            << MemberOps::KindPeriod << "2024-03-01"
            << "2024-02-30"
            << "" << QStringList{u("등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다.")}
            << false;
        // Coupon members get no date check and go straight to CouponVisitWindow.
        QTest::newRow("coupon member, no pre-check")
            << MemberOps::KindCoupon << ""
            << ""
            << "CouponVisitWindow" << QStringList{} << false;
        // General members get the goods sale instead of a check-in window.
        QTest::newRow("general member: goods sale") << MemberOps::KindGeneral << ""
                                                    << ""
                                                    << "" << QStringList{} << true;
        // An unknown kind leads to no window, no sale and no message; only the birthday step runs.
        QTest::newRow("unknown kind: nothing") << u("기타") << ""
                                               << ""
                                               << "" << QStringList{} << false;
    }
    void visitCommand()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        addMember("00001", kind, start, end, 0);
        addRegistration("2024-03-01", "2024-03-31", u("월수금"));

        QStringList steps;
        QString opened;
        using C = TFrmCustomer::Command;
        TFrmCustomer memberWindow(*m_dm, m_prompter);
        memberWindow.setToday(kMondayMorning.date());
        // Every other dialog the member window runs is answered with Rejected without being shown.
        memberWindow.setDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
        CheckInWindowOptions checkIn;
        checkIn.clock = [] { return kMondayMorning; };
        // The check-in window's runner records the window's class name, then shows it so its
        // opening check-in runs, and closes it at once so control returns.
        checkIn.runDialog = [&](QDialog &d) {
            steps << "window";
            opened = QString::fromLatin1(d.metaObject()->className());
            d.show();
            d.close();
            return d.result();
        };
        InstallMemberCommands(memberWindow, m_sound, checkIn);
        memberWindow.setCommandHandler(C::BirthdayGreeting, [&] { steps << "birthday"; });
        memberWindow.setCommandHandler(C::Sale, [&] { steps << "sale"; });
        memberWindow.show();
        QApplication::setActiveWindow(&memberWindow);
        QVERIFY(QTest::qWaitForWindowActive(&memberWindow));
        QWidget *memberList = memberWindow.ui()->DBGridCust;
        // Focus is put on the sales grid first, so the last check shows that the visit command
        // moves focus back to the member list.
        memberWindow.ui()->DBGridSales->setFocus();
        // Prompts raised while the member window opened are cleared, so only the visit command's
        // messages are compared.
        m_prompter.clear();
        memberWindow.runCommand(C::Visit);

        QFETCH(QString, window);
        QCOMPARE(opened, window);
        QTEST(m_prompter.texts(), "messages");
        QFETCH(bool, goodsSale);
        QCOMPARE(steps.value(0), QStringLiteral("birthday")); // always first
        QCOMPARE(steps.contains("sale"), goodsSale);
        // The birthday step is followed by one more step when a sale or a window happened. A
        // period member gives birthday + window = 2 steps; an unknown kind gives 1.
        QCOMPARE(steps.size(), 1 + (goodsSale || !window.isEmpty() ? 1 : 0));
        // The coupon member here has Jancount 0, so its window posts no visit. Only TFrmVisit
        // leaves a row.
        QCOMPARE(visitRows(*m_dm), window == "TFrmVisit" ? 1 : 0);
        QVERIFY(memberList->hasFocus());
    }
};

// QTEST_MAIN creates a QApplication, which the windows shown in these tests need.
QTEST_MAIN(tst_VisitWindow)
#include "tst_VisitWindow.moc"
