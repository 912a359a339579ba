#include "calendar/ResidentNumber.h"

#include "base/Routines.h"

namespace ResidentNumber {
namespace {

// Numbers issued from this day on end in six random digits and carry no check digit.
QDate randomSerialsSince()
{
    return QDate(2020, 10, 5);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitAt(const QString &s, int oneBased)
{
    return s.at(oneBased - 1).unicode() - '0';
}

// 1, 2 and the foreign residents' 5, 6 were born in the 1900s; 3, 4, 7, 8 in the 2000s. The
// 1800s digits 9 and 0 are not taken: nobody born then joins a club.
int centuryOf(int sexDigit)
{
    switch (sexDigit) {
    case 1:
    case 2:
    case 5:
    case 6:
        return 1900;
    case 3:
    case 4:
    case 7:
    case 8:
        return 2000;
    default:
        return 0;
    }
}

// The birth date of an acceptable number (blanks already removed), a null date otherwise.
QDate acceptedBirthDate(const QString &s, const QDate &today)
{
    if (s.size() != 14)
        return {};
    for (int i = 1; i <= 14; ++i) {
        if (i != 7 && !isAsciiDigit(s.at(i - 1)))
            return {};
    }
    const int sexDigit = digitAt(s, 8);
    const int century = centuryOf(sexDigit);
    if (century == 0)
        return {};
    const QDate birth(century + s.left(2).toInt(), s.mid(2, 2).toInt(), s.mid(4, 2).toInt());
    if (!birth.isValid() || birth > today)
        return {};
    const bool foreignResident = sexDigit >= 5;
    const bool needsCheckDigit = !foreignResident && birth < randomSerialsSince();
    if (needsCheckDigit && checkDigit(s.left(13)) != digitAt(s, 14))
        return {};
    return birth;
}

} // namespace

bool wantsSeparator(const QString &text)
{
    return text.size() == 6;
}

int checkDigit(const QString &first13)
{
    const QString s = RemoveAll(first13, QStringLiteral(" "));
    if (s.size() < 13)
        return -1;
    for (int i = 1; i <= 13; ++i) {
        if (i == 7)
            continue;
        if (!isAsciiDigit(s.at(i - 1)))
            return -1;
    }
    static const int weights[] = {2, 3, 4, 5, 6, 7, 0, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int i = 1; i <= 13; ++i)
        if (i != 7)
            sum += weights[i - 1] * digitAt(s, i);
    return (11 - sum % 11) % 10;
}

bool isValid(const QString &text, const QDate &today)
{
    return acceptedBirthDate(RemoveAll(text, QStringLiteral(" ")), today).isValid();
}

Derived derive(const QString &text, const QDate &today)
{
    Derived d;
    const QString s = RemoveAll(text, QStringLiteral(" "));
    const QDate birth = acceptedBirthDate(s, today);
    if (!birth.isValid())
        return d;
    d.valid = true;
    d.sex = digitAt(s, 8) % 2 == 1 ? QStringLiteral("남") : QStringLiteral("여");
    d.birthDay = birth.toString(Qt::ISODate);
    d.birthYear = birth.year();
    d.age = today.year() - d.birthYear + 1;
    d.masked = masked(s);
    return d;
}

QString masked(const QString &text)
{
    const QString s = RemoveAll(text, QStringLiteral(" "));
    if (s.size() <= 8)
        return s;
    return s.left(8) + QStringLiteral("******");
}

} // namespace ResidentNumber
