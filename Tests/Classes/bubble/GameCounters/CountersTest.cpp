#include <gtest/gtest.h>

#include "bubble/GameCounters/GTCustomIntMgr.h"
#include "bubble/GameCounters/GTUserCustomIntDicMgr.h"
#include "bubble/GameCounters/UserSkillLevelRating.h"
#include "bubble/data/MPlayerData.h"
#include "support/Sandbox.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

namespace {

gtuser2::GTUser& user() {
    return *gtuser2::GTUser::getInstance();
}

GTUserCustomIntDicMgr& named() {
    return *GTUserCustomIntDicMgr::getInstance();
}

int mirrored(int key) {
    return user().getCustomIntDic(key, -1);
}

TEST(Counters, OnlyWhatWasSavedGoesOnAfterARestart) {
    support::runInChildProcess([] {
        user().setup(44);
        GTCustomIntMgr::getInstance()->alter(13, 2, true);
        GTCustomIntMgr::getInstance()->alter(13, 5, false);
        named().alterAimlineA(3);
        named().alterPayFailedTimes(5, 1);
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
    EXPECT_EQ(mirrored(100007), 2);
    EXPECT_EQ(mirrored(100000), 1);
}

TEST(Counters, LeastValuesAndMemoryClasses) {
    user().setup(44);
    named().alterLevel01LoseSteps(12);
    EXPECT_EQ(mirrored(103034), -1);
    named().initLevel01LoseSteps(20);
    for (const int value : {12, 15}) {
        named().alterLevel01LoseSteps(value);
        named().alterLevel01UseSteps(value);
    }
    EXPECT_EQ(mirrored(103034), 12);
    EXPECT_EQ(mirrored(103033), 12);

    for (const auto& [megabytes, expected] : {std::pair{0, 1}, {512, 1}, {513, 2}, {2048, 3}, {4096, 4}, {4097, 5}})
        EXPECT_EQ(GTUserCustomIntDicMgr::memoryClassOf(megabytes), expected) << megabytes;
}

TEST(Counters, MirrorOnlyWhatTheyAreMeantTo) {
    user().setup(44);
    GTCustomIntMgr& counts = *GTCustomIntMgr::getInstance();
    counts.alter(7, 2, false);
    counts.alter(7, 0, true);
    counts.set(8, -4, false);
    EXPECT_EQ(counts.get(7), 2);
    EXPECT_EQ(counts.get(8), -4);
    EXPECT_EQ(counts.get(9), 0);

    named().setUserHotLevelVersion(0);
    named().alterLevelUseStep(600, 9);
    named().alterLevelUseStep(0, 9);
    named().alterAimlineC(2);
    named().alterGuideBounceD(1);
    EXPECT_EQ(named().alterGuideSwitchC(0), 0);
    named().alterGuideSwitchC(5);
    named().alterGuideSwitchC(7);
    EXPECT_EQ(named().alterUserSeekThreeStar(4), 4);
    EXPECT_EQ(named().alterUserSeekThreeStar(6), 4);
    EXPECT_EQ(named().alterUserSeekThreeStar(0), 4);
    for (const auto& [key, value] :
         {std::pair{100002, -1}, {104601, -1}, {104001, 9}, {103007, -1}, {103011, 1}, {103014, 5}, {103040, 4}})
        EXPECT_EQ(mirrored(key), value) << key;
    named().setUserHotLevelVersion(3);
    EXPECT_EQ(mirrored(100002), 3);
}

TEST(SkillRating, CountsShotsUpToEachFirstWinAndRatesAtTheThirtiethLevel) {
    user().setup(63);
    UserSkillLevelRating& rating = *UserSkillLevelRating::getInstance();
    rating.onLevelEnd(9, 45, false);
    rating.onLevelEnd(9, 18, true);
    rating.onLevelEnd(9, 99, true);
    EXPECT_EQ(user().getCustomInt(3), 63);
    EXPECT_EQ(rating.getLevelType(), 6300000);

    rating.onLevelEnd(29, 569 - 63, true);
    EXPECT_EQ(rating.getTotalStepNum(9, 9), 63);
    for (const auto& [group, type] : {std::pair{63, 6300002}, {66, 6600001}, {44, 4400000}}) {
        user().setup(group);
        EXPECT_EQ(rating.getLevelType(), type);
    }
}

TEST(SkillRating, RecordsNothingOncePastTheFirst200Levels) {
    user().setup(63);
    MPlayerData::getInstance()->saveLevelData(199, {.stars = 3}, false);
    ASSERT_EQ(MPlayerData::getInstance()->getLastLevel(), 200);
    UserSkillLevelRating& rating = *UserSkillLevelRating::getInstance();
    rating.onLevelEnd(9, 40, true);
    EXPECT_EQ(rating.getTotalStepNum(), 0);
    EXPECT_EQ(user().getCustomInt(3), 0);
}

}  // namespace
