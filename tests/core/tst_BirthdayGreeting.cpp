/*
 * Checks the birthday greeting at three levels: the pure decision from a birth date text, a window
 * of days and today's date; the same decision read from the member and Setup rows; and the
 * frameless message window with its two lines. showGreeting then runs the whole path against a
 * shown owner window and answers the greeting through DialogDriver as it appears.
 */
#include "core/BirthdayGreeting.h"
#include "core/uMessage.h"
#include "data/uDm.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QDate d(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Looks a child widget up by object name; a missing one stops the whole test run through qFatal
// rather than failing a single comparison.
template <typename W> W *child(QWidget *form, const char *name)
{
    W *w = form->findChild<W *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Writes the member row the greeting reads: the first call appends it, and later calls edit the
// current row, so repeated calls overwrite the same member 00001 rather than adding members.
void setMember(TDm &dm, const QString &name, const QString &yBirthDay)
{
    TTable &g = *dm.DbGomast;
    if (g.isEmpty())
        QVERIFY(g.append());
    else
        QVERIFY(g.edit());
    g.setText(QStringLiteral("Gono"), QStringLiteral("00001"));
    g.setText(QStringLiteral("Name"), name);
    g.setText(QStringLiteral("yBirthDay"), yBirthDay);
    // A failed check returns from this helper only; lastError names the cause when the post is
    // refused.
    QVERIFY2(g.post(), qPrintable(g.lastError()));
}

void setBirthChk(TDm &dm, int days)
{
    QVERIFY(dm.DbSetUp->edit());
    dm.DbSetUp->setNum(QStringLiteral("BirthChk"), days);
    QVERIFY(dm.DbSetUp->post());
}

} // namespace

class tst_BirthdayGreeting : public QObject
{
    Q_OBJECT
private slots:
    // The window counts days on either side of today: with 1 and today 2024-05-10, the dates 05-09
    // to 05-11 show while 05-08 and 05-12 do not; with 0 only the day itself shows.
    void decision_data()
    {
        QTest::addColumn<QString>("yBirthDay");
        QTest::addColumn<int>("birthChk");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("show");
        QTest::newRow("window 1, yesterday") << "2024-05-09" << 1 << d("2024-05-10") << true;
        QTest::newRow("window 1, today") << "2024-05-10" << 1 << d("2024-05-10") << true;
        QTest::newRow("window 1, tomorrow") << "2024-05-11" << 1 << d("2024-05-10") << true;
        QTest::newRow("window 1, in two days") << "2024-05-12" << 1 << d("2024-05-10") << false;
        QTest::newRow("window 1, two days ago") << "2024-05-08" << 1 << d("2024-05-10") << false;
        QTest::newRow("window 0, today") << "2024-05-10" << 0 << d("2024-05-10") << true;
        QTest::newRow("window 0, tomorrow") << "2024-05-11" << 0 << d("2024-05-10") << false;
        QTest::newRow("window 0, yesterday") << "2024-05-09" << 0 << d("2024-05-10") << false;
        QTest::newRow("window 7, a week ahead") << "2024-05-17" << 7 << d("2024-05-10") << true;
        // An empty or impossible date is never shown, even with a window of 400 days that would
        // cover any real date near today.
        QTest::newRow("empty") << "" << 1 << d("2024-05-10") << false;
        QTest::newRow("month 13") << "2024-13-10" << 400 << d("2024-05-10") << false;
        // 2023 is not a leap year, so this text is no date at all and is refused although 28
        // February lies well inside the window.
        QTest::newRow("29 February of a common year")
            << "2023-02-29" << 400 << d("2023-02-28") << false;
        // last year's 31 December is still held on 1 January until the recomputation
        QTest::newRow("31 December seen on 1 January")
            << "2023-12-31" << 1 << d("2024-01-01") << true;
        QTest::newRow("across the year, window 0") << "2023-12-31" << 0 << d("2024-01-01") << false;
    }
    // Uses a fixed name; the two lines are compared only when the greeting is due, as nothing is
    // asserted about the lines of one that is not shown.
    void decision()
    {
        QFETCH(QString, yBirthDay);
        QFETCH(int, birthChk);
        QFETCH(QDate, today);
        QFETCH(bool, show);
        const BirthdayGreeting g =
            DecideBirthdayGreeting(QStringLiteral("홍길동"), yBirthDay, birthChk, today);
        QCOMPARE(g.show, show);
        if (show) {
            QCOMPARE(g.line1, QStringLiteral("홍길동님의"));
            QCOMPARE(g.line2,
                     QStringLiteral("생일[") + yBirthDay + QStringLiteral("] 을 축하드립니다."));
        }
    }

    // The current member and the Setup's window of days are what count.
    void fromData()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(!DecideBirthdayGreeting(dm, d("2024-05-10")).show); // no member

        setMember(dm, QStringLiteral("김영희"), QStringLiteral("2024-05-13"));
        // The birthday is three days after today, outside the window of 1 that a new Setup row
        // holds; raising BirthChk to 3 brings it inside.
        QVERIFY(!DecideBirthdayGreeting(dm, d("2024-05-10")).show); // default window 1
        setBirthChk(dm, 3);
        const BirthdayGreeting g = DecideBirthdayGreeting(dm, d("2024-05-10"));
        QVERIFY(g.show);
        QCOMPARE(g.line1, QStringLiteral("김영희님의"));
        QCOMPARE(g.line2, QStringLiteral("생일[2024-05-13] 을 축하드립니다."));
    }

    void window()
    {
        TFrmMessage form;
        form.setLines(QStringLiteral("홍길동님의"),
                      QStringLiteral("생일[2024-05-10] 을 축하드립니다."));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(child<QLabel>(&form, "lblLine1")->text(), QStringLiteral("홍길동님의"));
        QCOMPARE(child<QLabel>(&form, "lblLine2")->text(),
                 QStringLiteral("생일[2024-05-10] 을 축하드립니다."));
        QCOMPARE(child<QPushButton>(&form, "btnClose")->text(), QStringLiteral("닫기"));
        QVERIFY(!child<QLabel>(&form, "imgPicture")->pixmap().isNull());
        for (const char *line : {"lblLine1", "lblLine2"}) {
            QLabel *l = child<QLabel>(&form, line);
            // Applies the style and style sheet to the label now, so the font and palette read
            // below are the polished ones rather than those of a widget never shown.
            l->ensurePolished();
            QVERIFY(l->font().bold());
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
        }
    }

    void windowCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("닫기") << "button";
        QTest::newRow("picture") << "picture";
        QTest::newRow("Esc") << "escape";
    }
    void windowCloses()
    {
        QFETCH(QString, how);
        TFrmMessage form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (how == QLatin1String("button"))
            QTest::mouseClick(child<QPushButton>(&form, "btnClose"), Qt::LeftButton);
        else if (how == QLatin1String("picture"))
            QTest::mouseClick(child<QLabel>(&form, "imgPicture"), Qt::LeftButton);
        else
            QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    void showGreeting()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        setMember(dm, QStringLiteral("홍길동"), QStringLiteral("2024-05-11"));

        QWidget owner;
        owner.resize(800, 600);
        owner.show();

        // not due: returns at once, no window
        QVERIFY(!ShowBirthdayGreeting(dm, &owner, d("2024-05-20")));

        QString line1;
        QString line2;
        bool centred = false;
        // Armed before the call below so it runs when the greeting window appears during that
        // call; it records both lines and the centring, then closes the window with its button.
        const auto answer = DialogDriver::answerWhenShown<TFrmMessage>([&](TFrmMessage *form) {
            line1 = child<QLabel>(form, "lblLine1")->text();
            line2 = child<QLabel>(form, "lblLine2")->text();
            // Centred means the window's centre lies within 2 pixels of the owner's frame centre,
            // counting both axes together: an offset of (1, 1) passes, (2, 1) does not.
            centred =
                (form->geometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2;
            child<QPushButton>(form, "btnClose")->click();
            return true;
        });
        // 2024-05-10 is one day before the birthday, inside the default window of 1, so the
        // greeting is shown and the call reports it.
        QVERIFY(ShowBirthdayGreeting(dm, &owner, d("2024-05-10")));
        QCOMPARE(line1, QStringLiteral("홍길동님의"));
        QCOMPARE(line2, QStringLiteral("생일[2024-05-11] 을 축하드립니다."));
        QVERIFY(centred);
    }
};

QTEST_MAIN(tst_BirthdayGreeting)
#include "tst_BirthdayGreeting.moc"
