#include "tarvenn_sdk/TarVennClass/GTUser/DayCount.h"

#include <algorithm>
#include <cstdint>

#include "base/Clock.h"
#include "base/Numbers.h"

namespace {

constexpr int kFirstYear = 1900;
constexpr int kMonthsPerYear = 12;
/// The length of a month past December, which the count goes on with.
constexpr int kDaysPastDecember = 30;
constexpr int kDaysInMonth[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// The Gregorian rule for any year of an int, where the standard calendar types hold years only to 32767.
bool isLeap(int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

/// Leap years from year 1 up to and including `year`, for a year of 1 or more.
int64_t leapYearsTo(int64_t year) {
    return year / 4 - year / 100 + year / 400;
}

/// The days of the years from 1900 up to `year` − 1, 0 for 1900 and before. Counted in 64 bits: the years of an int
/// give up to some 784 billion days.
int64_t daysOfYearsBefore(int64_t year) {
    if (year <= kFirstYear) return 0;
    return 365 * (year - kFirstYear) + leapYearsTo(year - 1) - leapYearsTo(kFirstYear - 1);
}

/// The days of the months before `month` of `year`; months past December last 30 days each.
int64_t daysOfMonthsBefore(int year, int month) {
    int64_t days = 0;
    for (int earlier = 1; earlier < std::min(month, kMonthsPerYear + 1); ++earlier) days += daysInMonth(year, earlier);
    if (month > kMonthsPerYear + 1) days += int64_t{month - kMonthsPerYear - 1} * kDaysPastDecember;
    return days;
}

/// A count of days as an int: one past it stops at its largest value.
int dayCountOf(int64_t days) {
    return base::truncate(static_cast<double>(days));
}

}  // namespace

int daysInYear(int year) {
    return isLeap(year) ? 366 : 365;
}

int daysInMonth(int year, int month) {
    if (month < 1 || month > kMonthsPerYear) return kDaysPastDecember;
    constexpr int kFebruary = 2;
    return month == kFebruary && isLeap(year) ? 29 : kDaysInMonth[month - 1];
}

int daysTo19000101(int year, int month) {
    return dayCountOf(daysOfYearsBefore(year) + daysOfMonthsBefore(year, month));
}

int localDayTo19000101(long seconds) {
    const std::tm date = base::WallClock::local(seconds);
    // The year in 64 bits: the calendar's year count starts at 1900 and may be as large as an int holds.
    return dayCountOf(daysOfYearsBefore(int64_t{kFirstYear} + date.tm_year) + date.tm_yday);
}

int todayTo19000101() {
    return localDayTo19000101(base::WallClock::nowSeconds());
}
