// The member window on a busy club's data folder: opening it until the member list shows,
// a name search of the member search window (next to raw SQLite running the same statement),
// moving through the member list with the member card, the photo and the five history
// lists following each move, and the recomputation of this year's birthdays.
#include "BenchData.h"

#include "base/LoginState.h"
#include "base/Prompter.h"
#include "data/uDm.h"
#include "members/BirthdayOps.h"
#include "members/MemberOps.h"
#include "members/uCustomer.h"
#include "members/uGoFind.h"
#include "uicommon/DbGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

using namespace BenchData;

namespace {

// Answers every prompt; the benchmarks never show one.
class SilentPrompter : public Prompter
{
public:
    void message(Kind, const QString &) override {}
    Answer ask(Kind, const QString &, bool okCancel) override
    {
        return okCancel ? Answer::Cancel : Answer::No;
    }
    bool input(const QString &, const QString &, QString &) override { return false; }
};

struct Fixture
{
    TDm dm;
    SilentPrompter prompter;
    Fixture()
    {
        useProgramFolder();
        if (!dm.open(dataFolder()))
            std::fprintf(stderr, "%s\n", qPrintable(dm.lastError()));
        Login() = LoginState{true, QStringLiteral("bench"), LevelUnrestricted};
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// From the menu's click to a member list that shows its rows: the window is made, its layouts
// and settings read, the counts counted and the first screen of rows drawn.
void BM_OpenMemberWindow(benchmark::State &state)
{
    Fixture &f = fixture();
    f.dm.DbGomast->setIndexName(QStringLiteral("IGono"));
    f.dm.DbGomast->first();
    int rows = 0;
    for (auto _ : state) {
        auto win = std::make_unique<TFrmCustomer>(f.dm, f.prompter);
        win->show();
        settle();
        rows = win->findChild<DbGrid *>(QStringLiteral("DBGridCust"))->model()->rowCount();
        if (rows == 0)
            state.SkipWithError("the member list shows nothing");
        state.PauseTiming();
        win->close();
        win.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["members"] = rows;
}

// A name search as the desk types it: the text, Enter, the result list filled.
void BM_NameSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    TFrmGoFind find(f.dm, f.prompter);
    find.show();
    find.setCriterion(int(MemberOps::FindBy::Name));
    settle();
    const QString syllables[] = {QStringLiteral("김민"), QStringLiteral("이서"),
                                 QStringLiteral("박준"), QStringLiteral("최지")};
    auto *text = find.findChild<QLineEdit *>(QStringLiteral("edFind"));
    int i = 0;
    int found = 0;
    for (auto _ : state) {
        text->setText(syllables[i++ % 4]);
        find.btnSearchClick();
        settle();
        found = f.dm.QrAnalyze->recordCount();
    }
    state.counters["rows"] = found;
}

void BM_NameSearchRaw(benchmark::State &state)
{
    useProgramFolder();
    sqlite3 *db = openRaw();
    {
        Raw q(db, "SELECT Gono, Name, Tel1, HandPhone FROM Gomast WHERE \"Name\" LIKE ? "
                  "ORDER BY No");
        const char *syllables[] = {"%김민%", "%이서%", "%박준%", "%최지%"};
        int i = 0;
        for (auto _ : state) {
            q.bind(1, std::string(syllables[i++ % 4]));
            int rows = 0;
            while (q.step() == SQLITE_ROW) {
                for (int c = 0; c < 4; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(q.s, c));
                ++rows;
            }
            q.reset();
            benchmark::DoNotOptimize(rows);
        }
    }
    sqlite3_close(db);
}

// One Down key in the member list, and everything that follows the new member painted.
void BM_MoveThroughMembers(benchmark::State &state)
{
    Fixture &f = fixture();
    f.dm.DbGomast->setIndexName(QStringLiteral("IGono"));
    f.dm.DbGomast->first();
    TFrmCustomer win(f.dm, f.prompter);
    win.show();
    settle();
    auto *list = win.findChild<DbGrid *>(QStringLiteral("DBGridCust"));
    list->setFocus();
    int visits = 0;
    for (auto _ : state) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &down);
        settle();
        visits += f.dm.DbVisit->recordCount();
    }
    state.counters["visits_per_member"] =
        benchmark::Counter(visits, benchmark::Counter::kAvgIterations);
    win.close();
}

// "금년 생일 정리" over every member: this year's birthday (lunar ones converted) and age,
// written in one unit. The year of the generated data is kept, so the reports' figures stay.
void BM_BirthdayRecompute(benchmark::State &state)
{
    Fixture &f = fixture();
    int rows = 0;
    for (auto _ : state) {
        f.dm.DbGomast->first();
        const BirthdayRecompute r = RecomputeThisYearBirthdays(f.dm, QDate(2024, 12, 31));
        if (r.outcome != BirthdayRecompute::Outcome::Done) {
            state.SkipWithError(qPrintable(r.message));
            break;
        }
        rows = r.rows;
    }
    state.counters["members"] = rows;
}

} // namespace

BENCHMARK(BM_BirthdayRecompute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenMemberWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveThroughMembers)->Unit(benchmark::kMillisecond)->Iterations(1000);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // what the desk waits for: a window or a search at once, a key press within a frame or
    // two, the yearly birthday run within a second
    setTarget("BM_OpenMemberWindow", {0, 100});
    setTarget("BM_NameSearch", {0, 100});
    setTarget("BM_MoveThroughMembers", {0, 50});
    setTarget("BM_BirthdayRecompute", {0, 1000});
    return runWithRatios(argc, argv);
}
