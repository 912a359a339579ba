/*
 * Decides whether the front desk greets a member and builds the two greeting lines. The table-free
 * overload does the date test. The TDm overload reads the current member's Name and yBirthDay and
 * the Setup's BirthChk, then delegates to the table-free overload.
 */
#include "core/BirthdayGreeting.h"

#include "base/Routines.h"
#include "data/uDm.h"

BirthdayGreeting DecideBirthdayGreeting(const QString &name, const QString &yBirthDay, int birthChk,
                                        const QDate &today)
{
    BirthdayGreeting g;
    if (!IsDateText(yBirthDay))
        return g;
    const qint64 days = DaysBetween(today, TextToDate(yBirthDay));
    // The absolute value makes the range the same on both sides. With birthChk 1, a birthday
    // yesterday, today or tomorrow is greeted; one two days away is not.
    if (qAbs(days) > birthChk)
        return g;
    g.show = true;
    g.line1 = name + QStringLiteral("님의");
    g.line2 = QStringLiteral("생일[") + yBirthDay + QStringLiteral("] 을 축하드립니다.");
    return g;
}

BirthdayGreeting DecideBirthdayGreeting(TDm &dm, const QDate &today)
{
    const TTable *member = dm.DbGomast;
    if (!member || !member->isActive() || member->isEmpty())
        return {};
    const TTable *setup = dm.DbSetUp;
    int birthChk = 1; // the field's default
    if (setup && setup->isActive() && !setup->isEmpty())
        birthChk = int(setup->integer(QStringLiteral("BirthChk")));
    return DecideBirthdayGreeting(member->text(QStringLiteral("Name")),
                                  member->text(QStringLiteral("yBirthDay")), birthChk, today);
}
