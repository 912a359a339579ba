#pragma once

#include <QDate>
#include <QString>

// Small text and date routines shared by every window. Dates are texts "YYYY-MM-DD" and
// compare as texts; weekdays are one Korean letter, Sunday first.

// "일", "월", "화", "수", "목", "금", "토"
QString WeekdayLetter(const QDate &date);

struct PhoneParts
{
    QString area;
    QString middle;
    QString last;
    bool ok = false;
};
// A telephone text split into area, middle and last part (digits only).
PhoneParts SplitPhone(const QString &phone);

// the whole text is a 32-bit signed integer: an optional sign followed by digits
bool IsIntegerText(const QString &text);
// at least 10 characters without blanks, and a date in the format yyyy-mm-dd
bool IsDateText(const QString &text);
bool IsEmailAddress(const QString &text);
// exactly "YYYY-MM-DD" (blanks around it ignored) naming a day of the calendar
bool IsCalendarDay(const QString &text);
// "YYYY-MM-DD"
QString DateText(const QDate &date);
// "YYYY-MM"
QString MonthText(const QDate &date);
// the process-wide date format: "yyyy-mm-dd", parts of one or two digits accepted
QDate TextToDate(const QString &text);
// whole days from `from` to `to`, negative when `to` lies before `from`
qint64 DaysBetween(const QDate &from, const QDate &to);

// Text routines
QString RemoveAll(const QString &text, const QString &part);
QString ReplaceAll(const QString &text, const QString &part, const QString &with);
QString LeftText(const QString &text, int n);                     // empty when n < 1 or n > length
QString RightText(const QString &text, int n);                    // empty when n < 1 or n > length
QString RemovePrefix(const QString &text, const QString &prefix); // once, when present
QString RemoveSuffix(const QString &text, const QString &suffix); // once, when present

// An amount typed by a user: every "," and blank removed; empty or not a number reads as 0.
double AmountValue(const QString &typed, bool *ok = nullptr);
// Money shown with thousands separators and no decimals (",0.;-,0.").
QString MoneyText(double value);

// A resident registration number as it may be stored: blanks removed, the separator put
// after the birth date when it was typed without one, and everything after the sex digit
// hidden: "850101-2******". A text already in that form stays as it is.
QString MaskedResidentNumber(const QString &text);
