/*
 * Tests RecomputeThisYearBirthdays and its window TFrmBirthDayCalcu against a fresh test database
 * seeded with the seven kMembers rows. Each test builds a TestEnv, fills Gomast through
 * addMembers, runs the recompute for a fixed date and reads yBirthDay and Nai back through plain
 * SQL to compare with before() or after2024(). The cases cover the per-row progress callback, a
 * second run doing nothing while the member list stands at eof, an empty table, a trigger-forced
 * update failure that must leave every row unchanged, a pending list edit being saved, and the
 * window's messages and progress bar.
 */
#include "data/uDm.h"
#include "members/BirthdayOps.h"
#include "members/uBirthDayCalcu.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// One seed row for Gomast, written as UTF-8 so the Korean text survives QString::fromUtf8. In the
// expected table, rows with bEm "양" keep BirthDay's month and day, while rows with "음" expect a
// different month and day.
struct Member
{
    const char *gono;
    const char *birthDay;
    const char *bEm;
    const char *yBirthDay;
    double nai;
};

// yBirthDay and Nai hold last year's values; the recomputation for 2024 must set the first
// four and leave the others' yBirthDay alone
const Member kMembers[] = {
    {"00001", "1985-07-14", "양", "2023-07-14", 39},
    {"00002", "1970-08-15", "음", "2023-09-29", 54},
    {"00003", "1990-12-15", "음", "2023-01-06", 34},
    {"00004", "1988-02-29", "양", "2023-02-29", 36},
    {"00005", "", "음", "old", 7},
    {"00006", "1990-13-01", "양", "old", 7},
    {"00007", "1975-03-02", "", "old", 7},
};

struct Expected
{
    const char *yBirthDay;
    double nai;
};
// Matched to kMembers by index. Nai is the target year minus the birth year plus one, so 2024 -
// 1985 + 1 = 40. Member 7 has an empty bEm, so its yBirthDay stays "old", but its Nai still
// becomes 2024 - 1975 + 1 = 50. Members 5 (empty BirthDay) and 6 (month 13) keep both their old
// values.
const Expected kAfter2024[] = {
    {"2024-07-14", 40}, {"2024-09-17", 55}, {"2024-01-25", 35}, {"2024-02-29", 37},
    {"old", 7},         {"old", 7},         {"old", 50},
};

// A failing QVERIFY here only returns from this helper. QTest still records the failure, and the
// calling test then goes on.
void addMembers(TDm &dm)
{
    TTable &g = *dm.DbGomast;
    for (const Member &m : kMembers) {
        QVERIFY(g.append());
        g.setText(QStringLiteral("Gono"), QString::fromUtf8(m.gono));
        g.setText(QStringLiteral("Name"), QStringLiteral("회원") + QString::fromUtf8(m.gono));
        g.setText(QStringLiteral("BirthDay"), QString::fromUtf8(m.birthDay));
        g.setText(QStringLiteral("bEm"), QString::fromUtf8(m.bEm));
        g.setText(QStringLiteral("yBirthDay"), QString::fromUtf8(m.yBirthDay));
        g.setNum(QStringLiteral("Nai"), m.nai);
        QVERIFY2(g.post(), qPrintable(g.lastError()));
    }
    // Leaves the list on its first row. A run started at eof does nothing (see
    // secondRunDoesNothing), so this starting position matters.
    g.first();
}

// the stored values, read past the table objects
QList<QPair<QString, double>> stored(TDm &dm)
{
    QList<QPair<QString, double>> out;
    // Queries the connection directly, bypassing TTable's buffered rows, so only what was really
    // written is seen. ORDER BY Gono lines the results up with kMembers.
    QSqlQuery q(dm.Database.db());
    q.exec(QStringLiteral("SELECT yBirthDay, Nai FROM Gomast ORDER BY Gono"));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toDouble()});
    return out;
}

QList<QPair<QString, double>> before()
{
    QList<QPair<QString, double>> out;
    for (const Member &m : kMembers)
        out.append({QString::fromUtf8(m.yBirthDay), m.nai});
    return out;
}

QList<QPair<QString, double>> after2024()
{
    QList<QPair<QString, double>> out;
    for (const Expected &e : kAfter2024)
        out.append({QString::fromUtf8(e.yBirthDay), e.nai});
    return out;
}

// qFatal aborts the whole test binary when a widget name is missing, instead of letting a test
// dereference null.
template <typename W> W *child(QWidget &form, const char *name)
{
    W *w = form.findChild<W *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

} // namespace

class tst_BirthdayOps : public QObject
{
    Q_OBJECT
private slots:
    void recomputesEveryMember()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMembers(dm);
        const int count = int(std::size(kMembers));

        // Counts current-row moves on the member list and row resets on the visit detail, to show
        // that both stay frozen during the run.
        QSignalSpy moves(dm.DbGomast, &TDataSet::currentChanged);
        QSignalSpy detailResets(dm.DbVisit, &TDataSet::rowsReset);
        QList<QPair<int, int>> steps;
        const BirthdayRecompute r =
            RecomputeThisYearBirthdays(dm, QDate(2024, 5, 1), [&](int done, int total) {
                steps.append({done, total});
            });

        QCOMPARE(r.outcome, BirthdayRecompute::Outcome::Done);
        QCOMPARE(r.rows, count);
        QCOMPARE(r.message, QStringLiteral("완료 되었습니다."));
        QCOMPARE(steps.size(), count);
        // Progress is reported for every row, including the three the run leaves with their old
        // yBirthDay, so done runs 1 to 7 with total fixed at 7.
        for (int i = 0; i < count; ++i)
            QCOMPARE(steps.at(i), qMakePair(i + 1, count));
        // the lists were frozen: they catch up once instead of following every row
        QVERIFY2(moves.count() <= 1, qPrintable(QString::number(moves.count())));
        QVERIFY2(detailResets.count() <= 1, qPrintable(QString::number(detailResets.count())));

        QCOMPARE(stored(dm), after2024());
        // on disk for a new connection too
        std::unique_ptr<TDm> other = env.openDm();
        // A second connection sees the new values, so the run committed instead of holding the
        // changes in an open transaction.
        QCOMPARE(stored(*other), after2024());
    }

    // Right after a run the list stands past its last row: a second run does nothing.
    void secondRunDoesNothing()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMembers(dm);
        QCOMPARE(RecomputeThisYearBirthdays(dm, QDate(2024, 5, 1)).outcome,
                 BirthdayRecompute::Outcome::Done);
        // The run leaves the list past its last row; the next call depends on this.
        QVERIFY(dm.DbGomast->eof());

        int calls = 0;
        const BirthdayRecompute again =
            RecomputeThisYearBirthdays(dm, QDate(2025, 5, 1), [&](int, int) { ++calls; });
        QCOMPARE(again.outcome, BirthdayRecompute::Outcome::NothingToDo);
        QVERIFY(again.message.isEmpty());
        QCOMPARE(calls, 0);
        QCOMPARE(stored(dm), after2024());

        // once the list has moved, a run works again
        dm.DbGomast->first();
        QCOMPARE(RecomputeThisYearBirthdays(dm, QDate(2025, 5, 1)).outcome,
                 BirthdayRecompute::Outcome::Done);
        // Member 1 for 2025: same month and day, Nai = 2025 - 1985 + 1 = 41.
        QCOMPARE(stored(dm).first(), qMakePair(QStringLiteral("2025-07-14"), 41.0));
    }

    // An empty Gomast gives NothingToDo without a single progress call.
    void noMembers()
    {
        TestEnv env;
        QVERIFY(env.createData());
        int calls = 0;
        const BirthdayRecompute r =
            RecomputeThisYearBirthdays(env.dm(), QDate(2024, 5, 1), [&](int, int) { ++calls; });
        QCOMPARE(r.outcome, BirthdayRecompute::Outcome::NothingToDo);
        QCOMPARE(calls, 0);
    }

    // A store failure in the middle leaves every member as it was, and the list usable.
    void failureRollsBackEverything()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMembers(dm);
        // The trigger aborts only the update of member 00004, after other rows may already have
        // been written in the same run; the test then expects all seven rows exactly as seeded.
        QVERIFY(dm.Database.exec(QStringLiteral(
            "CREATE TRIGGER refuse_four BEFORE UPDATE ON Gomast WHEN OLD.Gono = '00004' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));

        const BirthdayRecompute r = RecomputeThisYearBirthdays(dm, QDate(2024, 5, 1));
        QCOMPARE(r.outcome, BirthdayRecompute::Outcome::Failed);
        QVERIFY2(r.message.contains(QStringLiteral("refused")), qPrintable(r.message));
        QCOMPARE(stored(dm), before());
        // No transaction level is left open after the failure.
        QCOMPARE(dm.Database.depth(), 0);
        QCOMPARE(dm.DbGomast->state(), TTable::State::Browse);
        QVERIFY(!dm.DbGomast->eof());
        // Indexes kMembers by recNo() - 1, so this check assumes the list's rows follow Gono
        // order.
        QCOMPARE(dm.DbGomast->text(QStringLiteral("yBirthDay")),
                 QString::fromUtf8(kMembers[dm.DbGomast->recNo() - 1].yBirthDay));
        QVERIFY(!dm.DbGomast->controlsDisabled());

        // With the trigger gone, the same run succeeds, so the failure left nothing half-done that
        // would block it.
        QVERIFY(dm.Database.exec(QStringLiteral("DROP TRIGGER refuse_four")));
        QCOMPARE(RecomputeThisYearBirthdays(dm, QDate(2024, 5, 1)).outcome,
                 BirthdayRecompute::Outcome::Done);
        QCOMPARE(stored(dm), after2024());
    }

    // Afterwards the list shows the new values and stands past its last row, in its own
    // order; a pending edit of the list is saved, not lost.
    void memberListAfterRun()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMembers(dm);
        TTable &g = *dm.DbGomast;
        // Switches the list to the IName order. Renaming member 00002 to 회원99999 below makes it
        // sort last by name.
        g.setIndexName(QStringLiteral("IName"));
        QVERIFY(g.locate(QStringLiteral("Gono"), QStringLiteral("00002")));
        QVERIFY(g.edit());
        // The row is left in edit state on purpose. The run must post this edit, not discard it.
        g.setText(QStringLiteral("Name"), QStringLiteral("회원99999"));

        QCOMPARE(RecomputeThisYearBirthdays(dm, QDate(2024, 5, 1)).outcome,
                 BirthdayRecompute::Outcome::Done);
        QCOMPARE(g.state(), TTable::State::Browse);
        QVERIFY(g.eof());
        QVERIFY(!g.controlsDisabled());
        // At eof the current row is the last one by name, which is the renamed member. Its buffer
        // shows both the saved name and the recomputed values.
        QCOMPARE(g.text(QStringLiteral("Gono")), QStringLiteral("00002")); // last by name
        QCOMPARE(g.text(QStringLiteral("Name")), QStringLiteral("회원99999"));
        QCOMPARE(g.text(QStringLiteral("yBirthDay")), QStringLiteral("2024-09-17"));
        QCOMPARE(g.num(QStringLiteral("Nai")), 55.0);
        QCOMPARE(stored(dm), after2024());
    }

    void window()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMembers(dm);
        TestPrompter prompter;
        TFrmBirthDayCalcu form(dm, prompter);
        // Fixes the window's idea of today, so the run targets 2024 and matches after2024().
        form.setToday([] { return QDate(2024, 5, 1); });
        QCOMPARE(form.windowTitle(), QStringLiteral("금년 생일 정리"));
        QCOMPARE(child<QLabel>(form, "lblText")->text(),
                 QStringLiteral("금년 생일를 양력으로 정리합니다."));
        QCOMPARE(child<QPushButton>(form, "btnCalcu")->text(), QStringLiteral("정리"));
        QCOMPARE(child<QPushButton>(form, "btnClose")->text(), QStringLiteral("닫기"));
        form.show();

        QTest::mouseClick(child<QPushButton>(form, "btnCalcu"), Qt::LeftButton);
        // TestPrompter records messages instead of showing modal boxes, so the click returns and
        // the text can be checked.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("완료 되었습니다.")});
        QCOMPARE(prompter.shown.first().kind, Prompter::Kind::Information);
        const int count = int(std::size(kMembers));
        // The progress bar is sized to the row count and ends full: 7 of 7.
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->maximum(), count);
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), count);
        QCOMPARE(stored(dm), after2024());

        // a second "정리" in the same window: nothing, no message
        prompter.clear();
        // The list now stands at eof, so the run is NothingToDo and the window shows no message at
        // all.
        QTest::mouseClick(child<QPushButton>(form, "btnCalcu"), Qt::LeftButton);
        QVERIFY(prompter.shown.isEmpty());

        QTest::mouseClick(child<QPushButton>(form, "btnClose"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }

    void windowShowsStoreFailure()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMembers(dm);
        QVERIFY(dm.Database.exec(QStringLiteral(
            "CREATE TRIGGER refuse_two BEFORE UPDATE ON Gomast WHEN OLD.Gono = '00002' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        TestPrompter prompter;
        TFrmBirthDayCalcu form(dm, prompter);
        form.setToday([] { return QDate(2024, 5, 1); });
        // Calls the slot directly, without showing the window. A store failure must still produce
        // exactly one Error prompt carrying the database's message.
        form.btnCalcuClick();
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().kind, Prompter::Kind::Error);
        QVERIFY(prompter.lastText().contains(QStringLiteral("refused")));
        QCOMPARE(stored(dm), before());
    }
};

QTEST_MAIN(tst_BirthdayOps)
#include "tst_BirthdayOps.moc"
