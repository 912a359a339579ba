/*
 * Tests for the solar–lunar calendar conversions cover the astronomical model, the official month
 * table that overrides it inside its range, the TSolarLunar component's text properties and
 * ThisYearBirthday. The central check reads the official month list from a CSV file and converts
 * every covered day both ways. It fails on the first mismatch with a message that names both
 * dates. Outside the table, the public conversions must equal the model exactly.
 */
#include "calendar/SolarLunar.h"

#include <QFile>
#include <QTest>

namespace {

// Parses an ISO yyyy-MM-dd text; malformed text gives an invalid QDate.
QDate d(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

QDateTime dt(const char *text)
{
    // Parses to minute precision, the precision at which modelMonth's times are compared.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
}

// One row of the official month list: lunar year, month, leap flag, the solar date of day 1 and
// the month's length.
struct CsvMonth
{
    int year;
    int month;
    bool leap;
    QDate start;
    int days; // negative: only this many days known
};

// Returns an empty list when the file cannot be opened, which the caller's size check then fails
// on. Rows without exactly five comma-separated fields are skipped, and the leap column counts as
// true only when it is 1.
QList<CsvMonth> readOfficialMonths(const QString &path)
{
    QList<CsvMonth> rows;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    // The first line is a header and is discarded.
    f.readLine(); // header
    while (!f.atEnd()) {
        const QList<QByteArray> c = f.readLine().trimmed().split(',');
        if (c.size() != 5)
            continue;
        rows.append(CsvMonth{c[0].toInt(), c[1].toInt(), c[2].toInt() == 1,
                             QDate::fromString(QString::fromLatin1(c[3]), Qt::ISODate),
                             c[4].toInt()});
    }
    return rows;
}

} // namespace

class tst_SolarLunar : public QObject
{
    Q_OBJECT
private slots:
    // ---- the astronomical model --------------------------------------------------------

    void modelSolarToLunar_data()
    {
        QTest::addColumn<QDate>("solar");
        QTest::addColumn<QString>("lunar");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<bool>("large");
        // The leap month 2 of 2004 has 29 days and the regular month 2 has 30; component() relies
        // on both rows.
        QTest::newRow("leap month 2 of 2004") << d("2004-04-08") << "2004-02-19" << true << false;
        QTest::newRow("regular month 2 of 2004")
            << d("2004-03-03") << "2004-02-13" << false << true;
        QTest::newRow("new year 2024") << d("2024-02-10") << "2024-01-01" << false << false;
        // 2024-02-09 is day 30, so month 12 of 2023 is a large month.
        QTest::newRow("eve of new year 2024") << d("2024-02-09") << "2023-12-30" << false << true;
        QTest::newRow("chuseok 2025") << d("2025-10-06") << "2025-08-15" << false << false;
    }
    void modelSolarToLunar()
    {
        QFETCH(QDate, solar);
        const LunarDay l = TSolarLunar::modelSolarToLunar(solar);
        QTEST(l.text(), "lunar");
        QTEST(l.leap, "leap");
        QTEST(l.largeMonth, "large");
    }

    void modelMonth()
    {
        // The new moons, full moon and solar terms around 2004-04-08 are fixed to the minute.
        const LunarMonthModel m = TSolarLunar::modelMonth(d("2004-04-08"));
        QCOMPARE(m.newMoon, dt("2004-03-21 07:42"));
        QCOMPARE(m.nextNewMoon, dt("2004-04-19 22:26"));
        QCOMPARE(m.fullMoon, dt("2004-04-05 20:37"));
        QCOMPARE(m.sectionalName, QStringLiteral("청명"));
        QCOMPARE(m.sectionalTerm, dt("2004-04-04 19:35"));
        QCOMPARE(m.principalName, QStringLiteral("곡우"));
        QCOMPARE(m.principalTerm, dt("2004-04-20 02:46"));
        QCOMPARE(m.nextSectionalName, QStringLiteral("입하"));
        QCOMPARE(m.nextSectionalTerm, dt("2004-05-05 12:58"));
    }

    // lunar to solar examples; the official calendar agrees with the model on all of them,
    // so both conversions must give them
    void lunarToSolarExamples_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<QDate>("solar");
        const struct
        {
            int year;
            const char *date;
        } newYears[] = {{2020, "2020-01-25"}, {2021, "2021-02-12"}, {2022, "2022-02-01"},
                        {2023, "2023-01-22"}, {2024, "2024-02-10"}, {2025, "2025-01-29"},
                        {2026, "2026-02-17"}, {2000, "2000-02-05"}, {1990, "1990-01-27"}};
        for (const auto &n : newYears)
            QTest::addRow("new year %d", n.year) << n.year << 1 << 1 << false << d(n.date);
        QTest::newRow("chuseok 2024") << 2024 << 8 << 15 << false << d("2024-09-17");
        QTest::newRow("chuseok 2025") << 2025 << 8 << 15 << false << d("2025-10-06");
        QTest::newRow("2020-04 regular") << 2020 << 4 << 1 << false << d("2020-04-23");
        // The leap month 4 of 2020 starts 30 days after the regular one; the 2023 and 2025 pairs
        // below follow the same pattern.
        QTest::newRow("2020-04 leap") << 2020 << 4 << 1 << true << d("2020-05-23");
        QTest::newRow("2023-02 regular") << 2023 << 2 << 1 << false << d("2023-02-20");
        QTest::newRow("2023-02 leap") << 2023 << 2 << 1 << true << d("2023-03-22");
        QTest::newRow("2025-06 regular") << 2025 << 6 << 1 << false << d("2025-06-25");
        QTest::newRow("2025-06 leap") << 2025 << 6 << 1 << true << d("2025-07-25");
        // 2024 has no leap month 8, so the flag is ignored and the regular month 8 is used.
        QTest::newRow("leap flag without a leap twin")
            << 2024 << 8 << 15 << true << d("2024-09-17");
        // Lunar 2024-01 starts on 2024-02-10 and has 29 days, so day 30 is 2024-02-10 + 29 days =
        // 2024-03-10, the first day of month 2.
        QTest::newRow("day 30 of a 29-day month") << 2024 << 1 << 30 << false << d("2024-03-10");
    }
    void lunarToSolarExamples()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, leap);
        QFETCH(QDate, solar);
        QCOMPARE(TSolarLunar::modelLunarToSolar(year, month, day, leap), solar);
        // Both the model and the table-backed conversion must give the same date on these rows.
        QCOMPARE(TSolarLunar::lunarToSolar(year, month, day, leap), solar);
    }

    // ---- the official table ------------------------------------------------------------

    // Where the model strays from the official calendar, the conversions follow the table.
    void tableOverridesModel_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<QDate>("official");
        QTest::addColumn<QDate>("model");
        // The model puts new year 2016 one day late; the table's date wins.
        QTest::newRow("new year 2016") << 2016 << 1 << false << d("2016-02-08") << d("2016-02-09");
        QTest::newRow("2033 month 8") << 2033 << 8 << false << d("2033-08-25") << d("2033-09-23");
        QTest::newRow("2033 month 11") << 2033 << 11 << false << d("2033-11-22") << d("2033-12-22");
        QTest::newRow("1922 leap month 5")
            << 1922 << 5 << true << d("1922-06-25") << d("1922-05-27");
    }
    void tableOverridesModel()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, leap);
        QFETCH(QDate, official);
        QFETCH(QDate, model);
        QCOMPARE(TSolarLunar::modelLunarToSolar(year, month, 1, leap), model);
        QCOMPARE(TSolarLunar::lunarToSolar(year, month, 1, leap), official);
        // Converting the official date back must land on day 1 of the same month with the same
        // leap flag, so the table is used in both directions.
        const LunarDay back = TSolarLunar::solarToLunar(official);
        QCOMPARE(back.year, year);
        QCOMPARE(back.month, month);
        QCOMPARE(back.day, 1);
        QCOMPARE(back.leap, leap);
    }

    // Every day the official month list covers (lunar new year 1890 to 2050-12-31), both
    // ways.
    void tableAgainstOfficialCalendar()
    {
        // FIT_TEST_SOURCE_DIR is joined to the path as a string literal, which locates the CSV
        // relative to the test sources.
        const QString csv =
            QStringLiteral(FIT_TEST_SOURCE_DIR "/../calendar/korean-lunar-months-1890-2050.csv");
        QVERIFY2(!csv.isEmpty(), "official month list not found");
        const QList<CsvMonth> months = readOfficialMonths(csv);
        // An unreadable file gives an empty list and fails here.
        QVERIFY(months.size() > 1900);
        QCOMPARE(TSolarLunar::tableFirstDate(), months.first().start);
        QCOMPARE(TSolarLunar::tableLastDate(), d("2050-12-31"));

        const QDate from = months.first().start;
        const QDate to = d("2050-12-31");
        int checked = 0;
        for (const CsvMonth &m : months) {
            // A negative length means only that many days are known; those days are still walked,
            // but the large-month flag is not checked for them.
            const int length = qAbs(m.days);
            for (int day = 1; day <= length; ++day) {
                const QDate solar = m.start.addDays(day - 1);
                // Days outside the table's range are skipped and not counted.
                if (solar < from || solar > to)
                    continue;
                const LunarDay l = TSolarLunar::solarToLunar(solar);
                if (l.year != m.year || l.month != m.month || l.day != day || l.leap != m.leap ||
                    (m.days > 0 && l.largeMonth != (m.days == 30)))
                    QFAIL(qPrintable(QStringLiteral("%1 gives %2%3, expected %4-%5-%6%7")
                                         .arg(solar.toString(Qt::ISODate), l.text(),
                                              l.leap ? QStringLiteral(" leap") : QString())
                                         .arg(m.year)
                                         .arg(m.month)
                                         .arg(day)
                                         .arg(m.leap ? QStringLiteral(" leap") : QString())));
                const QDate back = TSolarLunar::lunarToSolar(m.year, m.month, day, m.leap);
                if (back != solar)
                    QFAIL(qPrintable(QStringLiteral("lunar %1-%2-%3%4 gives %5, expected %6")
                                         .arg(m.year)
                                         .arg(m.month)
                                         .arg(day)
                                         .arg(m.leap ? QStringLiteral(" leap") : QString(),
                                              back.toString(Qt::ISODate),
                                              solar.toString(Qt::ISODate))));
                ++checked;
            }
        }
        // Every day from the first table date to 2050-12-31 must have been checked exactly once. A
        // gap between consecutive CSV months would lower this count, and an overlap would raise
        // it.
        QCOMPARE(checked, int(from.daysTo(to)) + 1);
    }

    // Before lunar new year 1890 and after 2050 the model is all there is.
    void outsideTableUsesModel_data()
    {
        QTest::addColumn<QDate>("solar");
        QTest::newRow("1889") << d("1889-06-15");
        QTest::newRow("day before the table") << d("1890-01-20");
        QTest::newRow("day after the table") << d("2051-01-01");
        QTest::newRow("2060") << d("2060-09-01");
    }
    void outsideTableUsesModel()
    {
        QFETCH(QDate, solar);
        const LunarDay t = TSolarLunar::solarToLunar(solar);
        const LunarDay m = TSolarLunar::modelSolarToLunar(solar);
        // The result must be a valid day equal to the model in text, leap flag and large-month
        // flag, and converting it back must return the same solar date.
        QVERIFY(t.isValid());
        QCOMPARE(t.text(), m.text());
        QCOMPARE(t.leap, m.leap);
        QCOMPARE(t.largeMonth, m.largeMonth);
        QCOMPARE(TSolarLunar::lunarToSolar(m.year, m.month, m.day, m.leap), solar);
    }

    // ---- the component -----------------------------------------------------------------

    void component()
    {
        TSolarLunar c;
        // Dates are set as yyyy-MM-dd texts, and the lunar properties then describe the converted
        // day.
        c.setSolarDate(QStringLiteral("2004-04-08"));
        QCOMPARE(c.LunarDate(), QStringLiteral("2004-02-19"));
        QVERIFY(c.IntercalaryMoon());
        QVERIFY(!c.LargeMonthBool());

        // the leap flag left by the last solar date is the input of the next lunar date
        c.setLunarDate(QStringLiteral("2004-02-19"));
        QCOMPARE(c.SolarDate(), QStringLiteral("2004-04-08"));
        // With the flag cleared, the same lunar text names the regular month 2. modelSolarToLunar
        // gives 2004-03-03 as its day 13, so day 19 is six days later, 2004-03-09.
        c.setIntercalaryMoon(false);
        c.setLunarDate(QStringLiteral("2004-02-19"));
        QCOMPARE(c.SolarDate(), QStringLiteral("2004-03-09"));
        QVERIFY(!c.IntercalaryMoon());
        // After a lunar input the flags describe the month converted into: regular, with 30 days.
        QVERIFY(c.LargeMonthBool());
        QCOMPARE(c.LunarDate(), QStringLiteral("2004-02-19"));

        // a lunar 30th that the month does not have: the next month's first day
        c.setIntercalaryMoon(false);
        c.setLunarDate(QStringLiteral("2024-01-30"));
        QCOMPARE(c.SolarDate(), QStringLiteral("2024-03-10"));

        // Unpadded or impossible solar texts, and an empty lunar text, leave the converted
        // property empty.
        c.setSolarDate(QStringLiteral("2004-4-8"));
        QCOMPARE(c.LunarDate(), QString());
        c.setSolarDate(QStringLiteral("2004-04-08"));
        c.setLunarDate(QString());
        QCOMPARE(c.SolarDate(), QString());
        c.setSolarDate(QStringLiteral("2004-02-30"));
        QCOMPARE(c.LunarDate(), QString());
    }

    // ---- this year's birthday ----------------------------------------------------------

    void thisYearBirthday_data()
    {
        QTest::addColumn<QString>("birthDay");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("expected");
        const QString solar = QStringLiteral("양");
        const QString lunar = QStringLiteral("음");
        // For the solar kind, the month and day move into today's year.
        QTest::newRow("solar") << "1985-07-14" << solar << d("2024-05-01") << "2024-07-14";
        QTest::newRow("solar 29 February in a common year")
            << "1988-02-29" << solar << d("2023-05-01") << "2023-02-29";
        // A lunar birthday converts its month and day in today's lunar year: 8-15 in 2024 is
        // 2024-09-17, as in lunarToSolarExamples.
        QTest::newRow("lunar chuseok") << "1970-08-15" << lunar << d("2024-01-02") << "2024-09-17";
        // The year comes from today alone, so a birthday already past in late December 2025 still
        // gives 2025's date.
        QTest::newRow("lunar new year") << "1961-01-01" << lunar << d("2025-12-31") << "2025-01-29";
        // the text carries no leap flag: a member born in a leap month keeps the regular one
        QTest::newRow("born in leap month 4 of 2020")
            << "2020-04-10" << lunar << d("2020-06-01") << "2020-05-02";
        // Day 30 of the 29-day month 1 of 2024 rolls into the next month's first day, 2024-03-10,
        // as in the lunarToSolarExamples row.
        QTest::newRow("lunar 30th in a 29-day month")
            << "1980-01-30" << lunar << d("2024-05-01") << "2024-03-10";
        // Month 2 of 2024 has 30 days, so its day 30 exists and converts directly.
        QTest::newRow("lunar 30th in a 30-day month")
            << "1980-02-30" << lunar << d("2024-05-01") << "2024-04-08";
        // lunar 2024-12-15 is 2025-01-14: last lunar year's 12-15 falls in this January
        QTest::newRow("would fall next January")
            << "1990-12-15" << lunar << d("2024-05-01") << "2024-01-25";
        // The expected 2024-02-09 is lunar 2023-12-30, the eve-of-new-year row above, so last
        // lunar year's 12-30 is used.
        QTest::newRow("12-30 after a 29-day 12th month")
            << "1990-12-30" << lunar << d("2024-05-01") << "2024-02-09";
        // solar 2023 holds no lunar 12-01 (2022-12-23, then 2024-01-11): last lunar year's
        QTest::newRow("no lunar 12-01 in this solar year")
            << "1990-12-01" << lunar << d("2023-05-01") << "2022-12-23";
        // Inside the table, the official calendar decides the date rather than the model.
        QTest::newRow("official 2033, not the model")
            << "1990-09-15" << lunar << d("2033-03-01") << "2033-10-07";
        // A kind other than the solar or lunar text, or an empty birth date, gives an empty
        // result.
        QTest::newRow("other kind") << "1985-07-14"
                                    << "" << d("2024-05-01") << "";
        QTest::newRow("lunar, no date") << "" << lunar << d("2024-05-01") << "";
    }
    void thisYearBirthday()
    {
        QFETCH(QString, birthDay);
        QFETCH(QString, kind);
        QFETCH(QDate, today);
        QTEST(ThisYearBirthday(birthDay, kind, today), "expected");
    }
};

QTEST_GUILESS_MAIN(tst_SolarLunar)
#include "tst_SolarLunar.moc"
