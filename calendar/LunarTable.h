#pragma once

// The official Korean lunar calendar, one entry per lunar month in order, as published by
// the national astronomy institute. The entries follow each other without gap; the solar
// date of day 1 is written as the number yyyymmdd, so the entries are also in solar order.
// The last month's length is unknown (the data end inside it): its `days` is the negative
// number of its days that are known.
namespace LunarTable {

struct Month
{
    short year;
    signed char month; // 1 .. 12
    bool leap;         // the leap month (윤달) that follows the regular month of this number
    int solarStart;    // yyyymmdd
    signed char days;  // 29 or 30; negative for the last, unfinished month
};

extern const Month months[];
extern const int monthCount;

} // namespace LunarTable
