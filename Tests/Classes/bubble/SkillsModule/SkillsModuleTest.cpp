/*
 * Checks the booster rules: unlock levels, the mapping between kinds, items and shop entries, and
 * the filled and fired marks. The rules live in one shared instance, so marks set by one test can
 * still be there in the next of the same process, and each test sets up the marks it depends on.
 * The guide counters are kept in the user settings instead.
 */
#include <gtest/gtest.h>

#include "bubble/SkillsModule/SkillsModule.h"
#include "bubble/data/MPlayerData.h"
#include "engine/core/UserDefault.h"

namespace {

constexpr SkillType kAllKinds[] = {SkillType_Flash,  SkillType_Bomb,           SkillType_Rainbow,
                                   SkillType_Rocket, SkillType_PlusThreeBalls, SkillType_Dye};
// A value the table has no entry for; the lookup test depends on that.
constexpr auto kNoKind = static_cast<SkillType>(5);

SkillsModule& rules() {
    return *SkillsModule::getInstance();
}

TEST(SkillsModule, EveryKindStaysLockedAtReachableLevels) {
    MPlayerData::saveProgress(40, 100, 3);
    for (const SkillType kind : kAllKinds) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(rules().isSkillsUnlock(kind));
        EXPECT_EQ(rules().getUnlockLevel(kind), 100000000);
        EXPECT_EQ(rules().getSkillsInfo(kind).unlimitedLevel, -1);
    }
    EXPECT_EQ(rules().anyInGameSkillsGuide(0), SkillType_None);
    EXPECT_EQ(rules().anyInGameSkillsGuide(99999999), SkillType_None);
    // All six kinds share this unlock level, and the guide picks the bomb among them. One level
    // earlier it still finds nothing.
    EXPECT_EQ(rules().anyInGameSkillsGuide(100000000), SkillType_Bomb);
}

TEST(SkillsModule, ItemsShopEntriesAndKindsMatch) {
    const struct {
        SkillType kind;
        ItemProp item;
        int shopId;
    } rows[] = {{SkillType_Flash, ItemProp_Flash, 20},
                {SkillType_Bomb, ItemProp_Bomb, 18},
                {SkillType_Rainbow, ItemProp_Rainbow, 19},
                {SkillType_Rocket, ItemProp_Rocket, 21},
                {SkillType_PlusThreeBalls, ItemProp_PlusThreeBalls, 25},
                {SkillType_Dye, ItemProp_Dye, 26}};
    // Each row is checked in both directions, from kind to item and back, so two kinds that were
    // swapped in one of the mappings would show.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(rules().skillsType2itemProp(row.kind), row.item);
        EXPECT_EQ(rules().getSkillsInfo(row.kind).shopId, row.shopId);
        EXPECT_EQ(rules().itemProp2SkillType(row.item), row.kind);
    }
    EXPECT_EQ(rules().itemProp2SkillType(ItemProp_Gold), SkillType_None);
}

// Looking up a value that is no kind used to enter a zero record, which then counted as unlocked.
TEST(SkillsModule, LookingUpAnUnknownKindLeavesTheTableAlone) {
    // The lookups come first, so that a record left behind by them would be seen by the unlock
    // checks that follow.
    EXPECT_EQ(rules().skillsType2itemProp(kNoKind), ItemProp_None);
    EXPECT_EQ(rules().getSkillsInfo(kNoKind).unlockLevel, 0);
    EXPECT_FALSE(rules().isSkillsUnlock(kNoKind));
    EXPECT_EQ(rules().getUnlockLevel(kNoKind), -1);
    // Level 0 is the telling one here: a record of zeros would have unlock level 0 and match it.
    EXPECT_EQ(rules().whichSkillsInGuide(0, {kNoKind}), SkillType_None);
    EXPECT_EQ(rules().itemProp2SkillType(ItemProp_None), SkillType_None);
}

TEST(SkillsModule, FiringTheBombOrRocketClearsTheGuideCounters) {
    auto* settings = engine::UserDefault::getInstance();
    // Makes both counters non-zero before each case. Otherwise the bomb, which follows the rocket,
    // would find them already cleared and pass without doing anything.
    const auto dirty = [settings] {
        settings->setIntegerForKey(SkillsModule::kFilledButFailedKey, 3);
        settings->setIntegerForKey(SkillsModule::kLastGuideModeKey, 2);
    };
    const auto cleared = [settings] {
        return settings->getIntegerForKey(SkillsModule::kFilledButFailedKey) == 0 &&
               settings->getIntegerForKey(SkillsModule::kLastGuideModeKey) == 0;
    };
    const struct {
        SkillType kind;
        bool fired, clears;
    } cases[] = {{SkillType_Rainbow, true, false},
                 {SkillType_Flash, true, false},
                 {SkillType_Rocket, false, true},
                 {SkillType_Bomb, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        dirty();
        rules().setSkillsFired(c.kind, c.fired);
        EXPECT_EQ(rules().isSkillsFired(c.kind), c.fired);
        EXPECT_EQ(cleared(), c.clears);
    }
}

TEST(SkillsModule, ALevelStartForgetsWhatWasFilledAndFired) {
    // One kind is only filled and another only fired, so the reset has to wipe both sets of marks.
    rules().setSkillsFulled(SkillType_Bomb, true);
    rules().setSkillsFired(SkillType_Rocket, true);
    EXPECT_TRUE(rules().isSkillsFulled(SkillType_Bomb));
    rules().celanSkillsFulledAndFired();
    for (const SkillType kind : kAllKinds) {
        EXPECT_FALSE(rules().isSkillsFulled(kind));
        EXPECT_FALSE(rules().isSkillsFired(kind));
    }
}

}  // namespace
