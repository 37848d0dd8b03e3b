/*
 * Checks what the player sees of a normal bubble, on a board that has real views and a stage to
 * advance time. The fixture loads the sprite frames first; the tests then send events to the
 * board, step the stage and look at the named sprites in the bubble's scene, or at the effects and
 * sounds the game was asked for. The last test plays an effect straight from a view of its own.
 */
#include <gmock/gmock.h>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/board/view/StagedBoard.h"

using namespace support;

namespace {

class NormalBubbleView : public testing::Test {
protected:
    NormalBubbleView() {
        // The search path has to be set before the frames are loaded, since the plist is found
        // through it.
        engine::FileUtils::getInstance()->addSearchPath(BUBBLE_FIXTURE_DIR "/bin", true);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("test_bubbles.plist");
        board.game.answers["func_getBubRightColorSpriteName"] = "half.png";
    }

    // Expects a bubble with a view at the cell whose first child is its scene. The cast is
    // unchecked, so another child order would break it.
    QCoreLayer* sceneAt(Cell cell) { return static_cast<QCoreLayer*>(board.viewAt(cell)->getChildren()[0].get()); }

    bool shows(Cell cell, const char* outlet, const char* frame) {
        const auto* sprite = sceneAt(cell)->getOutletByName<engine::Sprite>(outlet);
        // Compares frames by identity, which works because the sprite and the cache hand out the
        // same frame object for a name.
        return sprite->isVisible() &&
               sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    StagedBoard board;
};

}  // namespace

TEST_F(NormalBubbleView, ShowsItsColoursAndTheirChange) {
    board.add({0, 0}, 'r');
    board.add({1, 0}, Stack{{1, {{BsAttr::kColor, BsBubColor_Blue | BsBubColor_Green}}, {{"negative", 1}}}});
    EXPECT_FALSE(shows({0, 0}, "to_sp_right", "half.png"));
    EXPECT_TRUE(shows({1, 0}, "to_sp_left", "bubble_8.png"));
    EXPECT_TRUE(shows({1, 0}, "to_sp_right", "half.png"));
    EXPECT_EQ(board.game.calls["func_getBubRightColorSpriteName"].back(), 1);

    board.send({0, 0}, BsEventType::Turn, 0);
    board.stage.step(3);
    // During the change the "from" sprite keeps the old red and the "to" sprite already has the
    // new green.
    EXPECT_TRUE(shows({0, 0}, "from_sp_left", "bubble_2.png"));
    EXPECT_TRUE(shows({0, 0}, "to_sp_left", "bubble_8.png"));
    EXPECT_EQ(sceneAt({0, 0})->getRunningSequenceName(), "变色");
}

TEST_F(NormalBubbleView, BurstsInTheRightColourAndSoundsItsFall) {
    board.fill("ggg/b");
    board.add({3, 0}, Stack{{1, {{BsAttr::kColor, BsBubColor_Blue | BsBubColor_Red}}}});
    board.add({4, 0}, Stack{{1, {{BsAttr::kColor, 0}}}});
    board.send({0, 0}, BSE_Dead_Data{});
    board.send({1, 0}, BSE_Dead_Data{.silent = false});
    // The bubble is only green, so the colour it shares with this match is green, index 3. The
    // next one is blue and red but matched in red, so it bursts as 1.
    board.send({2, 0}, BSE_MatchColor_Data{BsBubColor_Red | BsBubColor_Green});
    board.send({3, 0}, BSE_MatchColor_Data{BsBubColor_Red});
    board.explode({4, 0});
    board.stage.run(1.2);

    std::vector<int> indices;
    for (const BsValue& call : board.game.calls["fun_playElmNorExpEfx"]) indices.push_back(call.at("cidx").asInt());
    EXPECT_THAT(indices, testing::ElementsAre(3, 3, 1, 0));
    EXPECT_THAT(board.game.sounds, testing::ElementsAre("Sound_Bubble_Fall"));
    // The lower blue bubble hung from the first two greens alone, so it has gone as well.
    EXPECT_EQ(board.layer()->getBubbleLayer()->getChildrenCount(), 0u);
}

TEST_F(NormalBubbleView, ALocalEffectStandsWhereTheViewDoesAndOutlivesIt) {
    struct View : BsElmAnimNode {
        using BsElmAnimNode::playLocalEffect;
    };
    View* view = engine::create<View>(board.get(), board.layer());
    view->setPosition(40, -100);
    board.layer()->getBubbleLayer()->addChild(view);
    // A weak reference does not keep the effect alive, so it turns false once the scene lets go of
    // it.
    const engine::WeakRef<QCoreLayer> effect =
        view->playLocalEffect("elm_51", "变色", board.layer()->getFixedForegroundLayer());
    // The two layers have different origins: -100 in the one is 1036 in the other, 1136 apart,
    // while x is the same.
    EXPECT_EQ(effect->getPosition(), engine::Vec2(40, 1036));

    view->removeFromParent();
    // The effect is still there 0.2 seconds after its view is gone, and has ended by 0.7.
    board.stage.run(0.2);
    EXPECT_TRUE(effect);
    board.stage.run(0.5);
    EXPECT_FALSE(effect);
}
