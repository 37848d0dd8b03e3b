#include "bubble/app/config/CoreFunc_User.h"

#include <ctime>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/app/config/TimeModule.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace CoreFunc {
namespace {

constexpr int kNeverStored = -1;

/// The launch sets it before the SDK starts, and gives the user statistics the same.
int userGroup = AbTestMgr::kDefaultGroup;

}  // namespace

int getUserGroup() {
    return userGroup;
}

void setUserGroup(int group) {
    userGroup = group;
}

bool isFirstLaunchGame() {
    return TarvennFile::getInstance()->isFirstLaunchGame();
}

int64_t getFirstLoginTime() {
    const int stored = engine::UserDefault::getInstance()->getIntegerForKey("UserData_FirstLogin", kNeverStored);
    return stored == kNeverStored ? kNeverStored : base::fromStoredSeconds(stored);
}

int getLastLoginTime() {
    return 0;
}

int getDurationFromFirstLogin() {
    const int64_t firstLogin = getFirstLoginTime();
    return firstLogin == kNeverStored ? 0 : base::saturate<int>(TimeModule::getLocalTime() - firstLogin);
}

int64_t getWeekendTime(int64_t time) {
    TimeModule::Date date;
    TimeModule::getTimeDate(time, &date);
    const int daysToMonday = date.weekday == 0 ? 1 : 8 - date.weekday;
    // Midnight is found on the calendar, since a week with a clock change has a day that is an hour longer or shorter
    // than kDay. A time that the calendar cannot hold keeps the count in whole days.
    std::tm monday = base::WallClock::local(time);
    monday.tm_mday += daysToMonday;
    monday.tm_hour = monday.tm_min = monday.tm_sec = 0;
    monday.tm_isdst = -1;
    if (const std::time_t midnight = std::mktime(&monday); midnight != -1) return midnight;
    const int sinceMidnight = date.hour * TimeModule::kHour + date.minute * TimeModule::kMinute + date.second;
    return time + daysToMonday * TimeModule::kDay - sinceMidnight;
}

}  // namespace CoreFunc
