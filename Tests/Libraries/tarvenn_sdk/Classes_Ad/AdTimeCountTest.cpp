/*
 * Drives the in-game clock singleton with a wall clock moved by hand, and checks both the seconds
 * it reports and the total it stores under one UserDefault key. The first clock() call creates the
 * instance and starts its counting, so a test makes that call before pass(). Destroying the
 * instance stands for the end of a run: the next clock() call starts again from the stored total.
 * Pause and resume, level marks and the banner mark are then played against that time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "base/Json.h"
#include "engine/core/UserDefault.h"
#include "support/Sandbox.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdTimeCountUtils.h"

namespace {

using ad::AdTimeCountUtils;

constexpr const char* kTotalKey = "AdTimeCountUtils_InGameTimeTotal_savekey";

class AdTimeCount : public SdkFixture {
protected:
    // The singleton outlives a test, so it is dropped on both sides; otherwise one test's running
    // seconds would leak into the next.
    AdTimeCount() { AdTimeCountUtils::destroyInstance(); }
    ~AdTimeCount() override { AdTimeCountUtils::destroyInstance(); }

    static AdTimeCountUtils& clock() { return *AdTimeCountUtils::getInstance(); }
    // The fallback of -1 tells a key that was not written apart from a stored total of 0.
    static int stored() { return engine::UserDefault::getInstance()->getIntegerForKey(kTotalKey, -1); }
    static void pass(double seconds) { base::WallClock::advance(seconds); }
};

TEST_F(AdTimeCount, OnlyForegroundTimeCountsAndTheTotalOutlivesTheRun) {
    clock();
    pass(40);
    EXPECT_EQ(clock().getInGameTimeTotal(), 0) << "nothing stored yet";
    EXPECT_EQ(clock().getInGameTimeTotalNow(), 40);
    EXPECT_EQ(stored(), -1) << "the first write is the first pause";

    clock().onAppPause();
    EXPECT_EQ(stored(), 40);
    pass(3600);
    clock().onAppResume();
    // A repeated resume with no pause between must leave the count alone: 40 s before the pause
    // and 5 s after it make 45.
    clock().onAppResume();
    pass(5);
    EXPECT_EQ(clock().getInGameTimeTotalNow(), 45) << "an hour in the background adds nothing";

    // No pause comes before this, so the 5 s since the resume are not stored, and the 2 s below
    // pass with no instance to count them. The new run therefore starts at 40, and adding 10
    // writes 50 at once.
    AdTimeCountUtils::destroyInstance();
    pass(2);
    EXPECT_EQ(clock().getInGameTimeTotalNow(), 40) << "a new run goes on from what was stored";
    clock().addInGameTimeTotal(10);
    EXPECT_EQ(stored(), 50);
}

TEST_F(AdTimeCount, ALevelCountsWhenItLastsLongerThanFiveSeconds) {
    EXPECT_EQ(clock().getLastLevelTime(), 30) << "before any level";
    struct Case {
        double seconds;
        int lastLevelTime;
    };
    // The order of the cases matters, because a level that is too short keeps the value of the one
    // before. 12 is taken, 5 and 0 leave it at 12, and 6 is the first whole second over the limit.
    for (const Case& level : {Case{12, 12}, Case{5, 12}, Case{0, 12}, Case{6, 6}, Case{90, 90}}) {
        clock().setLevelStartTime();
        pass(level.seconds);
        clock().countLevelStartTime();
        EXPECT_EQ(clock().getLastLevelTime(), level.lastLevelTime) << level.seconds << " s";
    }
}

TEST_F(AdTimeCount, ALevelOfNegativeLengthIsReportedAndLeavesTheLastLevelTime) {
    base::Json::Object active{{"ANA_kOnFacebookBannerBid", true}};
    support::writeAsset("sdk_event.json", base::Json(base::Json::Object{{"activated", active}}).dump());
    clock();
    pass(100);
    clock().setLevelStartTime();
    pass(20);
    clock().countLevelStartTime();
    clock().setLevelStartTime();
    // The clock goes back during the second level, which began at 100 + 20 = 120 and ends at 70.
    // The report carries the start as old_time and 70 - 120 = -50 as the length, while the last
    // level time stays at 20.
    pass(-50);
    clock().countLevelStartTime();
    EXPECT_EQ(clock().getLastLevelTime(), 20);
    std::vector<base::Json> reports;
    for (const Arguments& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
        if (std::get<std::string>(call[0]) == "ANA_kOnFacebookBannerBid") {
            reports.push_back(base::Json::parse(std::get<std::string>(call[1])));
        }
    }
    ASSERT_EQ(reports.size(), 1u);
    const base::Json& properties = reports[0];
    EXPECT_EQ(properties["old_time"].asInt(), 120);
    EXPECT_EQ(properties["last_lvl_time"].asInt(), -50);
}

TEST_F(AdTimeCount, LevelsAndTheBannerCountPastTheEndOfAnInt) {
    constexpr int kMost = std::numeric_limits<int>::max();
    // A multiple of 2^32 vanishes when a value is cut to 32 bits, so the total expected below
    // would come out short if it were held in an int.
    constexpr double kThreeWraps = 3.0 * 4294967296.0;
    // A stored total at the end of an int, then a clock moved forward by three turns of 32 bits.
    for (const double jump : {0.0, kThreeWraps}) {
        SCOPED_TRACE(jump);
        // The key must be set before the next clock() call, since a new instance takes its
        // starting total from it.
        engine::UserDefault::getInstance()->setIntegerForKey(kTotalKey, kMost);
        AdTimeCountUtils::destroyInstance();
        clock();
        pass(10 + jump);
        clock().setLevelStartTime();
        clock().setFacebookShowTime(true);
        pass(12);
        clock().countLevelStartTime();
        EXPECT_EQ(clock().getLastLevelTime(), 12);
        EXPECT_EQ(clock().getFacebookShowTime(), 12);
        EXPECT_EQ(clock().getInGameTimeTotalNow(), int64_t{kMost} + 22 + static_cast<int64_t>(jump));
        clock().onAppPause();
        EXPECT_EQ(stored(), kMost) << "the total is stored at the end of an int, where it wrapped below 0 and was lost";

        // The next run starts from the stored end and goes on counting.
        AdTimeCountUtils::destroyInstance();
        clock().setLevelStartTime();
        pass(7);
        clock().countLevelStartTime();
        EXPECT_EQ(clock().getLastLevelTime(), 7);
    }
}

TEST_F(AdTimeCount, SecondsAddedPastTheEndOfTheTotalStopThere) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    // Where long has 64 bits, the first call already reaches the limit and the second would
    // overflow without the clamp.
    clock().addInGameTimeTotal(std::numeric_limits<long>::max());
    clock().addInGameTimeTotal(std::numeric_limits<long>::max());
    EXPECT_EQ(clock().getInGameTimeTotal(), kMost) << "where the sum overflowed below 0 and the total was lost";
    pass(10);
    EXPECT_EQ(clock().getInGameTimeTotalNow(), kMost);
    // The total in memory is held at the 64-bit limit, but the stored copy is an int and is held
    // at the int limit.
    EXPECT_EQ(stored(), std::numeric_limits<int>::max());
}

TEST_F(AdTimeCount, TheBannerMarkCountsUntilItIsCleared) {
    // With no mark set the getter gives this large number instead of 0. The 7 s before the mark do
    // not count later.
    EXPECT_EQ(clock().getFacebookShowTime(), 9999999);
    pass(7);
    clock().setFacebookShowTime(true);
    pass(30);
    EXPECT_EQ(clock().getFacebookShowTime(), 30);
    clock().onAppPause();
    pass(600);
    clock().onAppResume();
    EXPECT_EQ(clock().getFacebookShowTime(), 30) << "in-game time, not wall-clock time";
    clock().setFacebookShowTime(false);
    EXPECT_EQ(clock().getFacebookShowTime(), 9999999);
}

}  // namespace
