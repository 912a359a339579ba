// The menu "자료관리", the data rebuild and the five bulk commands, driven as a clerk does:
// dates typed into the period dialog, the confirmation answered, the rows read back.
#include "DataTestSupport.h"
#include "TestData.h"
#include "TestEnv.h"
#include "TestPrompter.h"
#include "support/DialogDriver.h"

#include "app/uMain.h"
#include "datamgmt/DataCommands.h"
#include "datamgmt/Rebuild.h"
#include "datamgmt/Restore.h"
#include "datamgmt/uDataRebuild.h"
#include "datamgmt/uSelecetVisitDelete.h"
#include "ui_uDataRebuild.h"
#include "ui_uSelecetVisitDelete.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

using BulkDelete::Command;

namespace {

// The five dates sit around the period 2010-01-01 to 2010-12-31 that the tests type: one day
// before, both ends, a day inside and one day after. A command over that period must touch the
// middle three and leave 2009-12-31 and 2011-01-01.
const QStringList kDates{"2009-12-31", "2010-01-01", "2010-06-15", "2010-12-31", "2011-01-01"};

// one member with totals, and for every date a visit, a registration, a ticket and a sale
void seed(TDm &dm)
{
    // The member is written through the table object (append, setText, post), while the per-date
    // rows go in by plain SQL. The totals set here are the ones bulkCommands checks stay as they
    // were.
    TTable *m = dm.DbGomast;
    QVERIFY(m->append());
    m->setText("Gono", "00001");
    m->setText("Name", "Seo");
    m->setNum("OutPay", 1000);
    m->setNum("MiPay", 400);
    m->setNum("Incount", 5);
    m->setNum("BonusJanPay", 50);
    QVERIFY(m->post());
    // Each date gets one row in Visit, Registry, Inout2 and Inout, so each of these tables holds 5
    // rows before a command. Registry rows carry 100/60/40/5 so that a reset to 0 can be seen.
    for (const QString &d : kDates) {
        QVERIFY(dm.Database.exec(
            QString("INSERT INTO Visit (Gono, InDate) VALUES ('00001', '%1')").arg(d)));
        QVERIFY(dm.Database.exec(QString("INSERT INTO Registry (Gono, GDate, OutPay, InPay, MiPay, "
                                         "Point) VALUES ('00001', '%1', 100, 60, 40, 5)")
                                     .arg(d)));
        QVERIFY(dm.Database.exec(
            QString("INSERT INTO Inout2 (GDate, OutPay) VALUES ('%1', 3000)").arg(d)));
        QVERIFY(dm.Database.exec(
            QString("INSERT INTO Inout (Gono, GDate, OutPay) VALUES ('00001', '%1', 500)").arg(d)));
    }
}

using TestData::rows;

// The period dialog as a clerk fills it: the start date, Enter, the end date, Enter, Enter on
// "적용".
DialogRunner typing(const QString &start, const QString &end, bool *refusedEmpty = nullptr)
{
    // The runner captures start, end and the refusedEmpty pointer by value, so writing through the
    // pointer still reaches the caller's bool after typing() has returned.
    return [=](QDialog &d) {
        auto &dlg = static_cast<TFrmSelecetVisitDelete &>(d);
        dlg.show();
        // A wrong first field only warns here; the typed keys go wherever the focus is, and the
        // row checks of the calling test decide pass or fail.
        QWidget *first = DialogDriver::keyboardTarget();
        if (first != dlg.ui()->StartDate)
            qWarning("the first field is not the start date");
        DialogDriver::type(start);
        DialogDriver::press(Qt::Key_Return);
        DialogDriver::type(end);
        DialogDriver::press(Qt::Key_Return);
        DialogDriver::press(Qt::Key_Return);
        // When the caller asks, the dialog's visibility after the three Enters is recorded, so
        // still visible means it refused to close. It is then rejected so that the runner returns
        // instead of leaving the dialog open.
        if (refusedEmpty) {
            *refusedEmpty = dlg.isVisible();
            dlg.reject();
        }
        // This result code is what the runner hands back; after the reject above it is
        // QDialog::Rejected.
        return dlg.result();
    };
}

} // namespace

class tst_DataHousekeeping : public QObject
{
    Q_OBJECT
private slots:
    void menu()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TestPrompter prompter;
        TFrmMain main(env.dm(), prompter);
        QStringList items;
        // Separators become "-", so the comparison checks the labels, their order and where the
        // single separator sits, all at once.
        for (QAction *a : main.menu(QString::fromUtf8("자료관리"))->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"자료 백업", "자료 정리", "자료 복구", "금년생일 정리", "-",
                                     "방문자료 삭제", "등록자료 삭제", "일일입장 삭제",
                                     "판매자료 삭제", "고객매출자료 삭제"}));
    }

    void bulkCommands_data()
    {
        // Each row gives the command, the exact warning text, a query reading back that command's
        // table, and the rows that query must return once the period 2010-01-01 to 2010-12-31 is
        // applied.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("방문자료 삭제")
            << int(Command::Visits)
            << "방문 자료 [2010-01-01~2010-12-31]을 삭제합니다.\r\n삭제할까요?"
            << "SELECT InDate FROM Visit ORDER BY InDate"
            << QStringList{"2009-12-31", "2011-01-01"};
        // Here the rows stay but their four amounts go to 0 inside the period, while the two dates
        // outside keep 100|60|40|5.
        QTest::newRow("등록자료 삭제")
            << int(Command::Registrations)
            << "등록 자료 [2010-01-01~2010-12-31]의 금액을 \"0\" 으로 초기화 합니다.\r\n실행할까요?"
            << "SELECT GDate, OutPay, InPay, MiPay, Point FROM Registry ORDER BY GDate"
            << QStringList{"2009-12-31|100|60|40|5", "2010-01-01|0|0|0|0", "2010-06-15|0|0|0|0",
                           "2010-12-31|0|0|0|0", "2011-01-01|100|60|40|5"};
        QTest::newRow("일일입장 삭제")
            << int(Command::Tickets)
            << "입장권 판매 자료 [2010-01-01~2010-12-31]를 삭제합니다.\r\n삭제할까요?"
            << "SELECT GDate FROM Inout2 ORDER BY GDate" << QStringList{"2009-12-31", "2011-01-01"};
        QTest::newRow("판매자료 삭제")
            << int(Command::Sales)
            << "상품 판매 자료 [2010-01-01~2010-12-31]를 삭제합니다.\r\n삭제할까요?"
            << "SELECT GDate FROM Inout ORDER BY GDate" << QStringList{"2009-12-31", "2011-01-01"};
    }
    // Both ends of the period count; only the command's table changes, the member's totals
    // stay as they were; the table object shows the result at once.
    void bulkCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, confirmation);
        QFETCH(QString, query);
        QFETCH(QStringList, after);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        seed(dm);
        // Gomast totals are read before the command and compared after it, which shows the bulk
        // commands leave the member row alone.
        const QStringList totals =
            rows(dm, "SELECT OutPay, MiPay, Incount, BonusJanPay FROM Gomast");
        TestPrompter prompter;
        // Exactly one Yes is queued, and shown.size() of 1 then proves the command raised a single
        // prompt.
        prompter.answers << Prompter::Answer::Yes;
        RunBulkCommand(dm, prompter, nullptr, Command(command), typing("2010-01-01", "2010-12-31"));
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().kind, Prompter::Kind::Warning);
        QCOMPARE(prompter.lastText(), confirmation);
        QCOMPARE(rows(dm, query), after);
        QCOMPARE(rows(dm, "SELECT OutPay, MiPay, Incount, BonusJanPay FROM Gomast"), totals);
        // Only for visits: after DbGomast is moved to its first row, DbVisit must report 2 rows,
        // the two dates outside the period, without the tables being reopened.
        if (command == int(Command::Visits)) {
            QVERIFY(dm.DbGomast->first());
            QCOMPARE(dm.DbVisit->recordCount(), 2);
        }
    }

    // "No", a period that runs backwards, an empty bound: nothing changes.
    void bulkCommandsThatChangeNothing()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        seed(dm);
        // A snapshot of every table, compared after each attempt in this test.
        const auto before = DataTest::tables(dm.Database);
        TestPrompter prompter;
        // No at the warning must leave the visits untouched.
        prompter.answers << Prompter::Answer::No;
        RunBulkCommand(dm, prompter, nullptr, Command::Visits, typing("2010-01-01", "2010-12-31"));
        prompter.answers << Prompter::Answer::Yes;
        // Yes is queued this time, so it is the reversed period alone that must keep the sales
        // rows.
        RunBulkCommand(dm, prompter, nullptr, Command::Sales, typing("2011-12-31", "2010-01-01"));
        QVERIFY(DataTest::sameTables(DataTest::tables(dm.Database), before));

        // an empty end: the dialog says so and stays open
        prompter.clear();
        bool stayed = false;
        RunBulkCommand(dm, prompter, nullptr, Command::Visits, typing("2010-01-01", "", &stayed));
        QVERIFY(stayed);
        QCOMPARE(prompter.texts(),
                 QStringList{QString::fromUtf8("기간의 시작일과 종료일을 모두 입력하세요.")});
        // and the operation refuses one too
        QVERIFY(!BulkDelete::run(dm, Command::Tickets, "", "2010-12-31"));
        QVERIFY(DataTest::sameTables(DataTest::tables(dm.Database), before));
    }

    // "고객매출자료 삭제": every member's sales total becomes 0, amounts owed stay.
    void customerSalesTotals()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        seed(dm);
        TestPrompter prompter;
        prompter.answers << Prompter::Answer::Yes;
        ClearCustomerSales(dm, prompter, nullptr);
        QCOMPARE(prompter.texts(),
                 QStringList{QString::fromUtf8(
                     "고객의 매출금액 \"0\"으로 초기화합니다.\r\r초기화 할까요?")});
        QCOMPARE(prompter.shown.first().kind, Prompter::Kind::Confirmation);
        // OutPay drops from 1000 to 0, while MiPay 400 and Incount 5 from seed() stay.
        QCOMPARE(rows(dm, "SELECT OutPay, MiPay, Incount FROM Gomast"), QStringList{"0|400|5"});
        // The open table object already shows the new value, with no reload.
        QCOMPARE(dm.DbGomast->num("OutPay"), 0.0);
    }

    // The rebuild packs the file (no free pages left) and rebuilds every index, the bar going
    // table by table to its end; the data and the open tables are as before.
    void rebuild()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        seed(dm);
        // Inserts 5000 Visit rows for member 00002 with distinct InTime strings and deletes them
        // again, leaving free pages in the file. The freelist check then confirms there is
        // something for the pack to reclaim, while the 5 seeded visits remain.
        QVERIFY(dm.Database.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 5000) INSERT INTO Visit (Gono, InDate, InTime) "
                                 "SELECT '00002', '2012-01-01', printf('%08d', i) FROM n"));
        QVERIFY(dm.Database.exec("DELETE FROM Visit WHERE Gono = '00002'"));
        QVERIFY(rows(dm, "PRAGMA freelist_count").first().toInt() > 10);
        // Taken after the delete, so the rebuild must change no row at all.
        const auto before = DataTest::tables(dm.Database);

        TestPrompter prompter;
        TFrmDataRebuild w(dm, prompter);
        QCOMPARE(w.windowTitle(), QString::fromUtf8("자료정리"));
        // The bar's maximum is read before the click and its value after it, and both must be 22,
        // so the bar ends full.
        QCOMPARE(w.ui()->ProgressBar->maximum(), 22);
        w.show();
        QTest::mouseClick(w.ui()->btnRebuild, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QString::fromUtf8("완료되었습니다.")});
        QCOMPARE(w.ui()->ProgressBar->value(), 22);
        // No free pages left and a clean integrity check together show the file was packed and
        // left whole.
        QCOMPARE(rows(dm, "PRAGMA freelist_count"), QStringList{"0"});
        QCOMPARE(rows(dm, "PRAGMA integrity_check"), QStringList{"ok"});
        QVERIFY(DataTest::sameTables(DataTest::tables(dm.Database), before));
        QVERIFY(dm.DbGomast->isActive());
        QVERIFY(dm.DbGomast->locate("Gono", "00001"));
        QCOMPARE(dm.DbVisit->recordCount(), 5);
        QCOMPARE(Rebuild::tableOrder().first(), QStringLiteral("DbGomast"));
        QCOMPARE(Rebuild::tableOrder().last(), QStringLiteral("DbUserList"));
    }

    // While another desk has the database open the rebuild does nothing and says why.
    void rebuildRefusedWhileAnotherDeskHoldsIt()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        seed(dm);
        // A separate sqlite3 process opens the same file. Waiting for "open|1", the one seeded
        // member, ensures it has really read the database before the rebuild is tried.
        QProcess desk;
        desk.start("sqlite3", {QDir(env.dataFolder()).filePath("fitdesk.db")});
        QVERIFY(desk.waitForStarted());
        desk.write("select 'open', count(*) from Gomast;\n");
        QVERIFY(desk.waitForReadyRead(10000));
        QVERIFY(desk.readAll().startsWith("open|1"));
        TestPrompter prompter;
        TFrmDataRebuild w(dm, prompter);
        // The slot is called directly with no answer queued, so the busy message must be the only
        // text shown.
        w.btnRebuildClick();
        QCOMPARE(prompter.texts(), QStringList{Restore::busyMessage()});
        QVERIFY(dm.DbGomast->isActive());
        QVERIFY(dm.DbGomast->locate("Gono", "00001"));
        // Closing its input ends the sqlite3 shell.
        desk.closeWriteChannel();
        desk.waitForFinished(10000);
    }
};

QTEST_MAIN(tst_DataHousekeeping)
#include "tst_DataHousekeeping.moc"
