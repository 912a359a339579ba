// A card reader that types like a keyboard ("KBWedge"): the digits typed into any list of the
// member window and Enter, sent as key events.
#include "members/uCustomer.h"

#include "base/LoginState.h"
#include "data/uDm.h"
#include "members/uGoInput.h"
#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uCustomer.h"
#include "ui_uGoInput.h"
#include "uicommon/DbGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

namespace {

const QString kUnknown = QStringLiteral("등록되어 있지  않은 번호입니다.\r\r신규로 등록할 까요?..");

bool setReader(TDm &dm, const QString &reader, int readStart = 1, int readEnd = 5)
{
    TTable *s = dm.DbSetUp;
    return s->edit() && s->setText("Reader", reader) && s->setNum("ReadStart", readStart) &&
           s->setNum("ReadEnd", readEnd) && s->post();
}

int countOf(TDm &dm, const QString &gono)
{
    TQuery q(dm.Database);
    q.setSql("SELECT Count(*) AS N FROM Gomast WHERE Gono = :G");
    q.setParam("G", gono);
    return q.open() ? int(q.integer("N")) : -1;
}

// The desk with members 00012, 00099 and 00500, member 00099 selected. The visit command
// records whom it was run for; the entry form of a new member is filled in and saved.
struct Desk
{
    TestEnv env;
    TestPrompter prompter;
    TDm *dm = nullptr;
    std::unique_ptr<TFrmCustomer> win;
    QStringList admitted;
    QStringList forms; // member numbers the entry form opened with

    explicit Desk(const QString &reader = QStringLiteral("KBWedge"), int readStart = 1,
                  int readEnd = 5)
    {
        env.createData(QDate(2024, 5, 1));
        dm = &env.dm();
        Login() = LoginState{true, QStringLiteral("직원"), LevelUnrestricted};
        const QVariantMap period{{"Gubun", "기간회원"}};
        TestData::addMember(*dm, "00012", "김하나", period);
        TestData::addMember(*dm, "00099", "이구구", period);
        TestData::addMember(*dm, "00500", "박오백", period);
        setReader(*dm, reader, readStart, readEnd);
        win = std::make_unique<TFrmCustomer>(*dm, prompter);
        win->setToday(QDate(2024, 5, 1));
        win->setDialogRunner([this](QDialog &d) {
            auto *form = qobject_cast<TFrmGoInput *>(&d);
            if (!form)
                return int(QDialog::Rejected);
            forms << form->ui()->edGono->text();
            form->ui()->edName->setText(QStringLiteral("새카드"));
            form->btnOkClick();
            return form->result();
        });
        win->setCommandHandler(TFrmCustomer::Command::Visit,
                               [this] { admitted << dm->DbGomast->text("Gono"); });
        win->show();
        select("00099");
    }
    void select(const QString &gono)
    {
        QVERIFY(dm->DbGomast->locate("Gono", gono));
        QCOMPARE(dm->DbGomast->text("Gono"), gono);
    }
    DbGrid *list(int i) const
    {
        const Ui::TFrmCustomer &u = *win->ui();
        const QList<DbGrid *> lists = {u.DBGridCust,  u.DBGridVisit,   u.DBGridRegist,
                                       u.DBGridSales, u.DBGridCoupone, u.DBGridTicket,
                                       u.DBGridLocker};
        return lists.at(i);
    }
    // a card swiped while the list `i` has the focus: its digits, then Enter
    void swipe(const QString &digits, int i = 0)
    {
        DbGrid *l = list(i);
        l->setFocus();
        QTest::keyClicks(l, digits);
        QTest::keyClick(l, Qt::Key_Return);
    }
};

const char *const kLists[] = {"member list",  "visit list",    "registration list", "goods sales",
                              "coupon sales", "daily tickets", "locker history"};

} // namespace

class tst_CardWedge : public QObject
{
    Q_OBJECT
private slots:
    // The fault at the desk: with 00099 selected, cards 00500, 00012 and 55555 each admitted
    // 00099. Each card admits its own member, on every list, and an unknown card is offered
    // for registration instead of admitting anybody.
    void cardAdmitsItsOwnMember_data()
    {
        QTest::addColumn<int>("list");
        for (int i = 0; i < 7; ++i)
            QTest::newRow(kLists[i]) << i;
    }
    void cardAdmitsItsOwnMember()
    {
        QFETCH(int, list);
        Desk d;
        d.win->sortByName(); // the list in name order: the card puts it back in number order
        d.select("00099");
        d.swipe("00500", list);
        d.swipe("00012", list);
        QCOMPARE(d.admitted, (QStringList{"00500", "00012"}));
        QCOMPARE(d.dm->DbGomast->text("Gono"), QStringLiteral("00012"));
        QCOMPARE(d.dm->DbGomast->indexName(), QStringLiteral("IGono"));
        const QHeaderView *header = d.list(0)->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), d.dm->DbGomast->fieldIndex("Gono"));
        QVERIFY(d.prompter.shown.isEmpty());

        d.select("00099");
        d.swipe("55555", list);
        QCOMPARE(d.prompter.texts(), QStringList{kUnknown});
        QCOMPARE(d.admitted.size(), 2); // nobody admitted for an unknown card
        QVERIFY(d.forms.isEmpty());     // No: nothing registered
        QCOMPARE(countOf(*d.dm, "55555"), 0);
        QVERIFY(d.win->wedgeBuffer().isEmpty());
        QVERIFY(!d.win->isBusy());
    }

    void enterWithoutDigitsAdmitsTheSelectedMember()
    {
        Desk d;
        QTest::keyClick(d.list(3), Qt::Key_Return);
        QTest::keyClick(d.list(0), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(d.admitted, (QStringList{"00099", "00099"}));
        // digits typed on the number pad count as well
        d.list(0)->setFocus();
        for (char c : QByteArray("00500"))
            QTest::keyClick(d.list(0), c, Qt::KeypadModifier);
        QTest::keyClick(d.list(0), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(d.admitted.last(), QStringLiteral("00500"));
    }

    // the digits of a card do not move the list while they are typed
    void digitsDoNotSearchTheList()
    {
        Desk d;
        d.list(0)->setFocus();
        QTest::keyClicks(d.list(0), "005");
        QCOMPARE(d.dm->DbGomast->text("Gono"), QStringLiteral("00099"));
        QCOMPARE(d.win->wedgeBuffer(), QStringLiteral("005"));
        // letters are no card: they pass on to the list
        QTest::keyClick(d.list(0), Qt::Key_A);
        QCOMPARE(d.win->wedgeBuffer(), QStringLiteral("005"));
    }

    // Digits typed and then left for something else are no part of the next card: a command
    // key, a click on a list or the desk coming back from another window drops them, so that
    // the next card admits its own member and not the one the stray digits would make of it.
    void strayDigitsAreDropped_data()
    {
        QTest::addColumn<QString>("interruption");
        QTest::newRow("search (Space)") << "space";
        QTest::newRow("arrow down") << "down";
        QTest::newRow("click on the list") << "click";
        QTest::newRow("another window") << "window";
    }
    void strayDigitsAreDropped()
    {
        QFETCH(QString, interruption);
        Desk d;
        int searches = 0;
        d.win->setDialogRunner([&](QDialog &) {
            ++searches;
            return int(QDialog::Rejected);
        });
        QVERIFY(QTest::qWaitForWindowActive(d.win.get()));
        DbGrid *list = d.list(0);
        list->setFocus();
        QTest::keyClicks(list, "1");
        QCOMPARE(d.win->wedgeBuffer(), QStringLiteral("1"));
        if (interruption == "space") {
            QTest::keyClick(list, Qt::Key_Space);
            QCOMPARE(searches, 1);
        } else if (interruption == "down") {
            QTest::keyClick(list, Qt::Key_Down);
        } else if (interruption == "click") {
            const QRect row = list->visualRect(list->model()->index(0, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        } else {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            other.close();
            d.win->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d.win.get()));
        }
        QVERIFY(d.win->wedgeBuffer().isEmpty());
        d.select("00099");
        // kept, "1" + "00500" would have read as member 10050
        d.swipe("00500");
        QCOMPARE(d.admitted, QStringList{"00500"});
        QVERIFY(d.prompter.shown.isEmpty());
    }

    // A number typed by hand shows below the lists as it is typed; Backspace takes a wrong
    // digit back.
    void numberTypedByHand()
    {
        Desk d;
        DbGrid *list = d.list(4);
        list->setFocus();
        auto *shown = d.win->findChild<QLabel *>(QStringLiteral("lblWedge"));
        QVERIFY(shown);
        QTest::keyClicks(list, "0005");
        QCOMPARE(shown->text(), QStringLiteral("카드 번호: 0005"));
        QTest::keyClick(list, Qt::Key_Backspace);
        QTest::keyClick(list, Qt::Key_Backspace);
        QTest::keyClicks(list, "012");
        QCOMPARE(d.win->wedgeBuffer(), QStringLiteral("00012"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(d.admitted, QStringList{"00012"});
        QVERIFY(shown->text().isEmpty());
        // Backspace with nothing typed is the list's own key again
        QTest::keyClick(list, Qt::Key_Backspace);
        QVERIFY(d.win->wedgeBuffer().isEmpty());
    }

    void unknownCardRegistersANewMember_data()
    {
        QTest::addColumn<int>("readStart");
        QTest::addColumn<int>("readEnd");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        QTest::newRow("five digits") << 1 << 5 << "55555"
                                     << "55555";
        // a card number shorter than new numbers is kept as read
        QTest::newRow("short card") << 1 << 5 << "12"
                                    << "12";
        QTest::newRow("number inside the read") << 3 << 4 << "9912345678"
                                                << "1234";
    }
    void unknownCardRegistersANewMember()
    {
        QFETCH(int, readStart);
        QFETCH(int, readEnd);
        QFETCH(QString, typed);
        QFETCH(QString, number);
        Desk d(QStringLiteral("KBWedge"), readStart, readEnd);
        d.prompter.answers = {Prompter::Answer::Yes};
        d.swipe(typed, 2);
        QCOMPARE(d.prompter.texts(), QStringList{kUnknown});
        QCOMPARE(d.forms, QStringList{number});
        QCOMPARE(countOf(*d.dm, number), 1);
        QVERIFY(d.admitted.isEmpty());
        QCOMPARE(d.win->ui()->lblTotal->text(), QStringLiteral("4"));
    }

    void readPartOfTheCard()
    {
        // the number is taken from the read: position 3, five digits
        Desk d(QStringLiteral("KBWedge"), 3, 5);
        d.swipe("7700012345", 1);
        QCOMPARE(d.admitted, QStringList{"00012"});
        // a start beyond the read leaves no number: nothing happens, nobody is registered
        d.swipe("1", 0);
        QCOMPARE(d.admitted.size(), 1);
        QVERIFY(d.prompter.shown.isEmpty());
    }

    void otherReadersLeaveEnterToTheVisit()
    {
        Desk d(QStringLiteral("NONE"));
        d.swipe("00500", 0);
        QCOMPARE(d.admitted.size(), 1);
        QVERIFY(d.prompter.shown.isEmpty());
        QVERIFY(d.win->wedgeBuffer().isEmpty());
    }
};

QTEST_MAIN(tst_CardWedge)
#include "tst_CardWedge.moc"
