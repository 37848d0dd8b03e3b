#include "tarvenn_sdk/TarVennClass/GTUser/DayCount.h"

#include <chrono>

#include "base/Clock.h"

namespace chrono = std::chrono;

constexpr int kFirstYear = 1900;

int daysInYear(int year) {
    return chrono::year(year).is_leap() ? 366 : 365;
}

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 30;
    return static_cast<int>(unsigned((chrono::year(year) / month / chrono::last).day()));
}

int daysTo19000101(int year, int month) {
    const auto newYear = [](int of) { return chrono::sys_days(chrono::year(of) / 1 / 1); };
    int days = year > kFirstYear ? static_cast<int>((newYear(year) - newYear(kFirstYear)).count()) : 0;
    for (int earlier = 1; earlier < month; ++earlier) days += daysInMonth(year, earlier);
    return days;
}

int localDayTo19000101(long seconds) {
    const std::tm date = base::WallClock::local(seconds);
    return daysTo19000101(kFirstYear + date.tm_year, 1) + date.tm_yday;
}

int todayTo19000101() {
    return localDayTo19000101(base::WallClock::nowSeconds());
}
