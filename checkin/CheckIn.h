#pragma once

#include "base/OpResult.h"
#include "members/MemberEffect.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

class TDm;

// Front-desk check-in: the admission decision for a member who arrives, and the posting of
// an admission. The decision is a pure function of the member's rows and the clock; the
// posting writes the visit row and the member's totals as one unit.

enum class CheckInKind { Period, Coupon };

enum class CheckInOutcome {
    Admitted,
    OutsidePeriod,  // period member, today outside the member's dates
    AlreadyVisited, // a visit today already, repeat visits not allowed
    OutsideTime,    // period member, now outside the daily time window
    WrongWeekday,   // period member, no current registration admits on today's weekday
    NoUsesLeft,     // coupon member without remaining uses
    DateError,      // a date of the member or of a registration cannot be read
    StoreError,     // the member's rows could not be read
};

// One registration of the member, as far as check-in needs it.
struct RegistrySpan
{
    QString startDate;
    QString endDate;
    QString week; // weekday letters on which the registration admits
};

// The member's locker row (the row of Raca whose Gono is the member's number).
struct LockerFacts
{
    bool occupied = false; // Raca.Status
    QString eDate;
};

// Everything the decision looks at, read from the member's rows.
struct CheckInFacts
{
    QString gono;
    QString name;
    QString startDate; // Gomast.StartDate
    QString endDate;
    QString startTime; // "HH:MM", may be empty
    QString endTime;
    QString racaNo;
    QString cloth;
    double incount = 0;
    double jancount = 0;
    QString newestVisitDate; // InDate of the member's newest visit, empty when none
    QList<RegistrySpan> registrations;
    std::optional<LockerFacts> locker; // only looked up when racaNo is not empty
    bool allowRepeatVisits = false;    // Setup.PrinterUse ("일일중복방문 허용")
};

// The outcome with the exact texts of the check-in window's three lines.
struct CheckInDecision
{
    CheckInOutcome outcome = CheckInOutcome::DateError;
    QString nameLine;
    QString messageLine;
    QString dateLine;
    bool messageRed = false;
    bool dateRed = false;
    QString voiceFile;      // file name inside the sound folder ("OK.wav"); empty: none
    bool clothMark = false; // show "대여"
    QString error;          // the message of a DateError or StoreError

    bool admitted() const { return outcome == CheckInOutcome::Admitted; }
};

// Period member ("기간회원"): period, repeat visit, time window and weekday, in that order.
CheckInDecision decidePeriodCheckIn(const CheckInFacts &facts, const QDate &today,
                                    const QTime &now);
// Coupon member ("쿠폰회원"): remaining uses, then repeat visit.
CheckInDecision decideCouponCheckIn(const CheckInFacts &facts, const QDate &today);

// The message of a date text that cannot be read as a date.
QString dateConversionMessage(const QString &text);

// The facts of the data module's current member (DbGomast), with its registrations, newest
// visit, locker and the Setup row. Nothing is moved or written. A failure carries the
// store's message.
OpResult readCheckInFacts(TDm &dm, CheckInKind kind, CheckInFacts &facts);

// What an admission does to the member: one visit more, and a coupon member one use less.
inline const MemberEffect AdmissionEffect{{"Incount", nullptr, +1},
                                          {"Jancount", nullptr, -1, true}};
// Records an admission of the current member: the visit row, then its effect and LastDate =
// today, all in one transaction.
OpResult postAdmission(TDm &dm, const QDateTime &now);

// A whole check-in: read the facts, decide, and post when admitted.
struct CheckInRun
{
    CheckInDecision decision;
    OpResult posted; // failure: the admission could not be recorded (nothing was)
};
CheckInRun runCheckIn(TDm &dm, CheckInKind kind, const QDateTime &now);
