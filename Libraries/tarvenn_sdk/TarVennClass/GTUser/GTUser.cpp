/*
 * Counts uses and foreground seconds, opens a record for each day and saves the whole. setup must
 * come first; until then nothing is recorded or saved. Recording goes through _beginRecording,
 * which works out today's index, opens the day and marks it active, after which _today gives the
 * record. Play time runs from _gameTimeMark, which a resume moves forward to leave out time in the
 * background.
 */
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/GTUser/DayCount.h"
#include "tarvenn_sdk/TarVennClass/Retained/DeviceIdUtils.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LocalEventLogDB.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using engine::UserDefault;

namespace gtuser2 {
namespace {

constexpr const char* kSendDayKey = "user_date_gt_today_index";
constexpr const char* kSendCountKey = "user_date_gt_today_send_to_server_count";
constexpr int kSameUseSeconds = 120;
constexpr int kDay = 86400;

}  // namespace

GTUser* GTUser::getInstance() {
    // Never deleted, so the scheduled task that captures this pointer stays valid.
    static auto* instance = new GTUser;
    return instance;
}

void GTUser::setup(int group) {
    _userData.init();
    _isSetUp = true;
    if (std::ranges::count(_statisticsBlacklist, DeviceIdUtils::getDeviceId()) > 0) {
        _inStatisticsBlacklist = true;
        TarvennFile::getInstance()->setGTStatisticsUser(false);
    }
    _userData.userGroup = group;
    // Zero makes the resume check below count a use, even if a pause before setup had set a time.
    _lastSendTime = _lastActiveTime = 0;
    // Needed before the use is counted, because that copies _lastStartLevel into the day's
    // interruptedLevels.
    _loadLastLevelInfo();
    _levelStartMs = _pauseStartMs = kNever;
    _levelPausedMs = 0;
    _checkOnResumeTimeCount();
    _checkIsUpdatedOldUserSubmitCount();
    _initTodaySendCount();
    _testSendCustomIntForGameCount();
}

void GTUser::onPause() {
    _lastActiveTime = getTime();
    if (_beginRecording()) _pauseStartMs = base::WallClock::nowMs();
    _sendDataToServer();
}

void GTUser::onResume() {
    // Has to run before the send, which books play time since the mark; otherwise the time away
    // would count as play.
    _checkOnResumeTimeCount();
    _sendDataToServer();
}

int GTUser::getUserTotalUseDays() const {
    return static_cast<int>(std::ranges::count_if(_userData.days, [](const auto& day) { return day.second.isActive; }));
}

void GTUser::setMaxLv(int level) {
    if (!_isSetUp) return;
    _userData.maxLevel = level;
    _saveToFile();
}

bool GTUser::isOneDayUserLoginAndPlay(int day) const {
    const GTDataDay& record = _dayOrEmpty(day);
    // Each count is stored, and may stand at the highest int.
    int played = record.startLevelCount;
    for (const int ends :
         {record.winLevelCount, record.failLevelCount, record.replayLevelCount, record.quitLevelCount}) {
        played = base::addSaturated(played, ends);
    }
    // One start and one win make 2 and pass; a lone start does not.
    return record.isActive && played > 1;
}

bool GTUser::_loadCurrentDayIndex() {
    if (!_isSetUp) return false;
    // The day of the first login is 0, and two days later is 2; the last valid index is 729.
    _todayIndex = todayTo19000101() - localDayTo19000101(_userData.firstLoginTime);
    if (_todayIndex < 0 || _todayIndex >= GTDataUser::kDayCount) return false;
    _userData.currentDayIndex = _todayIndex;
    // Insertion succeeds only for a day that has no record yet, and then the day's upload count
    // starts again at 0.
    if (_userData.days.try_emplace(_todayIndex).second) {
        _todaySendCount = 0;
        _saveTodaySendCount();
    }
    return true;
}

bool GTUser::_beginRecording() {
    if (!_loadCurrentDayIndex()) return false;
    _today().loginGame();
    return true;
}

const GTDataDay& GTUser::_dayOrEmpty(int day) const {
    static const GTDataDay kEmpty;
    const auto found = _userData.days.find(day);
    // Days after the current one, which a clock set back can leave in the record, read as empty.
    return day > _userData.currentDayIndex || found == _userData.days.end() ? kEmpty : found->second;
}

void GTUser::_saveToFile() {
    // Without this check, a call before setup would overwrite the stored record with a blank one.
    if (_isSetUp) UserDefault::getInstance()->setStringForKey(GTDataUser::kKey, _userData.toJsonString());
}

void GTUser::_checkOnResumeTimeCount() {
    const int64_t now = getTime();
    if (_lastActiveTime == 0 || now - _lastActiveTime > kSameUseSeconds) _addGameCount();
    _gameTimeMark = _lastActiveTime = now;
    if (_pauseStartMs != kNever) _levelPausedMs += base::WallClock::nowMs() - std::exchange(_pauseStartMs, kNever);
}

void GTUser::_addGameCount() {
    if (!_beginRecording()) return;
    // _today is called again for each change because it drops the day's kept text. A change made
    // through a reference held across a save would be missing from the next one.
    base::addToCount(_today().gameCount, 1, "the day's uses");
    base::addToCount(_userData.totalUseCount, 1, "uses");
    _today().interruptedLevels.push_back(_lastStartLevel);
    _saveToFile();
    db::LocalEventLogDB::getInstance()->recordEventLog(db::LOG_EVENT_TYPE_GT_LOGIN);
}

void GTUser::_checkUserTimeAndCount() {
    const int64_t now = getTime();
    // The mark moves even when the span is rejected below, so a clock set back or a gap of a day
    // or more is never booked later. A mark of 1000 and a time of 1090 book 90 seconds.
    const int64_t seconds = now - std::exchange(_gameTimeMark, now);
    if (seconds < 1 || seconds >= kDay || !_beginRecording()) return;
    // Below a day, so an int holds it.
    const int counted = static_cast<int>(seconds);
    base::addToCount(_today().gameTime, counted, "the day's seconds of play");
    base::addToCount(_userData.totalGameTime, counted, "seconds of play");
}

/// An older scheme stored 1 for a day that was done with.
void GTUser::_checkIsUpdatedOldUserSubmitCount() {
    constexpr const char* kConvertedKey = "user_date_gt_is_updated_hasSubmit";
    if (!_loadCurrentDayIndex() || UserDefault::getInstance()->getBoolForKey(kConvertedKey)) return;
    // Today is left out: with _todayIndex 3, counts 1,0,1,1 become 3,0,3,1. In the present scheme
    // 1 is an ordinary count, so the stored flag keeps this from running again.
    std::replace(_userData.submitCounts.begin(), _userData.submitCounts.begin() + _todayIndex, 1, kFinishedSubmitCount);
    UserDefault::getInstance()->setBoolForKey(kConvertedKey, true);
    _saveToFile();
}

void GTUser::_initTodaySendCount() {
    UserDefault& settings = *UserDefault::getInstance();
    const bool isSameDay = settings.getIntegerForKey(kSendDayKey) == _todayIndex;
    _todaySendCount =
        isSameDay ? base::storedCount(settings.getIntegerForKey(kSendCountKey), "the day's uploads of user statistics")
                  : 0;
    if (!isSameDay) _saveTodaySendCount();
}

void GTUser::_saveTodaySendCount() const {
    UserDefault::getInstance()->setIntegerForKey(kSendDayKey, _todayIndex);
    UserDefault::getInstance()->setIntegerForKey(kSendCountKey, _todaySendCount);
}

/// Throughout the install's first day, a custom int follows the number of uses.
void GTUser::_testSendCustomIntForGameCount() {
    static constexpr const char* kName = "log_custom_for_gt_use_count";
    static constexpr int kUseCountPosition = 22;
    constexpr float kInterval = 60;
    // Put so that no install time the platform gives, however far off, overflows the distance to it.
    const auto isFirstDay = [] { return TarvennFile::getFirstInstallTime() > getTime() - kDay; };
    if (!TarvennAppConfig::getInstance()->isTestOpen(kName, true) || !isFirstDay()) return;

    const auto report = [this, isFirstDay](float) {
        // The app may stay open past the first day, so the task checks at each run and removes
        // itself.
        if (!isFirstDay()) return engine::Scheduler::getInstance()->unschedule(this, kName);
        TRInternalsetCustomInt(kUseCountPosition, _userData.totalUseCount);
    };
    engine::Scheduler::getInstance()->schedule(this, kName, report, kInterval);
}

}  // namespace gtuser2
