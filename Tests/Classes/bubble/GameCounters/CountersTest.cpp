/*
 * Drives the counters and the shot-based skill rating through their singletons and checks the
 * effect in up to four places: the value a getter returns, the custom int dictionary of the
 * current user, the protobuf file read back from disk, and the captured log. Most tests first call
 * `setup` with a user group, and the rating tests also switch groups midway because the group is
 * part of the rated type. A test that needs damaged or extreme stored values writes the file
 * before it first touches the manager, so that counting starts from those values.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "bubble/GameCounters/GTCustomIntMgr.h"
#include "bubble/GameCounters/GTUserCustomIntDicMgr.h"
#include "bubble/GameCounters/UserSkillLevelRating.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

namespace {

gtuser2::GTUser& user() {
    return *gtuser2::GTUser::getInstance();
}

GTUserCustomIntDicMgr& named() {
    return *GTUserCustomIntDicMgr::getInstance();
}

// The fallback of -1 tells a key that was never mirrored from one mirrored as 0, so an expected -1
// in these tests mostly means that nothing was written under that key.
int mirrored(int key) {
    return user().getCustomIntDic(key, -1);
}

TEST(Counters, OnlyWhatWasSavedGoesOnAfterARestart) {
    // The child process takes its singletons with it when it ends, so the code after it can only
    // see what reached the disk. The same calls made in this process would still find the unsaved
    // amounts in memory.
    support::runInChildProcess([] {
        user().setup(44);
        GTCustomIntMgr::getInstance()->alter(13, 2, true);
        // The last argument decides whether the change is saved. This 5 stays in memory, so the
        // count read after the restart is 2 and not 7.
        GTCustomIntMgr::getInstance()->alter(13, 5, false);
        // This call does not save by itself, but its 3 is part of the same record as the purchase
        // counts and goes to the file with the next save. The 10 added at the end has no later
        // save and is lost, hence 3 + 1 = 4 under 103005.
        named().alterAimlineA(3);
        named().alterPayFailedTimes(5, 1);
        // A negative amount is mirrored as it is, but the record does not keep it: after the
        // restart the count goes from 0 to 1, not from -3 to -2.
        named().alterPayStartTimes(-3);
        EXPECT_EQ(mirrored(100000), -3);
        named().alterAimlineA(10);
    });
    user().setup(44);
    EXPECT_EQ(GTCustomIntMgr::getInstance()->get(13), 2);
    named().alterAimlineA(1);
    named().alterPayFailedTimes(5, 1);
    named().alterPayStartTimes(1);
    EXPECT_EQ(mirrored(103005), 4);
    // The key is the error code plus 100002, so code 5 lands on 100007. One failure from before
    // the restart and one from after it make 2.
    EXPECT_EQ(mirrored(100007), 2);
    EXPECT_EQ(mirrored(100000), 1);
}

TEST(Counters, ACustomCounterStoredAtAnEndCountsOnFromTheNearestCount) {
    // A level end, a revival and a special shot each raise one by 1: the highest int wrapped to the lowest, and a
    // count stored below zero was counted on from there.
    const support::LogCapture log;
    // Each case gives the stored count and the count expected after adding 1. A stored -1 must
    // give 1 rather than 0, because a count below zero is taken as none before the addition.
    const struct {
        int stored;
        int raised;
    } cases[] = {{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                 {std::numeric_limits<int>::min(), 1},
                 {-1, 1}};
    for (const int id : {GTCustomIntMgr::kRevivals, GTCustomIntMgr::kSpecialShots}) {
        for (const auto& c : cases) {
            GTCustomIntMgr::getInstance()->set(id, c.stored, true);
            GTCustomIntMgr::getInstance()->alter(id, 1, true);
            EXPECT_EQ(GTCustomIntMgr::getInstance()->get(id), c.raised) << id << " stored as " << c.stored;
        }
        // Three cases run for each counter, two of them from below zero, yet the line is expected
        // once per counter and not once per call.
        EXPECT_EQ(log.count(fmt::format("The count of the custom counter {} is stored as", id)), 1);
    }
}

TEST(Counters, LeastValuesAndMemoryClasses) {
    user().setup(44);
    // Without a start value the least is 0, and 12 does not go below that, so nothing is mirrored.
    // Only after the init with 20 can 12 become the new least.
    named().alterLevel01LoseSteps(12);
    EXPECT_EQ(mirrored(103034), -1);
    named().initLevel01LoseSteps(20);
    for (const int value : {12, 15}) {
        named().alterLevel01LoseSteps(value);
        // The use count needs no init: it takes 12 as its first value and then, like the lose
        // count, ignores the larger 15.
        named().alterLevel01UseSteps(value);
    }
    EXPECT_EQ(mirrored(103034), 12);
    EXPECT_EQ(mirrored(103033), 12);

    // The upper bound of a class belongs to that class: 512 is still class 1 and 513 is class 2,
    // just as 4096 is class 4 and 4097 is class 5.
    for (const auto& [megabytes, expected] : {std::pair{0, 1}, {512, 1}, {513, 2}, {2048, 3}, {4096, 4}, {4097, 5}})
        EXPECT_EQ(GTUserCustomIntDicMgr::memoryClassOf(megabytes), expected) << megabytes;
}

TEST(Counters, MirrorOnlyWhatTheyAreMeantTo) {
    user().setup(44);
    GTCustomIntMgr& counts = *GTCustomIntMgr::getInstance();
    counts.alter(7, 2, false);
    // Adding 0 leaves the count at 2. Unlike `alter` on a count stored below zero, `set` takes a
    // negative value unchanged, and an id that was never set reads as 0.
    counts.alter(7, 0, true);
    counts.set(8, -4, false);
    EXPECT_EQ(counts.get(7), 2);
    EXPECT_EQ(counts.get(8), -4);
    EXPECT_EQ(counts.get(9), 0);

    // Version 0 must leave its key absent, while the 3 set at the end of the test appears under
    // the same key.
    named().setUserHotLevelVersion(0);
    // The key is 104001 plus the first argument. 600 would give 104601, which must stay absent,
    // while 0 gives 104001 and is mirrored.
    named().alterLevelUseStep(600, 9);
    named().alterLevelUseStep(0, 9);
    named().alterAimlineC(2);
    named().alterGuideBounceD(1);
    // A 0 does not use up the single value that this counter takes: the 5 that follows is stored,
    // and the 7 after it no longer replaces it.
    EXPECT_EQ(named().alterGuideSwitchC(0), 0);
    named().alterGuideSwitchC(5);
    named().alterGuideSwitchC(7);
    // The return value is the one held after the call, so the 6 and the 0 both answer with the 4
    // that was already there.
    EXPECT_EQ(named().alterUserSeekThreeStar(4), 4);
    EXPECT_EQ(named().alterUserSeekThreeStar(6), 4);
    EXPECT_EQ(named().alterUserSeekThreeStar(0), 4);
    for (const auto& [key, value] :
         {std::pair{100002, -1}, {104601, -1}, {104001, 9}, {103007, -1}, {103011, 1}, {103014, 5}, {103040, 4}})
        EXPECT_EQ(mirrored(key), value) << key;
    named().setUserHotLevelVersion(3);
    EXPECT_EQ(mirrored(100002), 3);
}

TEST(Counters, EachSumMirrorsItsOwnFieldUnderItsOwnKey) {
    // Lambdas without captures convert to plain function pointers, which lets methods of the same
    // shape sit in one table next to their keys.
    user().setup(44);
    using Alter = void (*)(int);
    // `zeroMirrors`: a 0 is added and mirrored like any other amount, rather than ignored.
    const struct {
        Alter alter;
        int key;
        bool zeroMirrors;
    } sums[] = {
        {[](int n) { named().alterPropBombPowerUseNum(n); }, 103001, true},
        {[](int n) { named().alterPropBombPowerTotalNum(n); }, 103002, true},
        {[](int n) { named().alterPropRockPowerUseNum(n); }, 103003, true},
        {[](int n) { named().alterPropRockPowerTotalNum(n); }, 103004, true},
        {[](int n) { named().alterAimlineB(n); }, 103006, true},
        {[](int n) { named().alterGuideBounceA(n); }, 103008, true},
        {[](int n) { named().alterGuideBounceB(n); }, 103009, true},
        {[](int n) { named().alterGuideBounceC(n); }, 103010, true},
        {[](int n) { named().alterGuideSwitchA(n); }, 103012, true},
        {[](int n) { named().alterGuideSwitchB(n); }, 103013, true},
        {[](int n) { named().alterAimlineD(n); }, 103016, true},
        {[](int n) { named().alterMissBombTimes(n); }, 103017, true},
        {[](int n) { named().alterCarelessIceBubbleTimes(n); }, 103018, true},
        {[](int n) { named().alterMissWoodTimes(n); }, 103019, true},
        {[](int n) { named().alterCarelessIronBubbleTimes(n); }, 103020, true},
        {[](int n) { named().alterCarelessHangAttachTimes(n); }, 103021, true},
        {[](int n) { named().alterCarelessBogTimes(n); }, 103022, true},
        {[](int n) { named().alterFaildTimesWithoutPropBomb(n); }, 103023, false},
        {[](int n) { named().alterFaildTimesWithoutPropRocket(n); }, 103024, false},
        {[](int n) { named().alterComboBreakLevel11(n); }, 103025, false},
        {[](int n) { named().alterComboBreakLevel20(n); }, 103026, false},
        {[](int n) { named().alterCarelessAttachCaneTimes(n); }, 103029, true},
        {[](int n) { named().alterCarelessBogSwitchTimes(n); }, 103030, true},
        {[](int n) { named().alterCarelessAttachSwitchTimes(n); }, 103031, true},
        {[](int n) { named().alterForceGuidePropsTimes(n); }, 103032, true},
        {[](int n) { named().alterClickGameSettingTimes(n); }, 103041, false},
    };
    for (const auto& sum : sums) {
        SCOPED_TRACE(sum.key);
        // All rows get their 0 before any row gets a real amount. A row that ignores 0 must leave
        // its key absent, which reads as -1.
        sum.alter(0);
        EXPECT_EQ(mirrored(sum.key), sum.zeroMirrors ? 0 : -1);
    }
    // Each sum starts from its own field: one that shared a field with an earlier row would show more.
    for (const auto& sum : sums) {
        sum.alter(2);
        // The amounts are added with their sign, and the sum may go below zero here: 0 + 2 - 5 =
        // -3. Two rows sharing a field would leave the later one at -6.
        sum.alter(-5);
        EXPECT_EQ(mirrored(sum.key), -3) << sum.key;
    }
    // The method returns the new sum, not the amount: -3 from the loop above plus 4 is 1.
    EXPECT_EQ(named().alterGuideSwitchB(4), 1);

    named().alterAtistBubbleExplodeTimes();
    named().setSystemFontScale(3);
    named().setSumOfFirst5ecpmsForAdinter(17);
    // What is mirrored is the memory class and not the size, so 1500 appears as 3 under 103044.
    named().memorySize(1500);
    for (const auto& [key, value] : {std::pair{103028, 1}, {103042, 3}, {103043, 17}, {103044, 3}})
        EXPECT_EQ(mirrored(key), value) << key;
}

TEST(Counters, LeastStepsAndBombsKeepTheirOwnRules) {
    user().setup(44);
    // The starts differ so that each count takes its own path through 15, 25 and 8. From 30 or 20
    // it drops to 15 and then 8; from 10 it ignores 15 and 25 and drops straight to 8.
    named().initLevel02LoseSteps(30);
    named().initLevel03LoseSteps(20);
    named().initLevel04LoseSteps(10);
    // A lose count only goes down from its start; a use count takes the first value it sees.
    for (const int value : {15, 25, 8}) {
        named().alterLevel02LoseSteps(value);
        named().alterLevel03LoseSteps(value);
        named().alterLevel04LoseSteps(value);
        named().alterLevel02UseSteps(value);
    }
    // A 0 is not taken as the least number of bombs. If it were, no later value could go below it
    // and the 2 would never show.
    named().alterLevel04UseBombs(0);
    EXPECT_EQ(mirrored(103038), -1);
    for (const int bombs : {3, 5, 2}) named().alterLevel04UseBombs(bombs);
    for (const auto& [key, value] : {std::pair{103036, 8}, {103037, 8}, {103039, 8}, {103035, 8}, {103038, 2}})
        EXPECT_EQ(mirrored(key), value) << key;

    // A fresh lose count starts at 0, which nothing undercuts.
    named().alterLevel01LoseSteps(-1);
    EXPECT_EQ(mirrored(103034), -1);
}

TEST(Counters, SavedCountersReachTheFileAsTheyAreMeantTo) {
    user().setup(44);
    // Parses the file afresh on each call, so the checks see what was written and not what the
    // manager holds in memory.
    const auto stored = [] {
        ProtoCommon::CusInDicForGTUserData data;
        EXPECT_TRUE(CoreFunc::protobufLoad("file_for_cus_intdic_mgr.dat", &data));
        return data;
    };
    // Below 1 a notification count is kept but not saved; a name that is not exactly one of them changes nothing.
    named().alterNotificationClickNum("Notification_Life", -1);
    named().alterNotificationClickNum("notification_life", 5);
    ProtoCommon::CusInDicForGTUserData nothing;
    // Neither call above has saved anything, so there is no file to load yet.
    EXPECT_FALSE(CoreFunc::protobufLoad("file_for_cus_intdic_mgr.dat", &nothing));
    const struct {
        const char* name;
        // A pointer to the generated getter ties each notification name to the one field that it
        // may raise.
        int32_t (ProtoCommon::CusInDicForGTUserData::*field)() const;
    } notifications[] = {
        {"Notification_DailyReward", &ProtoCommon::CusInDicForGTUserData::notificationdailyrewardclicknum},
        {"Notification_Leaderboard", &ProtoCommon::CusInDicForGTUserData::notificationleaderboardclicknum},
        {"Notification_BestOffer", &ProtoCommon::CusInDicForGTUserData::notificationbestofferclicknum},
        {"Notification_First", &ProtoCommon::CusInDicForGTUserData::notificationfirstclicknum},
        {"Notification_FreeCoins", &ProtoCommon::CusInDicForGTUserData::notificationfreecoinsclicknum},
    };
    int clicks = 0;
    // Each name gets a different amount, 1 to 5, so a click counted in another notification's
    // field shows up as a wrong number.
    for (const auto& n : notifications) named().alterNotificationClickNum(n.name, ++clicks);
    auto data = stored();
    // The -1 kept in memory earlier reaches the file now, because a save writes the whole record
    // and not just the count that changed.
    EXPECT_EQ(data.notificationlifeclicknum(), -1);
    clicks = 0;
    for (const auto& n : notifications) EXPECT_EQ((data.*n.field)(), ++clicks) << n.name;

    // The mirror and the record part ways here: the dictionary shows -2 while the saved count
    // stays at 0.
    named().alterPaySucTimes(-2);
    EXPECT_EQ(mirrored(100001), -2);
    // The -1 leaves the count at none, so adding 2 gives 2 and not 1.
    named().alterPurchaseStartOnShopTips(-1);
    named().alterPurchaseStartOnShopTips(2);
    named().setVipIsOpend(true);
    // The amounts 1 to 9 are all different and follow the order of the vector compared below, so
    // two swapped fields cannot go unnoticed.
    named().setVipWeekTimes(1);
    named().setVipMonthTimes(2);
    named().setVipYearTimes(3);
    named().alterNotificationTipsNum(4);
    named().alterNotificationTipsBtnContinue(5);
    named().alterChampionPlayEnterTimes(6);
    named().alterRankListEnterTimes(7);
    named().alterAskLiveTimes(8);
    named().alterAskLiveHelpTimes(9);
    data = stored();
    EXPECT_EQ(data.paysuctimes(), 0);
    EXPECT_EQ(data.purchasestartonshoptips(), 2);
    EXPECT_TRUE(data.vipisopend());
    EXPECT_EQ((std::vector<int64_t>{data.vipweektimes(), data.vipmonthtimes(), data.vipyeartimes(),
                                    data.notificationtipsnum(), data.notificationtipsbtncontinue(),
                                    data.championplayentertimes(), data.ranklistentertimes(), data.asklivetimes(),
                                    data.asklivehelptimes()}),
              (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A file may bring a count to an end of its range; counting on holds it there, where it wrapped to the other end.
TEST(Counters, ACountAtAnEndOfItsRangeStaysThereWithALine) {
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    ProtoCommon::CusInDicForGTUserData file;
    file.set_propbombpowerusenum(kMost);
    file.set_notificationlifeclicknum(kLeast);
    file.set_paystarttimes(kMost);
    file.set_purchasestartonshoptips(kMost);
    // The file has to exist before the first call on the manager, since that is where its counts
    // start from.
    CoreFunc::protobufSave("file_for_cus_intdic_mgr.dat", &file);
    user().setup(44);
    const support::LogCapture log;

    named().alterPropBombPowerUseNum(1);
    // The second call meets a count that has already stopped, which checks that it neither wraps
    // nor adds another line to the log.
    named().alterPropBombPowerUseNum(1);
    named().alterNotificationClickNum("Notification_Life", -1);
    named().alterPayStartTimes(1);
    named().alterPurchaseStartOnShopTips(1);
    EXPECT_EQ(mirrored(103001), kMost);
    EXPECT_EQ(mirrored(100000), kMost);
    ProtoCommon::CusInDicForGTUserData stored;
    ASSERT_TRUE(CoreFunc::protobufLoad("file_for_cus_intdic_mgr.dat", &stored));
    EXPECT_EQ(stored.propbombpowerusenum(), kMost);
    EXPECT_EQ(stored.notificationlifeclicknum(), kLeast);
    EXPECT_EQ(stored.paystarttimes(), kMost);
    EXPECT_EQ(stored.purchasestartonshoptips(), kMost);
    // One line for the record's counts, however many stop, and one for each purchase count.
    EXPECT_EQ(log.count("cannot take"), 3);
}

// The record never holds a purchase count below zero: one that a damaged file brings counts on from none, with a
// line naming it, where it was counted on from the damage and its sum mirrored.
TEST(Counters, APurchaseCountStoredBelowZeroCountsOnFromNone) {
    ProtoCommon::CusInDicForGTUserData file;
    file.set_paystarttimes(-5);
    file.set_paysuctimes(std::numeric_limits<int>::min());
    file.set_purchasestartonshoptips(-1);
    CoreFunc::protobufSave("file_for_cus_intdic_mgr.dat", &file);
    user().setup(44);
    const support::LogCapture log;

    // Each damaged count restarts from 0 before the amount is added: -5 plus 1 gives 1 and not -4,
    // and the lowest int plus 2 gives 2.
    named().alterPayStartTimes(1);
    named().alterPaySucTimes(2);
    named().alterPurchaseStartOnShopTips(1);
    EXPECT_EQ(mirrored(100000), 1);
    EXPECT_EQ(mirrored(100001), 2);
    ProtoCommon::CusInDicForGTUserData stored;
    ASSERT_TRUE(CoreFunc::protobufLoad("file_for_cus_intdic_mgr.dat", &stored));
    EXPECT_EQ(stored.paystarttimes(), 1);
    EXPECT_EQ(stored.paysuctimes(), 2);
    EXPECT_EQ(stored.purchasestartonshoptips(), 1);
    // The closing "is" matters: "purchase starts" alone would also match the line about the shop
    // tips, and that count would then be 2.
    for (const char* what : {"purchase starts is", "purchases is", "purchase starts from the shop tips is"}) {
        EXPECT_EQ(log.count(fmt::format("The count of {} stored as", what)), 1) << what;
    }
}

TEST(Counters, AFailedPurchaseCountsOnlyUnderAKeyThatTheRecordReadsBack) {
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    user().setup(44);
    const support::LogCapture log;
    // Keys run from the code plus 100002: below 0 the key would be written with a '-' of its own, and past the
    // largest int it has no value.
    for (const auto& [code, n] : {std::pair{-100002, 1},
                                  {-100007, 1},
                                  {-100007, 1},
                                  {kMost - 100002, 2},
                                  {kMost, 1},
                                  {kLeast, 1},
                                  {-100002, 1}}) {
        named().alterPayFailedTimes(code, n);
    }
    EXPECT_EQ(mirrored(0), 2);
    EXPECT_EQ(mirrored(kMost), 2);
    EXPECT_EQ(mirrored(-5), -1) << "not counted";
    ProtoCommon::CusInDicForGTUserData stored;
    ASSERT_TRUE(CoreFunc::protobufLoad("file_for_cus_intdic_mgr.dat", &stored));
    // Pairs are joined by ';' and each key is parted from its count by '-', which is why a key
    // with a minus sign could not be read back.
    EXPECT_EQ(stored.failedpurchasekvstr(), "0-2;2147483647-2");
    // Every refused call writes its line, so the repeated -100007 counts twice, together with the
    // largest and the lowest int.
    EXPECT_EQ(log.count("has no key"), 4);
}

TEST(SkillRating, StoredShotsOfAnySizeSumWithinAnInt) {
    constexpr int kMost = std::numeric_limits<int>::max();
    ProtoCommon::UserSkillLevel file;
    (*file.mutable_data())[1].set_stepnum(10);
    (*file.mutable_data())[29].set_stepnum(kMost - 5);
    CoreFunc::protobufSave("file_for_user_skill_rating.dat", &file);
    user().setup(63);
    UserSkillLevelRating& rating = *UserSkillLevelRating::getInstance();
    // 10 plus the largest int less 5 is 5 too many, so the sum stops at the largest int.
    EXPECT_EQ(rating.getTotalStepNum(), kMost);
    rating.onLevelEnd(29, 10, true);
    EXPECT_EQ(rating.getTotalStepNum(29, 29), kMost) << "the level's own count stops at the end too";
    // The type is the group times 100000 plus a band: 63 * 100000 + 5.
    EXPECT_EQ(rating.getLevelType(), 6300005) << "the highest band, where a wrapped sum gave the lowest";
}

TEST(SkillRating, StoredShotsBelowNoneCountAsNone) {
    const support::LogCapture log;
    ProtoCommon::UserSkillLevel file;
    (*file.mutable_data())[1].set_stepnum(std::numeric_limits<int>::min());
    (*file.mutable_data())[2].set_stepnum(-5);
    (*file.mutable_data())[3].set_stepnum(40);
    CoreFunc::protobufSave("file_for_user_skill_rating.dat", &file);
    user().setup(63);
    UserSkillLevelRating& rating = *UserSkillLevelRating::getInstance();
    EXPECT_EQ(rating.getTotalStepNum(), 40);
    // The range includes both ends, and levels 1 and 2 are the two damaged ones, so neither may
    // pull the sum below 0.
    EXPECT_EQ(rating.getTotalStepNum(1, 2), 0);
    // One line covers the whole file and gives the number of damaged levels, rather than one line
    // for each.
    EXPECT_EQ(log.count("gives 2 levels a count of shots below 0"), 1);
    rating.onLevelEnd(2, 12, false);
    rating.onLevelEnd(29, 30, true);
    // Level 2 counts its 12 from none and not from -5, so the total is 40 + 12 + 30 = 82.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("cut_customint3_level"), 82);
}

TEST(SkillRating, CountsShotsUpToEachFirstWinAndRatesAtTheThirtiethLevel) {
    user().setup(63);
    UserSkillLevelRating& rating = *UserSkillLevelRating::getInstance();
    rating.onLevelEnd(9, 45, false);
    rating.onLevelEnd(9, 18, true);
    // The level is already won, so these 99 shots are ignored. The lost try and the first win give
    // 45 + 18 = 63.
    rating.onLevelEnd(9, 99, true);
    EXPECT_EQ(user().getCustomInt(3), 63);
    // The band is still 0 here, as the thirtieth level, index 29, has not been won.
    EXPECT_EQ(rating.getLevelType(), 6300000);

    // Brings the total to exactly 569. The same total falls into band 2 for group 63, band 1 for
    // group 66 and band 0 for group 44, so the limits depend on the group.
    rating.onLevelEnd(29, 569 - 63, true);
    EXPECT_EQ(rating.getTotalStepNum(9, 9), 63);
    for (const auto& [group, type] : {std::pair{63, 6300002}, {66, 6600001}, {44, 4400000}}) {
        user().setup(group);
        EXPECT_EQ(rating.getLevelType(), type);
    }
}

TEST(SkillRating, AGroupTooFarFrom0ForItsTypeGetsTheNearestEndOnce) {
    const support::LogCapture log;
    UserSkillLevelRating& rating = *UserSkillLevelRating::getInstance();
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    // 21474 * 100000 = 2147400000 still fits in an int, while 21475 * 100000 = 2147500000 does
    // not. The negative side mirrors this.
    for (const auto& [group, type] : {std::pair{21474, 2147400000},
                                      {21475, most},
                                      {1000000000, most},
                                      {1000000000, most},
                                      {-21474, -2147400000},
                                      {-21475, least},
                                      {least, least}}) {
        user().setup(group);
        EXPECT_EQ(rating.getLevelType(), type) << group;
    }
    // Five of the calls are out of range, but 1000000000 comes twice in a row and is reported
    // once.
    EXPECT_EQ(log.count("has no level type"), 4);
}

TEST(SkillRating, RecordsNothingOncePastTheFirst200Levels) {
    user().setup(63);
    MPlayerData::getInstance()->saveLevelData(199, {.stars = 3}, false);
    // Index 199 is the 200th level, so the rest of the test only means something once the last
    // level stands at 200.
    ASSERT_EQ(MPlayerData::getInstance()->getLastLevel(), 200);
    UserSkillLevelRating& rating = *UserSkillLevelRating::getInstance();
    // Level 9 lies well inside the first 200 and is won here, yet nothing is recorded: what counts
    // is how far the player has come, not which level is played.
    rating.onLevelEnd(9, 40, true);
    EXPECT_EQ(rating.getTotalStepNum(), 0);
    EXPECT_EQ(user().getCustomInt(3), 0);
}

}  // namespace
