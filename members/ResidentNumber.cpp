/*
 * Checks and reads a resident number of 14 characters: six digits, any separator at position 7,
 * then seven digits. isValid also requires the 8th digit to be 1 to 4 and the last digit to match
 * checkDigit. derive turns a valid text into sex, birth date, birth year, age and the masked form.
 * isValid, derive and masked drop spaces first.
 */
#include "members/ResidentNumber.h"

#include "base/Routines.h"

namespace ResidentNumber {
namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitAt(const QString &s, int oneBased)
{
    return s.at(oneBased - 1).unicode() - '0';
}

} // namespace

bool wantsSeparator(const QString &text)
{
    // Six characters means the front part is complete, so the caller can add the separator.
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
    // Example: sum 100 gives 100 % 11 = 1, then (11 - 1) % 10 = 0; sum 99 gives 11 % 10 = 1.
    return (11 - sum % 11) % 10;
}

bool isValid(const QString &text)
{
    const QString s = RemoveAll(text, QStringLiteral(" "));
    if (s.size() != 14)
        return false;
    for (int i = 1; i <= 14; ++i) {
        if (i == 7)
            continue;
        if (!isAsciiDigit(s.at(i - 1)))
            return false;
    }
    const int sexDigit = digitAt(s, 8);
    if (sexDigit < 1 || sexDigit > 4)
        return false;
    return checkDigit(s.left(13)) == digitAt(s, 14);
}

Derived derive(const QString &text, int currentYear)
{
    Derived d;
    if (!isValid(text))
        return d;
    const QString s = RemoveAll(text, QStringLiteral(" "));
    const int sexDigit = digitAt(s, 8);
    d.valid = true;
    d.sex = (sexDigit == 1 || sexDigit == 3) ? QStringLiteral("남") : QStringLiteral("여");
    // Sex digits 1 and 2 mean the 1900s, 3 and 4 the 2000s.
    const QString century = sexDigit <= 2 ? QStringLiteral("19") : QStringLiteral("20");
    d.birthDay =
        century + s.mid(0, 2) + QLatin1Char('-') + s.mid(2, 2) + QLatin1Char('-') + s.mid(4, 2);
    d.birthYear = (century + s.mid(0, 2)).toInt();
    // The birth year counts as age 1, so birth year 1990 in current year 2000 gives 11.
    d.age = currentYear - d.birthYear + 1;
    d.masked = masked(s);
    return d;
}

QString masked(const QString &text)
{
    const QString s = RemoveAll(text, QStringLiteral(" "));
    // The first 8 characters are kept (front, separator and sex digit), and six stars replace the
    // rest.
    if (s.size() <= 8)
        return s;
    return s.left(8) + QStringLiteral("******");
}

} // namespace ResidentNumber
