#include "tarvenn_sdk/TarVennClass/ad_worth/AWEDB_TodayLogin.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad::event {
namespace {

constexpr const char* kLastDayIndexKey = "awedb_tl_2313_lastDayIndex";
constexpr const char* kLoginCountKey = "awedb_tl_2313_todayLoginCount";
constexpr const char* kLaunchCountKey = "awedb_tl_2313_todayLaunchCount";
constexpr const char* kLastPauseKey = "awedb_tl_2313_lastPauseTime";
/// How long the app must have been away for a return to count as a login.
constexpr int64_t kLoginGapSec = 1200;
constexpr float kDayCheckIntervalSec = 60;
constexpr const char* kLoginsName = "the day's logins";
constexpr const char* kLaunchesName = "the day's launches";

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

}  // namespace

AWEDB_TodayLogin::~AWEDB_TodayLogin() {
    engine::Scheduler::getInstance()->unschedule(this, &AWEDB_TodayLogin::_scheduleCheck);
}

void AWEDB_TodayLogin::onInit() {
    _lastDayIndex = settings().getIntegerForKey(kLastDayIndexKey, kNone);
    _todayLoginCount = _storedDayCount(kLoginCountKey, kLoginsName);
    _todayLaunchCount = _storedDayCount(kLaunchCountKey, kLaunchesName);
    _lastPauseTime = _storedPauseTime(settings().getIntegerForKey(kLastPauseKey, kNone), _nowTime());
    _isLaunching = true;
    onResume();
    engine::Scheduler::getInstance()->schedule(this, &AWEDB_TodayLogin::_scheduleCheck, kDayCheckIntervalSec);
}

void AWEDB_TodayLogin::onResume() {
    const int day = TarvennTool::getIntervalDayForFirstLaunch();
    // Taken from the day, as the stored index may be the highest int.
    if (day - 1 == _lastDayIndex) {
        if (_isLaunching) _updateTodayLaunchCount();
        _updateTodayLoginCount();
    } else {
        _lastDayIndex = day - 1;
        _todayLoginCount = 1;
        _todayLaunchCount = 1;
    }
    _isLaunching = false;
    _saveData();
}

void AWEDB_TodayLogin::onPause() {
    _lastPauseTime = _nowTime();
    _saveData();
}

void AWEDB_TodayLogin::_scheduleCheck(float /*elapsed*/) {
    if (!_updateLastDayIndex()) return;
    _todayLoginCount = 1;
    _todayLaunchCount = 1;
    _saveData();
}

int AWEDB_TodayLogin::_storedDayCount(const char* key, std::string_view what) {
    const int stored = settings().getIntegerForKey(key, kNone);
    return stored == kNone ? stored : base::storedCount(stored, what);
}

int64_t AWEDB_TodayLogin::_storedPauseTime(int stored, int64_t now) {
    if (stored == kNone) return kNone;
    // The store keeps the low 32 bits of the second, which from 2038 on read back below 0 when widened as they stand.
    return base::fromStoredSeconds(stored, now);
}

int64_t AWEDB_TodayLogin::_nowTime() {
    return TarvennTool::getCurTimeSec();
}

void AWEDB_TodayLogin::_saveData() const {
    settings().setIntegerForKey(kLoginCountKey, _todayLoginCount);
    settings().setIntegerForKey(kLaunchCountKey, _todayLaunchCount);
    settings().setIntegerForKey(kLastDayIndexKey, _lastDayIndex);
    // The low 32 bits, as the stored format has them.
    settings().setIntegerForKey(kLastPauseKey, base::toStoredSeconds(_lastPauseTime));
}

bool AWEDB_TodayLogin::_updateLastDayIndex() {
    const int day = TarvennTool::getIntervalDayForFirstLaunch();
    if (day - 1 == _lastDayIndex) return false;
    _lastDayIndex = day - 1;
    return true;
}

void AWEDB_TodayLogin::_updateTodayLaunchCount() {
    if (_todayLaunchCount == kNone) {
        _todayLaunchCount = 1;
    } else {
        base::addToCount(_todayLaunchCount, 1, kLaunchesName);
    }
}

void AWEDB_TodayLogin::_updateTodayLoginCount() {
    // A count that the store does not hold as a number starts at this login, as the launch count beside it starts at
    // this launch, where it was written back as none.
    if (_lastPauseTime == kNone || _todayLoginCount == kNone) {
        _todayLoginCount = 1;
    } else if (_nowTime() - _lastPauseTime >= kLoginGapSec) {
        base::addToCount(_todayLoginCount, 1, kLoginsName);
    }
}

}  // namespace ad::event
