/*
 * Keeps the seconds of play and the number of sessions for each day since the first launch, and
 * answers questions about login days, streaks and rank from them. Play time is held by days
 * counted from the launch and by UTC days, sessions by launch days and by date. The constructor
 * loads the arrays and starts a five-second tick that raises the running totals and stores them as
 * snapshots. _saveToday writes the whole arrays at pauses, day changes and exit, and the next
 * launch recovers what only a snapshot held. Session checks compare the clock with the last game
 * time that ticks and pauses store.
 */
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "base/Json.h"
#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaskPool.h"
#include "engine/core/UserDefault.h"
#include "fmt/format.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

constexpr const char* kPlayTimeKey = "GameLoginAndPlayTimeVector";
constexpr const char* kPlayTimeUTCKey = "GameLoginAndPlayTimeVector_UTC";
constexpr const char* kSessionsKey = "GameLoginAndSessionNum";
constexpr const char* kSessionsByRealDateKey = "GameLoginAndSessionNumRealDate";
constexpr const char* kSnapshotKey = "GameDataTimeMonitorTodayPlayTime";
constexpr const char* kSnapshotUTCKey = "GameDataTimeMonitorTodayPlayTime_UTC";
constexpr const char* kLastPauseKey = "GDTM_LastLoginSec";
constexpr const char* kLastGameTimeKey = "GDTM_LastGameTime";
constexpr const char* kSessionStartKey = "GDTM_CurrentSessionStartTime";
constexpr const char* kTickKey = "GameDataTimeMonitor_ScheduleCountUserLoginAndPlayTime";

constexpr int kTickSeconds = 5;
constexpr int kActiveDaySeconds = 600;
/// Back in the game within this many seconds, the session goes on.
constexpr int kSessionGapSeconds = 3600;
constexpr int kDaySeconds = 86400;
constexpr int kMinutesPerDay = 1440;
constexpr int kSecondsPerMinute = 60;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

int64_t now() {
    return TarvennTool::getCurTimeSec();
}

int installDayIndex() {
    // The floor of 0 keeps the result usable as an array index when the clock stands before the
    // first launch.
    return std::max(0, TarvennTool::getIntervalDayForFirstLaunch() - 1);
}
int utcDayIndex() {
    return std::max(0, TarvennTool::getIntervalDayForFirstLaunchUTC());
}

/// The install day and the UTC day that a moment lies in.
int installDayIndexOf(int64_t seconds) {
    // Install days are spans of 1440 minutes from the minute of the first launch, not calendar
    // days. With a first launch at minute 1000, second 150,000 is minute 2500, and (2500 - 1000) /
    // 1440 gives day 1.
    const int64_t days =
        (seconds / kSecondsPerMinute - TarvennFile::getInstance()->getFirstLaunchMin()) / kMinutesPerDay;
    return base::saturate<int>(std::max<int64_t>(0, days));
}
int utcDayIndexOf(int64_t seconds) {
    return std::max(0, TarvennTool::getIntervalDayForFirstLaunchUTC(seconds));
}

std::vector<int> readDays(const char* key) {
    const base::Json stored = base::Json::parse(settings().getStringForKey(key));
    std::vector<int> days;
    for (const base::Json& day : stored.asArray()) days.push_back(day.asInt());
    return days;
}

void writeDays(const char* key, const std::vector<int>& days) {
    settings().setStringForKey(key, base::Json(days).dump(base::Json::Style::Spaced));
}

bool inside(const std::vector<int>& days, int day) {
    return day >= 0 && day < static_cast<int>(days.size());
}

/// The longest run of days in [from, to] that pass.
template <typename Passes>
int longestRun(const std::vector<int>& days, int from, int to, Passes passes) {
    // A range that leaves the array gives -1, which callers can tell from 0, no passing day. For
    // the seconds {700, 0, 650, 900} and a test for more than 0, the run goes 1, 0, 1, 2 and the
    // result is 2.
    if (from < 0 || to >= static_cast<int>(days.size())) return -1;
    int longest = 0;
    int run = 0;
    for (int day = from; day <= to; ++day) {
        run = passes(days[day]) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

/// The minutes that the ad rules ask for, in seconds: in 64 bits, as the rules may ask for any int.
int64_t secondsOf(int minutes) {
    return int64_t{minutes} * kSecondsPerMinute;
}

/// The stored days' counts summed, stopping at the ends of an int: each day is any int that the save holds.
int sumOfCounts(const std::vector<int>& days) {
    return std::accumulate(days.begin(), days.end(), 0, base::addSaturated<int>);
}

int countLoginDays(const std::vector<int>& days, int today, int previous) {
    if (!inside(days, today)) return previous;
    // Today counts even before its first second of play is booked; an earlier day needs at least
    // one second. {30, 0, 45, 0} with today at 3 gives 1 + 2 = 3.
    return 1 + static_cast<int>(
                   std::count_if(days.begin(), days.begin() + today, [](int seconds) { return seconds >= 1; }));
}

}  // namespace

GameTimeDataMonitor* GameTimeDataMonitor::getInstance() {
    static GameTimeDataMonitor* const instance = [] {
        // A static object, so that its destructor books the play time at exit. It is made after the settings store,
        // and so goes before it, and after the background tasks, which read it as they check the ad rules, have ended.
        static GameTimeDataMonitor monitor;
        engine::TaskPool::finishBeforeTeardown();
        return &monitor;
    }();
    return instance;
}

GameTimeDataMonitor::GameTimeDataMonitor() {
    _installDay = installDayIndex();
    _utcDay = utcDayIndex();
    _lastPauseTime = settings().getSecondsForKey(kLastPauseKey);

    _playTime = readDays(kPlayTimeKey);
    _playTimeUTC = readDays(kPlayTimeUTCKey);
    _sessions = readDays(kSessionsKey);
    _sessionsByRealDate = readDays(kSessionsByRealDateKey);
    resizeVector(_playTime, _installDay);
    resizeVector(_sessions, _installDay);
    resizeVector(_playTimeUTC, _utcDay);
    resizeVector(_sessionsByRealDate, std::max(0, TarvennTool::getIntervalDayForFirstLaunchByRealDate()));

    // The recovery may raise a day's seconds, so it comes before the arrays are saved, the login
    // days counted and today's totals taken from them.
    _recoverSnapshots();
    _saveVectors();
    _countLoginDays();
    _todayPlayTime = _playTime[_installDay];
    _todayPlayTimeUTC = _playTimeUTC[_utcDay];

    auto* scheduler = engine::Scheduler::getInstance();
    scheduler->unschedule(this, kTickKey);
    scheduler->schedule(
        this, kTickKey, [this](float dt) { _tick(dt); }, static_cast<float>(kTickSeconds));

    // Both checks need the last game time of the previous run, which the first tick overwrites.
    // They come after _saveVectors, so a session counted here reaches the settings with the next
    // save.
    _checkSession();
    _checkSessionByRealDate();
}

GameTimeDataMonitor::~GameTimeDataMonitor() {
    // The tick's callback holds `this`, so it has to go before the object does.
    engine::Scheduler::getInstance()->unschedule(this, kTickKey);
    _saveToday();
    settings().flush();
}

void GameTimeDataMonitor::resizeVector(std::vector<int>& days, int index) {
    // Arrays only grow: when the clock is set back, the later days keep their values. Index 3 on
    // an array of two makes four entries, the new ones 0.
    if (index >= static_cast<int>(days.size())) days.resize(index + 1, 0);
}

void GameTimeDataMonitor::_recoverSnapshots() {
    // The snapshot is the running day's total as of the last tick before the app was killed; it belongs to the day
    // that the last tick's time lies in.
    const int64_t lastGameTime = settings().getSecondsForKey(kLastGameTimeKey);
    const auto recover = [&](const char* key, std::vector<int>& days, int today, int (*dayOf)(int64_t)) {
        const int snapshot = settings().getIntegerForKey(key, 0);
        const int day = lastGameTime > 0 ? dayOf(lastGameTime) : today;
        resizeVector(days, day);
        // The snapshot is a total, not an addition, so it replaces a smaller value: 300 stored and
        // a snapshot of 420 give 420. If the array was saved after the last tick, nothing changes.
        if (snapshot != 0 && days[day] < snapshot) days[day] = snapshot;
        // Cleared once used, or a later launch could book it to another day.
        settings().setIntegerForKey(key, 0);
    };
    recover(kSnapshotKey, _playTime, _installDay, installDayIndexOf);
    recover(kSnapshotUTCKey, _playTimeUTC, _utcDay, utcDayIndexOf);
}

void GameTimeDataMonitor::_saveVectors() const {
    writeDays(kPlayTimeKey, _playTime);
    writeDays(kPlayTimeUTCKey, _playTimeUTC);
    writeDays(kSessionsKey, _sessions);
    writeDays(kSessionsByRealDateKey, _sessionsByRealDate);
}

// Writes the running totals into the days that _installDay and _utcDay name, so it must run before
// either index moves. The snapshots are zeroed after the arrays are written; if the app ends in
// between, the recovery finds a snapshot no greater than the stored day and adds nothing.
void GameTimeDataMonitor::_saveToday() {
    resizeVector(_playTime, _installDay);
    resizeVector(_playTimeUTC, _utcDay);
    _playTime[_installDay] = _todayPlayTime;
    _playTimeUTC[_utcDay] = _todayPlayTimeUTC;
    _saveVectors();
    settings().setIntegerForKey(kSnapshotKey, 0);
    settings().setIntegerForKey(kSnapshotUTCKey, 0);
}

void GameTimeDataMonitor::_countLoginDays() {
    _loginDays = countLoginDays(_playTime, _installDay, _loginDays);
    _loginDaysUTC = countLoginDays(_playTimeUTC, _utcDay, _loginDaysUTC);
}

void GameTimeDataMonitor::_tick(float /*dt*/) {
    // Each tick counts as five seconds whatever time really passed. The ones that cross midnight
    // go to the old day, as the indexes move further down.
    base::addToCount(_todayPlayTime, kTickSeconds, "the install day's seconds of play");
    base::addToCount(_todayPlayTimeUTC, kTickSeconds, "the UTC day's seconds of play");
    resizeVector(_playTime, _installDay);
    resizeVector(_playTimeUTC, _utcDay);
    _playTime[_installDay] = _todayPlayTime;
    _playTimeUTC[_utcDay] = _todayPlayTimeUTC;
    settings().setIntegerForKey(kSnapshotKey, _todayPlayTime);
    settings().setIntegerForKey(kSnapshotUTCKey, _todayPlayTimeUTC);
    settings().setSecondsForKey(kLastGameTimeKey, now());

    // A new day, or the clock set back to an earlier one: the arrays are saved, so the snapshots go, and play goes on
    // from what the day has stored.
    const int installDay = installDayIndex();
    const int utcDay = utcDayIndex();
    // One changed index is enough to save both arrays, and the save still uses the old indexes;
    // after the switch the old day's total would land on the new day.
    if (installDay != _installDay || utcDay != _utcDay) _saveToday();
    if (installDay != _installDay) {
        const bool later = installDay > _installDay;
        _installDay = installDay;
        resizeVector(_playTime, _installDay);
        _todayPlayTime = _playTime[_installDay];
        // The last game time was stored just above, so the gap is about zero, but a new day's
        // count is still 0 and _checkSession therefore opens a session. A clock set back opens
        // none.
        if (later) _checkSession();
    }
    if (utcDay != _utcDay) {
        _utcDay = utcDay;
        resizeVector(_playTimeUTC, _utcDay);
        _todayPlayTimeUTC = _playTimeUTC[_utcDay];
    }
    _countLoginDays();
}

void GameTimeDataMonitor::_checkSession() {
    _lastGameTime = settings().getSecondsForKey(kLastGameTimeKey);
    resizeVector(_sessions, _installDay);
    const int64_t time = now();
    _lastForegroundSeconds = _lastGameTime > 0 ? base::saturate<int>(time - _lastGameTime) : 0;
    // The reference is taken after the resize, which may move the elements.
    int& today = _sessions[_installDay];
    // With the last game time at 10,000, a return at 13,600 goes on with the session and one at
    // 13,601 starts a new one. The first check of a day starts one whatever the gap. A clock set
    // back gives a negative gap and so continues the session.
    if (time - _lastGameTime <= kSessionGapSeconds && today != 0) {
        _sessionStartTime = settings().getSecondsForKey(kSessionStartKey);
        return;
    }
    base::addToCount(today, 1, "the day's sessions");
    _sessionStartTime = time;
    settings().setSecondsForKey(kSessionStartKey, time);
}

// Applies the same gap rule to the calendar date's count, but leaves the session's start time
// alone, which belongs to _checkSession.
void GameTimeDataMonitor::_checkSessionByRealDate() {
    const int64_t lastGameTime = settings().getSecondsForKey(kLastGameTimeKey);
    const int day = std::max(0, TarvennTool::getIntervalDayForFirstLaunchByRealDate());
    resizeVector(_sessionsByRealDate, day);
    int& today = _sessionsByRealDate[day];
    if (now() - lastGameTime <= kSessionGapSeconds && today != 0) return;
    base::addToCount(today, 1, "the day's sessions by date");
}

void GameTimeDataMonitor::_readTodayPlayTime() {
    _todayPlayTime = inside(_playTime, _installDay) ? _playTime[_installDay] : 0;
    _todayPlayTimeUTC = inside(_playTimeUTC, _utcDay) ? _playTimeUTC[_utcDay] : 0;
}

void GameTimeDataMonitor::_checkVectorSize() {
    resizeVector(_playTime, _installDay);
    resizeVector(_sessions, _installDay);
    resizeVector(_playTimeUTC, _utcDay);
    resizeVector(_sessionsByRealDate, std::max(0, TarvennTool::getIntervalDayForFirstLaunchByRealDate()));
}

// Storing the last game time here makes the session gap run from the pause. The _lastPauseTime
// member keeps what the constructor read, so getLastLoginDay goes on answering for the time before
// this launch.
void GameTimeDataMonitor::onApplicationPause() {
    _saveToday();
    const int64_t time = now();
    settings().setSecondsForKey(kLastPauseKey, time);
    settings().setSecondsForKey(kLastGameTimeKey, time);
}

void GameTimeDataMonitor::onApplicationResume() {
    // Neither check writes the last game time, so both see the same gap; a tick before them would
    // shrink it to nearly zero.
    _checkSession();
    _checkSessionByRealDate();
}

void GameTimeDataMonitor::onLeverStartOrEnd() {
    _saveToday();
}

int GameTimeDataMonitor::getTotalLoginDays(bool utc) const {
    return utc ? _loginDaysUTC : _loginDays;
}

int GameTimeDataMonitor::getActiveLoginDays(bool utc) const {
    const auto& days = utc ? _playTimeUTC : _playTime;
    return static_cast<int>(std::ranges::count_if(days, [](int seconds) { return seconds >= kActiveDaySeconds; }));
}

int GameTimeDataMonitor::getDaysOverMinutes(int minutes, bool utc) const {
    const auto& days = utc ? _playTimeUTC : _playTime;
    // Strictly more than the minutes: a day of exactly 600 seconds fails for 10 minutes here,
    // while getActiveLoginDays and continuousLoginDayOverTimeBetween accept it.
    return static_cast<int>(std::ranges::count_if(days, [&](int seconds) { return seconds > secondsOf(minutes); }));
}

int GameTimeDataMonitor::getPlayTimeInDaySec(int day, bool utc) const {
    const auto& days = utc ? _playTimeUTC : _playTime;
    return inside(days, day) ? days[day] : -1;
}

bool GameTimeDataMonitor::isLoginDay(int day) const {
    TRASSERT(inside(_playTime, day), "Day index is wrong");
    return inside(_playTime, day) && _playTime[day] != 0;
}

bool GameTimeDataMonitor::isLoginDayUTC(int day) const {
    return inside(_playTimeUTC, day) && _playTimeUTC[day] != 0;
}

int GameTimeDataMonitor::continuousLoginDayBetween(int from, int to) const {
    return longestRun(_playTime, from, to, [](int seconds) { return seconds > 0; });
}

int GameTimeDataMonitor::continuousLoginDayOverTimeBetween(int from, int to, int minutes) const {
    return longestRun(_playTime, from, to, [&](int seconds) { return seconds >= secondsOf(minutes); });
}

int GameTimeDataMonitor::loginDaysBetween(int from, int to, bool utc) const {
    const auto& days = utc ? _playTimeUTC : _playTime;
    // As in longestRun, -1 marks a range outside the array, and a `from` after `to` gives 0.
    if (from < 0 || to >= static_cast<int>(days.size())) return -1;
    int count = 0;
    for (int day = from; day <= to; ++day) count += days[day] > 0;
    return count;
}

double GameTimeDataMonitor::getRankPercentForLastDay(bool utc) const {
    const auto& days = utc ? _playTimeUTC : _playTime;
    const int today = utc ? _utcDay : _installDay;
    std::vector<std::pair<int, int>> active;
    for (int day = 0; day < today && day < static_cast<int>(days.size()); ++day) {
        if (days[day] >= kActiveDaySeconds) active.emplace_back(day, days[day]);
    }
    // Longest play comes first, so yesterday's position runs from 0% for the longest day to 100%
    // for the shortest. With 600, 1200 and 900 seconds on days 0 to 2 and today at 3, yesterday's
    // 900 is at position 1 of 0 to 2, which gives 50. Days of equal length have no fixed order
    // among themselves.
    std::ranges::sort(active, std::greater{}, &std::pair<int, int>::second);
    const auto yesterday = std::ranges::find(active, today - 1, &std::pair<int, int>::first);
    // With yesterday the only active day there is nothing to rank it against.
    if (today == 0 || active.size() < 2 || yesterday == active.end()) return 100;
    return static_cast<double>(yesterday - active.begin()) / static_cast<double>(active.size() - 1) * 100;
}

int GameTimeDataMonitor::getLastLoginDay(bool utc) const {
    const int64_t first = TarvennFile::getInstance()->getFirstLaunchSec();
    // The UTC count divides each time first and so counts midnights, while the other counts full
    // 24-hour spans. A first launch at 80,000 and a pause at 90,000 give 1 here and 0 below.
    if (utc) return base::saturate<int>(_lastPauseTime / kDaySeconds - first / kDaySeconds);
    return base::saturate<int>((_lastPauseTime - first) / kDaySeconds);
}

// Walks back from yesterday to the latest day with play. If there is none, it returns today itself
// with its seconds, so a returned day equal to `today` means that no earlier day was found.
GameTimeDataMonitor::DayAndTime GameTimeDataMonitor::_dayAndTimeBeforeToday(const std::vector<int>& days, int today) {
    for (int day = std::min(today, static_cast<int>(days.size())) - 1; day >= 0; --day) {
        if (days[day] > 0) return {day, days[day]};
    }
    return {today, inside(days, today) ? days[today] : 0};
}

int GameTimeDataMonitor::getTodaySessionCount() {
    // An array that does not reach today makes _checkSession extend it, which keeps the index
    // below valid; the call may count a session as well.
    if (!inside(_sessions, _installDay)) _checkSession();
    return _sessions[_installDay];
}

int GameTimeDataMonitor::getTotalSessionCount() const {
    return sumOfCounts(_sessions);
}

int GameTimeDataMonitor::getTodaySessionCountByRealDate() {
    const int day = TarvennTool::getIntervalDayForFirstLaunchByRealDate();
    if (day < 0) return 0;
    // The tick does not follow the calendar date, so a new date's entry may first be made here,
    // with its first session.
    if (!inside(_sessionsByRealDate, day)) _checkSessionByRealDate();
    return _sessionsByRealDate[day];
}

int GameTimeDataMonitor::getTotalSessionCountByRealDate() const {
    return sumOfCounts(_sessionsByRealDate);
}

std::string GameTimeDataMonitor::getCurrentSessionId() {
    // The second session of install day 3, counted from 0, gives "3_2".
    return fmt::format("{}_{}", _installDay, getTodaySessionCount());
}

int GameTimeDataMonitor::getIntervalDayForLastSession() const {
    // More than one session today means that the previous one was today too. Otherwise the search
    // goes back: on install day 7 with the last earlier session on day 4 the result is 3. 0 also
    // comes back when no earlier day has a session.
    if (inside(_sessions, _installDay) && _sessions[_installDay] > 1) return 0;
    for (int day = std::min(_installDay, static_cast<int>(_sessions.size())) - 1; day >= 0; --day) {
        if (_sessions[day] > 0) return _installDay - day;
    }
    return 0;
}
