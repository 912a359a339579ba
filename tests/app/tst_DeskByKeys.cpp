// Every entry dialog of the desk walked as a clerk walks it with one hand on the keys: the
// key that opens it, Enter from its first field over every field to its OK button, Enter on
// that button, and the row it posted read back from the store. No click, no Tab, no Space.
#include "app/MemberCommands.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/LoginState.h"
#include "catalogues/uDamdang.h"
#include "catalogues/uProgram.h"
#include "catalogues/uSangPum.h"
#include "catalogues/uTicket.h"
#include "core/uLogIn.h"
#include "core/uSetup.h"
#include "core/uUser.h"
#include "core/uUserList.h"
#include "data/uDm.h"
#include "datamgmt/uAutoBackup.h"
#include "datamgmt/uBackup.h"
#include "datamgmt/uDataRebuild.h"
#include "datamgmt/uRestore.h"
#include "members/uCapture.h"
#include "members/uCustomer.h"
#include "members/uGonoEdit.h"
#include "members/uLabelPrint.h"
#include "platform/Camera.h"
#include "platform/PhotoStore.h"
#include "platform/Sound.h"
#include "reports/uSelectDate.h"
#include "sales/Locker.h"
#include "support/DialogDriver.h"
#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uBackup.h"
#include "ui_uLabelPrint.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace DialogDriver;

namespace {

const QDate kToday(2024, 5, 15); // a Wednesday

// ---- the store before the walk ----

using TestData::addRow;

// a small club: three members, the catalogues the sales choose from, the lockers
bool fillClub(TDm &dm)
{
    bool ok = TestData::addNewMember(
                  dm, "00001", "홍길동", "기간회원",
                  {{"StartDate", "2024-01-01"}, {"EndDate", "2024-12-31"}, {"MiPay", 50000}}) &&
              TestData::addNewMember(dm, "00002", "김쿠폰", "쿠폰회원",
                                     {{"StartDate", " "}, {"EndDate", " "}}) &&
              TestData::addNewMember(dm, "00003", "이일반", "일반회원",
                                     {{"StartDate", " "}, {"EndDate", " "}});
    // clang-format off
    ok = ok &&
         addRow(dm.DbProgram, {{"ProgramCode", "0001"}, {"ProgramName", "헬스 1개월"}, {"GubunCode", "0001"},
                               {"Gubun", "헬스"}, {"WeekCode", "0001"}, {"Week", "월화수목금토일"},
                               {"TimeCode", "0001"}, {"ProgramTime", 1}, {"DaesangCode", "0001"},
                               {"Daesang", "성인"}, {"Pay", 60000}}) &&
         addRow(dm.DbProgram, {{"ProgramCode", "0002"}, {"ProgramName", "요가 3개월 저녁반"},
                               {"GubunCode", "0002"}, {"Gubun", "요가"}, {"WeekCode", "0002"},
                               {"Week", "화목"}, {"TimeCode", "0002"}, {"ProgramTime", 3},
                               {"DaesangCode", "0001"}, {"Daesang", "성인"}, {"Pay", 240000}}) &&
         addRow(dm.DbDamdang, {{"DamdangNo", "0001"}, {"DamdangName", "김코치"}}) &&
         addRow(dm.DbDamdang, {{"DamdangNo", "0002"}, {"DamdangName", "박코치"}}) &&
         addRow(dm.DbSangMast, {{"SangCode", "0001"}, {"SangPumName", "생수"}, {"Pay", 1000}}) &&
         addRow(dm.DbSangMast, {{"SangCode", "0002"}, {"SangPumName", "프로틴"}, {"Pay", 15500}}) &&
         addRow(dm.DbTicket, {{"ProgramCode", "0001"}, {"ProgramName", "일일 헬스"}, {"Pay", 10000}}) &&
         addRow(dm.DbGubun, {{"GubunCode", "0001"}, {"Gubun", "헬스"}}) &&
         addRow(dm.DbGubun, {{"GubunCode", "0002"}, {"Gubun", "요가"}}) &&
         addRow(dm.DbDaesang, {{"DaesangCode", "0001"}, {"Daesang", "성인"}}) &&
         addRow(dm.DbProgramTime, {{"TimeCode", "0001"}, {"ProgramTime", 1}}) &&
         addRow(dm.DbProgramTime, {{"TimeCode", "0002"}, {"ProgramTime", 3}}) &&
         addRow(dm.DbWeek, {{"WeekCode", "0001"}, {"Week", "월수금"}});
    // clang-format on
    for (TTable *t : {dm.DbProgram, dm.DbDamdang, dm.DbSangMast, dm.DbTicket, dm.DbGubun,
                      dm.DbDaesang, dm.DbProgramTime, dm.DbWeek})
        t->first();
    return ok && CreateLockers(dm).ok;
}

// ---- the keyboard ----

// The widget the next key goes to: an open pick list, else the focus of the topmost window
// (a dialog just opened is made the active window first, as a window manager would).
QWidget *keyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget *window = QApplication::activeModalWidget();
    if (window && !window->isActiveWindow())
        activate(window);
    return keyboardTarget();
}

// "<Enter>", "<F3>", "<Down>", "<Ctrl+Tab>" ... are keys; any other token is typed
bool sendToken(QWidget *target, const QString &token, QString &error)
{
    static const QHash<QString, int> keys{
        {"Enter", Qt::Key_Return},  {"Esc", Qt::Key_Escape}, {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},     {"Left", Qt::Key_Left},  {"Right", Qt::Key_Right},
        {"Insert", Qt::Key_Insert}, {"F2", Qt::Key_F2},      {"F3", Qt::Key_F3},
        {"F4", Qt::Key_F4},         {"F5", Qt::Key_F5},      {"F9", Qt::Key_F9},
        {"Tab", Qt::Key_Tab}};
    if (!target) {
        error = QStringLiteral("no widget has the focus for ") + token;
        return false;
    }
    if (qEnvironmentVariableIsSet("DESK_TRACE"))
        qDebug() << token << target << target->window()->windowTitle();
    if (token.startsWith(QLatin1Char('<')) && token.endsWith(QLatin1Char('>'))) {
        QString name = token.mid(1, token.size() - 2);
        Qt::KeyboardModifiers mods;
        if (name.startsWith(QStringLiteral("Ctrl+"))) {
            mods = Qt::ControlModifier;
            name = name.mid(5);
        }
        if (!keys.contains(name)) {
            error = QStringLiteral("unknown key ") + token;
            return false;
        }
        QTest::keyClick(target, Qt::Key(keys.value(name)), mods);
        return true;
    }
    bool ascii = true;
    for (const QChar c : token)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(target, token);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(token);
        QApplication::sendEvent(target, &commit);
    }
    return true;
}

// The keys go one by one from the event loop, so that a key that opens a modal dialog finds
// the next keys running inside that dialog. After the last key every dialog still open is
// written down and closed: a walk that does not end on its posted row fails.
struct Walk
{
    QStringList keys;
    int next = 0;
    bool done = false;
    QString error;
    QStringList leftOpen;
};

void step(const std::shared_ptr<Walk> &walk)
{
    if (walk->next >= walk->keys.size() || !walk->error.isEmpty()) {
        while (QWidget *m = QApplication::activeModalWidget()) {
            walk->leftOpen << QString::fromLatin1(m->metaObject()->className()) +
                                  QStringLiteral(" (focus: ") +
                                  (QApplication::focusWidget()
                                       ? QApplication::focusWidget()->objectName()
                                       : QStringLiteral("none")) +
                                  QLatin1Char(')');
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        }
        walk->done = true;
        return;
    }
    // the target first: making a new dialog active runs the event loop, and the next key
    // must not run before this one
    QWidget *target = keyTarget();
    const QString token = walk->keys.at(walk->next++);
    QTimer::singleShot(0, [walk] { step(walk); });
    QString error;
    if (!sendToken(target, token, error))
        walk->error = error;
}

} // namespace

class tst_DeskByKeys : public QObject
{
    Q_OBJECT
private slots:
    void init() { Login() = LoginState{true, QStringLiteral("마스터"), LevelUnrestricted}; }

    void walk_data()
    {
        QTest::addColumn<QString>("start");  // the window the walk starts in
        QTest::addColumn<QString>("member"); // the current member, when it matters
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("sql"); // the posted row, read back
        QTest::addColumn<QString>("expected");

        // programme registration: both pick lists, a typed start date whose digits land in
        // the masked field after the trainer was picked, the proposed end, the balance
        QTest::newRow("프로그램 등록 (F3)")
            << "member"
            << "00001"
            << QStringList{"<F3>",     "<Enter>", "<Down>",  "<Enter>", "<Enter>", "<Enter>",
                           "20240601", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>",
                           "<Enter>",  "200000",  "<Enter>", "<Enter>", "<Enter>"}
            << "SELECT ProgramName, DamdangName, StartDate, EndDate, StartTime, EndTime, "
               "Outpay, InPay, MiPay, PayGubun FROM Registry"
            << "요가 3개월 "
               "저녁반|김코치|2024-06-01|2024-08-31|00:00|24:00|240000|200000|40000|현금";
        // a coupon sale starts on its date box: Enter leaves it
        QTest::newRow("쿠폰 판매 (F3)")
            << "member"
            << "00002" << QStringList{"<F3>",    "<Enter>", "10회 이용권", "<Enter>", "50000",
                                      "<Enter>", "10",      "<Enter>",     "<Enter>", "<Enter>"}
            << "SELECT GDate, SangPumName, OutPay, Cnt, PayGubun FROM Inout3"
            << "{today}|10회 이용권|50000|10|현금";
        QTest::newRow("미수금 입금 (F5)")
            << "member"
            << "00001" << QStringList{"<F5>",  "<Enter>", "4월 미수", "<Enter>",
                                      "20000", "<Enter>", "<Enter>",  "<Enter>"}
            << "SELECT Gjong, GDate, SangPumName, InPay, PayGubun, "
               "(SELECT MiPay FROM Gomast WHERE Gono = '00001') FROM Inout"
            << "입금|{today}|4월 미수|20000|현금|30000";
        QTest::newRow("고객 매출 (F4)")
            << "member"
            << "00003" << QStringList{"<F4>",    "<Down>",  "<Enter>", "2",       "<Enter>",
                                      "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>"}
            << "SELECT Gjong, SangCode, SangPumName, Danga, su, OutPay, InPay, MiPay FROM Inout"
            << "매출|0002|프로틴|15500|2|31000|31000|0";
        QTest::newRow("일일 입장권 (F2)")
            << "member"
            << "00003" << QStringList{"<F2>", "<Enter>", "3", "<Enter>", "<Enter>", "<Enter>"}
            << "SELECT GDate, SangPumName, Danga, su, OutPay FROM Inout2"
            << "{today}|일일 헬스|10000|3|30000";
        // the locker board is the member window's second tab; Enter opens a cell
        QTest::newRow("라카 부여 (board)")
            << "member"
            << "00001"
            << QStringList{"<Ctrl+Tab>", "<Right>", "<Right>", "<Down>", "<Enter>", "<Enter>",
                           "<Enter>",    "30000",   "<Enter>", "10000",  "<Enter>", "<Enter>"}
            << "SELECT r.RacaNo, r.Gono, r.sDate, r.eDate, r.Pay, r.prePay, u.Gubun, g.RacaNo "
               "FROM Raca r, RacaUsed u, Gomast g WHERE r.Status = 1 AND g.Gono = r.Gono"
            << "13|00001|2024-01-01|2024-12-31|30000|10000|판매|13";
        QTest::newRow("회원 등록 (Insert)")
            << "member"
            << "00001" << QStringList{"<Insert>",    "<Enter>", "<Enter>",       "hong", "<Enter>",
                                      "02-555-1234", "<Enter>", "010-1234-5678", "<F9>"}
            << "SELECT Gono, Name, NameEng, Tel1, HandPhone FROM Gomast WHERE Gono = '00004'"
            << "00004|박신규|hong|02-555-1234|010-1234-5678";
        QTest::newRow("관리자 등록")
            << "staff"
            << "" << QStringList{"<Insert>", "김코치", "<Enter>", "<Enter>", "abc1",
                                 "<Enter>",  "abc1",   "<Enter>", "<Enter>"}
            << "SELECT dName, Level, length(Passwd) > 20 FROM UserList WHERE dName = '김코치'"
            << "김코치|기능제한|1";
        QTest::newRow("프로그램 구성")
            << "programmes"
            << "" << QStringList{"<Insert>", "필라테스", "<Enter>", "<Enter>", "<Down>",  "<Enter>",
                                 "<Enter>",  "<Enter>",  "<Enter>", "<Down>",  "<Enter>", "<Enter>",
                                 "<Enter>",  "150000",   "<Enter>", "<Enter>"}
            << "SELECT ProgramCode, ProgramName, Gubun, Daesang, ProgramTime, Week, Pay "
               "FROM Program WHERE ProgramName = '필라테스'"
            << "0003|필라테스|요가|성인|3|월수금|150000";
        QTest::newRow("상품등록")
            << "goods"
            << "" << QStringList{"<Insert>", "보충제", "<Enter>", "32000", "<Enter>", "<Enter>"}
            << "SELECT SangCode, SangPumName, Pay FROM Sangmast WHERE SangCode = '0003'"
            << "0003|보충제|32000";
        QTest::newRow("입장권 등록")
            << "tickets"
            << ""
            << QStringList{"<Insert>", "주말 자유이용", "<Enter>", "15000", "<Enter>", "<Enter>"}
            << "SELECT ProgramCode, ProgramName, Pay FROM Program2 WHERE ProgramCode = '0002'"
            << "0002|주말 자유이용|15000";
        QTest::newRow("트레이너")
            << "trainers"
            << "" << QStringList{"<Insert>", "최코치",        "<Enter>",     "<Enter>",
                                 "<Enter>",  "<Enter>",       "02-111-2222", "<Enter>",
                                 "<Enter>",  "010-3333-4444", "<Enter>",     "<Enter>"}
            << "SELECT DamdangNo, DamdangName, Tel1, Tel3 FROM Damdang WHERE DamdangNo = '0003'"
            << "0003|최코치|02-111-2222|010-3333-4444";
        // every box of the basic settings, a rate that is no number saved as its default
        QTest::newRow("기초설정") << "setup"
                                  << "" << QStringList{"<Enter>", "<Enter>", "<Enter>", "<Enter>",
                                                       "열",      "<Enter>", "<Enter>", "<Enter>",
                                                       "<Enter>", "<Enter>", "<Enter>", "<Enter>",
                                                       "<Enter>", "<Enter>", "<Enter>"}
                                  << "SELECT CashRate, CreditRate FROM Setup"
                                  << "10|5";
        QTest::newRow("사용자 정보")
            << "profile"
            << ""
            << QStringList{"튼튼 휘트니스", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>",
                           "<Enter>",       "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>"}
            << "SELECT Sangho FROM \"User\""
            << "튼튼 휘트니스";
        QTest::newRow("로그인") << "login"
                                << "" << QStringList{"1234", "<Enter>"} << ""
                                << "accepted";
        QTest::newRow("고객번호변경") << "numberchange"
                                      << "00003" << QStringList{"00100", "<Enter>", "<Enter>"}
                                      << "SELECT Gono, Name FROM Gomast WHERE Name = '이일반'"
                                      << "00100|이일반";
        QTest::newRow("기간설정") << "period"
                                  << "" << QStringList{"<Enter>", "<Enter>", "<Enter>"} << ""
                                  << "accepted";
    }

    void walk()
    {
        QFETCH(QString, start);
        QFETCH(QString, member);
        QFETCH(QStringList, keys);
        QFETCH(QString, sql);
        QFETCH(QString, expected);

        TestEnv env;
        QVERIFY(env.createData(kToday));
        TDm &dm = env.dm();
        QVERIFY(fillClub(dm));
        if (!member.isEmpty())
            QVERIFY(dm.DbGomast->locate(QStringLiteral("Gono"), member));
        TestPrompter prompter;
        prompter.inputs = {QStringLiteral("박신규")}; // the new member's name box
        RecordingSoundPlayer sound;

        // the window the walk starts in, shown and active as at the desk
        std::unique_ptr<QWidget> window;
        if (start == QLatin1String("member")) {
            auto *w = new TFrmCustomer(dm, prompter);
            w->setToday(kToday);
            InstallMemberCommands(*w, sound);
            window.reset(w);
        } else if (start == QLatin1String("staff")) {
            window = std::make_unique<TFrmUserList>(dm, prompter);
        } else if (start == QLatin1String("programmes")) {
            window = std::make_unique<TFrmProgram>(dm, prompter);
        } else if (start == QLatin1String("goods")) {
            window = std::make_unique<TFrmSangPum>(dm, prompter);
        } else if (start == QLatin1String("tickets")) {
            window = std::make_unique<TFrmTicket>(dm, prompter);
        } else if (start == QLatin1String("trainers")) {
            window = std::make_unique<TFrmDamdang>(dm, prompter);
        } else if (start == QLatin1String("setup")) {
            window = std::make_unique<TFrmSetup>(dm, prompter);
        } else if (start == QLatin1String("profile")) {
            window = std::make_unique<TFrmUser>(dm, prompter);
        } else if (start == QLatin1String("login")) {
            TFrmLogIn::Options options;
            options.syncClock = false;
            window = std::make_unique<TFrmLogIn>(dm, prompter, options);
        } else if (start == QLatin1String("numberchange")) {
            // the member entry form has the member in edit mode when it opens the dialog
            QVERIFY(dm.DbGomast->edit());
            window = std::make_unique<TFrmGonoEdit>(dm, prompter);
        } else if (start == QLatin1String("period")) {
            window = std::make_unique<TFrmSelectDate>();
        }
        QVERIFY2(window, qPrintable(start));
        QVERIFY(showActive(*window));

        auto walk = std::make_shared<Walk>();
        walk->keys = keys;
        step(walk);
        QVERIFY(QTest::qWaitFor([walk] { return walk->done; }, 30000));
        QVERIFY2(walk->error.isEmpty(), qPrintable(walk->error));
        QVERIFY2(walk->leftOpen.isEmpty(),
                 qPrintable(QStringLiteral("still open after the last key: ") +
                            walk->leftOpen.join(QStringLiteral(", ")) +
                            QStringLiteral("; shown: ") + prompter.texts().join(" / ")));
        if (sql.isEmpty()) {
            auto *dialog = qobject_cast<QDialog *>(window.get());
            QVERIFY(dialog);
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        } else {
            // the sales dialogs date their rows by the computer's clock
            QCOMPARE(TestData::rows(dm, sql).join(QLatin1Char('\n')),
                     QString(expected).replace(QStringLiteral("{today}"),
                                               QDate::currentDate().toString(Qt::ISODate)));
        }
        // nothing went wrong on the way
        const QStringList shown = prompter.texts();
        for (const QString &text : shown)
            QVERIFY2(text.contains(QLatin1Char('|')) || text.contains(QStringLiteral("업데이트")) ||
                         text.contains(QStringLiteral("새로운 버전")),
                     qPrintable(text));
    }

    // The windows that are only buttons (and a box or two before them): Enter on the button
    // that has the focus runs it, though the form turns its auto-default off.
    void buttonWindows_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown"); // what the window said, or did

        QTest::newRow("자료 백업")
            << "backup" << QStringList{"<Enter>"} << "개의 파일을 압축하였습니다.";
        // the backup at close runs by itself; Enter on its one button closes it
        QTest::newRow("자료 백업 (종료)")
            << "autobackup" << QStringList{"<Enter>"} << "개의 파일을 압축하였습니다. / closed";
        QTest::newRow("자료정리") << "rebuild" << QStringList{"<Enter>"} << "완료되었습니다.";
        QTest::newRow("자료 복구") << "restore" << QStringList{"<Enter>"} << "복구 하시겠습니까?";
        // the number of blank labels, Enter to the print button, Enter: the preview opens
        QTest::newRow("우편라벨 인쇄")
            << "labels" << QStringList{"2", "<Enter>", "<Enter>"} << "preview 2";
        QTest::newRow("사진 촬영") << "capture" << QStringList{"<Enter>", "<Enter>", "<Enter>"}
                                   << "연결된 카메라가 없습니다.";
    }

    void buttonWindows()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);

        TestEnv env;
        QVERIFY(env.createData(kToday));
        TDm &dm = env.dm();
        QVERIFY(fillClub(dm));
        TestPrompter prompter;
        TestFrameCamera camera; // no camera connected
        RecordingPhotoStore photos;
        QStringList done;

        std::unique_ptr<QWidget> window;
        if (start == QLatin1String("backup")) {
            window = std::make_unique<TFrmBackup>(dm, prompter);
        } else if (start == QLatin1String("autobackup")) {
            auto w = std::make_unique<TFrmAutoBackup>(dm, prompter);
            TFrmAutoBackup *backup = w.get();
            QObject::connect(backup, &QDialog::finished, [&done] { done << "closed"; });
            QObject::connect(backup->ui()->StatusBar, &QStatusBar::messageChanged,
                             [&prompter](const QString &text) {
                                 if (!text.trimmed().isEmpty())
                                     prompter.info(text.trimmed());
                             });
            window = std::move(w);
        } else if (start == QLatin1String("rebuild")) {
            window = std::make_unique<TFrmDataRebuild>(dm, prompter);
        } else if (start == QLatin1String("restore")) {
            auto w = std::make_unique<TFrmRestore>(dm, prompter);
            w->setArchiveChooser([&done] {
                done << QStringLiteral("chooser");
                return QString();
            });
            window = std::move(w);
        } else if (start == QLatin1String("labels")) {
            auto w = std::make_unique<TFrmLabelPrint>(dm, prompter);
            TFrmLabelPrint *labels = w.get();
            w->setPreviewRunner([&done, labels](QPrintPreviewDialog &) {
                done << QStringLiteral("preview %1").arg(labels->ui()->edBlank->value());
            });
            window = std::move(w);
        } else if (start == QLatin1String("capture")) {
            window = std::make_unique<TFrmCapture>(dm, prompter, camera, photos);
        }
        QVERIFY2(window, qPrintable(start));
        QVERIFY(showActive(*window));
        // the clerk waits for the backup at close to end
        if (auto *backup = qobject_cast<TFrmAutoBackup *>(window.get()))
            QVERIFY(QTest::qWaitFor([backup] { return backup->ui()->btnClose->isEnabled(); }));

        auto walk = std::make_shared<Walk>();
        walk->keys = keys;
        step(walk);
        QVERIFY(QTest::qWaitFor([walk] { return walk->done; }, 30000));
        QVERIFY2(walk->error.isEmpty(), qPrintable(walk->error));
        const QString said = (prompter.texts() + done).join(QStringLiteral(" / "));
        QVERIFY2(said.contains(shown), qPrintable(said));
    }
};

QTEST_MAIN(tst_DeskByKeys)
#include "tst_DeskByKeys.moc"
