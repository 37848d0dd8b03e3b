// Scenes that still parse but give a named node another class, as damaged or hot-updated content can: to the screen
// that reads the node as the kind it knows, the node is missing. What the screen can go without is left out, with a
// line that names the file, the node and both kinds; what it needs stops the game with one message that names them.

#include <gmock/gmock.h>

#include <map>

#include "HomeFixture.h"
#include "bubble/HomeUI/gift/MLevelLayerVideo.h"
#include "bubble/HomeUI/gold/GoldCoinBarUI.h"
#include "bubble/HomeUI/guides/MGuideSwitchOpt.h"
#include "bubble/HomeUI/lives/LifeValueNode.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/results/GameWinUI.h"
#include "bubble/HomeUI/results/LevelFailedUI.h"
#include "bubble/HomeUI/results/MoreStepUI.h"
#include "bubble/HomeUI/shop/ShopBuyItemUI.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"
#include "engine/core/FileUtils.h"
#include "support/LogCapture.h"
#include "support/levels/FixtureLevel.h"
#include "support/scenes/SceneRetyping.h"

namespace {

using namespace support;
using testing::HasSubstr;
using WrongKinds = HomeFixture;

/// Stands in for the scene until it goes, with the class of each node of those outlet names changed.
class RetypedScene {
public:
    using Classes = SceneClasses;

    RetypedScene(std::string scene, const Classes& classes)
        : RetypedScene(std::move(scene), [&](const std::string& bytes) { return retypeScene(bytes, classes); }) {}
    /// With the scene's message as `damage` gives it.
    RetypedScene(std::string scene, const std::function<std::string(const std::string&)>& damage)
        : _scene(std::move(scene)), _bytes(engine::FileUtils::getInstance()->getStringFromFile(_scene + ".sandove")) {
        QCoreLayerCache::getInstance()->cache(_scene, damage(_bytes));
    }
    RetypedScene(std::string scene, const std::string& outlet, const std::string& className)
        : RetypedScene(std::move(scene), Classes{{outlet, className}}) {}
    ~RetypedScene() { QCoreLayerCache::getInstance()->cache(_scene, _bytes); }
    RetypedScene(const RetypedScene&) = delete;
    RetypedScene& operator=(const RetypedScene&) = delete;

private:
    std::string _scene;
    std::string _bytes;
};

// A popup whose way out, or whose way on, is of another kind than a control would hold every touch: it is left out,
// as one without that button is, and nothing of it stays on the screen. The line names the node, also where the scene
// binds it by selector (the purchase popup's close button, the gift track's start), not the selector as a node that the
// scene lacks.
TEST_F(WrongKinds, APopupWhoseWayOutIsNoControlIsLeftOut) {
    launch(1);
    game->openLevel(2);
    const struct {
        const char* scene;
        const char* outlet;
        const char* className;
        std::function<engine::Node*()> make;
    } cases[] = {
        {"关卡内_结算界面_胜利", "btnPlay", "LabelBMFont",
         [] { return QCoreLayer::buildOrLeaveOut([] { return engine::create<GameWinUI>(); }); }},
        {"关卡内_复活界面", "btnClose", "Sprite", [] { return MoreStepUI::create(Game::level()); }},
        {"关卡内_失败界面", "btnClose", "Node", [] { return LevelFailedUI::create(1); }},
        {"关卡外_开始界面_普通", "btnPlay", "Sprite", [] { return MLevelUI::create(1); }},
        {"道具_购买界面", "btn_close", "Sprite", ShopBuyItemUI::getInstance},
        {MLevelLayerVideo::kScene, "btnStart", "Sprite", [] { return MLevelLayerVideo::popUp(Game::level(), {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const LogCapture log;
        const size_t before = Game::scene().getChildrenCount();
        {
            const RetypedScene damage(c.scene, c.outlet, c.className);
            EXPECT_EQ(c.make(), nullptr);
        }
        game->wait(0.5);
        EXPECT_EQ(Game::scene().getChildrenCount(), before) << "something of it stays on the screen";
        EXPECT_EQ(log.count(fmt::format("The node '{}' of the scene {} is a", c.outlet, c.scene)), 1);
        EXPECT_EQ(log.count("where a Control is needed, so what it shows is left out"), 1);
        EXPECT_THAT(engine::MissingAssets::list(), testing::Contains(fmt::format("outlet:{}/{}", c.scene, c.outlet)));
        engine::MissingAssets::clear();
    }
}

// A button that a piece waits on, or leaves by, with no area that a touch can land on is as good as missing: the swap
// guide of level 3 whose highlight's button has a width or height of 0 is left out and the level goes on, where it
// waited for a tap that could not come, and a popup whose way out has no area is left out as one without it is.
TEST_F(WrongKinds, AButtonWithNoAreaIsAsGoodAsMissing) {
    launch(2);
    const struct { float width, height; } sizes[] = {{0, 170}, {170, 0}, {0, 0}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        const LogCapture log;
        const RetypedScene damage("通用_新手提示_高亮", [&](const std::string& bytes) {
            return resizeScene(bytes, "action_btn", size.width, size.height);
        });
        game->openLevel(3);
        EXPECT_EQ(find<MGuideSwitchOpt>(), nullptr);
        EXPECT_TRUE(Game::level()->isWaitingForShot()) << "the level goes on";
        EXPECT_EQ(log.count("The node 'action_btn' of the scene 通用_新手提示_高亮"), 1);
        EXPECT_EQ(log.count("where a control that a touch can land on is needed, so what it shows is left out"), 1);
        engine::MissingAssets::clear();
    }
    // Where the guide places the highlight, under its tip's anchor: an anchor scaled to nothing leaves the button no
    // area either.
    for (const engine::Vec2& scale : {engine::Vec2(0, 0), engine::Vec2(1, 0)}) {
        SCOPED_TRACE(testing::Message() << "anchor scaled " << scale.x << " x " << scale.y);
        const LogCapture log;
        const RetypedScene damage("关卡内_操作教学_交换球", [&](const std::string& bytes) {
            return rescaleScene(bytes, "anchor_mask", scale.x, scale.y);
        });
        game->openLevel(3);
        EXPECT_EQ(find<MGuideSwitchOpt>(), nullptr);
        EXPECT_TRUE(Game::level()->isWaitingForShot()) << "the level goes on";
        EXPECT_EQ(log.count("The node 'action_btn' of the scene 通用_新手提示_高亮"), 1);
        engine::MissingAssets::clear();
    }
    game->openLevel(2);
    {
        const LogCapture log;
        const RetypedScene damage("关卡内_失败界面",
                                  [](const std::string& bytes) { return resizeScene(bytes, "btnClose", 0, 0); });
        EXPECT_EQ(LevelFailedUI::create(1), nullptr);
        EXPECT_EQ(log.count("The node 'btnClose' of the scene 关卡内_失败界面"), 1);
    }
    engine::MissingAssets::clear();
    // Undamaged, the guide waits for its button again.
    game->openLevel(3);
    EXPECT_NE(find<MGuideSwitchOpt>(), nullptr);
}

// The win popup with a label that reads as a sprite, and the rating that reads as a label: the popup shows, without
// the gold that it would have written and without its stars.
TEST_F(WrongKinds, TextsAndLooksOfAnotherKindAreLeftOut) {
    launch(1);
    game->openLevel(2);
    const LogCapture log;
    {
        const RetypedScene damage("关卡内_结算界面_胜利", {{"lbl_gold_reward", "Sprite"}, {"qc_star", "LabelBMFont"}});
        engine::RefPtr<GameWinUI> popup = engine::create<GameWinUI>();
        ASSERT_NE(popup, nullptr);
        popup->show(1, 0, 3, 1, 50);
        game->wait(1);
        EXPECT_NE(popup->getParent(), nullptr);
    }
    const std::string scene = "关卡内_结算界面_胜利";
    EXPECT_EQ(log.count(fmt::format("The node lbl_gold_reward of the scene {} is a", scene)), 1);
    EXPECT_EQ(log.count("where a Label is asked for, and is taken as missing"), 1);
    EXPECT_EQ(log.count(fmt::format("The node qc_star of the scene {} is a Label where a QCoreLayer is asked", scene)),
              1);
    EXPECT_THAT(engine::MissingAssets::list(), testing::IsSupersetOf({fmt::format("outlet:{}/lbl_gold_reward", scene),
                                                                      fmt::format("outlet:{}/qc_star", scene)}));
    engine::MissingAssets::clear();
}

// A popup whose scene's root is a plain layer, not the popup's own class, is left out after a line that names the
// scene and the class, as much as one whose button is of another kind.
TEST_F(WrongKinds, APopupWhoseRootIsOfAnotherClassIsLeftOutByName) {
    launch(1);
    game->openLevel(2);
    const struct {
        const char* scene;
        const char* kind;
        std::function<engine::Node*()> make;
    } cases[] = {
        {"道具_购买界面", "ShopBuyItemUI", ShopBuyItemUI::getInstance},
        {"tips_unlimitedLives", "UnlimitedLivesTips", UnlimitedLivesTips::getInstance},
        {MLevelLayerVideo::kScene, "MLevelLayerVideo", [] { return MLevelLayerVideo::popUp(Game::level(), {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const LogCapture log;
        const size_t before = Game::scene().getChildrenCount();
        {
            const RetypedScene damage(c.scene, "", "QCoreLayer");
            EXPECT_EQ(c.make(), nullptr);
        }
        game->wait(0.5);
        EXPECT_EQ(Game::scene().getChildrenCount(), before) << "something of it stays on the screen";
        EXPECT_EQ(log.count(fmt::format("The root of the scene '{}' is no {}", c.scene, c.kind)), 1);
    }
}

// The layers that take their nodes as their scene is read: a node of another kind is told with the file that it comes
// from, as on every other screen, where the line gave an empty file name or none at all, and the layer is built.
TEST_F(WrongKinds, ALayerThatTakesItsNodesAsItIsReadNamesItsFile) {
    launch(1);
    const struct {
        const char* scene;
        const char* outlet;
        const char* className;
        const char* asked;
        std::function<engine::Node*()> make;
    } cases[] = {
        {"道具_购买界面", "lbl_item_desc", "Sprite", "Label", ShopBuyItemUI::getInstance},
        {"LifeValueNode", "lbSecond", "Sprite", "Label", LifeValueNode::Layer},
        {"关卡外_金币栏", "lbl_cnt", "Node", "Label", GoldCoinBarUI::loadFromScene},
        {"tips_unlimitedLives", "lbHour", "Sprite", "Label", UnlimitedLivesTips::getInstance},
        {"道具_关卡前道具", "block", "Sprite", "QCoreLayer",
         [] { return QCoreLayer::Layer("道具_关卡前道具", QCoreHelper::getNodeLoaderLibrary()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const LogCapture log;
        {
            const RetypedScene damage(c.scene, c.outlet, c.className);
            const engine::RefPtr<engine::Node> built = c.make();
            EXPECT_NE(built, nullptr);
        }
        EXPECT_EQ(log.count(fmt::format("The node {} of the scene {} is a {} where a {} is asked for", c.outlet,
                                        c.scene, c.className, c.asked)),
                  1);
        EXPECT_EQ(log.count(" of the scene  "), 0) << "a line without its file";
        EXPECT_THAT(engine::MissingAssets::list(), testing::Contains(fmt::format("outlet:{}/{}", c.scene, c.outlet)));
        EXPECT_THAT(engine::MissingAssets::list(), testing::Not(testing::Contains(testing::HasSubstr("outlet:/"))));
        engine::MissingAssets::clear();
    }
}

/// Opens the fixture level of that name, whose elements' views look their nodes up as they are bound.
std::function<void(Game&)> openFixture(const char* level) {
    return [level](Game& game) {
        game.openLevel(useFixtureLevel(level) + 1);
        EXPECT_NE(Game::level(), nullptr);
    };
}

// A node that a layer can go without, taken out of its scene: the layer is built, and the node is listed among the
// missing outlets with its file, where the tip of infinite lives, the level's table and the giant told it by a line
// alone, and the colour-blind mark of an element's view by none. Each case builds the tip afresh, since it is built
// once for a run.
TEST(MissingNodes, ANodeThatALayerGoesWithoutIsListedWithItsFile) {
    const struct {
        const char* scene;
        const char* outlet;
        std::function<void(Game&)> reach;
    } cases[] = {
        {"tips_unlimitedLives", "lbHour", [](Game&) { EXPECT_NE(UnlimitedLivesTips::getInstance(), nullptr); }},
        {"tips_unlimitedLives", "lbSecond", [](Game&) { EXPECT_NE(UnlimitedLivesTips::getInstance(), nullptr); }},
        {"tips_unlimitedLives", "controlNode", [](Game&) { EXPECT_NE(UnlimitedLivesTips::getInstance(), nullptr); }},
        {"", "rock_1",
         [](Game& game) {
             game.openLevel(2);
             EXPECT_NE(Game::level(), nullptr);
         }},
        {"elm_10034-3", "to", openFixture("kind_10034_giant")},
        {"elm_32", "mark",
         [](Game& game) {
             MPlayerData::getInstance()->setColorBlindnessMode(true);
             openFixture("kind_00032_dye_bomb")(game);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outlet);
        runInChildProcess([&c] {
            Game game;
            game.finishLoading();
            const std::string scene =
                *c.scene ? std::string(c.scene) : GameConfig::getInstance()->getStr(GameConstant::kTableScene);
            {
                const RetypedScene damage(scene, c.outlet, "");
                c.reach(game);
            }
            EXPECT_THAT(engine::MissingAssets::list(), testing::Contains(fmt::format("outlet:{}/{}", scene, c.outlet)));
        });
    }
}

// A rock of the level's table that is of another kind than a scene: the level opens, and the line says which node of
// which file is of which kind, where it said that the scene lacked it.
TEST_F(WrongKinds, ARockOfAnotherKindIsNamedWithBothKinds) {
    launch(1);
    const std::string table = GameConfig::getInstance()->getStr(GameConstant::kTableScene);
    const LogCapture log;
    {
        const RetypedScene damage(table, "rock_1", "Sprite");
        game->openLevel(2);
    }
    ASSERT_NE(Game::level(), nullptr);
    EXPECT_EQ(
        log.count(fmt::format("The node rock_1 of the scene {} is a Sprite where a QCoreLayer is asked for", table)),
        1);
    EXPECT_EQ(log.count("场景无这个变量rock_1"), 0);
    EXPECT_THAT(engine::MissingAssets::list(), testing::Contains(fmt::format("outlet:{}/rock_1", table)));
    engine::MissingAssets::clear();
}

// What the player needs to get on: the home screen's play button, the level's target count and the launcher's count of
// moves. Each case is a launch of its own, since the stop leaves the game as it was.
TEST(WrongKindsThatStop, ANodeThatAScreenNeedsStopsTheGameNamingTheFileTheNodeAndBothKinds) {
    const struct {
        const char* scene;
        const char* outlet;
        const char* className;
        const char* asked;
        std::function<void(Game&)> reach;
    } cases[] = {
        {"关卡外_主界面", "btn_play", "Sprite", "Control",
         [](Game& game) {
             MPlayerData::saveProgress(0, 100, 3);
             game.finishLoading();
         }},
        {"关卡内_顶部栏合集", "lb_tar_count", "Node", "Label",
         [](Game& game) {
             game.finishLoading();
             game.openLevel(2);
         }},
        {"关卡内_发射器", "qc_lbl", "Sprite", "QCoreLayer",
         [](Game& game) {
             game.finishLoading();
             game.openLevel(2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        runInChildProcess([&c] {
            Game game;
            const RetypedScene damage(c.scene, c.outlet, c.className);
            EXPECT_THAT([&] { c.reach(game); },
                        testing::ThrowsMessage<std::runtime_error>(testing::AllOf(
                            HasSubstr(fmt::format("the node '{}' of the scene {}", c.outlet, c.scene)),
                            HasSubstr(fmt::format("which is a {} where a {} is needed", c.className, c.asked)))));
        });
    }
}

}  // namespace
