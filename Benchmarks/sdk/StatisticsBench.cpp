// The local histories at the size of an install two years old: what a level start and end cost the main thread, and
// what the slowest question to each history costs.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/Json.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "host/DesktopJava.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTDataUser.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LevelActionStatistics.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LocalEventLogDB.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

// These sizes are tied to numbers below: 15 attempts a day match the fixed 10 wins and 5 failures,
// and a figure title repeats the days and the ad shows.
constexpr int kDays = 730;
constexpr int kAdShows = 50000;
constexpr int kAttemptsPerDay = 15;
constexpr long kDay = 86400;
/// Noon UTC of the last day that the user statistics record.
constexpr long kNow = 20000 * kDay + kDay / 2;
// The first day counts as day 0, so going 729 days back gives 730 recorded days. Both ends,
// 1,665,057,600 and 1,728,043,200, fit a 32-bit int, which the casts below rely on.
constexpr long kFirstLaunch = kNow - (kDays - 1) * kDay;
constexpr int kLevelType = 3;

using Query = std::pair<const char*, std::function<void()>>;

/// Two years of play: user statistics for every day, the play-time arrays, the level attempts, the ad displays and
/// the event log, all in the stores that a real install would have.
void fillTheHistories() {
    host::installDesktopJava();
    // The clock is set before this function fills the stores and sets up the monitors, so that
    // those that read the time see the last recorded day.
    base::WallClock::setSeconds(kNow);
    auto* file = TarvennFile::getInstance();
    file->setFirstLaunchSec(static_cast<int>(kFirstLaunch));
    file->setFirstLaunchMin(static_cast<int>(kFirstLaunch / 60));
    file->setLevelStatisticsUser(true);

    gtuser2::GTDataUser user;
    user.firstLoginTime = static_cast<int>(kFirstLaunch);
    for (int index = 0; index < kDays; ++index) {
        gtuser2::GTDataDay& day = user.days[index];
        day.isActive = true;
        day.gameTime = 1500;
        day.gameCount = 3;
        day.startLevelCount = kAttemptsPerDay;
        day.winLevelCount = 10;
        day.failLevelCount = 5;
        for (int attempt = 0; attempt < kAttemptsPerDay; ++attempt) {
            // Every third attempt fails: 0, 3, 6, 9 and 12, which makes the 5 failures and 10 wins
            // set above. Levels overlap from day to day: day 0 covers 0 to 14, day 1 covers 10 to
            // 24.
            day.levelList.push_back({index * 10 + attempt, attempt % 3 == 0 ? gtuser2::kFailed : gtuser2::kWon, 95});
        }
        for (const char* placement : {"level_end", "home_video", "free_gold"}) {
            // Called for its effect, with the result dropped: three placements of 20 calls each
            // make 60 for the day.
            for (int shown = 0; shown < 20; ++shown) day.hasDisplayPlacement(placement);
        }
    }
    auto* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(gtuser2::GTDataUser::kKey, user.toJsonString());

    // One equal entry for each day. Play time and sessions are each stored under two keys with the
    // same content.
    base::Json::Array played(kDays, base::Json(1500));
    base::Json::Array sessions(kDays, base::Json(3));
    settings->setStringForKey("GameLoginAndPlayTimeVector", base::Json(played).dump(base::Json::Style::Spaced));
    settings->setStringForKey("GameLoginAndPlayTimeVector_UTC", base::Json(played).dump(base::Json::Style::Spaced));
    settings->setStringForKey("GameLoginAndSessionNum", base::Json(sessions).dump(base::Json::Style::Spaced));
    settings->setStringForKey("GameLoginAndSessionNumRealDate", base::Json(sessions).dump(base::Json::Style::Spaced));

    // Called before the inserts, which expect the tables level_action, ad_show and event_log to
    // exist and do not create them.
    LevelActionStatistics::getInstance();
    TarvennAdStatistics::getInstance();
    db::LocalEventLogDB::getInstance();
    auto& database = *SQLiteManager::getInstance();
    // The recursive query yields i from 0 to the bound limit, 10,949, so 10,950 rows. With no
    // column list, the six values must follow the column order of level_action. Attempts start
    // 86,400 / 15 = 5,760 seconds apart and end 95 seconds later. Launch and spacing are bound
    // twice because each ? takes its own value.
    database.insertData(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO level_action SELECT ? + i * ?, ? + i * ? + 95, ?, 1 + i % 3000, 2 + i % 2, 95 FROM n;",
        {int64_t{kDays * kAttemptsPerDay - 1}, int64_t{kFirstLaunch}, int64_t{kDay / kAttemptsPerDay},
         int64_t{kFirstLaunch}, int64_t{kDay / kAttemptsPerDay}, int64_t{kLevelType}});
    // Spreads 50,000 shows over 729 days; the integer division cuts the spacing from 1,259.7 to
    // 1,259 seconds. The last row falls 36,859 seconds before now, which is after UTC midnight, so
    // the current day has rows too. Dividing by 10.0 keeps the fraction of worth, which runs from
    // 0 to 9.6.
    database.insertData(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO ad_show (time_stamp, type, platform, worth, priority, bid) "
        "SELECT ? + i * ?, i % 3, 'admob', (i % 97) / 10.0, i % 5, i % 2 FROM n;",
        {int64_t{kAdShows - 1}, int64_t{kFirstLaunch}, int64_t{(kDays - 1) * kDay / kAdShows}});
    // 2,000 events an hour apart cover about the first 83 days.
    database.insertData(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
        "INSERT INTO event_log (time_stamp, type) SELECT ? + i * 3600, 101 FROM n;",
        {int64_t{kFirstLaunch}});

    // Set up after the stores are written, since anything read from them earlier would lack the
    // two years.
    gtuser2::GTUser::getInstance()->setup(kLevelType);
    GameTimeDataMonitor::getInstance();
}

/// The slowest of the questions, in reference frames; it is named on standard error.
double slowest(const std::vector<Query>& queries) {
    const double referenceFrame = bench::referenceFrameSeconds();
    fillTheHistories();
    double worst = 0;
    const char* worstName = "";
    // Each question is timed on the same filled stores. A tie keeps the earlier name, and an empty
    // list gives 0 with an empty name.
    for (const auto& [name, query] : queries) {
        const double frames = bench::secondsPerCall(query) / referenceFrame;
        if (frames > worst) std::tie(worst, worstName) = std::pair(frames, name);
    }
    std::fprintf(stderr, "slowest: %s\n", worstName);
    return worst;
}

const bench::Figure levelStartAndEnd(
    "a level start and end, 730 days and 50,000 ad shows recorded, in reference frames", bench::atMost(3), [] {
        const double referenceFrame = bench::referenceFrameSeconds();
        fillTheHistories();
        auto* statistics = TarvennLevelStatistics::getInstance();
        int level = 0;
        const double seconds = bench::secondsPerCall([&] {
            // Walks through 1 to 3,000 and wraps. The stored attempts use the same levels, so each
            // level played starts out with three or four rows.
            level = level % 3000 + 1;
            statistics->levelStart_statistics(kLevelType, level);
            // Start and end lie one second apart. From noon the clock has 43,200 such steps before
            // the UTC day changes.
            base::WallClock::advance(1);
            statistics->levelFinish_statistics(kLevelType, level, 20, 1500, 3, 2, 9, "", {});
            // Between levels frames pass, and with them the answers of the records.
            engine::Scheduler::getInstance()->update(0);
        });
        return seconds / referenceFrame;
    });

const bench::Figure adShowQuery("the slowest ad-show history query, in reference frames", bench::atMost(5), [] {
    // Fetched before the histories are filled; the questions run later, inside slowest, once the
    // rows are there.
    auto* ads = TarvennAdStatistics::getInstance();
    // Whole division drops the half day: 1,728,043,200 becomes 1,728,000,000, the midnight before.
    // The first question thus covers the 30 days up to that midnight.
    const int today = static_cast<int>(kNow / kDay * kDay);
    return slowest({
        {"queryInterVideoShowCount", [=] { ads->queryInterVideoShowCount(today - 30 * kDay, today); }},
        {"getAvgPriceOfAdShow", [=] { ads->getAvgPriceOfAdShow(ad::INTERSTITIAL, 100); }},
        {"getAvgPriceOfAdShowAfterRegister", [=] { ads->getAvgPriceOfAdShowAfterRegister(ad::VIDEO, 100); }},
        {"getAvgPriceOfAdShowAfterRegisterInDays",
         [=] { ads->getAvgPriceOfAdShowAfterRegisterInDays(ad::INTERSTITIAL, 1, 7); }},
        {"getMaxPriceOfAdShow", [=] { ads->getMaxPriceOfAdShow(ad::VIDEO, -1); }},
        {"getMaxPriceOfBeginAdShow", [=] { ads->getMaxPriceOfBeginAdShow(ad::INTERSTITIAL, 50); }},
        {"getHistoryMaxPriceOfAdShow", [=] { ads->getHistoryMaxPriceOfAdShow(ad::INTERSTITIAL); }},
        {"getAvgPriceOfTodayBeginAdSHow", [=] { ads->getAvgPriceOfTodayBeginAdSHow(ad::INTERSTITIAL, 5); }},
        {"getMaxPriceOfTodayBeginAdShow", [=] { ads->getMaxPriceOfTodayBeginAdShow(ad::VIDEO, 5); }},
        {"queryAdShowCount", [=] { ads->queryAdShowCount(ad::INTERSTITIAL); }},
        {"queryAdShowDays", [=] { ads->queryAdShowDays(); }},
        {"queryAdShowCountInDay", [=] { ads->queryAdShowCountInDay(ad::VIDEO); }},
    });
});

const bench::Figure levelQuery("the slowest level-action history query, in reference frames", bench::atMost(5), [] {
    auto* levels = LevelActionStatistics::getInstance();
    // The names just label the output, so the second overload of getTotalLevelPlayTime carries a
    // mark of its own. The time bounds passed below span the first launch to now.
    return slowest({
        {"getLevelCountInDay", [=] { levels->getLevelCountInDay(); }},
        {"getLevelCountInDayUTC", [=] { levels->getLevelCountInDayUTC(); }},
        {"getLevelFinishedDays", [=] { levels->getLevelFinishedDays(); }},
        {"getSessionLevelCount", [=] { levels->getSessionLevelCount(); }},
        {"getTotalLevelPlayTime", [=] { levels->getTotalLevelPlayTime(); }},
        {"getTotalLevelPlayTime(range)", [=] { levels->getTotalLevelPlayTime(1, 500); }},
        {"getTotalLevelOpenNum", [=] { levels->getTotalLevelOpenNum(kFirstLaunch, kNow); }},
        {"getTotalLevelFinishNum", [=] { levels->getTotalLevelFinishNum(kFirstLaunch, kNow); }},
        {"getTotalLevelFinishDistinctNum", [=] { levels->getTotalLevelFinishDistinctNum(kFirstLaunch, kNow); }},
        {"getLastLevelAction", [=] { levels->getLastLevelAction(20); }},
    });
});

const bench::Figure timeQuery("the slowest play-time or event-log query, in reference frames", bench::atMost(5), [] {
    // Here each question fetches its object when it runs. Fetching GameTimeDataMonitor at this
    // point could create it before fillTheHistories has written the play-time arrays.
    return slowest({
        {"getRankPercentForLastDay", [] { GameTimeDataMonitor::getInstance()->getRankPercentForLastDay(false); }},
        {"getDaysOverMinutes", [] { GameTimeDataMonitor::getInstance()->getDaysOverMinutes(10, true); }},
        {"continuousLoginDayOverTimeBetween",
         [] { GameTimeDataMonitor::getInstance()->continuousLoginDayOverTimeBetween(0, kDays - 1, 10); }},
        {"getTotalSessionCount", [] { GameTimeDataMonitor::getInstance()->getTotalSessionCount(); }},
        {"countGTLogin", [] { db::LocalEventLogDB::getInstance()->countGTLogin(static_cast<int>(kNow)); }},
    });
});

}  // namespace
