#include "calendar/SolarLunar.h"

#include "base/Routines.h"
#include "calendar/LunarTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// ---------------------------------------------------------------------------------------
// Day counting of the model: the proleptic Gregorian calendar in which a year divisible by
// 4000 is a common year. Days and minutes are counted from 0001-01-01 00:00.

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

bool isLeapYear(qint64 y)
{
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0) && y % 4000 != 0;
}

qint64 daysBeforeYear(qint64 y)
{
    const qint64 p = y - 1;
    return p * 365 + floorDiv(p, 4) - floorDiv(p, 100) + floorDiv(p, 400) - floorDiv(p, 4000);
}

int monthLength(qint64 y, int m)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : lengths[m - 1];
}

struct Civil
{
    qint64 year;
    int month;
    int day;
};

qint64 dayNumber(qint64 y, int m, int d)
{
    qint64 n = daysBeforeYear(y);
    for (int i = 1; i < m; ++i)
        n += monthLength(y, i);
    return n + d - 1;
}

Civil civil(qint64 dayNo)
{
    qint64 y = floorDiv(dayNo * 400, 146097) + 1;
    while (daysBeforeYear(y) > dayNo)
        --y;
    while (daysBeforeYear(y + 1) <= dayNo)
        ++y;
    qint64 rest = dayNo - daysBeforeYear(y);
    int m = 1;
    while (rest >= monthLength(y, m)) {
        rest -= monthLength(y, m);
        ++m;
    }
    return Civil{y, m, int(rest) + 1};
}

qint64 dayNumber(const QDate &date)
{
    return dayNumber(date.year(), date.month(), date.day());
}

QDate toQDate(qint64 dayNo)
{
    const Civil c = civil(dayNo);
    return QDate(int(c.year), c.month, c.day);
}

QDateTime toDateTime(qint64 minute)
{
    const qint64 day = floorDiv(minute, 1440);
    const int inDay = int(floorMod(minute, 1440));
    return QDateTime(toQDate(day), QTime(inDay / 60, inDay % 60));
}

qint64 dayOf(qint64 minute)
{
    return floorDiv(minute, 1440);
}

// ---------------------------------------------------------------------------------------
// Sun and Moon

const qint64 kEpochDay = dayNumber(1995, 12, 31); // day count x = 0 at 00:00 UT of this day
const qint64 kSpringBase = dayNumber(1996, 2, 4) * 1440 + 22 * 60 + 8; // 입춘 1996-02-04 22:08
constexpr qint64 kTermYear = 525949; // minutes of the mean year: 365 days 5 h 49 min

constexpr double kHour = 0.04166666666;
constexpr double kMinute = 6.94444e-4;

// minutes of each term after the start of spring; term 24 is the next start of spring
constexpr qint64 kTerm[25] = {0,      21355,  42843,  64498,  86335,  108366, 130578,
                              152958, 175471, 198077, 220728, 243370, 265955, 288432,
                              310767, 332928, 354903, 376685, 398290, 419736, 441060,
                              462295, 483493, 504693, 525949};

const char *const kTermName[25] = {"입춘", "우수", "경칩", "춘분", "청명", "곡우", "입하",
                                   "소만", "망종", "하지", "소서", "대서", "입추", "처서",
                                   "백로", "추분", "한로", "상강", "입동", "소설", "대설",
                                   "동지", "소한", "대한", "입춘"};

double norm360(double v)
{
    return v - 360.0 * std::floor(v / 360.0);
}

// The Moon's longitude minus the Sun's, in degrees 0 <= E < 360, x days after
// 1995-12-31 00:00 UT.
double elongation(double x)
{
    constexpr double rad = std::numbers::pi / 180.0;
    const double ls = 278.956807 + 0.98564736 * x;
    const double ps = 282.869498 + 0.00004708 * x;
    const double ms = (ls - ps) * rad;
    const double sun = norm360(ls + 1.919 * std::sin(ms) + 0.02 * std::sin(2 * ms));

    const double lm = 27.836584 + 13.17639648 * x;
    const double pm = 280.425774 + 0.11140356 * x;
    const double mm = (lm - pm) * rad;
    const double nm = 202.489407 - 0.05295377 * x;
    const double f2 = 2 * (lm - nm) * rad;
    const double moon = norm360(
        lm + 5.068889 * std::sin(mm) + 0.146111 * std::sin(2 * mm) + 0.01 * std::sin(3 * mm) -
        0.238056 * std::sin(ms) - 0.087778 * std::sin(ms + mm) + 0.048889 * std::sin(mm - ms) -
        0.129722 * std::sin(f2) - 0.011111 * std::sin(f2 - mm) - 0.012778 * std::sin(mm + f2));
    return norm360(moon - sun);
}

// local standard time (UTC+9) of day count x, in whole minutes
qint64 momentOf(double x)
{
    return kEpochDay * 1440 + qint64(std::trunc((x + 0.375) * 1440.0));
}

// Steps forward to the next new moon; x is left there.
void stepToNewMoon(double &x, double firstThreshold)
{
    while (elongation(x) < firstThreshold)
        x += 1.0;
    while (elongation(x) < 359.0)
        x += kHour;
    while (elongation(x) > 0.01)
        x += kMinute;
}

struct NewMoons
{
    qint64 start; // minute of the new moon that starts the month of the date
    qint64 next;  // minute of the next new moon
};

NewMoons newMoonsAround(qint64 dateDay)
{
    const double x0 = double(dateDay - kEpochDay);
    NewMoons nm{};

    double x = x0;
    while (elongation(x) > 13.5)
        x -= 1.0;
    while (elongation(x) > 1.0)
        x -= kHour;
    while (elongation(x) < 359.99)
        x -= kMinute;
    nm.start = momentOf(x);

    x = x0;
    stepToNewMoon(x, 346.5);
    nm.next = momentOf(x);

    const Civil date = civil(dateDay);
    const Civil next = civil(dayOf(nm.next));
    if (next.month == date.month && next.day == date.day) {
        // the new moon falls on the date itself: it starts the month
        nm.start = nm.next;
        stepToNewMoon(x, 347.0);
        nm.next = momentOf(x);
    }
    return nm;
}

qint64 fullMoonAfter(qint64 newMoonMinute)
{
    double x = double(dayOf(newMoonMinute) - kEpochDay + 12);
    while (elongation(x) < 166.5)
        x += 1.0;
    while (elongation(x) < 179.0)
        x += kHour;
    while (elongation(x) < 179.99)
        x += kMinute;
    return momentOf(x);
}

struct SolarMonth
{
    qint64 spring; // minute of the start of spring (입춘) before the moment
    int index;     // L: 0 .. 11, the month opened by term 2L
};

SolarMonth solarMonthAround(qint64 minute)
{
    const qint64 k = floorMod(minute - kSpringBase, kTermYear);
    int l = 0;
    for (int i = 0; i < 12; ++i)
        if (kTerm[2 * i] <= k)
            l = i;
    return SolarMonth{minute - k, l};
}

bool fallsIn(const Civil &term, const Civil &start, const Civil &next)
{
    return (term.month == start.month && term.day >= start.day) ||
           (term.month == next.month && term.day < next.day);
}

LunarDay modelConvert(qint64 dateDay)
{
    const NewMoons nm = newMoonsAround(dateDay);
    const qint64 startDay = dayOf(nm.start);
    const qint64 nextDay = dayOf(nm.next);

    LunarDay out;
    out.day = int(dateDay - startDay + 1);
    out.largeMonth = nextDay - startDay == 30;

    const SolarMonth sm = solarMonthAround(nm.start);
    const int i = 2 * sm.index + 1;
    const qint64 principal = sm.spring + kTerm[i];
    const qint64 step = i == 23 ? kTerm[1] - kTerm[23] + kTermYear : kTerm[i + 2] - kTerm[i];
    const qint64 nextPrincipal = principal + step;

    const Civil b = civil(startDay);
    const Civil c = civil(nextDay);
    const Civil p = civil(dayOf(principal));
    const Civil p2 = civil(dayOf(nextPrincipal));

    int n = 0;
    bool leap = false;
    if (fallsIn(p, b, c)) {
        n = (i + 1) / 2;
    } else if (fallsIn(p2, b, c) || (b.month < p2.month && p2.month < c.month)) {
        n = i == 23 ? 1 : (i + 3) / 2;
    } else {
        // no principal term in the month: the leap month after month n
        leap = true;
        n = (i + 1) / 2;
    }
    qint64 year = b.year;
    if (n == 12 && b.month == 1)
        --year;

    // Near the winter solstice the mean terms can put two months on one number: compare
    // with the month before.
    if (n < 6 || n == 12 || (n == 11 && leap)) {
        const LunarDay before = modelConvert(dayOf(nm.start - 2880));
        const int p = before.month;
        const int expected = n == 1 ? 12 : n - 1;
        auto lower = [&] {
            if (n == 1) {
                n = 12;
                --year;
            } else {
                --n;
            }
        };
        if (p != expected) {
            if (leap) {
                if (p != n) {
                    lower();
                    leap = false;
                }
            } else if (p == n) {
                leap = true;
            } else {
                lower();
            }
        } else if (leap) {
            leap = false;
        }
    }
    out.year = int(year);
    out.month = n;
    out.leap = leap;
    return out;
}

bool inModelRange(const QDate &date)
{
    // the day counting holds far beyond; keep the stepping within a sane span of years
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// ---------------------------------------------------------------------------------------
// The official table

QDate tableDate(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

int tableKey(const QDate &date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

const LunarTable::Month *tableEnd()
{
    return LunarTable::months + LunarTable::monthCount;
}

// the table's month that holds the solar date, or nullptr
const LunarTable::Month *tableMonthOf(const QDate &date)
{
    const int key = tableKey(date);
    const LunarTable::Month *end = tableEnd();
    const LunarTable::Month *it =
        std::upper_bound(LunarTable::months, end, key,
                         [](int k, const LunarTable::Month &m) { return k < m.solarStart; });
    if (it == LunarTable::months)
        return nullptr;
    --it;
    const int days = std::abs(int(it->days));
    if (tableDate(it->solarStart).daysTo(date) >= days)
        return nullptr;
    return it;
}

const LunarTable::Month *tableMonth(int year, int month, bool leap)
{
    const LunarTable::Month *end = tableEnd();
    const LunarTable::Month *it =
        std::lower_bound(LunarTable::months, end, std::make_pair(year, month),
                         [](const LunarTable::Month &m, const std::pair<int, int> &k) {
                             return std::make_pair(int(m.year), int(m.month)) < k;
                         });
    const LunarTable::Month *regular = nullptr;
    for (; it != end && it->year == year && it->month == month; ++it) {
        if (it->leap == leap)
            return it;
        if (!it->leap)
            regular = it;
    }
    return regular;
}

// year, month and day of a text "YYYY-MM-DD" (not checked against any calendar)
bool splitDate(const QString &text, int *y, int *m, int *d)
{
    if (text.size() < 10)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    *y = text.left(4).toInt(&ok1);
    *m = text.mid(5, 2).toInt(&ok2);
    *d = text.mid(8, 2).toInt(&ok3);
    return ok1 && ok2 && ok3;
}

} // namespace

QString LunarDay::text() const
{
    if (!isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

LunarDay TSolarLunar::modelSolarToLunar(const QDate &solar)
{
    if (!inModelRange(solar))
        return {};
    return modelConvert(dayNumber(solar));
}

QDate TSolarLunar::modelLunarToSolar(int year, int month, int day, bool leap)
{
    if (month < 1 || month > 12 || day < 1 || year < 1 || year > 9998)
        return {};
    // the principal term of month n lies T[2n-1] after the start of spring of the year
    const SolarMonth sm = solarMonthAround(dayNumber(year, 2, 15) * 1440);
    const qint64 principal = sm.spring + kTerm[2 * month - 1];
    const NewMoons nm = newMoonsAround(dayOf(principal));

    QDate result;
    const qint64 startDay = dayOf(nm.start);
    const LunarDay atStart = modelConvert(startDay);
    if (atStart.year == year && atStart.month == month) {
        result = toQDate(startDay + day - 1);
        if (!leap)
            return result;
    }
    // the leap month after the regular one, or the right month when the first one missed
    const qint64 nextDay = dayOf(nm.next);
    const LunarDay atNext = modelConvert(nextDay);
    if (atNext.year == year && atNext.month == month)
        result = toQDate(nextDay + day - 1);
    return result;
}

LunarMonthModel TSolarLunar::modelMonth(const QDate &solar)
{
    LunarMonthModel out;
    if (!inModelRange(solar))
        return out;
    const qint64 day = dayNumber(solar);
    const NewMoons nm = newMoonsAround(day);
    out.newMoon = toDateTime(nm.start);
    out.nextNewMoon = toDateTime(nm.next);
    out.fullMoon = toDateTime(fullMoonAfter(nm.start));
    const SolarMonth sm = solarMonthAround(day * 1440);
    const int k = 2 * sm.index;
    out.sectionalTerm = toDateTime(sm.spring + kTerm[k]);
    out.principalTerm = toDateTime(sm.spring + kTerm[k + 1]);
    out.nextSectionalTerm = toDateTime(sm.spring + kTerm[k + 2]);
    out.sectionalName = QString::fromUtf8(kTermName[k]);
    out.principalName = QString::fromUtf8(kTermName[k + 1]);
    out.nextSectionalName = QString::fromUtf8(kTermName[k + 2]);
    return out;
}

QDate TSolarLunar::tableFirstDate()
{
    return tableDate(LunarTable::months[0].solarStart);
}

QDate TSolarLunar::tableLastDate()
{
    const LunarTable::Month &last = LunarTable::months[LunarTable::monthCount - 1];
    return tableDate(last.solarStart).addDays(std::abs(int(last.days)) - 1);
}

LunarDay TSolarLunar::solarToLunar(const QDate &solar)
{
    if (!solar.isValid())
        return {};
    const LunarTable::Month *m = tableMonthOf(solar);
    if (!m)
        return modelSolarToLunar(solar);
    LunarDay out;
    out.year = m->year;
    out.month = m->month;
    out.leap = m->leap;
    out.day = int(tableDate(m->solarStart).daysTo(solar)) + 1;
    if (m->days > 0) {
        out.largeMonth = m->days == 30;
    } else {
        // the table ends inside this month: the model tells its length
        out.largeMonth = modelSolarToLunar(solar).largeMonth;
    }
    return out;
}

QDate TSolarLunar::lunarToSolar(int year, int month, int day, bool leap)
{
    if (month < 1 || month > 12 || day < 1)
        return {};
    if (const LunarTable::Month *m = tableMonth(year, month, leap))
        return tableDate(m->solarStart).addDays(day - 1);
    return modelLunarToSolar(year, month, day, leap);
}

void TSolarLunar::setSolarDate(const QString &text)
{
    m_solarDate = text;
    int y = 0, m = 0, d = 0;
    const QDate date = text.size() == 10 && splitDate(text, &y, &m, &d) ? QDate(y, m, d) : QDate();
    const LunarDay lunar = solarToLunar(date);
    if (!lunar.isValid()) {
        m_lunarDate.clear();
        return;
    }
    m_lunarDate = lunar.text();
    m_intercalaryMoon = lunar.leap;
    m_largeMonthBool = lunar.largeMonth;
}

void TSolarLunar::setLunarDate(const QString &text)
{
    m_lunarDate = text;
    int y = 0, m = 0, d = 0;
    QDate solar;
    if (text.size() == 10 && splitDate(text, &y, &m, &d))
        solar = lunarToSolar(y, m, d, m_intercalaryMoon);
    if (!solar.isValid()) {
        m_solarDate.clear();
        return;
    }
    m_solarDate = DateText(solar);
    // the leap and length flags follow from the solar date found
    const LunarDay lunar = solarToLunar(solar);
    m_intercalaryMoon = lunar.leap;
    m_largeMonthBool = lunar.largeMonth;
}

QString ThisYearBirthday(const QString &birthDay, const QString &kind, const QDate &today)
{
    const int year = today.year();
    if (kind == QStringLiteral("양")) {
        if (birthDay.size() < 10)
            return {};
        return QString::number(year).rightJustified(4, QLatin1Char('0')) + birthDay.mid(4, 6);
    }
    if (kind != QStringLiteral("음") || birthDay.size() < 10)
        return {};
    int birthYear = 0, month = 0, day = 0;
    if (!splitDate(birthDay, &birthYear, &month, &day))
        return {};
    QString result = DateText(TSolarLunar::lunarToSolar(year, month, day, false));
    // a birthday late in the lunar year can fall in January of next year: then the one of
    // last lunar year, in January of this year, is this year's
    if (result > QString::number(year) + QStringLiteral("-12-31"))
        result = DateText(TSolarLunar::lunarToSolar(year - 1, month, day, false));
    return result;
}
