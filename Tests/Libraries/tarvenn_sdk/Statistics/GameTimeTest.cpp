/*
 * Checks how the monitor books play time and sessions to days counted from the first launch, and
 * what it derives from them. Time comes from a simulated clock: support::runFor lets the monitor
 * tick, while WallClock::advance moves the time without ticks, as if the game were not running.
 * State passes between runs through UserDefault keys, so tests write those keys before the monitor
 * is first asked for, or read them after a pause. Child processes give a case or an earlier run
 * its own monitor.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "../SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

constexpr const char* kPlayKey = "GameLoginAndPlayTimeVector";

class GameTime : public SdkFixture {
protected:
    /// The SDK's start stores the first launch before anything else.
    GameTime() {
        TarvennFile::getInstance()->getFirstLaunchSec();
        TarvennFile::getInstance()->getFirstLaunchMin();
    }

    static GameTimeDataMonitor& monitor() { return *GameTimeDataMonitor::getInstance(); }
    static engine::UserDefault& settings() { return *engine::UserDefault::getInstance(); }
    // Collects the seconds of day 0, day 1 and so on until a negative answer marks the first day
    // that is not stored. The length of the list is therefore part of what the tests compare: {30,
    // 0, 0} also says that three days exist.
    static std::vector<int> played(bool utc = false) {
        std::vector<int> days;
        for (int day = 0; monitor().getPlayTimeInDaySec(day, utc) >= 0; ++day)
            days.push_back(monitor().getPlayTimeInDaySec(day, utc));
        return days;
    }
};

TEST_F(GameTime, ForegroundTimeIsBookedInStepsOfFiveSecondsAndSavedAtAPause) {
    EXPECT_EQ(monitor().getTodaySessionCount(), 1);
    EXPECT_EQ(monitor().getCurrentSessionId(), "0_1");
    EXPECT_EQ(monitor().getCurrentSessionStartTime(), kNoon);
    support::runFor(22);
    // Ticks fall at 5, 10, 15 and 20 seconds; the last two seconds of the 22 have not filled a
    // step and are not booked, not even by the pause below.
    EXPECT_EQ(played(), std::vector<int>{20});
    EXPECT_EQ(monitor().getTodayPlayTimeSecUTC(), 20);
    EXPECT_EQ(settings().getIntegerForKey("GameDataTimeMonitorTodayPlayTime"), 20);

    monitor().onApplicationPause();
    EXPECT_EQ(settings().getStringForKey(kPlayKey), "[20]");
    // The pause has moved the 20 seconds into the stored list, so the snapshot goes back to 0.
    // Left at 20, it would look like the remains of a killed run at the next start.
    EXPECT_EQ(settings().getIntegerForKey("GameDataTimeMonitorTodayPlayTime"), 0);
    EXPECT_EQ(settings().getIntegerForKey("GDTM_LastLoginSec"), kNoon + 22);
}

TEST_F(GameTime, ASessionGoesOnWhenThePlayerIsBackWithinAnHour) {
    // An absence of exactly 3600 seconds still belongs to the old session, and one second more
    // opens the second.
    const struct {
        int away;
        int sessions;
    } cases[] = {{3600, 1}, {3601, 2}};
    for (const auto& c : cases) {
        support::runInChildProcess([&] {
            monitor().onApplicationPause();
            base::WallClock::advance(c.away);
            monitor().onApplicationResume();
            EXPECT_EQ(monitor().getTodaySessionCount(), c.sessions) << c.away;
            EXPECT_EQ(monitor().getLastForegroundSeconds(), c.away);
            EXPECT_EQ(monitor().getTotalSessionCountByRealDate(), c.sessions);
            std::_Exit(testing::Test::HasFailure());
        });
    }
}

TEST_F(GameTime, PlayOfARunKilledInTheForegroundGoesToTheDayItWasPlayedOn) {
    support::runInChildProcess([] {
        monitor();
        support::runFor(31);
        // Leaves with no pause, as a killed game does. Of the 31 seconds, the snapshot of the tick
        // at 30 is what the next run can find.
        std::_Exit(testing::Test::HasFailure());
    });
    // Moved before the parent first asks for the monitor, which thus starts on day 2, credits the
    // 30 seconds to day 0 and fills days 1 and 2 with zeros.
    base::WallClock::advance(2 * kDay);
    EXPECT_EQ(played(), (std::vector<int>{30, 0, 0}));
    EXPECT_EQ(played(true), (std::vector<int>{30, 0, 0}));
    EXPECT_EQ(settings().getStringForKey(kPlayKey), "[30, 0, 0]");
}

TEST_F(GameTime, AKilledRunsSnapshotRaisesOnlyTheDayOfItsLastTick) {
    // Today is install day 1; the snapshot is the running day's total as of the last tick of the killed run.
    const struct {
        const char* stored;
        int snapshot;
        long lastTick;
        const char* recovered;
    } cases[] = {
        {"[700, 0]", 30, kNoon + kDay + 5, "[700, 30]"},  // today, though an earlier day has play
        {"[700, 0]", 30, kNoon + 5, "[700, 0]"},          // below what day 0 stored
        {"[0, 0]", 30, kNoon + 5, "[30, 0]"},
        {"[700, 50]", 30, kNoon + kDay + 5, "[700, 50]"},
        {"[700, 0]", 0, kNoon + kDay + 5, "[700, 0]"},
    };
    base::WallClock::advance(kDay + 60);
    for (const auto& c : cases) {
        support::runInChildProcess([&] {
            settings().setStringForKey(kPlayKey, c.stored);
            settings().setIntegerForKey("GameDataTimeMonitorTodayPlayTime", c.snapshot);
            settings().setIntegerForKey("GDTM_LastGameTime", static_cast<int>(c.lastTick));
            monitor();
            EXPECT_EQ(settings().getStringForKey(kPlayKey), c.recovered) << c.stored << " " << c.lastTick;
            // A snapshot that stayed after the recovery would be applied again by a later start.
            EXPECT_EQ(settings().getIntegerForKey("GameDataTimeMonitorTodayPlayTime"), 0);
            std::_Exit(testing::Test::HasFailure());
        });
    }
}

TEST_F(GameTime, TheLastSessionAndTheLastPauseCountDaysBack) {
    support::runInChildProcess([] {
        EXPECT_LT(monitor().getLastLoginDay(false), 0) << "no pause was ever stored";
        EXPECT_EQ(monitor().getIntervalDayForLastSession(), 0) << "no earlier day has a session";
        // No tick runs during this jump, so the child opens no session for day 1: its session
        // stays on day 0 while its pause is stored on day 1. That is why the two answers below
        // differ.
        base::WallClock::advance(kDay + 100);
        monitor().onApplicationPause();
        std::_Exit(testing::Test::HasFailure());
    });
    base::WallClock::advance(3 * kDay);
    EXPECT_EQ(monitor().getTodaySessionCount(), 1);
    EXPECT_EQ(monitor().getIntervalDayForLastSession(), 3) << "the last session was on day 0";
    // This is the number of a day counted from the first launch, not a distance from today: the
    // pause was at one day and 100 seconds, hence 1, though today is day 3.
    EXPECT_EQ(monitor().getLastLoginDay(false), 1);
    EXPECT_EQ(monitor().getLastLoginDay(true), 1);
    monitor().onApplicationPause();
    base::WallClock::advance(3601);
    monitor().onApplicationResume();
    EXPECT_EQ(monitor().getIntervalDayForLastSession(), 0) << "today has two sessions";
    EXPECT_EQ(monitor().getLastLoginDay(false), 1) << "only a pause of an earlier run counts";
}

TEST_F(GameTime, DayChangesGoOnFromWhatEachDayHasStoredWhicheverWayTheClockMoves) {
    monitor();
    // Stops three seconds short of a full day, so that the tick at five seconds lands on day 1 and
    // has to choose between the two days.
    base::WallClock::advance(kDay - 3);
    support::runFor(5.5);
    EXPECT_EQ(played(), (std::vector<int>{5, 0})) << "the tick that crosses books its time to the old day";
    EXPECT_EQ(monitor().getTodaySessionCount(), 1) << "a new day, a new session";
    EXPECT_EQ(monitor().getTotalSessionCount(), 2);
    EXPECT_EQ(settings().getIntegerForKey("GameDataTimeMonitorTodayPlayTime"), 0);
    support::runFor(5);
    EXPECT_EQ(played(), (std::vector<int>{5, 5}));

    base::WallClock::advance(-kDay);
    // Back on day 0, two ticks run. The first sees the day change and books its five seconds to
    // day 1, the second books to day 0, which takes both from 5 to 10. Day 1 stays in the list
    // although the clock now stands before it.
    support::runFor(10);
    EXPECT_EQ(played(), (std::vector<int>{10, 10}));
    base::WallClock::advance(kDay);
    // The same in the other direction: one tick for day 0 and one for day 1 give 15 each. A total
    // that started from zero at a day change would lose the seconds stored earlier.
    support::runFor(10);
    EXPECT_EQ(played(), (std::vector<int>{15, 15}));
}

TEST_F(GameTime, TheDailyFiguresCountFromTheStoredDays) {
    base::WallClock::advance(3 * kDay);
    // Today is day 3, and the list already has a fifth entry. An entry that is no number reads as
    // 0.
    settings().setStringForKey(kPlayKey, "[600, 601, 0, 700, \"x\"]");
    EXPECT_EQ(played(), (std::vector<int>{600, 601, 0, 700, 0}));
    EXPECT_EQ(monitor().getActiveLoginDays(false), 3);
    // Day 0 has exactly ten minutes. It is not over them here, where 601 and 700 count, but it
    // does belong to the run in the next line, which is days 0 and 1.
    EXPECT_EQ(monitor().getDaysOverMinutes(10, false), 2);
    EXPECT_EQ(monitor().continuousLoginDayOverTimeBetween(0, 3, 10), 2);
    EXPECT_EQ(monitor().continuousLoginDayBetween(0, 4), 2);
    // A range that leaves the stored days 0 to 4 at either end gives -1, while a reversed range
    // inside them gives 0.
    EXPECT_EQ(monitor().continuousLoginDayBetween(-1, 2), -1);
    EXPECT_EQ(monitor().continuousLoginDayBetween(3, 2), 0);
    EXPECT_EQ(monitor().loginDaysBetween(0, 4, false), 3);
    EXPECT_EQ(monitor().loginDaysBetween(0, 5, false), -1);
    EXPECT_EQ(monitor().getTotalLoginDays(false), 3);
    EXPECT_FALSE(monitor().isLoginDay(-1));
    EXPECT_FALSE(monitor().isLoginDay(2));
    EXPECT_TRUE(monitor().isLoginDay(1));
    // Looks back from day 3 past the empty day 2 to day 1. The UTC figures do not come from the
    // list set above, so they find no earlier play and answer with today and 0 seconds.
    EXPECT_EQ(monitor().getTheDayAndTimeBeforeToday(), std::make_pair(1, 601));
    EXPECT_EQ(monitor().getTheDayAndTimeBeforeTodayUTC(), std::make_pair(3, 0));
}

TEST_F(GameTime, StoredCountsAndTimesAndAskedMinutesOfAnySizeGiveFiguresWithinAnInt) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    base::WallClock::advance(3 * kDay);
    settings().setStringForKey(kPlayKey, "[600, 601, 0, 700]");
    settings().setStringForKey("GameLoginAndSessionNum", "[2147483647, 2147483647, 0]");
    settings().setStringForKey("GameLoginAndSessionNumRealDate", "[2147483647, 5, 0]");
    settings().setIntegerForKey("GDTM_LastLoginSec", kLeast);
    EXPECT_EQ(monitor().getTotalSessionCount(), kMost);
    EXPECT_EQ(monitor().getTotalSessionCountByRealDate(), kMost);
    const int firstLaunch = TarvennFile::getInstance()->getFirstLaunchSec();
    // The difference needs 64 bits, as the least int minus a positive first launch lies below the
    // range of an int. The 2147483648 seconds of the least int alone make 24855 whole days.
    EXPECT_EQ(monitor().getLastLoginDay(false), static_cast<int>((int64_t{kLeast} - firstLaunch) / kDay));
    EXPECT_LT(monitor().getLastLoginDay(false), -24855) << "more than an int's seconds before the first launch";

    // Minutes from the rules: no day lasts the largest int of them, and every day lasts more than the least.
    const struct {
        int minutes, daysOver, longestRun;
    } asked[] = {{10, 2, 2}, {kMost, 0, 0}, {kMost / 60 + 1, 0, 0}, {kLeast, 4, 4}};
    for (const auto& a : asked) {
        SCOPED_TRACE(a.minutes);
        EXPECT_EQ(monitor().getDaysOverMinutes(a.minutes, false), a.daysOver);
        EXPECT_EQ(monitor().continuousLoginDayOverTimeBetween(0, 3, a.minutes), a.longestRun);
    }
}

TEST_F(GameTime, YesterdayRanksAmongTheActiveDaysBefore) {
    // Yesterday is day 2, the last entry. Its rank is the share of earlier active days with more
    // play: against 700 and 900, 650 gives 2 of 2 or 100, 800 gives 1 of 2 or 50, and 950 gives 0.
    const struct {
        const char* days;
        double rank;
    } cases[] = {
        {"[700, 900, 650]", 100}, {"[700, 900, 800]", 50},
        {"[700, 900, 950]", 0},   {"[0, 0, 700]", 100},  // yesterday is the only active day
        {"[700, 900, 500]", 100},
    };
    base::WallClock::advance(3 * kDay);
    for (const auto& c : cases) {
        support::runInChildProcess([&] {
            settings().setStringForKey(kPlayKey, c.days);
            EXPECT_EQ(monitor().getRankPercentForLastDay(false), c.rank) << c.days;
            std::_Exit(testing::Test::HasFailure());
        });
    }
}

}  // namespace
