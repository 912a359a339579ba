#pragma once

#include <QDate>
#include <QString>

#include <functional>

class TDm;

// Outcome of recomputing this year's birthday and age of every member.
struct BirthdayRecompute
{
    enum class Outcome {
        NothingToDo, // no member, or the member list already stands past its last row
        Done,
        Failed // nothing was written; message holds the store's text
    };
    Outcome outcome = Outcome::NothingToDo;
    int rows = 0; // rows written
    QString message;

    static QString doneMessage() { return QStringLiteral("완료 되었습니다."); }
};

// Sets this year's birthday (yBirthDay, by the member's bEm) and age (Nai = this year - birth
// year + 1) of every member whose BirthDay is a date, as one unit, with the member list frozen.
// Afterwards the list shows the new values and stands past its last row, as after a walk
// through it; when it already stands there (right after a completed run) nothing happens.
// A pending edit of the list is saved first. `progress` is told the number of members done
// and the number of members after each member.
BirthdayRecompute
RecomputeThisYearBirthdays(TDm &dm, const QDate &today,
                           const std::function<void(int done, int total)> &progress = {});
