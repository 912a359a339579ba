#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// A day of the Korean lunar calendar.
struct LunarDay
{
    int year = 0;
    int month = 0; // 1 .. 12; 0 when there is no such day
    int day = 0;
    bool leap = false;       // the day lies in a leap month (윤달)
    bool largeMonth = false; // its month has 30 days (false: 29)

    bool isValid() const { return month > 0; }
    // "YYYY-MM-DD"
    QString text() const;
};

// What the astronomical model finds around a solar date: the new moon that starts the lunar
// month, the next new moon, the full moon between them (local standard time, to the
// minute), and the solar month of the date with its sectional term, principal term and the
// next sectional term.
struct LunarMonthModel
{
    QDateTime newMoon;
    QDateTime nextNewMoon;
    QDateTime fullMoon;
    QDateTime sectionalTerm;
    QDateTime principalTerm;
    QDateTime nextSectionalTerm;
    QString sectionalName;
    QString principalName;
    QString nextSectionalName;
};

// Conversion between solar (Gregorian) dates and Korean lunar dates.
//
// Within the reach of the official month table (lunar new year 1890 to the end of 2050) the
// conversions read the table. Outside it they compute the months from a simplified model of
// the Moon and the Sun: mean solar terms with a constant year, and new moons found by
// stepping the elongation of the Moon day by day, hour by hour and minute by minute. The
// model alone is kept callable (the model... functions); it misplaces about one lunar month
// in a hundred against the official calendar, which is why the table takes precedence.
//
// An instance holds the four values of one conversion so that a window can keep one as a
// field: assigning SolarDate computes the lunar date, assigning LunarDate (with the leap flag
// in IntercalaryMoon) computes the solar date.
class TSolarLunar
{
public:
    QString SolarDate() const { return m_solarDate; }
    // A text of 10 characters is converted; any other text empties LunarDate.
    void setSolarDate(const QString &text);
    QString LunarDate() const { return m_lunarDate; }
    // A text of 10 characters is converted with the leap flag IntercalaryMoon; any other
    // text empties SolarDate.
    void setLunarDate(const QString &text);
    bool IntercalaryMoon() const { return m_intercalaryMoon; }
    void setIntercalaryMoon(bool leap) { m_intercalaryMoon = leap; }
    bool LargeMonthBool() const { return m_largeMonthBool; }

    // Solar to lunar; an invalid LunarDay for an invalid date.
    static LunarDay solarToLunar(const QDate &solar);
    // Lunar to solar. A leap flag for a month without a leap twin gives the regular month;
    // the day is not compared with the month's length (day 30 of a 29-day month is the
    // first day of the next month). Invalid when the month is not 1 .. 12 or the day < 1.
    static QDate lunarToSolar(int year, int month, int day, bool leap);

    // the solar dates the official table covers
    static QDate tableFirstDate();
    static QDate tableLastDate();

    // The astronomical model alone.
    static LunarDay modelSolarToLunar(const QDate &solar);
    static QDate modelLunarToSolar(int year, int month, int day, bool leap);
    static LunarMonthModel modelMonth(const QDate &solar);

private:
    QString m_solarDate;
    QString m_lunarDate;
    bool m_intercalaryMoon = false;
    bool m_largeMonthBool = false;
};

// This year's birthday as a solar date "YYYY-MM-DD" for the birthday text "YYYY-MM-DD" and
// its kind: "양" (solar) keeps month and day in the year of today, even 02-29 in a common
// year; "음" (lunar) converts this lunar year's month and day (regular month) and, when that
// falls after 31 December, last lunar year's. Empty for any other kind, or when the text
// holds no year, month and day.
QString ThisYearBirthday(const QString &birthDay, const QString &kind, const QDate &today);
