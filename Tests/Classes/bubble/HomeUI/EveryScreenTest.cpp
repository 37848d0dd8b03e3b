// Every screen and popup, the dormant ones too, at the three shapes of phone that the game is laid out for, and in
// each language that the game ships at the first of them. Nothing that it shows may leave the window, and no
// character may be missing from its font. With BUBBLE_SCREENSHOTS set to a folder, each is also saved there as a
// picture; BUBBLE_SCREENSHOTS_LANGUAGE puts every phone in that language instead.

#include <cstdlib>
#include <filesystem>

#include "HomeFixture.h"
#include "bubble/HomeUI/book/BubbleBookUI.h"
#include "bubble/HomeUI/book/BubbleGamePlay.h"
#include "bubble/HomeUI/gift/MLevelLayerVideo.h"
#include "bubble/HomeUI/gold/AddGoldUI.h"
#include "bubble/HomeUI/guides/GuideBubbleNew.h"
#include "bubble/HomeUI/guides/Props_Guide.h"
#include "bubble/HomeUI/jigsaw/PinTuLayer.h"
#include "bubble/HomeUI/lives/LifeValueNode.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/nav/NavgationBar.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/popups/NoNetworkUI.h"
#include "bubble/HomeUI/rating/EvaluateUI.h"
#include "bubble/HomeUI/results/GameWinUI.h"
#include "bubble/HomeUI/results/LevelFailedUI.h"
#include "bubble/HomeUI/results/MoreStepUI.h"
#include "bubble/HomeUI/settings/MSettingView.h"
#include "bubble/HomeUI/settings/MSettingViewUI.h"
#include "bubble/HomeUI/shop/ShopBuyItemUI.h"
#include "bubble/HomeUI/shortcuts/FreeGoldUI.h"
#include "bubble/HomeUI/video/MLevelVideo.h"
#include "bubble/HomeUI/video/MTipsUI.h"
#include "bubble/data/MMapData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/GetText.h"
#include "engine/scene/Director.h"
#include "engine/widgets/ScrollView.h"

namespace {

using namespace support;

/// The bomb's page of the bubble book: the text that its demo shows.
constexpr int kBombDemoText = 908323;

// One thing to show: `name` labels a failure and starts the picture's file name, `open` brings it
// up, and `settle` is how many seconds the game runs before the check, so that an opening
// animation can finish or a passing effect can be caught midway.
struct Screen {
    const char* name;
    std::function<void(Game&)> open;
    double settle = 1;
};

// One run of the whole suite: the window's height and the language, which
// BUBBLE_SCREENSHOTS_LANGUAGE overrides.
struct Phone {
    int height;
    const char* language;
};

// Builds a fresh game for each test on each phone. A test body brings the game to the home screen
// or into a level, then hands `visit` a list of things to open there one after another.
class EveryScreen : public testing::TestWithParam<Phone> {
protected:
    void SetUp() override {
        // `getenv` returns null for an unset variable, and a path cannot be made from null, hence
        // the test before the assignment. An empty `_folder` then means that no pictures are kept.
        const char* folder = std::getenv("BUBBLE_SCREENSHOTS");
        if (folder) _folder = folder;
        if (!_folder.empty()) std::filesystem::create_directories(_folder);
        // Progress is saved for levels 0 to 4, so level 5, which the "cover" entry starts, is the
        // next in turn.
        for (int level = 0; level < 5; ++level) MPlayerData::saveProgress(level, 100, 3);
        const char* chosen = std::getenv("BUBBLE_SCREENSHOTS_LANGUAGE");
        // `_language` is the language really used, and the pictures are named after it. The test's
        // own name still carries the language of the parameter.
        _language = chosen ? chosen : GetParam().language;
        game.emplace(GameOptions{.draw = true, .height = GetParam().height, .language = _language});
    }
    // Comparing the whole list with an empty one, rather than only its size, makes a failure print
    // what was missing.
    void TearDown() override { EXPECT_EQ(engine::MissingAssets::list(), std::vector<std::string>()); }

    /// Opens each, checks it, keeps its picture, and takes away what it added to the scene.
    void visit(const std::vector<Screen>& screens) {
        // The entries share one game, so whatever an entry changes apart from the scene's
        // children, such as player data, is still there for the entries after it.
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.name);
            // The scene's direct children before opening; whatever joins them later came from
            // `open`. The pointers are only compared, so they need not keep the nodes alive.
            std::set<engine::Node*> before;
            for (const auto& child : Game::scene().getChildren()) before.insert(child);
            screen.open(*game);
            game->wait(screen.settle);
            expectInsideTheWindow(Game::scene());
            shoot(screen.name);
            // Walks a copy, because `removeFromParent` changes the very list that `getChildren`
            // returns.
            for (const auto& child :
                 std::vector(Game::scene().getChildren().begin(), Game::scene().getChildren().end())) {
                // A level stays even if it is new, since later entries may be popups that need it.
                if (!before.contains(child) && child != Game::level()) child->removeFromParent();
            }
            game->wait(0.1);
        }
    }

    // For example, "home" at height 1136 in English becomes home_1136_en.png. The height and
    // language keep the phones from overwriting each other's pictures.
    void shoot(const std::string& name) {
        if (_folder.empty()) return;
        const std::string file = name + "_" + std::to_string(GetParam().height) + "_" + _language + ".png";
        game->runLine("shot " + (_folder / file).string());
    }

    /// Lists and maps cut their content to their own frame.
    static bool isScrolled(const engine::Node* node) {
        // Starts at the node itself and climbs until the root, whose parent is null.
        for (; node; node = node->getParent()) {
            if (dynamic_cast<const engine::ScrollView*>(node)) return true;
        }
        return false;
    }

    /// Every label that shows lies within the window, a point of slack aside.
    static void expectInsideTheWindow(engine::Node& root) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        for (engine::Label* label : findAll<engine::Label>(&root)) {
            // A label can be out of sight in three ways: hidden itself, under a hidden ancestor,
            // or fully transparent, its ancestors' opacity included. Such labels may wait outside
            // the window, ready to slide in.
            if (!label->isVisible() || !label->hasVisibleParents() || label->getDisplayedOpacity() == 0) continue;
            if (label->getString().empty() || label->getContentSize().width == 0 || isScrolled(label)) continue;
            const engine::Size size = label->getContentSize();
            // Two opposite corners bound the label as long as it is not rotated. Each is tested
            // against all four edges, so a mirrored label is covered too. In a window 640 wide, x
            // may run from -1 to 641.
            for (const engine::Vec2& corner : {engine::Vec2(0, 0), {size.width, size.height}}) {
                const engine::Vec2 at = label->convertToWorldSpace(corner);
                EXPECT_TRUE(at.x >= -1 && at.y >= -1 && at.x <= window.width + 1 && at.y <= window.height + 1)
                    << '"' << label->getString() << "\" reaches (" << at.x << ", " << at.y << ")";
            }
        }
    }

    // Optional because the options depend on the test's parameter and the environment, which
    // `SetUp` reads first.
    std::optional<Game> game;

private:
    std::filesystem::path _folder;
    std::string _language;
};

// Puts the popup on the prompt layer and returns it with its own type, so that a call such as
// `show` or `open` can follow on the same line, when the popup is already in the scene.
template <typename Popup>
Popup* prompt(Popup* popup) {
    Game::scene().addUI2PromptLayer(popup);
    return popup;
}

// Returns the first level with this difficulty, or level 0 if there is none.
int levelOfDifficulty(int difficulty) {
    for (int level = 0; level < MMapData::getInstance()->getMaxLevel(); ++level) {
        if (MMapData::getInstance()->getLevelOfDiffculty(level) == difficulty) return level;
    }
    return 0;
}

TEST_P(EveryScreen, OutsideALevel) {
    // The loading screen is gone once `finishLoading` has run, so it is checked and shot by hand
    // before the visits begin.
    game->step();
    game->wait(0.3);
    expectInsideTheWindow(Game::scene());
    shoot("loading");
    game->finishLoading();
    // The first entry opens nothing: it checks the home screen as it stands.
    visit({
        {"home", [](Game&) {}},
        {"start_normal", [](Game&) { MLevelUI::create(levelOfDifficulty(0))->show(nullptr); }},
        {"start_hard", [](Game&) { MLevelUI::create(levelOfDifficulty(1))->show(nullptr); }},
        {"start_super_hard", [](Game&) { MLevelUI::create(levelOfDifficulty(2))->show(nullptr); }},
        {"settings", [](Game&) { prompt(MSettingViewUI::create())->open(nullptr); }},
        {"rating", [](Game&) { EvaluateUI::create()->show(nullptr); }},
        {"no_network", [](Game&) { prompt(NoNetworkUI::create()); }},
        {"free_gold", [](Game&) { FreeGoldUI::create()->popup({}); }},
        {"free_gold_prompt",
         [](Game&) {
             // A static call, so it acts on state that outlives any one panel. It comes before the
             // new panel is made and its purchase handler is called directly, without a real
             // touch.
             FreeGoldUI::forgetLastTap();
             auto* panel = FreeGoldUI::create();
             panel->popup({});
             panel->onClickPurchase(nullptr, {});
         }},
        {"coins",
         [](Game&) {
             // Half a second catches the coins in flight; after the usual wait fewer of them might
             // be left to see.
             prompt(AddGoldUI::create(120))->show({320, 500}, {60, 1000}, [](int, bool) {});
         },
         0.5},
        {"booster_video", [](Game&) { MLevelVideo::popUp(4, {}, {}); }},
        {"unlimited_lives",
         [](Game&) {
             // This goes into the player's data, and `visit` does not undo it when it removes the
             // popup.
             MPlayerData::getInstance()->setInfinitLifeCD(3725);
             UnlimitedLivesTips::getInstance()->show({});
         }},
        {"lives_and_bar",
         [](Game&) {
             auto* lives = LifeValueNode::Layer();
             lives->setPosition(engine::Director::getInstance()->getWinSize().toVec2() / 2.0f);
             prompt(lives);
             prompt(NavgationBar::create());
         }},
        {"guild_guide",
         [](Game&) {
             auto* bar = prompt(NavgationBar::create());
             bar->guideGuildShow({});
         }},
        {"book", [](Game&) { prompt(BubbleBookUI::create()); }},
        {"book_demo",
         [](Game&) {
             prompt(BubbleGamePlay::create())->play("book_demo_3", GetText::shared()->getStrByID(kBombDemoText), {});
         },
         0.8},
        {"new_element",
         [](Game&) {
             // `existGuideInfo` fills in `row`, which `show` needs. A failed ASSERT leaves only
             // this lambda, so the visit still goes on to the other entries.
             int row = 0;
             ASSERT_TRUE(GuideBubbleNew::existGuideInfo(GuideBubbleNew::LevelType{7}, 5, row));
             prompt(GuideBubbleNew::create())->show(GuideBubbleNew::LevelType{7}, row, {});
         }},
        {"jigsaw",
         [](Game&) {
             auto* jigsaw = PinTuLayer::create();
             jigsaw->setPosition(engine::Director::getInstance()->getWinSize().toVec2() / 2.0f);
             prompt(jigsaw)->showPieceTo(17);
         }},
        {"buy_booster", [](Game&) { ShopBuyItemUI::getInstance()->open(18, false, {}); }},
        {"booster_intro",
         [](Game&) {
             auto* guide = Props_Guide::create(Game::scene().getHomeLayer(), ItemProp_Bomb, 2, {320, 100});
             prompt(guide)->show({});
         }},
        {"cover", [](Game&) { Game::scene().levelNew(5); }, 0.3},
    });
}

TEST_P(EveryScreen, InALevel) {
    game->finishLoading();
    // The two tutorials are only shot, not checked for labels outside the window.
    game->openLevel(1);
    game->wait(1);
    shoot("level_aim_tutorial");
    // The top bar waits above the window until the swap has been shown.
    game->openLevel(3);
    game->wait(1);
    shoot("level_swap_tutorial");
    game->openLevel(25);
    // These popups belong to the level opened above, which must therefore outlast every entry.
    // `Game::level()` is asked for inside each lambda, when the entry opens.
    visit({
        {"level", [](Game&) {}},
        {"extra_moves", [](Game&) { prompt(MoreStepUI::create(Game::level()))->show([](bool) {}); }},
        {"pause", [](Game&) { prompt(MSettingView::create(Game::level()))->show(nullptr); }},
        {"add_balls_button", [](Game&) { Game::level()->addChild(QCoreLayer::Layer("关卡内_视频按钮_加球"), 10000); }},
        {"add_balls_panel", [](Game&) { MTipsUI::popUp("关卡内_视频面板_加球", "option1Click", "out"); }},
        {"gift_track", [](Game&) { MLevelLayerVideo::popUp(Game::level(), {}); }, 1.6},
        {"failed", [](Game&) { LevelFailedUI::create(24)->show(nullptr); }},
    });
    visit({{"win", [](Game&) { GameWinUI::getInstance()->show(24, 0, 3, 1, 50); }, 1.5}});
}

// Two tests on five phones make ten runs: three heights in English, then Chinese and Arabic at
// 1136.
INSTANTIATE_TEST_SUITE_P(Phones, EveryScreen,
                         testing::Values(Phone{1136, "en"}, Phone{1400, "en"}, Phone{960, "en"}, Phone{1136, "zh"},
                                         Phone{1136, "ar"}),
                         [](const auto& phone) {
                             // Names must be unique and may hold only letters, digits and
                             // underscores. Height alone would clash, as 1136 occurs three times;
                             // the first phone becomes 1136_en.
                             return std::to_string(phone.param.height) + "_" + phone.param.language;
                         });

}  // namespace
