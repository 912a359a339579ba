#pragma once

#include <QDate>
#include <QString>

// The greeting the front desk shows a member whose birthday of this year is near.
struct BirthdayGreeting
{
    bool show = false;
    QString line1; // the name followed by "님의"
    QString line2; // "생일[" this year's birthday "] 을 축하드립니다."
};

// Shown when yBirthDay (this year's birthday "YYYY-MM-DD") is a date that lies at most
// birthChk whole days before or after today. Nothing for an empty or impossible date.
BirthdayGreeting DecideBirthdayGreeting(const QString &name, const QString &yBirthDay, int birthChk,
                                        const QDate &today);

class TDm;

// The greeting for the current member of DbGomast (Name, yBirthDay) with the Setup's
// BirthChk (1 when there is no Setup row); nothing when there is no current member.
BirthdayGreeting DecideBirthdayGreeting(TDm &dm, const QDate &today);
