#pragma once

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
// are digits, the sex digit (character 8) is 1 to 4 and the check digit (character 14)
// matches. Character 7 is not looked at.
bool isValid(const QString &text);

// What a valid number tells.
struct Derived
{
    bool valid = false;
    QString sex;      // "남" for sex digit 1 or 3, "여" for 2 or 4
    QString birthDay; // century + "YY-MM-DD" (not checked as a calendar date)
    int birthYear = 0;
    int age = 0;    // Korean count: current year - birth year + 1
    QString masked; // what may be stored: the first eight characters and "******"
};
Derived derive(const QString &text, int currentYear);

// The form that may be stored: the number without blanks cut after the sex digit and
// followed by "******" ("010203-3******"). A text that is already masked, or too short to
// hold a sex digit, is returned without its blanks, so nothing secret can slip through
// longer than the first eight characters.
QString masked(const QString &text);

// The check digit of the first 13 characters (blanks removed), -1 when they are not digits
// where digits belong. Lets callers (and tests) build valid numbers.
int checkDigit(const QString &first13);

} // namespace ResidentNumber
