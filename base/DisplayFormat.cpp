/*
 * Number display formats: formatFloat splits a format into positive;negative;zero sections, picks
 * one by the value's sign, and hands the magnitude to applySection. applySection rounds the value,
 * pads or trims its digits and groups thousands through groupThousands. Literal text around the
 * placeholders is kept as prefix and suffix, so a negative section such as "-,0." carries its own
 * sign.
 */
#include "base/DisplayFormat.h"

#include <QStringList>

#include <cmath>

namespace {

// Puts a comma before every digit whose distance from the end is a multiple of three: "1234567" (n
// = 7) gets commas before i = 1 and i = 4, giving "1,234,567".
QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Applies one section (without ';') to a non-negative value.
QString applySection(const QString &section, double value)
{
    // literal text before the first digit placeholder and after the last one is kept
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') ||
            c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return section;
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString body = section.mid(first, last - first + 1);
    const bool thousands = body.contains(QLatin1Char(','));
    const int dot = body.indexOf(QLatin1Char('.'));
    const QString intPart = (dot < 0 ? body : body.left(dot));
    const QString fracPart = dot < 0 ? QString() : body.mid(dot + 1);
    // Zeros set the required digits and '#' the optional ones: "#,##0.00" needs one integer digit
    // and exactly two decimals, while "#.##" needs no integer digit and allows up to two decimals.
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minFrac = int(fracPart.count(QLatin1Char('0')));
    const int maxFrac = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));

    // round half away from zero at maxFrac decimals
    const double scale = std::pow(10.0, maxFrac);
    // The 1e-9 lifts products that fall just below a half only through binary representation, so
    // that they round up as written.
    const double rounded = std::floor(value * scale + 0.5 + 1e-9) / scale;
    QString text = QString::number(rounded, 'f', maxFrac);
    QString ip = text, fp;
    if (maxFrac > 0) {
        const int d = text.indexOf(QLatin1Char('.'));
        ip = text.left(d);
        fp = text.mid(d + 1);
        // Trailing zeros beyond the required decimals are dropped: with "0.0#", 1.5 is printed by
        // number() as "1.50" and trimmed to "1.5".
        while (fp.size() > minFrac && fp.endsWith(QLatin1Char('0')))
            fp.chop(1);
    }
    // A lone zero integer part disappears when the format requires no integer digit, so "#.##"
    // shows 0.5 as ".5".
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    if (thousands)
        ip = groupThousands(ip);
    QString out = prefix + ip;
    if (!fp.isEmpty())
        out += QLatin1Char('.') + fp;
    return out + suffix;
}

} // namespace

QString formatFloat(const QString &format, double value)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList sections = format.split(QLatin1Char(';'));
    // The zero section is used only for an exact 0.0 and only when it is not empty; otherwise zero
    // goes through the first section.
    if (value == 0.0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return applySection(sections.at(2), 0.0);
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        const QString s = applySection(sections.at(1), -value);
        // a negative value that rounds to zero shows without its sign, as the zero section would
        return s;
    }
    QString s = applySection(sections.at(0), std::fabs(value));
    // Without a negative section the sign is added only when some non-zero digit is shown, so -0.4
    // with ",0." prints "0" rather than "-0".
    if (value < 0) {
        bool allZero = true;
        for (QChar c : s)
            if (c.isDigit() && c != QLatin1Char('0'))
                allZero = false;
        if (!allZero)
            s.prepend(QLatin1Char('-'));
    }
    return s;
}
