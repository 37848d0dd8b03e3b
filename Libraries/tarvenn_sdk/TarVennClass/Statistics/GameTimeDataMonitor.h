#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// How long and on which days the user plays, and how many sessions they open. Foreground time is counted in steps of
/// 5 s and booked per install day (24-hour periods from the first launch) and per UTC day; sessions are counted per
/// install day and per calendar day. The figures are JSON arrays in the settings store, one element per day from the
/// first launch. Main thread only.
class GameTimeDataMonitor {
public:
    /// (day index, play seconds).
    using DayAndTime = std::pair<int, int>;

    /// At exit it books today's play time.
    static GameTimeDataMonitor* getInstance();

    // The SDK's lifecycle.
    void onApplicationPause();
    void onApplicationResume();
    void onLeverStartOrEnd();

    // Where `utc` is given, true is the UTC scale and false the install-day scale.
    /// Today, and every earlier day with play.
    int getTotalLoginDays(bool utc) const;
    /// Days with at least 600 s of play.
    int getActiveLoginDays(bool utc) const;
    /// Days with more than that many minutes of play.
    int getDaysOverMinutes(int minutes, bool utc) const;
    /// -1 outside the record.
    int getPlayTimeInDaySec(int day, bool utc) const;
    int getTodayPlayTimeSecUTC() const { return _todayPlayTimeUTC; }
    bool isLoginDay(int day) const;
    bool isLoginDayUTC(int day) const;
    // On the install-day scale, within [from, to]: -1 when from < 0 or to lies beyond today, 0 when from > to.
    int continuousLoginDayBetween(int from, int to) const;
    /// Days of at least that many minutes each.
    int continuousLoginDayOverTimeBetween(int from, int to, int minutes) const;
    int loginDaysBetween(int from, int to, bool utc) const;
    /// Where yesterday's play time ranks among the earlier days with at least 600 s: 0 the most, 100 the least.
    double getRankPercentForLastDay(bool utc) const;
    /// Days from the first launch to the last pause of an earlier run.
    int getLastLoginDay(bool utc) const;
    /// The latest day before today with play.
    DayAndTime getTheDayAndTimeBeforeToday() const { return _dayAndTimeBeforeToday(_playTime, _installDay); }
    DayAndTime getTheDayAndTimeBeforeTodayUTC() const { return _dayAndTimeBeforeToday(_playTimeUTC, _utcDay); }

    int getTodaySessionCount();
    int getTotalSessionCount() const;
    int getTodaySessionCountByRealDate();
    int getTotalSessionCountByRealDate() const;
    /// "day_count", as 3_2 for the second session of install day 3.
    std::string getCurrentSessionId();
    int64_t getCurrentSessionStartTime() const { return _sessionStartTime; }
    /// Between the last game time of the previous session check and that check.
    int getLastForegroundSeconds() const { return _lastForegroundSeconds; }
    /// Whole 24-hour periods since the first launch, as of the last 5 s tick.
    int getCurrentDayIndex() const { return _installDay; }
    int getIntervalDayForLastSession() const;

    /// Extends with zeros until it has index + 1 elements.
    static void resizeVector(std::vector<int>& days, int index);

private:
    GameTimeDataMonitor();
    ~GameTimeDataMonitor();

    void _tick(float dt);
    /// Writes today's two play values into their arrays, saves all four and clears the snapshots.
    void _saveToday();
    void _saveVectors() const;
    void _recoverSnapshots();
    void _countLoginDays();
    void _checkSession();
    void _checkSessionByRealDate();
    void _readTodayPlayTime();
    void _checkVectorSize();
    static DayAndTime _dayAndTimeBeforeToday(const std::vector<int>& days, int today);

    int _installDay = 0;
    int _todayPlayTime = 0;
    int _loginDays = 0;
    int64_t _lastPauseTime = 0;
    int64_t _lastGameTime = 0;
    int64_t _sessionStartTime = 0;
    int _lastForegroundSeconds = 0;
    int _utcDay = 0;
    int _todayPlayTimeUTC = 0;
    int _loginDaysUTC = 0;
    std::vector<int> _playTime;
    std::vector<int> _playTimeUTC;
    std::vector<int> _sessions;
    std::vector<int> _sessionsByRealDate;
};
