#include <gtest/gtest.h>

#include "bubble/HomeUI/guides/GuideAimlineOpt.h"
#include "bubble/HomeUI/guides/MGuideSwitchOpt.h"
#include "bubble/HomeUI/results/LevelFailedUI.h"
#include "bubble/HomeUI/results/MoreStepUI.h"
#include "bubble/HomeUI/shortcuts/FreeGoldUI.h"
#include "bubble/SkillsModule/SkillsModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/core/MissingAssets.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/game/Game.h"
#include "support/game/Screens.h"

namespace {

using namespace support;

/// Someone who has only the screen to go by.
class Player : public Game {
public:
    Player() { finishLoading(); }
    ~Player() { EXPECT_EQ(engine::MissingAssets::list(), std::vector<std::string>()); }

    /// Waits for the button to appear and come to rest, and taps it.
    void press(const std::string& button) {
        if (!waitUntil([&] { return isShown(button); }, kPatience))
            throw std::runtime_error(button + " did not appear");
        wait(0.5);
        runLine("press " + button);
        wait(0.5);
    }

    void winAndGoHome() {
        runLine("bot");
        ASSERT_EQ(state()["status"].asString(), "won");
        press("btnPlay");
        finishLoading();
        EXPECT_EQ(state()["screen"].asString(), "home");
    }

    void startOfferedLevel(int number) {
        EXPECT_TRUE(waitUntil([] { return isShown("lbLevel"); }, kPatience));
        EXPECT_EQ(textOf("lbLevel"), "Level " + std::to_string(number));
        press("btnPlay");
        finishLoading();
        EXPECT_EQ(state()["level"].asInt(), number);
    }

    /// Shoots at one spot of the wall until the moves are gone.
    void wasteMoves() {
        while (level()->getStatus() == BsGameLayer::kPlaying) {
            tap({20, 800});
            wait(0.2);
            const auto roundOver = [] {
                return level()->isWaitingForShot() || level()->getStatus() != BsGameLayer::kPlaying;
            };
            ASSERT_TRUE(waitUntil(roundOver, kPatience));
        }
        ASSERT_TRUE(waitUntil([] { return find<MoreStepUI>() != nullptr; }, kPatience));
    }

private:
    static constexpr double kPatience = 30;
};

void playTheFirstLevels(Player& player) {
    EXPECT_EQ(player.state()["level"].asInt(), 1);
    player.wait(1);
    EXPECT_TRUE(find<GuideAimlineOpt>());
    player.winAndGoHome();
    EXPECT_FALSE(find<GuideAimlineOpt>());
    EXPECT_EQ(textOf("lb_level"), "Level 2");

    player.press("btn_play");
    player.startOfferedLevel(2);
    player.winAndGoHome();

    player.startOfferedLevel(3);
    player.press("action_btn");
    EXPECT_FALSE(find<MGuideSwitchOpt>());
    player.winAndGoHome();
    player.startOfferedLevel(4);
}

void loseAndRetry(Player& player) {
    player.wasteMoves();
    player.press("btn_free");
    ASSERT_TRUE(player.waitUntil([] { return !find<MoreStepUI>() && Game::level()->isWaitingForShot(); }, 10));
    EXPECT_EQ(player.state()["moves"].asInt(), 5);

    player.wasteMoves();
    EXPECT_FALSE(isShown("btn_free"));
    // A rocket left full and unfired asks for the booster guide at the loss, and counts the loss from none where a
    // damaged store holds the count below zero.
    auto* settings = engine::UserDefault::getInstance();
    SkillsModule::getInstance()->setSkillsFulled(SkillType_Rocket, true);
    settings->setIntegerForKey(SkillsModule::kFilledButFailedKey, -5);
    const support::LogCapture log;
    player.press("btnClose");
    ASSERT_TRUE(player.waitUntil([] { return find<LevelFailedUI>() != nullptr; }, 10));
    EXPECT_TRUE(settings->getBoolForKey(SkillsModule::kNeedGuideKey));
    EXPECT_EQ(settings->getIntegerForKey(SkillsModule::kFilledButFailedKey), 1);
    EXPECT_EQ(log.count("The count of losses with a booster unused is stored as -5"), 1);
    player.press("btnPlay");
    player.finishLoading();
    EXPECT_EQ(player.state()["level"].asInt(), 4);
    EXPECT_EQ(player.state()["status"].asString(), "playing");
}

/// The desktop's stand-in for a rewarded video, while it is on the screen.
engine::Label* videoLine(const std::string& text) {
    for (engine::Label* label : findAll<engine::Label>()) {
        if (label->getString() == text && label->hasVisibleParents()) return label;
    }
    return nullptr;
}

bool isVideoPlaying() {
    return videoLine("VIDEO AD PLACEHOLDER") != nullptr;
}

void cancelVideo(Player& player) {
    ASSERT_TRUE(player.waitUntil(isVideoPlaying, 5));
    player.wait(0.5);
    player.tap(CoreFunc::getWorldPosition(videoLine("[ Cancel: no reward ]")));
    ASSERT_TRUE(player.waitUntil([] { return !isVideoPlaying(); }, 1));
}

void watchVideo(Player& player) {
    ASSERT_TRUE(player.waitUntil(isVideoPlaying, 5));
    ASSERT_TRUE(player.waitUntil([] { return !isVideoPlaying(); }, 4));
}

void expectEverySettingChanged() {
    EXPECT_TRUE(isShown("music_mark"));
    EXPECT_TRUE(isShown("effect_mark"));
    EXPECT_FALSE(outlet("color_mark")->isVisible());
}

TEST(Journey, FromAnEmptyDataFolderToARestart) {
    runInChildProcess([] {
        Player player;
        playTheFirstLevels(player);
        loseAndRetry(player);

        player.press("btn_pause");
        EXPECT_FALSE(isShown("music_mark") || isShown("effect_mark"));
        for (const char* button : {"btn_music", "btn_effect", "btn_color_bindness", "btn_close", "btn_pause"}) {
            player.press(button);
        }
        expectEverySettingChanged();
        player.press("btn_back");
        player.finishLoading();
        EXPECT_EQ(player.state()["screen"].asString(), "home");
    });
    runInChildProcess([] {
        Player player;
        EXPECT_EQ(textOf("lb_level"), "Level 4");
        EXPECT_EQ(textOf("lbl_count"), "150");
        player.press("btn_setting");
        expectEverySettingChanged();
        player.press("btnClose");

        // Free gold asks for a video, which this build never has: the panel says so, and nothing is granted.
        player.press("btn_free_gold");
        ASSERT_TRUE(find<FreeGoldUI>());
        player.press("btn_purchase");
        EXPECT_TRUE(isShown("btn_ok"));
        player.press("btn_ok");
        // The prompt has a close button of the same name: this one is the panel's.
        player.tap(CoreFunc::getWorldPosition(find<FreeGoldUI>()->getMainLayer()->findOutlet("btn_close")));
        EXPECT_TRUE(player.waitUntil([] { return !find<FreeGoldUI>(); }, 5));
        EXPECT_EQ(player.state()["gold"].asInt(), 150);
    });
}

// Videos reward only when watched to the end: free gold and the extra moves of a lost level, each cancelled once.
TEST(Journey, AVideoRewardsOnlyWhenWatched) {
    Player player;
    player.winAndGoHome();
    // The ad layer starts once the consent question has settled after the first level.
    player.wait(45);
    const int gold = player.state()["gold"].asInt();

    player.press("btn_free_gold");
    player.press("btn_purchase");
    cancelVideo(player);
    EXPECT_EQ(player.state()["gold"].asInt(), gold);
    EXPECT_EQ(textOf("btn_label_retains"), "5");

    // Taps on a video button are a minute apart at least. A finger that goes down on Cancel before the video ends
    // and lifts after it still cancels.
    player.wait(FreeGoldUI::kTapInterval);
    player.press("btn_purchase");
    ASSERT_TRUE(player.waitUntil(isVideoPlaying, 5));
    const engine::Vec2 cancel = CoreFunc::getWorldPosition(videoLine("[ Cancel: no reward ]"));
    player.wait(2);
    player.touchDown(cancel);
    player.wait(2);
    EXPECT_TRUE(isVideoPlaying());
    player.touchUp(cancel);
    ASSERT_TRUE(player.waitUntil([] { return !isVideoPlaying(); }, 1));
    player.wait(3);
    EXPECT_EQ(player.state()["gold"].asInt(), gold);
    EXPECT_EQ(textOf("btn_label_retains"), "5");

    player.wait(FreeGoldUI::kTapInterval);
    player.press("btn_purchase");
    watchVideo(player);
    player.wait(3);
    EXPECT_EQ(player.state()["gold"].asInt(), gold + 250);
    EXPECT_EQ(textOf("btn_label_retains"), "4");
    player.tap(CoreFunc::getWorldPosition(find<FreeGoldUI>()->getMainLayer()->findOutlet("btn_close")));
    ASSERT_TRUE(player.waitUntil([] { return !find<FreeGoldUI>(); }, 5));

    player.press("btn_play");
    player.startOfferedLevel(2);
    // The first loss of an early level is revived for free; later ones ask for a video.
    player.wasteMoves();
    player.press("btn_free");
    ASSERT_TRUE(player.waitUntil([] { return !find<MoreStepUI>() && Game::level()->isWaitingForShot(); }, 10));
    player.wasteMoves();
    player.press("btn_ads");
    watchVideo(player);
    ASSERT_TRUE(player.waitUntil([] { return !find<MoreStepUI>() && Game::level()->isWaitingForShot(); }, 10));
    EXPECT_EQ(player.state()["moves"].asInt(), 5);
    EXPECT_EQ(player.state()["status"].asString(), "playing");

    // A cancelled video declines the offer: the level is lost.
    player.wasteMoves();
    player.press("btn_ads");
    cancelVideo(player);
    ASSERT_TRUE(player.waitUntil([] { return find<LevelFailedUI>() != nullptr; }, 10));
    EXPECT_EQ(player.state()["moves"].asInt(), 0);
}

}  // namespace
