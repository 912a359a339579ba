/*
 * Runs the yearly birthday and age recomputation from a dialog and shows its progress on a bar.
 * The constructor wires the two buttons and starts the bar at 0 of 1. btnCalcuClick hands the
 * clock's date and a progress callback to RecomputeThisYearBirthdays, then reports the outcome
 * through the prompter. It stays silent when there was nothing to do.
 */
#include "members/uBirthDayCalcu.h"

#include "base/Prompter.h"
#include "data/uDm.h"
#include "members/BirthdayOps.h"
#include "ui_uBirthDayCalcu.h"
#include "uicommon/KeyNav.h"

TFrmBirthDayCalcu::TFrmBirthDayCalcu(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmBirthDayCalcu>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_today([] { return QDate::currentDate(); })
{
    m_ui->setupUi(this);
    m_ui->ProgressBar->setRange(0, 1);
    m_ui->ProgressBar->setValue(0);
    connect(m_ui->btnCalcu, &QPushButton::clicked, this, &TFrmBirthDayCalcu::btnCalcuClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &TFrmBirthDayCalcu::btnCloseClick);
    KeyNav::installOnButtons(this);
}

TFrmBirthDayCalcu::~TFrmBirthDayCalcu() = default;

void TFrmBirthDayCalcu::btnCalcuClick()
{
    QProgressBar *bar = m_ui->ProgressBar;
    // shown holds the last value painted on the bar. It is -1 until the first callback, and that
    // first callback is when the bar takes the real total as its range.
    int shown = -1;
    auto progress = [&](int done, int total) {
        if (shown < 0)
            bar->setRange(0, total);
        // repaint about a hundred times in a run, not once per member
        const int step = qMax(1, total / 100);
        // done == total always puts the final value on the bar, even when it falls inside a step.
        if (done == total || done - shown >= step) {
            bar->setValue(done);
            bar->repaint();
            shown = done;
        }
    };
    const BirthdayRecompute r = RecomputeThisYearBirthdays(m_dm, m_today(), progress);
    switch (r.outcome) {
    case BirthdayRecompute::Outcome::NothingToDo:
        break;
    case BirthdayRecompute::Outcome::Done:
        m_prompter.info(r.message);
        break;
    case BirthdayRecompute::Outcome::Failed:
        m_prompter.error(r.message);
        break;
    }
}

void TFrmBirthDayCalcu::btnCloseClick()
{
    close();
}
