/*
 * Covers what surrounds the board in a level: praise for streaks, the mascot, the flight of extra
 * balls, the stored power counts and the luck box. The stage tests trigger something, run the
 * clock and compare the scenes or the state that are then present. The table tests call the
 * controllers directly and read the numbers back, in part from the user settings. The luck box is
 * a singleton, so its tests share one object.
 */
#include <limits>

#include "DressedStage.h"
#include "base/Clock.h"
#include "bubble/level/combo/MComboLayer.h"
#include "bubble/level/combo/RolePanda.h"
#include "bubble/level/powers/AddBubbleFlight.h"
#include "bubble/level/powers/GamePowerController.h"
#include "bubble/level/powers/GamePowerLuckController.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Director.h"
#include "support/Sandbox.h"

namespace {

class Combo : public DressedStage {
protected:
    // Writes the two threshold lists before the layer is created, so that the layer works with
    // them. The lists are quoted because they contain the table's own separator.
    MComboLayer* start(const std::string& counts, const std::string& sizes) {
        support::writeAsset("game_config.csv",
                            "id-int32,default-string\n204,\"" + counts + "\"\n205,\"" + sizes + "\"\n");
        return stage.add(MComboLayer::create(nullptr));
    }
};

TEST_F(Combo, PraiseFollowsTheStreakAndTheSizeOfTheRound) {
    MComboLayer* combo = start("3,5,7,10,15", "4,10,6");
    const struct {
        int cleared;
        MComboLayer::Result result;
        const char* shown;
    } rounds[] = {
        {3, {1, -1, -1}, ""},
        {4, {2, -1, 0}, "关卡内_文字_nice 关卡内_氛围_一级 "},
        {1, {3, 4, 0}, "关卡内_文字_combo 关卡内_文字_good 关卡内_氛围_一级 "},
        {1, {4, 4, -1}, "关卡内_文字_combo "},
        {7, {5, 3, 1}, "关卡内_文字_combo 关卡内_文字_great 关卡内_氛围_二级 "},
        {0, {0, -1, -1}, ""},
        {10, {1, -1, 2}, "关卡内_文字_amazing 关卡内_氛围_三级 "},
        {12, {2, -1, 2}, "关卡内_文字_excellent 关卡内_氛围_三级 "},
    };
    for (const auto& round : rounds) {
        EXPECT_EQ(combo->comboLogic(round.cleared, false, {320, 600}), round.result);
        EXPECT_EQ(scenesOn(stage.scene()), round.shown);
        // Two seconds are enough for the scenes to go away, so the next round's list holds only
        // its own.
        stage.run(2);
    }
}

TEST_F(Combo, OnlyAWinWithoutAMissEarnsTheFinale) {
    MComboLayer* combo = start("", "10");  // missing thresholds are never reached
    for (const char* shown : {"关卡内_allcombo氛围 ", ""}) {
        // Nine bubbles stay below the size threshold of 10, so the finale is the only scene that
        // can appear.
        EXPECT_EQ(combo->comboLogic(9, true, {}).atmosphere, -1);
        stage.run(1.1);
        EXPECT_EQ(scenesOn(stage.scene()), shown);
        // Clearing nothing counts as a miss. The second pass therefore wins without the finale,
        // although this call also sets the streak back.
        combo->comboLogic(0, false, {});
        stage.run(2);
    }
}

TEST_F(Combo, KeepsTheWordsWholeAndOffTheTopBar) {
    // With these low thresholds the very first hit already brings up words to measure.
    MComboLayer* combo = start("1", "1,2,3");
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Both upper corners and the bottom edge, where words centred on the landing point would leave
    // the window or cover the top bar.
    const engine::Vec2 corners[] = {{0, window.height}, {window.width, window.height}, {window.width / 2, 0}};
    for (const engine::Vec2& landed : corners) {
        SCOPED_TRACE(landed.x);
        combo->comboLogic(5, false, landed);
        for (engine::Node* shown : stage.scene()->getChildren()) {
            // The atmospheres fill the screen; the words and the counter stand where the shot landed.
            const auto* scene = dynamic_cast<QCoreLayer*>(shown);
            if (!scene || !scene->getLayerName().starts_with("关卡内_文字_")) continue;
            EXPECT_GE(shown->getPositionX(), 170);
            EXPECT_LE(shown->getPositionX(), window.width - 170);
            EXPECT_LE(shown->getPositionY(), window.height - 150);
            EXPECT_GE(shown->getPositionY(), landed.y > 0 ? 0 : landed.y);
        }
        stage.run(2);
    }
}

using Mascot = DressedStage;

TEST_F(Mascot, ReactsAndCalmsDown) {
    using enum RolePanda::PandaState;
    RolePanda* panda = stage.add(RolePanda::create());
    // This wish takes an argument and so does not fit the table's function type by itself.
    const auto cheer = [](RolePanda* p) { p->wish开心(0); };
    const struct {
        std::function<void(RolePanda*)> wish;
        double seconds;
        RolePanda::PandaState state;
    } steps[] = {
        {&RolePanda::wishIdle, 13.5, Show},
        {&RolePanda::wish紧张, 2, Idle},
        {&RolePanda::wish紧张, 20, Tense},
        {&RolePanda::wish紧张结束, 1, Idle},
        {&RolePanda::wish抬头, 0, LookUp},
        {&RolePanda::wish抬头, 0, LookUp},
        {&RolePanda::wish抬头结束, 3, LookUp},
        {[](RolePanda*) {}, 1, Idle},
        {&RolePanda::wish抬头, 9, LookUp},
        {cheer, 0.5, Happy},
        {&RolePanda::wish抬头, 1, Idle},
        {&RolePanda::wish胜利, 5, Victory},
        {cheer, 0, Victory},
    };
    for (const auto& step : steps) {
        step.wish(panda);
        stage.run(step.seconds);
        EXPECT_EQ(panda->getState(), step.state) << "step " << &step - steps;
    }
}

using Powers = DressedStage;

TEST_F(Powers, ExtraBallsArriveOnceAndLeaveNothingBehind) {
    const size_t before = stage.scene()->getChildrenCount();
    // The launcher is 500 points below the badge.
    for (const auto& [count, seconds, calls] : {std::tuple(1, 1.8, 1), {5, 1.54, 1}, {0, 1.0, 0}}) {
        int arrivals = 0;
        // The callback comes once for the whole flight, whether 1 or 5 balls fly, and not at all
        // for 0.
        playAddBubbleFlight(count, {320, 124.8f}, [&] { ++arrivals; });
        // Stops just short of the expected time and then goes 0.1 seconds past it, so an early
        // arrival fails as well as a late one.
        stage.run(seconds - 0.05);
        EXPECT_EQ(arrivals, 0);
        stage.run(0.15);
        EXPECT_EQ(arrivals, calls);
        stage.run(4);
        EXPECT_EQ(stage.scene()->getChildrenCount(), before);
    }
}

TEST_F(Powers, UnlocksOutliveTheLevelButUsesDoNot) {
    GamePowerController first(nullptr);
    first.setUnIsLock(31, true);
    first.setPropID(4);
    first.setUsePower(OutPowerID{6}, true);
    EXPECT_TRUE(first.isUsePower(OutPowerID{6}));

    // A second controller stands for the next level. It finds the unlock and the prop id, which
    // are stored outside the object, but not the use, which belongs to the first one.
    const GamePowerController second(nullptr);
    EXPECT_TRUE(second.isUnLock(31));
    EXPECT_EQ(second.getPropID(), 4);
    EXPECT_FALSE(second.isUsePower(OutPowerID{6}));
    EXPECT_EQ(GamePowerController::getInPowerArray(), (engine::ValueVector{1, 3, 8, 14}));
    EXPECT_EQ(GamePowerController::getOutPowerArray(), (engine::ValueVector{1, 2, 3}));
}

TEST(PowerTables, PricesCoinsAndSavedCounts) {
    for (const auto& [index, coins] : {std::pair{0, 1000}, {1, 2500}, {10, 500}, {13, 1250}, {14, 1000}})
        EXPECT_EQ(GamePowerController::getOutPowerCoin(index), coins) << index;
    for (const auto& [type, price] : {std::pair{1, 14.0f}, {2, 0.0f}, {3, 11.0f}, {8, 6.0f}, {14, 97.0f}, {16, 0.0f}})
        EXPECT_EQ(GamePowerController::getUnitPriceForType(type), price) << type;
    EXPECT_TRUE(GamePowerController::isNoNumPower(9));
    EXPECT_FALSE(GamePowerController::isNoNumPower(8));

    GamePowerController powers(nullptr);
    powers.setPowerNumForType(3, 5);
    // 5 and -2 leave 3, the count expected in the settings below.
    powers.addPowerNumForType(3, -2);
    powers.savePowerData();
    // Every type from 1 to 16 is written, those never counted as 0.
    auto* settings = engine::UserDefault::getInstance();
    for (const auto& [key, count] :
         {std::pair{"powerNum_1", 0}, {"powerNum_3", 3}, {"powerNum_16", 0}, {"powerNum_17", -1}})
        EXPECT_EQ(settings->getIntegerForKey(key, -1), count) << key;
}

// The luck values are stored per level and read as they stand, and the open count may be set to any count above 0.
TEST(LuckBox, NumbersAtTheEndsOfAnIntStayWithinIt) {
    GamePowerLuckController* luck = GamePowerLuckController::getInstance();
    const int most = std::numeric_limits<int>::max();
    luck->setOpenBoxTime(most);
    // Adding 1 to the highest int would overflow. The count drops to its limit of 3 instead.
    luck->addOpenBoxTime();
    EXPECT_EQ(luck->getOpenBoxTime(), 3);
    engine::UserDefault::getInstance()->setIntegerForKey("GameLuckValue:7", most);
    engine::UserDefault::getInstance()->setIntegerForKey("GameLuckValue:8", std::numeric_limits<int>::min());
    luck->addGameLevelLuckValue(7);
    luck->subGameLevelLuckValue(8);
    EXPECT_EQ(luck->getGameLevelLuckValue(7), most);
    // Subtracting from the lowest int would overflow the other way, and the result is raised to 0.
    EXPECT_EQ(luck->getGameLevelLuckValue(8), 0);
    // Sets the shared object's count back, so that it is not carried into another test.
    luck->setOpenBoxTime(0);
}

TEST(LuckBox, KeepsItsNumbersInRange) {
    GamePowerLuckController* luck = GamePowerLuckController::getInstance();
    for (int i = 0; i < 5; ++i) {
        luck->addOpenBoxTime();
        luck->addGameLevelLuckValue(7);
    }
    EXPECT_EQ(luck->getOpenBoxTime(), 3);
    // Five additions made 5, and each subtraction takes 2: 3, then 1, then 0 rather than -1.
    for (const int left : {3, 1, 0}) {
        luck->subGameLevelLuckValue(7);
        EXPECT_EQ(luck->getGameLevelLuckValue(7), left);
    }

    luck->setAwardTime(1000);
    base::WallClock::setSeconds(1003);
    // The countdown lasts 10 seconds from the award. At 1003 there are 7 left, and at 1010 it is
    // finished.
    EXPECT_EQ(luck->getCountdownString(), "00:07");
    EXPECT_FALSE(luck->isCountdownFinished());
    base::WallClock::setSeconds(1010);
    EXPECT_TRUE(luck->isCountdownFinished());

    // An award time of -1 stands for none, and reading it stores 0.
    luck->setAwardTime(-1);
    EXPECT_EQ(luck->getAwardTime(), 0);
    base::WallClock::setSeconds(9);
    // With the award time at 0, a clock at 9 is still one second short of the ten.
    EXPECT_FALSE(luck->isCountdownFinished());
}

}  // namespace
