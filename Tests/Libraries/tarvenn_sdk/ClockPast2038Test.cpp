// The SDK's times at the instants where 32 bits of seconds run out: 8 s before and 2 s after 2038-01-19 03:14:08 UTC,
// on 2040-06-01, and on 2106-03-01, past the end of unsigned 32 bits too. Each instant is a fresh install of its own.

#include "SdkFixture.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LevelActionStatistics.h"
#include "tarvenn_sdk/TarVennClass/net/ServerSendController.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

// At noon for the last two, so that the hundred seconds before them lie in their UTC day.
constexpr int64_t kInstants[] = {2'147'483'640, 2'147'483'650, 2'222'164'800, 4'296'888'000};
constexpr int kLevelType = 7;

class ClockPast2038 : public SdkFixture, public testing::WithParamInterface<int64_t> {
protected:
    int64_t instant() const { return GetParam(); }
    static TarvennFile& file() { return *TarvennFile::getInstance(); }
    static LevelActionStatistics& levels() { return *LevelActionStatistics::getInstance(); }

    static std::vector<LevelAction> rows() {
        std::vector<LevelAction> all;
        SQLiteManager::getInstance()->getDataInfo(
            "SELECT * FROM level_action ORDER BY start_time;",
            [&](auto columns, auto) { LevelActionStatistics::queryFunction(columns, all); });
        return all;
    }
};

TEST_P(ClockPast2038, TheFirstLaunchIsKeptAndDatesTheInstall) {
    support::LogCapture log;
    base::WallClock::setSeconds(instant());
    support::runInChildProcess([&] {
        EXPECT_EQ(file().getFirstLaunchSec(), instant());
        EXPECT_EQ(file().getFirstLaunchMin(), instant() / 60);
    });
    base::WallClock::advance(2 * kDay + 10);
    support::runInChildProcess([&] {
        EXPECT_EQ(file().getFirstLaunchSec(), instant());
        EXPECT_EQ(file().getFirstLaunchMin(), instant() / 60);
        EXPECT_EQ(TarvennTool::getIntervalSecForFirstLaunch(), 2 * kDay + 10);
        EXPECT_EQ(TarvennTool::getIntervalDayForFirstLaunch(), 3);
    });
    EXPECT_EQ(log.count("before 1970"), 0);
}

TEST_P(ClockPast2038, AnUploadWaitsItsGapAndNoLonger) {
    // An install four days old, whose last upload went 200 s before the instant.
    base::WallClock::setSeconds(instant() - 4 * kDay);
    file().getFirstLaunchSec();
    auto* throttle = ServerSendController::getInstance();
    base::WallClock::setSeconds(instant() - 200);
    throttle->onSendSuccess(ServerSendController::USER_STATISTICS);
    base::WallClock::advance(299);
    EXPECT_FALSE(throttle->isSendCheckOk(ServerSendController::USER_STATISTICS));
    base::WallClock::advance(1);
    EXPECT_TRUE(throttle->isSendCheckOk(ServerSendController::USER_STATISTICS));
}

TEST_P(ClockPast2038, LevelsAndSessionsAcrossTheInstantCountAndLast) {
    base::WallClock::setSeconds(instant() - 100);
    file().getFirstLaunchSec();
    auto* sessions = GameTimeDataMonitor::getInstance();
    // Four levels of 30 s, each begun 40 s after the one before: at the first two instants the third spans 2^31 s.
    for (int level = 1; level <= 4; ++level) {
        levels().levelActionHandle(kLevelType, level, LEVEL_STATE_START);
        base::WallClock::advance(30);
        levels().levelActionHandle(kLevelType, level, LEVEL_STATE_WIN);
        base::WallClock::advance(10);
    }
    EXPECT_EQ(levels().getLevelCountInDayUTC(), 4);
    EXPECT_EQ(levels().getSessionLevelCount(), 4);
    EXPECT_EQ(levels().getTotalLevelPlayTime(), 120);
    const auto played = rows();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[2].startTime, instant() - 20);
    EXPECT_EQ(played[2].endTime, instant() + 10);
    EXPECT_EQ(played[2].playTime, 30);

    sessions->onApplicationPause();
    base::WallClock::advance(3000);
    sessions->onApplicationResume();
    EXPECT_EQ(sessions->getLastForegroundSeconds(), 3000);
    EXPECT_EQ(sessions->getCurrentSessionStartTime(), instant() - 100);
    EXPECT_EQ(sessions->getTodaySessionCount(), 1);
    base::WallClock::advance(3601);
    sessions->onApplicationPause();
    base::WallClock::advance(3601);
    sessions->onApplicationResume();
    EXPECT_EQ(sessions->getTodaySessionCount(), 2);
    EXPECT_EQ(sessions->getCurrentSessionStartTime(), instant() + 60 + 3000 + 3601 + 3601);
}

INSTANTIATE_TEST_SUITE_P(Instants, ClockPast2038, testing::ValuesIn(kInstants));

}  // namespace
