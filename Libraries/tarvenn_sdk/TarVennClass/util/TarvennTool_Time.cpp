/*
 * Turns the stored first launch and the device clock into elapsed seconds, minutes and days, and
 * runs the named stopwatches. Long spans are clamped to an int rather than wrapped. Both kinds of
 * stopwatch share one map, so a name must be read in the unit it was started in; starting it in
 * the other unit replaces its mark.
 */
#include <chrono>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerDay = 24 * 60;
constexpr int kSecondsPerDay = kMinutesPerDay * kSecondsPerMinute;

int64_t firstLaunchSec() {
    return TarvennFile::getInstance()->getFirstLaunchSec();
}

// Divides before subtracting, which counts UTC midnights crossed, not full days: from 86399 to
// 86400 is one day.
int utcDaysBetween(long from, long to) {
    return base::saturate<int>(to / kSecondsPerDay - from / kSecondsPerDay);
}

// Local dates are held as plain day numbers, so a day of 23 or 25 hours still counts as one.
std::chrono::sys_days localDate(long seconds) {
    const std::tm fields = base::WallClock::local(seconds);
    return std::chrono::year(fields.tm_year + 1900) / (fields.tm_mon + 1) / fields.tm_mday;
}

int elapsed(const std::map<std::string, int64_t>& marks, const std::string& name, int64_t now) {
    const auto found = marks.find(name);
    return found == marks.end() ? 0 : base::saturate<int>(now - found->second);
}

}  // namespace

int TarvennTool::getIntervalSecForFirstLaunch() {
    // Read first: the first read stores the current time.
    const int64_t first = firstLaunchSec();
    return base::saturate<int>(getClientTimestamp() - first);
}

int TarvennTool::getIntervalMinForFirstLaunch() {
    const int64_t first = TarvennFile::getInstance()->getFirstLaunchMin();
    return base::saturate<int>(getClientTimestamp() / kSecondsPerMinute - first);
}

int TarvennTool::getIntervalDayForFirstLaunch() {
    // Minutes 0 to 1439 give day 1, and 1440 gives day 2.
    return getIntervalMinForFirstLaunch() / kMinutesPerDay + 1;
}

int TarvennTool::getIntervalDayForFirstLaunchUTC(long timestamp) {
    return utcDaysBetween(firstLaunchSec(), timestamp);
}

int TarvennTool::getIntervalDayForFirstLaunchByRealDate() {
    const auto first = localDate(firstLaunchSec());
    return base::saturate<int>((localDate(getClientTimestamp()) - first).count());
}

int TarvennTool::getIntervalDayForInstall() {
    return utcDaysBetween(TarvennFile::getFirstInstallTime(), getClientTimestamp());
}

void TarvennTool::resetStartTime(const std::string& name) {
    getInstance()->_marks.erase(name);
}

void TarvennTool::setStartTime(const std::string& name) {
    getInstance()->_marks[name] = getClientTimestamp();
}

int TarvennTool::getIntervalTimeForStart(const std::string& name) {
    // Turns negative when the device clock is set back after the start.
    return elapsed(getInstance()->_marks, name, getClientTimestamp());
}

void TarvennTool::setStartTimeMsec(const std::string& name) {
    getInstance()->_marks[name] = base::MonotonicClock::nowMs();
}

int TarvennTool::getIntervalTimeMsecForStart(const std::string& name) {
    return elapsed(getInstance()->_marks, name, base::MonotonicClock::nowMs());
}
