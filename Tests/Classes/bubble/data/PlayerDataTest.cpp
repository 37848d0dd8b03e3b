/*
 * Checks the player's progress, lives, items and booster statistics, chiefly across restarts. A
 * child process plays one launch and ends; what the next process then reads can only come from the
 * save files and UserDefault. The parent therefore must not touch a singleton before the child has
 * run, or it would answer from its own memory. Time comes from WallClock, which the tests set, and
 * several checks compare the saved bytes themselves to hold the file format.
 */
#include <gmock/gmock.h>

#include <limits>

#include <fmt/ranges.h>

#include "base/Clock.h"
#include "base/Files.h"
#include "bubble/data/CoreFunc_Progress.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/data/SuperPropsStatistics.h"
#include "bubble/data/UnlimitedLevel.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble/data/proto/ProtoSuperProps.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

using base::WallClock;
using engine::UserDefault;
using support::runInChildProcess;
using namespace std::string_literals;

namespace {

// Midday UTC in seconds since 1970, and a whole number of half hours, so remainders of the
// half-hour wait for a life are easy to follow.
constexpr int kNoon = 1704110400;

MPlayerData& player() {
    return *MPlayerData::getInstance();
}

ItemModule& items() {
    return *ItemModule::getInstance();
}

// A file that cannot be read gives the text "no file", so a failed comparison shows that at once
// instead of an empty string.
std::string savedBytes(const std::string& file) {
    return base::readFile(CoreFunc::getWritablePath() + file).value_or("no file");
}

TEST(MPlayerData, ProgressSurvivesARestartInItsFileFormat) {
    WallClock::setSeconds(100);
    runInChildProcess([] {
        gtuser2::GTUser::getInstance()->setup(44);
        player().init();
        EXPECT_EQ(player().getLastLevel(), 0);
        MPlayerData::saveProgress(4, 1500, 3);
        // Read straight after saveProgress, so progress is on disk without waiting for the game to
        // go to the background. The score is a varint: 0xDC 0x0B is 92 + 11 * 128 = 1500.
        EXPECT_EQ(savedBytes("ffulinfo.dat"), "\x0A\x09\x08\x04\x12\x05\x08\x03\x10\xDC\x0B");
        MPlayerData::saveProgress(1, 900, 3);
        // A later result replaces the earlier one even when it is worse, so level 1 ends with 1
        // star and 200.
        MPlayerData::saveProgress(1, 200, 1);
        // One past the highest level with a result, 4; finishing level 1 afterwards does not move
        // it back.
        EXPECT_EQ(player().getLastLevel(), 5);

        // A negative level is ignored. The failures are a list by level, which is why the saved
        // bytes begin with an empty record for level 0 before the 2 of level 1.
        player().setLevelFailedTimes(-1, 9);
        player().setLevelFailedTimes(1, 2);
        player().registeredNotification();
        player().setColorBlindnessMode(true);
        player().setWinComboCount(6);
        player().addTotalSkill();
        WallClock::setSeconds(101);
        engine::EventDispatcher::getInstance()->dispatch("CustomEvent_AppEnterBackground");
    });
    // The s suffix is needed because the bytes contain zeros, at which a plain literal would end.
    // 0x64 and 0x65 are 100 and 101, the clock at init() and when the game went to the background.
    EXPECT_EQ(savedBytes("archived_for_userdata.dat"),
              "\x0A\x00\x0A\x02\x08\x02\x10\x01\x18\x01\x20\x64\x28\x65\x32\x04\x08\x00\x10\x01\x38\x06"s);
    EXPECT_EQ(player().getLastLevel(), 5);
    EXPECT_EQ(player().getUserLevel(1), (MPlayerLevel{1, 200}));
    EXPECT_EQ(player().getUserLevel(2), MPlayerLevel());
    EXPECT_EQ(player().getLevelFailedTimes(1), 2);
    EXPECT_EQ(player().getLastLoginTime(), 101);
    EXPECT_EQ(player().getTotalSkill(), 1);
}

TEST(SaveFiles, DamagedOnesAreNamedAndPlayGoesOnFromWhatWasLeft) {
    runInChildProcess([] {
        player().setWinComboCount(6);
        MPlayerData::saveProgress(4, 1500, 3);
        CoreFunc::getItem(ItemProp_Gold, 250);
        UnlimitedLevel::getInstance()->saveData(9000, 0);
        SuperPropsStatistics::getInstance()->onUseReborn(1);
    });
    const std::string files[] = {"archived_for_userdata.dat", "ffulinfo.dat", "file_for_item_module.dat",
                                 "file_inlimitedLevel.dat", "data_file_super_props.dat"};
    // A further record that breaks off after its first byte, with no kept copy to stand in.
    for (const std::string& file : files) {
        // The added record announces 127 bytes (0x7F) and only one follows, so parsing fails at
        // the end, after everything sound has been read. The kept copy is removed because it would
        // otherwise replace the damaged file and hide what is tested here.
        support::writeFile(CoreFunc::getWritablePath() + file, savedBytes(file) + "\x0A\x7F\x08");
        std::filesystem::remove(base::keptCopyOf(CoreFunc::getWritablePath() + file));
    }

    // Capturing starts before the first use of a singleton in this process, since the damage is
    // reported as the file is read.
    const support::LogCapture log;
    EXPECT_EQ(player().getWinComboCount(), 6);
    EXPECT_EQ(player().getUserLevel(4), (MPlayerLevel{3, 1500}));
    EXPECT_EQ(items().getGoldCoins(), 250);
    // Fetched only so that it reads its file and reports the damage.
    UnlimitedLevel::getInstance();
    SuperPropsStatistics::getInstance()->onUseReborn(1);
    // The count went on from the 1 that was saved before the damage to 2, and the file written
    // back no longer has the broken tail.
    EXPECT_EQ(savedBytes("data_file_super_props.dat"), "\x0A\x02\x18\x02");
    for (const std::string& file : files) EXPECT_GE(log.count(file), 1) << file;
}

TEST(MPlayerData, LivesGrowBackBetweenLaunches) {
    // A life takes 1800 s. After 4000 s two have grown and 400 s of the next wait are over; 99000
    // s would give 55, but growth stops at 5. A count already above 5 is left alone. A stamp 5500
    // s ahead of the clock counts as three lives less, held at 0, with -100 s left over. For the
    // last case, 1799 is the remainder of kNoon - 1.
    const struct {
        int stored;
        int64_t secondsAway;
        int lives, secondsWaited;
    } cases[] = {
        {2, 4000, 4, 400},
        {2, 99000, 5, 0},
        {5, 2000, 5, 200},
        {7, 10, 7, 10},
        {1, -5500, 0, -100},
        // Stamped before 1970, which is damage: read as 1970, far enough back to grow every life.
        {2, kNoon + 2'000'000'000LL, 5, 1799},
    };
    WallClock::setSeconds(kNoon);
    for (const auto& c : cases) {
        runInChildProcess([&] {
            SCOPED_TRACE(c.secondsAway);
            UserDefault::getInstance()->setIntegerForKey("UserData_PlayerLife", c.stored);
            // The earliest stamp among the cases is -2000000000, which still fits the int that
            // UserDefault takes.
            UserDefault::getInstance()->setIntegerForKey("UserData_PlayerLifeTime",
                                                         static_cast<int>(kNoon - c.secondsAway));
            // Asked before getLifeTime, whose stamp is expected to have moved on by the lives
            // grown: 400 s ago, not 4000.
            EXPECT_EQ(player().getLife(), c.lives);
            EXPECT_EQ(kNoon - player().getLifeTime(), c.secondsWaited);
        });
    }
}

TEST(MPlayerData, LivesGrowBackAcrossTheEndOf32BitsOfSeconds) {
    // 8 s before and 2 s after 2038-01-19 03:14:08 UTC, in 2040, and in 2106 past unsigned 32 bits too: lives lost
    // 10 s before the instant, then a launch at the instant and each hour after. A life grows back each half hour.
    constexpr int64_t kInstants[] = {2'147'483'640, 2'147'483'650, 2'222'164'800, 4'296'888'000};
    constexpr int64_t kHour = 3600;
    struct Launch {
        int64_t after;  // the instant
        int lives;
        int64_t stamp;  // after the instant, where lives are short
    };
    // An hour after the instant 3610 s have passed: two lives and 10 s over, so three lost leave 2
    // + 2 = 4 and a stamp 10 s before the hour. The following hour starts from that stamp and
    // again has 3610 s, enough to fill up. The 10 s must not be lost between launches.
    const struct {
        int lost;
        Launch launches[3];
    } cases[] = {
        {1, {{0, 4, -10}, {kHour, 5, 0}, {2 * kHour, 5, 0}}},
        {3, {{0, 2, -10}, {kHour, 4, kHour - 10}, {2 * kHour, 5, 0}}},
    };
    for (const int64_t instant : kInstants) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << instant << ", " << c.lost << " lost");
            WallClock::setSeconds(instant - 10);
            runInChildProcess([&] {
                // The store outlives each child, so without this a case would start from the lives
                // that the one before it left.
                UserDefault::getInstance()->setIntegerForKey("UserData_PlayerLife", 5);
                player().subLife(c.lost);
                EXPECT_EQ(player().getLifeTime(), instant - 10);
            });
            for (const Launch& launch : c.launches) {
                // Set before the child starts, so that it finds this time from its very first
                // reading.
                WallClock::setSeconds(instant + launch.after);
                runInChildProcess([&] {
                    EXPECT_EQ(player().getLife(), launch.lives) << launch.after;
                    // With full lives no wait is running, so the stamp is not checked.
                    if (launch.lives < 5) {
                        EXPECT_EQ(player().getLifeTime(), instant + launch.stamp) << launch.after;
                    }
                });
            }
        }
    }
}

TEST(MPlayerData, OnlyTheFirstLostLifeStartsTheWaitAndNoneIsOwed) {
    WallClock::setSeconds(kNoon);
    runInChildProcess([] {
        EXPECT_EQ(player().getLife(), 5);
        WallClock::advance(10);
        player().subLife(1);
        WallClock::advance(10);
        // Four lives are left and five are taken: the count stops at 0, not -1, so no later life
        // goes to pay a debt. The stamp stays at the first loss, 10 s after noon, because the wait
        // was already running.
        player().subLife(5);
        EXPECT_EQ(player().getLifeTime(), kNoon + 10);
    });
    EXPECT_EQ(player().getLife(), 0);
}

TEST(MPlayerData, AGiftOfLivesStopsAtTheHighestCountRatherThanWrap) {
    WallClock::setSeconds(kNoon);
    runInChildProcess([] {
        // A count set directly may exceed the 5 at which growth stops, and a later launch does not
        // cut it back.
        player().setLife(std::numeric_limits<int>::max());
        player().addLife(1);
        EXPECT_EQ(player().getLife(), std::numeric_limits<int>::max());
    });
    // As stored.
    EXPECT_EQ(player().getLife(), std::numeric_limits<int>::max());
}

// The boosters ever used and the revivals are counted by 1 from what the saves hold: the highest int stays there,
// and a count below zero, which the game never writes, counts on from none with a line, where the one wrapped and
// the other was counted on from the damage.
TEST(MPlayerData, CountsRaisedFromASaveStopAtTheTopAndCountOnFromNoneBelowZero) {
    constexpr int kMost = std::numeric_limits<int>::max();
    const struct {
        int stored, raised;
    } cases[] = {{kMost, kMost}, {-7, 1}, {std::numeric_limits<int>::min(), 1}, {4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        runInChildProcess([&] {
            ProtoSuperProps::UserData saved;
            saved.mutable_reborn()->set_win10_count(c.stored);
            saved.mutable_reborn()->set_other_count(c.stored);
            CoreFunc::protobufSave("data_file_super_props.dat", &saved);
            UserDefault::getInstance()->setIntegerForKey("playdata_totalSkill", c.stored);
            const support::LogCapture log;

            player().addTotalSkill();
            EXPECT_EQ(player().getTotalSkill(), c.raised);
            // The wins in a row decide which counter a revival raises: below the target it is
            // other_count, at the target win10_count. Both are set here so that each counter is
            // raised once.
            SuperPropsModule::getInstance()->setWinCount(0);
            SuperPropsStatistics::getInstance()->onUseReborn(1);
            SuperPropsModule::getInstance()->setWinCount(SuperPropsModule::getInstance()->getTarget());
            SuperPropsStatistics::getInstance()->onUseReborn(1);
            ASSERT_TRUE(CoreFunc::protobufLoad("data_file_super_props.dat", &saved));
            EXPECT_EQ(saved.reborn().other_count(), c.raised);
            EXPECT_EQ(saved.reborn().win10_count(), c.raised);
            // One line for each of the three damaged counts: the boosters used and the two kinds
            // of revival.
            EXPECT_EQ(log.count("below zero"), c.stored < 0 ? 3 : 0);
        });
    }
    // The store keeps what the last case left, 4 raised by 1, so this figure depends on the order
    // of the cases.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("playdata_totalSkill"), 5);
}

TEST(MPlayerData, InfiniteLivesProtectTheCountAndRunOutWhileAway) {
    WallClock::setSeconds(kNoon);
    runInChildProcess([] {
        player().setLife(2);
        player().setInfinitLifeCD(100);
        // While lives are infinite, none of the next three calls may reach the count: getLife()
        // shows 5, and the 2 set before comes back once the time has run out.
        player().subLife(1);
        player().addLife(-1);
        player().setLife(0);
        EXPECT_EQ(player().getLife(), 5);
    });
    WallClock::advance(30);
    // The time away is taken off as the state is loaded: 100 - 30 = 70. From there on each tick
    // takes one second, though the clock stands still.
    EXPECT_EQ(player().getInfinitLifeCD(), 70);
    for (int tick = 0; tick < 70; ++tick) player().onTimerIntervalPerSeconds();
    EXPECT_EQ(player().getLife(), 2);
    // The countdown is not stored at every tick. The last write was at tick 62, with 70 - 62 = 8
    // left, so the store lags behind the running value.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("InitLifeExpiredTimeCD"), 8);  // of the 62nd tick
}

// Only the setter stores a countdown, and never one below 0: a stored one below is damage, and reads as run out.
TEST(MPlayerData, AStoredInfiniteCountdownBelowZeroReadsAsRunOut) {
    const std::pair<int, int> cases[] = {{100, 99}, {0, 0}, {-5, 0}, {std::numeric_limits<int>::min(), 0}};
    WallClock::setSeconds(kNoon);
    for (const auto& [stored, afterATick] : cases) {
        runInChildProcess([&] {
            SCOPED_TRACE(stored);
            support::LogCapture log;
            // Stored this very second, so that no time has passed to count it down as the game returns.
            UserDefault::getInstance()->setIntegerForKey("InitLifeExpiredTimeCD", stored);
            UserDefault::getInstance()->setStringForKey("InitLifeExpiredTimeCDSet", std::to_string(kNoon));
            // Reads the stored values just written. The lowest int would overflow if the tick
            // below took 1 from it, so it has to become 0 before that.
            player().initInfinityLifeTime();
            player().onTimerIntervalPerSeconds();
            EXPECT_EQ(player().getInfinitLifeCD(), afterATick);
            EXPECT_EQ(player().isInfinitLifeExpired(), afterATick == 0);
            EXPECT_EQ(log.count("InitLifeExpiredTimeCD") > 0, stored < 0);
        });
    }
}

TEST(MPlayerData, AReturnCountsAsALaunchAfterAnHourOrOnANewDay) {
    WallClock::setSeconds(kNoon);
    gtuser2::GTUser::getInstance()->setup(44);
    player().init();
    // The returns build on each other, so the launches are running totals. An absence of exactly
    // 3600 s adds none; one second more does.
    const std::pair<int, int> cases[] = {{3600, 1}, {3601, 2}, {12 * 3600, 3}};
    for (const auto& [secondsAway, launches] : cases) {
        engine::EventDispatcher::getInstance()->dispatch("CustomEvent_AppEnterBackground");
        WallClock::advance(secondsAway);
        engine::EventDispatcher::getInstance()->dispatch("CustomEvent_AppEnterForeground");
        EXPECT_EQ(player().getDayLaunchTimes(0), launches);
    }
    // By now 50401 s, about 14 hours, have passed since noon and midnight UTC is behind, yet the
    // launches were still counted under index 0.
    EXPECT_EQ(player().getDayLaunchTimes(1), 0);
}

TEST(MPlayerData, TheDebugUnlockReplacesAllResults) {
    MPlayerData::saveProgress(9, 1, 1);
    int announced = -1;
    player().setUnlockListener([&](int level) { announced = level; });
    player().unLockLevel(4, 2);
    // The argument is a number of levels, while levels count from 0, so four unlocked make 3 the
    // last. Had the result of level 9 been kept, the last would be 10.
    EXPECT_EQ(player().getLastLevel(), 3);
    EXPECT_EQ(player().getUserLevel(2), (MPlayerLevel{2, 1000}));
    EXPECT_EQ(announced, 3);

    const support::LogCapture log;
    // A request this large is cut to 100000 levels, which makes 99999 the last, and the cut is
    // logged.
    player().unLockLevel(INT_MAX, 1);
    EXPECT_EQ(player().getLastLevel(), 99'999);
    EXPECT_EQ(log.count("2147483647 levels cannot be unlocked at once; 100000 are"), 1);
}

// A count stops at the largest int, and a gain and a change of the same item are summed without wrapping.
TEST(ItemModule, ACountStopsAtTheLargestInt) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    const ItemModule::Amounts gains{{ItemProp_Bomb, kLargest}};
    // The gain and the change name the same item, so their sum is twice the largest int, which as
    // an int would wrap to -2 and leave no bombs at all.
    items().exchangeItems(IAPPlacement_Home, ItemProp_Bomb, kLargest, &gains);
    EXPECT_EQ(items().getItemCount(ItemProp_Bomb), kLargest);
    items().exchangeItems(IAPPlacement_Home, ItemProp_Bomb, 1);
    EXPECT_EQ(items().getItemCount(ItemProp_Bomb), kLargest);
    items().exchangeItems(IAPPlacement_Home, ItemProp_Bomb, -kLargest);
    EXPECT_EQ(items().getItemCount(ItemProp_Bomb), 0);
}

// The gold that a change and a gain ask for together is booked with the statistics as it is asked, up to an int's
// ends: two amounts near the largest int were booked as two gold spent, and two near the least as none at all.
TEST(ItemModule, BooksTheGoldAskedForUpToAnIntsEnds) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    gtuser2::GTUser& user = *gtuser2::GTUser::getInstance();
    user.setup(44);
    // The reports to the statistics are logged at Debug level, so the capture has to include that
    // level.
    const support::LogCapture log(base::LogLevel::Debug);
    const int spent = user.getUserTotalCostGems();

    const ItemModule::Amounts most{{ItemProp_Gold, kLargest}};
    items().exchangeItems(IAPPlacement_Home, ItemProp_Gold, kLargest, &most);
    EXPECT_EQ(log.count("gt2-update-gem: 2147483647"), 1);
    EXPECT_EQ(user.getUserTotalCostGems(), spent) << "gold won is no gold spent";

    const ItemModule::Amounts least{{ItemProp_Gold, kLeast}};
    // Together the two ask for -4294967296, which is booked as the least int. Its opposite does
    // not fit an int either, so the total spent stops at the largest.
    items().exchangeItems(IAPPlacement_Home, ItemProp_Gold, kLeast, &least);
    EXPECT_EQ(log.count("gt2-update-gem: -2147483648"), 1);
    EXPECT_EQ(user.getUserTotalCostGems(), kLargest) << "as much spent as an int holds";
    EXPECT_EQ(items().getGoldCoins(), 0);
}

TEST(ItemModule, ExchangesSumClampAnnounceAndReport) {
    int notices = 0;
    const engine::ScopedListener listener("CustomEvent_ItemUpdated", [&](auto&) { ++notices; });
    const support::LogCapture log(base::LogLevel::Debug);

    const ItemModule::Amounts gains{{ItemProp_Bomb, 3}, {ItemProp_Gold, 500}};
    items().exchangeItems(IAPPlacement_Home, ItemProp_Bomb, 1, &gains);
    // The delta joins the change of 1 and the gain of 3 of the same item. The gains follow as
    // id-count pairs, 2 being the bomb and 5 the gold.
    EXPECT_EQ(log.count("gt2-update-cos: place:3, cost:2, delta:4, level:0, gets:2-3;5-500"), 1);
    items().exchangeItems(IAPPlacement_Power, ItemProp_Gold, -900);
    // Only 500 gold was there, so the item report gives the -500 that was really taken, while the
    // gem report below gives the -900 asked for.
    EXPECT_EQ(log.count("gt2-update-power: place:10, cost:5, delta:-500,"), 1);
    EXPECT_EQ(log.count("gt2-update-gem: -900"), 1);
    items().exchangeItems(IAPPlacement_None, ItemProp_None, 0, nullptr, true, 0.5f, 9);
    EXPECT_EQ(log.count("gt2-update-pay: place:0, shopId:9, price:0.500000,"), 1);
    CoreFunc::useItem(ItemProp_Bomb, 1);
    CoreFunc::getItem(ItemProp_Bomb, 0);

    EXPECT_EQ(notices, 4);
    // Item 2 is saved with 1 + 3 - 1 = 3. Item 5 is saved without a count, because protobuf leaves
    // out a zero. The last two bytes mark the old inventory as taken over.
    EXPECT_EQ(savedBytes("file_for_item_module.dat"), "\x0A\x04\x08\x02\x10\x03\x0A\x02\x08\x05\x10\x01");
}

TEST(ItemModule, TakesOverTheOldInventoryOnce) {
    runInChildProcess([] {
        // The old inventory is text of id-count pairs under a UserDefault key: three of item 1 and
        // 250 gold.
        UserDefault::getInstance()->setStringForKey("UserData_ItemModule_ItemsCnt", "1-3;5-250");
        EXPECT_EQ(items().getGoldCoins(), 250);
        CoreFunc::useItem(ItemProp_Gold, 50);
    });
    // A second takeover would bring back 250 or add to what is left; 200 shows that the save file
    // now counts.
    EXPECT_EQ(items().getGoldCoins(), 200);
    EXPECT_EQ(items().getItemCount(ItemProp_Flash), 3);
}

// Counts never fall below 0, so one below in the save is damage: it reads as 0, and a booster bought then counts.
TEST(ItemModule, ACountBelowZeroInTheSaveReadsAsNone) {
    runInChildProcess([] {
        ProtoCommon::ItemModuleData saved;
        // Marks the takeover of the old inventory as done, so that the list below is all the
        // inventory there is.
        saved.set_olddataimported(true);
        for (const auto& [id, count] : {std::pair{ItemProp_Bomb, -3}, {ItemProp_Gold, -5}, {ItemProp_Flash, 2}}) {
            auto* item = saved.add_itemlist();
            item->set_itemid(id);
            item->set_itemcount(count);
        }
        CoreFunc::protobufSave("file_for_item_module.dat", &saved);
    });
    const support::LogCapture log;
    EXPECT_EQ(items().getGoldCoins(), 0);
    EXPECT_EQ(items().getItemCount(ItemProp_Flash), 2);
    CoreFunc::getItem(ItemProp_Bomb, 1);
    // The purchase counts from 0, not from the stored -3, which would have left -2 and swallowed
    // it.
    EXPECT_EQ(items().getItemCount(ItemProp_Bomb), 1);
    EXPECT_EQ(log.count("The inventory holds counts below zero, which are read as 0: -3 of item 2, -5 of item 5"), 1)
        << fmt::format("{}", log.lines());
}

TEST(SuperProps, WinsCountFromLevelSixtyAndTuningIsKept) {
    runInChildProcess([] {
        // Fifteen wins, of which level 59 does not count: 60 to 73 make 14. The progress read
        // below stops at 10 while the count of wins goes on.
        for (int level = 59; level < 74; ++level) SuperPropsModule::getInstance()->onLevelSuccess(level);
        SuperPropsModule::getInstance()->setIronChainChargingValue(0.25f);
    });
    EXPECT_EQ(SuperPropsModule::getInstance()->getWinCount(), 14);
    EXPECT_EQ(SuperPropsModule::getInstance()->getProgress(), 10);
    EXPECT_EQ(SuperPropsModule::getInstance()->getIronChainChargingValue(), 0.25f);
}

TEST(SuperProps, StatisticsCountFirstClearsAndRevives) {
    SuperPropsStatistics* statistics = SuperPropsStatistics::getInstance();
    // onGameStart comes before saveProgress because a first clear can only be told while the level
    // has no result yet; onGameSuccess then grants the 7 moves.
    const auto win = [&](int level) {
        statistics->onGameStart(level);
        MPlayerData::saveProgress(level, 0, 1);
        statistics->onGameSuccess(level, 7);
    };
    // Opens levels up to 4, so level 2 already has a result and winning it again is no first
    // clear.
    player().unLockLevel(5, 1);
    SuperPropsModule::getInstance()->setWinCount(9);
    // One win short of ten. Of the revivals at levels 299 and 300 only one is counted, so the
    // limit lies between the two.
    statistics->onUseReborn(299);
    statistics->onUseReborn(300);
    win(4);
    SuperPropsModule::getInstance()->setWinCount(10);
    statistics->onUseReborn(5);
    statistics->onUseReborn(5);
    for (const int level : {2, 5, 6}) win(level);

    // Levels 4, 5 and 6 are first clears and give 3 * 7 = 21; level 2 gives nothing.
    EXPECT_EQ(items().getItemCount(ItemProp_FirstClearMoves), 21);
    // The first record holds 2 revivals made with ten wins and 1 made without.
    EXPECT_EQ(savedBytes("data_file_super_props.dat"), "\x0A\x04\x10\x02\x18\x01\x20\x05");
}

}  // namespace
