#include "HomeFixture.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShootBubble.h"
#include "engine/render/Sprite.h"
#include "support/levels/FixtureLevel.h"

namespace {

using namespace support;
using ColourBlind = HomeFixture;

std::string frameOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "no picture";
}

/// What each projectile in the launcher shows.
std::vector<std::string> queueFrames() {
    std::vector<std::string> frames;
    const MShooterUI& queue = *Game::level()->getShooterUI();
    for (int slot = 0; slot < MShooterUI::commonBubbleSlotCount(); ++slot) {
        if (const ShootBubble* bubble = queue.commonBubbleGet(slot))
            frames.push_back(frameOf(bubble->getChildren()[0]));
    }
    return frames;
}

bool allMarked(const std::vector<std::string>& frames) {
    return !frames.empty() &&
           std::ranges::all_of(frames, [](const std::string& f) { return f.ends_with("_marked.png"); });
}

bool noneMarked(const std::vector<std::string>& frames) {
    return !frames.empty() &&
           std::ranges::none_of(frames, [](const std::string& f) { return f.find("_marked") != std::string::npos; });
}

TEST_F(ColourBlind, TheLauncherFollowsTheSwitchOfThePausePanelAtOnce) {
    launch(3);
    game->openLevel(4);
    ASSERT_TRUE(noneMarked(queueFrames()));
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        press("btn_pause", 1);
        press("btn_color_bindness");
        EXPECT_EQ(MPlayerData::getInstance()->isColorBlindnessMode(), on);
        const std::vector<std::string> frames = queueFrames();
        EXPECT_EQ(frames.size(), 2u);
        EXPECT_TRUE(on ? allMarked(frames) : noneMarked(frames)) << frames.front();
        press("btn_close", 1);
    }
}

/// What the shown sprites of the element views on the board show.
std::vector<std::string> boardFrames(const char* sceneName) {
    std::vector<std::string> frames;
    for (const QCoreLayer* scene : findAll<QCoreLayer>(Game::level())) {
        if (scene->getLayerName() != sceneName) continue;
        for (const engine::Sprite* sprite : findAll<engine::Sprite>(const_cast<QCoreLayer*>(scene))) {
            const std::string frame = frameOf(sprite);
            const bool shown = sprite->isVisible() && sprite->hasVisibleParents() && sprite->getDisplayedOpacity() > 0;
            if (shown && frame.starts_with("bubble_")) frames.push_back(frame);
        }
    }
    return frames;
}

TEST_F(ColourBlind, ElementsThatShowAColourFollowTheSwitchAtOnce) {
    launch(0);
    const struct {
        const char* fixture;
        const char* scene;
    } cases[] = {{"kind_00031_mirror", "elm_31"}, {"kind_10034_giant", "elm_10034-3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        game->openLevel(useFixtureLevel(c.fixture) + 1);
        ASSERT_TRUE(noneMarked(boardFrames(c.scene)));
        MPlayerData::getInstance()->setColorBlindnessMode(true);
        EXPECT_TRUE(allMarked(boardFrames(c.scene))) << boardFrames(c.scene).front();
        MPlayerData::getInstance()->setColorBlindnessMode(false);
        EXPECT_TRUE(noneMarked(boardFrames(c.scene)));
    }
}

TEST_F(ColourBlind, TheGoalOfTheStartPopupWearsTheMarks) {
    launch(3);
    auto* popup = MLevelUI::create(3);
    popup->show({});
    EXPECT_EQ(frameOf(outlet("tar_icon_bubble")), "target_bubbles.png");
    MPlayerData::getInstance()->setColorBlindnessMode(true);
    EXPECT_EQ(frameOf(outlet("tar_icon_bubble")), "target_bubbles_marked.png");
    popup->close();
    game->wait(1);

    MLevelUI::create(3)->show({});
    EXPECT_EQ(frameOf(outlet("tar_icon_bubble")), "target_bubbles_marked.png");
}

}  // namespace
