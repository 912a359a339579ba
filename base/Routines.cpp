/*
 * Shared text, date, phone, e-mail and amount helpers, each a function of its arguments alone.
 * Several build on each other: SplitPhone uses RemovePrefix, IsDateText uses RemoveAll and
 * TextToDate, and MoneyText formats through formatFloat.
 */
#include "base/Routines.h"

#include "base/DisplayFormat.h"

#include <QRegularExpression>

QString WeekdayLetter(const QDate &date)
{
    static const char *const letters[] = {"일", "월", "화", "수", "목", "금", "토"};
    if (!date.isValid())
        return {};
    // Sunday (7) % 7 = 0 picks "일"; Monday (1) picks "월".
    return QString::fromUtf8(letters[date.dayOfWeek() % 7]); // Qt: Monday 1 .. Sunday 7
}

PhoneParts SplitPhone(const QString &phone)
{
    QString digits;
    for (QChar c : phone)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    PhoneParts p;
    // Six digits or fewer give empty parts and ok false.
    if (digits.size() <= 6)
        return p;
    auto splitRest = [&](const QString &rest) {
        p.last = rest.right(4);
        p.middle = rest.left(rest.size() - 4);
    };
    // A number without a leading 0 has no area: "1234567" gives middle "123" and last "4567". "02"
    // is taken as a two-digit area, and other numbers starting with 0 take three digits:
    // "01012345678" gives "010", "1234", "5678".
    if (digits.at(0) != QLatin1Char('0')) {
        splitRest(digits);
    } else if (digits.startsWith(QLatin1String("013"))) {
        p.area = QStringLiteral("0130");
        splitRest(RemovePrefix(digits, QStringLiteral("0130")));
    } else if (digits.startsWith(QLatin1String("02"))) {
        p.area = QStringLiteral("02");
        splitRest(digits.mid(2));
    } else {
        p.area = digits.left(3);
        splitRest(digits.mid(3));
    }
    // "0212345" leaves a middle of "1" and is not ok.
    p.ok = p.middle.size() == 3 || p.middle.size() == 4;
    return p;
}

bool IsIntegerText(const QString &text)
{
    if (text.isEmpty())
        return false;
    int i = 0;
    if (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-'))
        i = 1;
    if (i >= text.size())
        return false;
    for (int j = i; j < text.size(); ++j)
        if (text.at(j) < QLatin1Char('0') || text.at(j) > QLatin1Char('9'))
            return false;
    bool ok = false;
    // "2147483648" passes the digit check, so toInt's range test is what rejects it.
    text.toInt(&ok);
    return ok;
}

QDate TextToDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const QString &s = parts.at(i);
        if (s.isEmpty() || s.size() > (i == 0 ? 4 : 2))
            return {};
        // isDigit also accepts digits of other scripts; the code check keeps ASCII only.
        for (QChar c : s)
            if (!c.isDigit() || c.unicode() > 127)
                return {};
        v[i] = s.toInt();
    }
    int year = v[0];
    // "24-3-5" gives 2024-03-05. An impossible day such as "2023-02-30" gives an invalid QDate.
    if (parts.at(0).size() <= 2)
        year += 2000; // two-digit years are read in this century
    return QDate(year, v[1], v[2]);
}

bool IsDateText(const QString &text)
{
    // The length check makes "2024-3-5" fail here, although TextToDate accepts it.
    if (RemoveAll(text, QStringLiteral(" ")).size() < 10)
        return false;
    return TextToDate(text).isValid();
}

bool IsEmailAddress(const QString &text)
{
    const int at = int(text.indexOf(QLatin1Char('@')));
    if (at < 0 || text.contains(QLatin1String("..")))
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    if (domain.size() <= 3 || !domain.contains(QLatin1Char('.')))
        return false;
    if (domain.startsWith(QLatin1Char('.')) || domain.endsWith(QLatin1Char('.')) ||
        domain.at(domain.size() - 2) == QLatin1Char('.'))
        return false;
    auto allowed = [](const QString &s) {
        for (QChar c : s) {
            const ushort u = c.unicode();
            const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                            (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_';
            if (!ok)
                return false;
        }
        return true;
    };
    // Only ASCII letters, digits, '-', '.' and '_' pass, on both sides of the '@'.
    return allowed(local) && allowed(domain);
}

QString DateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString MonthText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM")) : QString();
}

qint64 DaysBetween(const QDate &from, const QDate &to)
{
    return from.daysTo(to);
}

QString RemoveAll(const QString &text, const QString &part)
{
    QString s = text;
    // An empty part returns the text unchanged instead of being passed to remove.
    return part.isEmpty() ? s : s.remove(part);
}

QString ReplaceAll(const QString &text, const QString &part, const QString &with)
{
    QString s = text;
    return part.isEmpty() ? s : s.replace(part, with);
}

QString LeftText(const QString &text, int n)
{
    return n < 1 || n > text.size() ? QString() : text.left(n);
}

QString RightText(const QString &text, int n)
{
    return n < 1 || n > text.size() ? QString() : text.right(n);
}

QString RemovePrefix(const QString &text, const QString &prefix)
{
    return !prefix.isEmpty() && text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString RemoveSuffix(const QString &text, const QString &suffix)
{
    return !suffix.isEmpty() && text.endsWith(suffix) ? text.left(text.size() - suffix.size())
                                                      : text;
}

double AmountValue(const QString &typed, bool *ok)
{
    QString t = typed;
    // "1,234" reads 1234. An empty text is 0 with ok true, while "abc" is 0 with ok false.
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    if (t.isEmpty()) {
        if (ok)
            *ok = true;
        return 0.0;
    }
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

QString MoneyText(double value)
{
    // -1234.4 takes the negative section "-,0." and shows "-1,234".
    return formatFloat(QStringLiteral(",0.;-,0."), value);
}

bool IsCalendarDay(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern demands a two-digit month and day, and fromString rejects impossible days such
    // as 2023-02-29.
    return form.match(t).hasMatch() && QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid();
}

QString MaskedResidentNumber(const QString &text)
{
    QString s = RemoveAll(text, QStringLiteral(" "));
    // thirteen digits typed in one go: the seventh is the sex digit, not the separator
    if (s.size() > 6 && s.at(6).isDigit())
        s.insert(6, QLatin1Char('-'));
    // "8501012345678" becomes "850101-2345678" above and then "850101-2******". Eight characters
    // or fewer come back unmasked. An already masked text yields itself, since its first eight
    // characters are kept.
    if (s.size() <= 8)
        return s;
    return s.left(8) + QStringLiteral("******");
}
