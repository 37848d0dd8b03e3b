/*
 * Runs the whole game without a player and checks the scene changes, the debug console and the
 * widgets built from scene files. Tests send command lines to a Game, let time pass with step,
 * wait or finishLoading, and compare its state or the layers on stage. Where a test needs data
 * from an earlier run, a child process plays that run first. Levels are counted from zero inside
 * the game and from one in the console and in state()["level"].
 */
#include <gtest/gtest.h>

#include "bubble/HomeUI/home/HomeBtnProtocol.h"
#include "bubble/HomeUI/home/MHomeLayer.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/shop/ShopItems.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/QCoreBtnScale.h"
#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "support/Sandbox.h"
#include "support/game/Game.h"
#include "support/game/Screens.h"
#include "support/scenes/SceneRetyping.h"
#include "support/stage/Stage.h"

using support::Game;

namespace {

template <class Layer>
long countOnStage() {
    return std::ranges::count_if(Game::scene().getChildren(),
                                 [](const auto& child) { return dynamic_cast<Layer*>(&*child) != nullptr; });
}

TEST(Shell, ANewPlayerStartsInTheFirstLevelAndLaterAtHome) {
    // The first launch happens in a process of its own, so only what it saved reaches the second
    // game, not what its singletons held in memory.
    support::runInChildProcess([] {
        Game game;
        EXPECT_EQ(game.state()["screen"].asString(), "loading");
        game.finishLoading();
        EXPECT_EQ(game.state()["level"].asInt(), 1);
        MPlayerData::saveProgress(0, 0, 3);
        game.run("console setug 7");
    });
    Game game;
    game.finishLoading();
    EXPECT_EQ(game.state()["screen"].asString(), "home");
    EXPECT_EQ(CoreFunc::getUserGroup(), 44) << "a retired group is raised";
}

TEST(Shell, RequestsWithinOneFadeLeaveOneLayer) {
    Game game;
    game.finishLoading();
    BsGameScene& scene = Game::scene();

    scene.levelNew(1);
    game.step();
    // Comes one step after the first request, while the fade is still running. The later request
    // wins: levelNew(2) counts from zero, so the state reports level 3.
    scene.levelNew(2);
    game.finishLoading();
    EXPECT_EQ(countOnStage<BsGameLayer>(), 1);
    EXPECT_EQ(game.state()["level"].asInt(), 3);

    scene.levelClose();
    game.step();
    // A second close during the fade must not bring a second home layer, and the retry after it
    // finds no level to start again.
    scene.levelClose();
    game.finishLoading();
    scene.levelRetry();
    game.wait(2);
    EXPECT_EQ(countOnStage<BsGameLayer>(), 0);
    EXPECT_EQ(countOnStage<MHomeLayer>(), 1);
}

TEST(Console, BadInputChangesNothing) {
    Game game;
    game.finishLoading();
    const base::Json before = game.state();
    const size_t layers = Game::scene().getChildren().size();
    // Covers missing arguments, words in place of numbers and ranges that cannot be run: "lvt 0 2"
    // starts below the first level and "lvt 3 2" runs backwards.
    for (const char* line : {"0", "3", "setitem", "setitem 1", "lvt 0 2", "lvt 3 2", "lp 9", "qp x", "no-such-command"})
        game.run(std::string("console ") + line);
    game.wait(1);
    for (const char* field : {"screen", "level", "boardHash", "gold"})
        EXPECT_EQ(game.state()[field], before[field]) << field;
    // A popup or a stray layer would not show in the four fields, but it would raise the number of
    // children.
    EXPECT_EQ(Game::scene().getChildren().size(), layers);
}

TEST(Console, CommandsReachThePlayerAndTheSettings) {
    Game game;
    game.finishLoading();
    game.run("console ul 4\n console setbs 0.5\n console timescale 2");
    // The console counts levels from one and lastLevel from zero, so 4 becomes 3.
    EXPECT_EQ(game.state()["lastLevel"].asInt(), 3);
    EXPECT_EQ(engine::UserDefault::getInstance()->getFloatForKey("__debug_boardlayer_scale"), 0.5f);
    EXPECT_EQ(engine::Scheduler::getInstance()->getTimeScale(), 2);
}

TEST(Console, NumbersPastTheirRangeAreFoundAtOnceAndKeptFinite) {
    Game game;
    game.finishLoading();
    // A new player starts in a level, so the test has to go home first; the popup it looks for
    // belongs there.
    Game::scene().levelClose();
    game.finishLoading();
    // The map walked up to the largest int cell by cell, for half a minute, and then overflowed.
    game.run("console 2147483647");
    auto* popup = support::find<MLevelUI>();
    ASSERT_TRUE(popup);
    // The label must repeat the number as typed. It is the largest int, so adding one to it
    // anywhere on the way would overflow.
    EXPECT_EQ(support::textOf("lbLevel"), "Level 2147483647");
    popup->removeFromParent();

    // Words are no number and read as 0; a scale is kept to what play takes, one beyond a double as one beyond a
    // float.
    const float largest = engine::Scheduler::kLargestTimeScale;
    for (const auto& [word, scale] : {std::pair{"nan", 0.0f},
                                      {"-inf", 0.0f},
                                      {"infinity", 0.0f},
                                      {"x", 0.0f},
                                      {"1e30", largest},
                                      {"1e400", largest},
                                      {"-3", 0.0f},
                                      {"2.5", 2.5f}}) {
        game.run(std::string("console timescale ") + word);
        // The scale must stay between 0 and the largest: -3 is raised to 0, 1e30 is lowered to the
        // limit, and 2.5 passes unchanged. It has an exact float value, so plain equality will do.
        EXPECT_EQ(engine::Scheduler::getInstance()->getTimeScale(), scale) << word;
    }
    // A level won at the largest scale gives a run time that an int holds.
    game.run("console timescale 1e30\n level 1\n bot");
    EXPECT_EQ(game.state()["status"].asString(), "won");
    // The scheduler is shared by the whole process, so the speed is put back for whatever runs
    // after this.
    game.run("console timescale 1");
}

// A replay asked for while the loading screen runs waits for it, so its level has every picture, where it opened the
// level at once with some ninety frames missing.
TEST(Console, AReplayAskedForDuringTheLoadingWaitsForIt) {
    // Plays two bot turns in another process and leaves behind the replay that "lp 1" asks for
    // below.
    support::runInChildProcess([] {
        Game game;
        game.finishLoading();
        game.run("level 1\n bot 2\n console lps");
    });
    Game game;
    game.run("console lp 1");
    // Read straight after the command: the request must be held back, not open the level over the
    // loading screen.
    EXPECT_EQ(game.state()["screen"].asString(), "loading");
    game.finishLoading();
    game.wait(2);
    const base::Json state = game.state();
    EXPECT_EQ(state["screen"].asString(), "level");
    EXPECT_LT(state["moves"].asInt(), 25) << "the replay's shots";
    EXPECT_EQ(engine::MissingAssets::list(), std::vector<std::string>());
}

TEST(Console, TheLevelTestOpensEachLevelAndLeavesNone) {
    Game game;
    game.finishLoading();
    // The first level has index 0, which the test expects to see. Closing it beforehand makes sure
    // that it can only come from the level test.
    Game::scene().levelClose();
    game.finishLoading();
    game.run("console lvt 1 3");
    std::set<int> seen;
    // The condition also collects: each poll notes the levels on stage, and the wait ends once no
    // level layer is left.
    EXPECT_TRUE(game.waitUntil(
        [&] {
            for (const auto& child : Game::scene().getChildren())
                if (auto* level = dynamic_cast<BsGameLayer*>(&*child)) seen.insert(level->getLevel());
            return countOnStage<BsGameLayer>() == 0;
        },
        60));
    EXPECT_EQ(seen, (std::set{0, 1, 2}));
}

TEST(WidgetLoaders, EachLibraryHasItsOwnLoaderForEveryWidgetName) {
    // Loaders are looked up by these strings, so the spelling must match the registered names
    // exactly, odd as some of them are.
    constexpr const char* kWidgets[] = {
        "QCoreLayer",
        "QCoreBtnScale",
        "QCoreBtn",
        "LifeValueNode",
        "GoldCoinBarUI",
        "SkillLevelBtn",
        "ShopItemUI_A",
        "ShopItemUI_C",
        "ShopItemUI_D",
        "ShopItemUI_F",
        "ShopBuyDisplay",
        "ShopItems",
        "FirstChargeShortcotUI",
        "MLevelLayerVideo",
        "UnlimitedLivesTips",
        "NavgationBar",
        "MTipsUI",
        "LevelBoxShortcut",
        "WeekendBoxShortcut",
        "FreeGoldShortcut",
    };
    const sandove::NodeLoaderLibrary* first = QCoreHelper::getNodeLoaderLibrary();
    const sandove::NodeLoaderLibrary* second = QCoreHelper::getNodeLoaderLibrary();
    ASSERT_NE(first, second);
    for (const char* name : kWidgets) {
        SCOPED_TRACE(name);
        ASSERT_NE(first->getNodeLoader(name), nullptr);
        // Compared by address: two libraries may not hand out the same loader object.
        EXPECT_NE(first->getNodeLoader(name), second->getNodeLoader(name));
    }
    // The shop has no cells of kinds B and E.
    EXPECT_EQ(first->getNodeLoader("ShopItemUI_B"), nullptr);
    EXPECT_EQ(first->getNodeLoader("ShopItemUI_E"), nullptr);
}

// A scene whose root is a shop items widget is built as one, with the nodes and the outlets of the same file as a
// plain layer, where the library built a plain layer for it.
TEST(WidgetLoaders, AShopItemsWidgetIsALayerOfItsOwnClass) {
    engine::FileUtils::getInstance()->addSearchPath(BUBBLE_FIXTURE_DIR "/bin");
    const std::string bytes = engine::FileUtils::getInstance()->getStringFromFile("shortcuts.sandove");
    // The changed scene exists only in memory. It is put into the cache under a name of its own,
    // and the Layer call below finds it there by that name.
    QCoreLayerCache::getInstance()->cache("shop_items", support::retypeScene(bytes, {{"", "ShopItems"}}));
    const engine::RefPtr<QCoreLayer> plain = QCoreLayer::Layer("shortcuts", QCoreHelper::getNodeLoaderLibrary());
    const engine::RefPtr<QCoreLayer> items = QCoreLayer::Layer("shop_items", QCoreHelper::getNodeLoaderLibrary());
    ASSERT_TRUE(plain && items);
    EXPECT_TRUE(dynamic_cast<ShopItems*>(items.get()));
    // Only the class of the root may differ; the children must be the same as in the plain layer.
    EXPECT_EQ(items->getChildrenCount(), plain->getChildrenCount());
    EXPECT_NE(items->getOutletByName("FreeGoldShortcut"), nullptr);
}

TEST(WidgetLoaders, TheHomeShortcutsInASceneAreButtonsThatShrinkWhilePressed) {
    // The scene is a fixture, so its folder has to be on the search path before the layer is
    // loaded.
    engine::FileUtils::getInstance()->addSearchPath(BUBBLE_FIXTURE_DIR "/bin");
    support::Stage stage;
    QCoreLayer* column = stage.add(QCoreLayer::Layer("shortcuts", QCoreHelper::getNodeLoaderLibrary()));
    ASSERT_TRUE(column);
    for (const char* name : {"FirstChargeShortcotUI", "LevelBoxShortcut", "WeekendBoxShortcut", "FreeGoldShortcut"}) {
        SCOPED_TRACE(name);
        auto* shortcut = dynamic_cast<QCoreBtnScale*>(column->getOutletByName(name));
        ASSERT_TRUE(shortcut);
        // A button found by its outlet name has to be both a scaling button and a home button, as
        // the home screen treats it as either.
        EXPECT_TRUE(dynamic_cast<HomeBtnProtocol*>(shortcut));
        int clicks = 0;
        shortcut->setClickCallBack([&](engine::Ref*, engine::Control::EventType) { ++clicks; });
        const engine::Size size = shortcut->getContentSize();
        // Touches are given in world coordinates, so the button's own centre is converted first.
        const engine::Vec2 centre = shortcut->convertToWorldSpace({size.width / 2, size.height / 2});

        stage.touchDown(centre);
        stage.run(0.1);
        // A tenth of a second is enough for the shrink to finish, and again for the way back after
        // the release. Press and release together make one click.
        EXPECT_FLOAT_EQ(shortcut->getScale(), 0.95f);
        stage.touchUp(centre);
        stage.run(0.1);
        EXPECT_FLOAT_EQ(shortcut->getScale(), 1);
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace
