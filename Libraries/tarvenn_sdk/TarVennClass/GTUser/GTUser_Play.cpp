/*
 * Records levels and ad placements in today's statistics. addStartLevel() adds a list entry and
 * starts the level clock; _endLevel() stops the clock, counts the outcome and completes that entry
 * if the level is the one last started. The last started level and its outcome are also kept in
 * UserDefault, apart from the statistics. Placement counts are saved to the file without asking
 * for an upload.
 */
#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthLogSender.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using engine::UserDefault;

namespace gtuser2 {
namespace {

constexpr const char* kLastLevelKey = "user_data_gt_last_startLevel_201";
constexpr const char* kLastStateKey = "user_data_gt_last_startLevel_finishState_201";

/// By `FinishState`.
constexpr int GTDataDay::*kLevelCounters[] = {&GTDataDay::startLevelCount, &GTDataDay::winLevelCount,
                                              &GTDataDay::failLevelCount, &GTDataDay::replayLevelCount,
                                              &GTDataDay::quitLevelCount};

}  // namespace

void GTUser::addStartLevel(int level) {
    ad::AdWorthLogSender::getInstance()->onLevelStart(level);
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onLevelStart(level);
    // The calls above go out even when recording cannot begin; the counts and the level clock
    // below then stay untouched.
    if (!_beginRecording()) return;
    base::addToCount(_today().startLevelCount, 1, "levels started");
    _today().levelList.push_back({.level = level});
    _sendDataToServer();
    _lastStartLevel = {.level = level};
    _saveLastLevelInfo();
    _levelStartMs = base::WallClock::nowMs();
    _pauseStartMs = kNever;
    _levelPausedMs = 0;
}

void GTUser::_endLevel(int level, FinishState state, int moves, const Properties& properties) {
    // Taken before recording is asked for, because reading also stops the clock: an end that is
    // not recorded must stop it too. A second read for the same end would give 0.
    const int seconds = _getLevelSeconds();
    // The finish states past "started" are the analytics end types, won to quit.
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onLevelEnd(
        level, static_cast<vuzAnalytics::VuzGoogleAnalytics::ANA_LEVEL_END_TYPE>(state), seconds, moves, properties);
    if (!_beginRecording()) return;
    GTDataDay& today = _today();
    // The state is the index into kLevelCounters, so the table must keep the order of the enum.
    base::addToCount(today.*kLevelCounters[state], 1, "levels ended so");
    // An end reported for another level is still counted above, but leaves the entry of the last
    // started level as it was.
    if (level == _lastStartLevel.level) {
        if (!today.levelList.empty()) {
            today.levelList.back().finishState = state;
            today.levelList.back().seconds = seconds;
        }
        _lastStartLevel.finishState = state;
        _saveLastLevelInfo();
    }
    _sendDataToServer();
}

// Gives the whole seconds since the start, less the paused time, and resets the clock. A start at
// 10,000 ms, 5,000 ms of pauses and a time of 75,900 ms leave 60,900 ms, so 60. With no start on
// the clock the result is 0.
int GTUser::_getLevelSeconds() {
    const int64_t playedMs = _levelStartMs == kNever ? 0 : base::WallClock::nowMs() - _levelStartMs - _levelPausedMs;
    _levelStartMs = _pauseStartMs = kNever;
    _levelPausedMs = 0;
    return base::saturate<int>(playedMs / 1000);
}

void GTUser::_loadLastLevelInfo() {
    // With nothing stored, the level is -1 and its state unfinished.
    _lastStartLevel = {UserDefault::getInstance()->getIntegerForKey(kLastLevelKey, -1),
                       UserDefault::getInstance()->getIntegerForKey(kLastStateKey, kUnfinished)};
}

void GTUser::_saveLastLevelInfo() const {
    UserDefault::getInstance()->setIntegerForKey(kLastLevelKey, _lastStartLevel.level);
    UserDefault::getInstance()->setIntegerForKey(kLastStateKey, _lastStartLevel.finishState);
}

// The caller picks the counter by member pointer. Returns false, with nothing counted or saved,
// when the current day cannot be loaded.
bool GTUser::_countPlacement(void (GTDataDay::*count)(const std::string&), const std::string& name) {
    if (!_loadCurrentDayIndex()) return false;
    (_today().*count)(name);
    _saveToFile();
    return true;
}

void GTUser::shouldDisplayPlacement(const std::string& name) {
    TarvennFile::getInstance()->aASSN();
    // The display due is counted with or without a network; only with one is it counted again as
    // due online and reported to analytics.
    if (!_countPlacement(&GTDataDay::shouldDisplayPlacement, name) || !TarvennPlatform::isNetworkAvailable()) return;
    _countPlacement(&GTDataDay::netShouldDisplayPlacement, name);
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onInternetOKShouldShowAd(name);
}

void GTUser::cancelDisplayPlacement(const std::string& name) {
    if (TarvennPlatform::isNetworkAvailable()) _countPlacement(&GTDataDay::cancelDisplayPlacement, name);
}

void GTUser::hasDisplayPlacement(const std::string& name, bool houseAd, const std::string& /*sourceKey*/) {
    if (!_loadCurrentDayIndex()) return;
    _today().hasDisplayPlacement(name);
    // A house ad is counted on top of the display above, not in place of it.
    if (houseAd) _today().tarvennDisplayPlacement(name);
    base::addToCount(_userData.totalAdShow, 1, "ads shown");
    _saveToFile();
}

std::pair<int, int> GTUser::getInterShouldShowCount(const std::vector<std::string>& names) {
    std::pair<int, int> totals;
    if (!_loadCurrentDayIndex()) return totals;
    for (const auto& [index, day] : _userData.days) {
        // Stopping here relies on the days coming in ascending order of index; days past today
        // stay out of the totals.
        if (index > _todayIndex) break;
        // A name that the caller lists twice is counted twice.
        for (const std::string& name : names) {
            const auto found = day.placements.find(name);
            if (found == day.placements.end()) continue;
            base::addToCount(totals.first, found->second.shouldDisplayCount, "the placements' displays due");
            base::addToCount(totals.second, found->second.netShouldDisplayCount, "the placements' displays due online");
        }
    }
    return totals;
}

}  // namespace gtuser2
