#pragma once

#include <QDate>
#include <QString>

// Resident registration numbers as typed at the desk: "YYMMDD-SNNNNNN". The full number is
// checked and sex, birthday and age are derived from it, but only its first part is ever
// kept: clubs may not store the full number, so what goes into a record is the masked form
// "YYMMDD-S******". A masked number fails the check, so leaving such a field again changes
// nothing.
namespace ResidentNumber {

// Typing: when the text has just become exactly six characters long, the separator follows.
bool wantsSeparator(const QString &text);

// True when, with its blanks removed, the text is 14 characters long, characters 1-6 and 8-14
// are digits (character 7 is not looked at), the sex digit (character 8) is 1 to 8 and the
// first six digits are a real date, in the century the sex digit gives, no later than today.
// 5 to 8 are registered foreign residents' numbers, which need no check digit; neither do
// numbers of people born on or after 2020-10-05, whose last seven digits are issued at random.
// Every other number needs its check digit to match: a changed number of an older member
// cannot be told from a typo.
bool isValid(const QString &text, const QDate &today);

// What a valid number tells.
struct Derived
{
    bool valid = false;
    QString sex;      // "남" for an odd sex digit, "여" for an even one
    QString birthDay; // "YYYY-MM-DD"
    int birthYear = 0;
    int age = 0;    // Korean count: current year - birth year + 1
    QString masked; // what may be stored: the first eight characters and "******"
};
Derived derive(const QString &text, const QDate &today);

// The form that may be stored: the number without blanks cut after the sex digit and
// followed by "******" ("010203-3******"). A text that is already masked, or too short to
// hold a sex digit, is returned without its blanks, so nothing secret can slip through
// longer than the first eight characters.
QString masked(const QString &text);

// The check digit of the first 13 characters (blanks removed), -1 when they are not digits
// where digits belong. Lets callers (and tests) build valid numbers.
int checkDigit(const QString &first13);

} // namespace ResidentNumber
