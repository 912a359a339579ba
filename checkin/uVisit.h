#pragma once

#include "base/Clock.h"

#include "checkin/CheckIn.h"

#include <QDialog>

#include <functional>
#include <memory>

class TDm;
class Prompter;
class SoundPlayer;
class QTimer;

namespace Ui {
class TFrmVisit;
}

// The check-in window of a period member: as it opens it decides whether the current member
// of DbGomast may enter now, records the visit when so, shows the outcome in large letters
// on a shaped borderless window centred over its opener, plays the voice message, and closes
// itself after the configured delay (or on Enter, or a double-click). The voice check box
// and the delay come from fitdesk.ini ("SOUND"/"0", "VISIT"/"0") and are written back when
// the window goes.
class TFrmVisit : public QDialog
{
    Q_OBJECT
public:
    TFrmVisit(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *parent = nullptr);
    ~TFrmVisit() override;

    Ui::TFrmVisit *ui() const { return m_ui.get(); }
    CheckInKind kind() const { return m_kind; }
    // the clock of the decision and of the closing delay (the system clock by default)
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // what the opening decided and recorded; valid once the window was shown
    const CheckInRun &checkIn() const { return m_run; }
    bool activated() const { return m_activated; }

    // the opening: decide, record, show, play; runs once, at the first show
    void FormActivate();
    // the one-second tick: closes the window once the delay has passed
    void TimerTimer();
    QTimer *timer() const { return m_timer; }

protected:
    TFrmVisit(TDm &dm, Prompter &prompter, SoundPlayer &sound, CheckInKind kind, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showDecision(const CheckInDecision &d);
    void centreOverOpener();

    std::unique_ptr<Ui::TFrmVisit> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    SoundPlayer &m_sound;
    CheckInKind m_kind;
    Clock m_clock;
    CheckInRun m_run;
    QDateTime m_opened;
    bool m_activated = false;
    QTimer *m_timer = nullptr;
};

// The coupon member's check-in window ("쿠폰 회원 방문체크"): the same window and closing, the
// decision by the remaining uses.
class CouponVisitWindow : public TFrmVisit
{
    Q_OBJECT
public:
    CouponVisitWindow(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *parent = nullptr);
};
