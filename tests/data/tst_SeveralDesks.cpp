#include "base/LoginState.h"
#include "base/Routines.h"
#include "catalogues/CatalogueOps.h"
#include "catalogues/uSangpumInput.h"
#include "checkin/CheckIn.h"
#include "core/uSetup.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "members/uGoInput.h"
#include "sales/Deletion.h"
#include "sales/GoodsSale.h"
#include "sales/Registration.h"
#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uGoInput.h"
#include "ui_uSangpumInput.h"
#include "ui_uSetup.h"

#include <QProcess>
#include <QSet>
#include <QTest>

// Two front desks on one data folder: this process is desk A, with the program's windows
// and operations on its own connection; desk B is the program's operations in a process of
// its own (fit_desk). What one desk posts is never undone by the other, an operation on a
// member the other desk deleted is refused without writing anything, and two desks never
// hand out the same member number.
namespace {

const QDate kToday = QDate::currentDate();

// Desk B: one command a line, one answer a line.
class Desk
{
public:
    explicit Desk(const QString &programFolder)
    {
        m_p.start(QStringLiteral(FIT_DESK), {programFolder});
        m_ready = m_p.waitForStarted() && readLine() == QLatin1String("ready");
    }
    ~Desk()
    {
        if (m_p.state() == QProcess::Running) {
            m_p.write("quit\n");
            if (!m_p.waitForFinished(5000))
                m_p.kill();
        }
    }
    bool ready() const { return m_ready; }
    void send(const QString &command) { m_p.write((command + QLatin1Char('\n')).toUtf8()); }
    QString readLine()
    {
        while (!m_p.canReadLine())
            if (!m_p.waitForReadyRead(60000))
                return QStringLiteral("no answer");
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    QString run(const QString &command)
    {
        send(command);
        return readLine();
    }

private:
    QProcess m_p;
    bool m_ready = false;
};

// a member with uses left is admissible
bool addMember(TDm &dm, const QString &gono, const QString &kind, double jancount)
{
    return TestData::addNewMember(
        dm, gono, QStringLiteral("김민지"), kind,
        {{"Jancount", jancount}, {"Status", jancount > 0 ? "True" : "False"}});
}

using TestData::storedValue;

// the page of the form that holds the editor comes to the front, as a clerk would turn to it
void turnTo(TFrmGoInput &form, QWidget *editor)
{
    QTabWidget *pages = form.ui()->PageControl1;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(editor))
            pages->setCurrentIndex(i);
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

struct Fixture
{
    TestEnv env;
    TestPrompter prompter;
    TDm *dm = nullptr;
    Fixture()
    {
        env.createData(kToday);
        dm = &env.dm();
        Login() = LoginState{true, QStringLiteral("마스터"), LevelUnrestricted};
    }
};

} // namespace

class tst_SeveralDesks : public QObject
{
    Q_OBJECT
private slots:
    void entryFormKeepsWhatTheOtherDeskPosted_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("outPay"); // the member's sales total after both desks
        QTest::addColumn<QString>("handPhone");
        QTest::newRow("mobile only") << "edHandPhone"
                                     << "010-9999-0000" << 5000.0 << "010-9999-0000";
        // a total changed in the form moves by what the clerk changed, on top of B's sale
        QTest::newRow("sales total raised") << "edOutPay"
                                            << "1,000" << 6000.0 << "";
    }
    void entryFormKeepsWhatTheOtherDeskPosted()
    {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(double, outPay);
        QFETCH(QString, handPhone);
        Fixture f;
        QVERIFY(addMember(*f.dm, "00001", MemberOps::KindCoupon, 10));

        // desk A opens the member in the entry form
        TFrmGoInput form(*f.dm, f.prompter);
        form.setToday(kToday);
        QVERIFY(form.startEdit());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // desk B admits the member three times and sells goods on credit meanwhile
        Desk b(f.env.programFolder());
        QVERIFY(b.ready());
        QCOMPARE(b.run("select 00001"), QStringLiteral("ok"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(b.run("admit"), QStringLiteral("ok"));
        QCOMPARE(b.run("sell 5000"), QStringLiteral("ok"));

        // A changes one field and saves with F9
        auto *edit = form.findChild<QLineEdit *>(editor);
        QVERIFY(edit);
        turnTo(form, edit);
        typeInto(edit, typed);
        QTest::keyClick(edit, Qt::Key_F9);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.lastText()));

        TDm &dm = *f.dm;
        QCOMPARE(storedValue(dm, "SELECT Incount FROM Gomast").toDouble(), 3.0);
        QCOMPARE(storedValue(dm, "SELECT Jancount FROM Gomast").toDouble(), 7.0);
        QCOMPARE(storedValue(dm, "SELECT OutPay FROM Gomast").toDouble(), outPay);
        QCOMPARE(storedValue(dm, "SELECT MiPay FROM Gomast").toDouble(), 5000.0);
        QCOMPARE(storedValue(dm, "SELECT LastDate FROM Gomast").toString(), DateText(kToday));
        QCOMPARE(storedValue(dm, "SELECT HandPhone FROM Gomast").toString(), handPhone);
        // the status is worked out on the row as stored: uses are left
        QCOMPARE(storedValue(dm, "SELECT Status FROM Gomast").toString(), QStringLiteral("True"));
        QCOMPARE(b.run("show Incount"), QStringLiteral("ok 3"));
    }

    void operationOnMemberDeletedElsewhere_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("goods sale") << "sale";
        QTest::newRow("check-in") << "check-in";
        QTest::newRow("clothing") << "cloth";
        QTest::newRow("entry form") << "form";
        QTest::newRow("sale row deleted") << "delete sale";
    }
    void operationOnMemberDeletedElsewhere()
    {
        QFETCH(QString, operation);
        Fixture f;
        TDm &dm = *f.dm;
        QVERIFY(addMember(dm, "00001", MemberOps::KindCoupon, 5));
        QVERIFY(MemberOps::selectMember(dm, "00001"));
        TFrmGoInput form(dm, f.prompter);
        if (operation == QLatin1String("form")) {
            QVERIFY(form.startEdit());
            form.show();
        }
        const qint64 visits = storedValue(dm, "SELECT count(*) FROM Visit").toLongLong();

        Desk b(f.env.programFolder());
        QVERIFY(b.ready());
        QCOMPARE(b.run("select 00001"), QStringLiteral("ok"));
        if (operation == QLatin1String("delete sale")) {
            // both desks show the same sale; B deletes it (and takes its amount back)
            QCOMPARE(b.run("sell 5000"), QStringLiteral("ok"));
            dm.DbGomast->refresh();
            dm.DbInout->refresh();
            QCOMPARE(dm.DbInout->recordCount(), 1);
            QCOMPARE(b.run("delsale"), QStringLiteral("ok"));
            QCOMPARE(b.run("show MiPay"), QStringLiteral("ok 0"));
        } else {
            QCOMPARE(b.run("delete"), QStringLiteral("ok"));
        }

        // desk A still shows the member (or the sale) and tries its operation
        const QString gone = operation == QLatin1String("delete sale") ? dm.DbInout->rowGoneText()
                                                                       : dm.DbGomast->rowGoneText();
        OpResult r;
        if (operation == QLatin1String("sale")) {
            GoodsSaleInput in;
            in.saleDate = DateText(kToday);
            in.sangPumName = QStringLiteral("음료");
            in.outPay = in.danga = in.miPay = 3000;
            r = PostGoodsSale(dm, in, QTime(10, 0));
        } else if (operation == QLatin1String("check-in")) {
            r = runCheckIn(dm, CheckInKind::Coupon, QDateTime(kToday, QTime(10, 0))).posted;
        } else if (operation == QLatin1String("cloth")) {
            r = MemberOps::toggleCloth(dm);
        } else if (operation == QLatin1String("delete sale")) {
            r = DeleteSaleOrPayment(dm);
        } else {
            typeInto(form.ui()->edHandPhone, "010-1111-2222");
            QTest::keyClick(form.ui()->edHandPhone, Qt::Key_F9);
            QCOMPARE(f.prompter.lastText(), gone);
            QCOMPARE(form.result(), int(QDialog::Rejected));
            r = OpResult::failure(f.prompter.lastText());
        }
        QVERIFY(!r);
        QCOMPARE(r.message, gone);
        // nothing was written, and the desk shows what is stored
        QCOMPARE(storedValue(dm, "SELECT count(*) FROM Inout").toLongLong(), 0);
        QCOMPARE(storedValue(dm, "SELECT count(*) FROM Visit").toLongLong(), visits);
        if (operation == QLatin1String("delete sale")) {
            // the sale was taken back once, not twice
            QCOMPARE(storedValue(dm, "SELECT MiPay FROM Gomast").toDouble(), 0.0);
            QCOMPARE(storedValue(dm, "SELECT OutPay FROM Gomast").toDouble(), 0.0);
            QCOMPARE(dm.DbInout->recordCount(), 0);
        } else {
            QCOMPARE(storedValue(dm, "SELECT count(*) FROM Gomast").toLongLong(), 0);
            QCOMPARE(dm.DbGomast->recordCount(), 0);
        }
    }

    void newMemberNumberTakenByTheOtherDesk()
    {
        Fixture f;
        TDm &dm = *f.dm;
        // desk A opens a new member's form: it shows 00001
        TFrmGoInput form(dm, f.prompter);
        form.setToday(kToday);
        QVERIFY(form.startNewMember(QStringLiteral("이서연")));
        QCOMPARE(form.ui()->edGono->text(), QStringLiteral("00001"));
        form.show();

        // desk B saves a new member first and gets 00001 too
        Desk b(f.env.programFolder());
        QVERIFY(b.ready());
        QCOMPARE(b.run("new 박지훈"), QStringLiteral("ok 00001"));

        QTest::keyClick(form.ui()->cbGubun, Qt::Key_F9);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY2(f.prompter.lastText().contains("00002"), qPrintable(f.prompter.lastText()));
        QCOMPARE(storedValue(dm, "SELECT Gono FROM Gomast WHERE Name = '이서연'").toString(),
                 QStringLiteral("00002"));
    }

    void twoDesksAddingMembersAtOnce()
    {
        Fixture f;
        Desk a(f.env.programFolder());
        Desk b(f.env.programFolder());
        QVERIFY(a.ready() && b.ready());
        const int each = 15;
        // both desks get all their commands at once and work through them side by side
        for (int i = 0; i < each; ++i) {
            a.send(QStringLiteral("new A%1").arg(i));
            b.send(QStringLiteral("new B%1").arg(i));
        }
        QSet<QString> numbers;
        for (Desk *d : {&a, &b}) {
            for (int i = 0; i < each; ++i) {
                const QString answer = d->readLine();
                QVERIFY2(answer.startsWith("ok "), qPrintable(answer));
                numbers.insert(answer.mid(3));
            }
        }
        QCOMPARE(numbers.size(), 2 * each);
        QCOMPARE(storedValue(*f.dm, "SELECT count(DISTINCT Gono) FROM Gomast").toInt(), 2 * each);
    }
    // The club's settings row, edited at two desks: what one desk did not touch stays as the
    // other desk saved it.
    void settingsDialogKeepsTheOtherDesksChange()
    {
        Fixture f;
        TDm &a = *f.dm;
        TFrmSetup dlg(a, f.prompter);
        dlg.setToday(kToday);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        // desk B, on a connection of its own, sets the backup interval meanwhile
        std::unique_ptr<TDm> b = f.env.openDm();
        QVERIFY(b->DbSetUp->edit());
        b->DbSetUp->setNum("BackupChk", 7);
        QVERIFY(b->DbSetUp->post());

        typeInto(dlg.ui()->edCashRate, "12");
        QTest::mouseClick(dlg.ui()->btnApply, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(storedValue(a, "SELECT CashRate FROM Setup").toDouble(), 12.0);
        QCOMPARE(storedValue(a, "SELECT BackupChk FROM Setup").toDouble(), 7.0);
    }

    // A product edited at two desks: desk A renames it while desk B changes its price.
    void catalogueEntryKeepsTheOtherDesksChange()
    {
        Fixture f;
        TDm &a = *f.dm;
        QVERIFY(CatalogueOps::appendCatalogueRow(a, CatalogueOps::Catalogue::Goods));
        a.DbSangMast->setText("SangPumName", QStringLiteral("생수"));
        a.DbSangMast->setNum("Pay", 1000);
        QVERIFY(CatalogueOps::postRow(*a.DbSangMast));

        QVERIFY(a.DbSangMast->edit());
        TFrmSangpumInput dlg(a, f.prompter);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        std::unique_ptr<TDm> b = f.env.openDm();
        QVERIFY(b->DbSangMast->edit());
        b->DbSangMast->setNum("Pay", 1500);
        QVERIFY(CatalogueOps::postRow(*b->DbSangMast));

        QLineEdit *name = dlg.ui()->edSangPumName;
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        name->insert(QStringLiteral("탄산수"));
        QTest::mouseClick(dlg.ui()->btnOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(storedValue(a, "SELECT SangPumName FROM SangMast").toString(),
                 QStringLiteral("탄산수"));
        QCOMPARE(storedValue(a, "SELECT Pay FROM SangMast").toDouble(), 1500.0);
    }

    // A registration edited at two desks: desk A changes the trainer while desk B takes the
    // balance and extends the period. Each desk's change stays, and the member's amount owed
    // is that of the stored registration.
    void registrationEditKeepsTheOtherDesksChange()
    {
        Fixture f;
        TDm &a = *f.dm;
        const QDate today(2024, 3, 10);
        QVERIFY(addMember(a, "00001", MemberOps::KindPeriod, 0));
        QVERIFY(MemberOps::selectMember(a, "00001"));
        RegistryDraft first = newRegistryDraft(a, today);
        first.programName = QStringLiteral("헬스");
        first.damdangName = QStringLiteral("박코치");
        first.startDate = QStringLiteral("2024-03-01");
        first.endDate = QStringLiteral("2024-03-31");
        first.outPay = 100000;
        first.inPay = 70000;
        first.miPay = 30000;
        QVERIFY(postRegistration(a, first, today));

        // desk A opens the registration for an edit
        QVERIFY(a.DbRegistry->first());
        RegistryDraft atA = registryDraftFromRow(a);

        // desk B, on a connection of its own, takes the balance and extends the period
        std::unique_ptr<TDm> b = f.env.openDm();
        QVERIFY(MemberOps::selectMember(*b, "00001"));
        QVERIFY(b->DbRegistry->first());
        RegistryDraft atB = registryDraftFromRow(*b);
        atB.inPay = 100000;
        atB.miPay = 0;
        atB.endDate = QStringLiteral("2024-04-30");
        QVERIFY(postRegistration(*b, atB, today));

        atA.damdangName = QStringLiteral("이코치");
        QVERIFY(postRegistration(a, atA, today));

        QCOMPARE(storedValue(a, "SELECT DamdangName FROM Registry").toString(),
                 QStringLiteral("이코치"));
        QCOMPARE(storedValue(a, "SELECT EndDate FROM Registry").toString(),
                 QStringLiteral("2024-04-30"));
        QCOMPARE(storedValue(a, "SELECT MiPay FROM Registry").toDouble(), 0.0);
        QCOMPARE(storedValue(a, "SELECT InPay FROM Registry").toDouble(), 100000.0);
        QCOMPARE(storedValue(a, "SELECT MiPay FROM Gomast").toDouble(), 0.0);
        QCOMPARE(storedValue(a, "SELECT OutPay FROM Gomast").toDouble(), 100000.0);
        QCOMPARE(storedValue(a, "SELECT EndDate FROM Gomast").toString(),
                 QStringLiteral("2024-04-30"));
    }
};

QTEST_MAIN(tst_SeveralDesks)
#include "tst_SeveralDesks.moc"
