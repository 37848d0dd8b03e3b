#include <functional>
#include <set>

#include "HomeFixture.h"
#include "bubble/HomeUI/book/BubbleBookUI.h"
#include "bubble/HomeUI/book/BubbleGamePlay.h"
#include "bubble/HomeUI/loading/BsSceneTransitionEffect.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/results/GameWinUI.h"
#include "bubble/HomeUI/results/MoreStepUI.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/powers/AddBubbleFlight.h"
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

/// For a message: the first of them, if any.
std::string firstOf(const std::vector<std::string>& frames) {
    return frames.empty() ? "none" : frames.front();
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

/// What the shown sprites of the element views on the board show, in the scenes whose names begin so.
std::vector<std::string> boardFrames(const char* sceneName, std::string_view prefix = "bubble_") {
    std::vector<std::string> frames;
    for (const QCoreLayer* scene : findAll<QCoreLayer>(Game::level())) {
        if (!scene->getLayerName().starts_with(sceneName)) continue;
        for (const engine::Sprite* sprite : findAll<engine::Sprite>(const_cast<QCoreLayer*>(scene))) {
            const std::string frame = frameOf(sprite);
            const bool shown = sprite->isVisible() && sprite->hasVisibleParents() && sprite->getDisplayedOpacity() > 0;
            if (shown && frame.starts_with(prefix)) frames.push_back(frame);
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
        EXPECT_TRUE(allMarked(boardFrames(c.scene))) << firstOf(boardFrames(c.scene));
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

// The cover between two screens shows a tip whose picture is a little board: its balls wear the marks as the board's
// do.
TEST_F(ColourBlind, TheTipsOfTheCoverWearTheMarks) {
    launch(1);
    const struct {
        bool mode;
        std::set<std::string> pictures;
    } cases[] = {
        {false, {"tip_bank.png", "tip_drop.png", "tip_swap.png"}},
        {true, {"tip_bank_marked.png", "tip_drop_marked.png", "tip_swap_marked.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        MPlayerData::getInstance()->setColorBlindnessMode(c.mode);
        // Each cover picks one of the tips at random: enough covers show them all.
        std::srand(1);
        std::set<std::string> shown;
        for (int cover = 0; cover < 30; ++cover) {
            const engine::RefPtr effect = BsSceneTransitionEffect::create();
            Game::scene().addChild(effect, 100);
            shown.insert(frameOf(outlet("bg_pic")));
            effect->removeFromParent();
        }
        EXPECT_EQ(shown, c.pictures);
        EXPECT_EQ(engine::MissingAssets::list(), std::vector<std::string>());
    }
    MPlayerData::getInstance()->setColorBlindnessMode(false);
}

/// What the sprites under a node show, of the coloured ones whose picture starts so.
std::vector<std::string> framesUnder(engine::Node* root, std::string_view prefix) {
    std::vector<std::string> frames;
    for (const engine::Sprite* sprite : findAll<engine::Sprite>(root)) {
        const std::string frame = frameOf(sprite);
        const bool colourless = frame.starts_with("popup_ball_stone") || frame.starts_with("popup_ball_bomb");
        if (frame.starts_with(prefix) && !colourless) frames.push_back(frame);
    }
    return frames;
}

/// Shoots, and answers the layer of the bubbles that the fountains throw once one is in flight.
engine::Node* throwBubbles(Game& game) {
    engine::Node* layer = Game::level()->getBoardLayer()->getFixedForegroundLayer();
    game.tap({320, 700});
    return game.waitUntil([layer] { return !framesUnder(layer, "bubble_").empty(); }, 5) ? layer : nullptr;
}

TEST_F(ColourBlind, PopupBallsAndThrownBubblesFollowTheSwitchAtOnce) {
    launch(0);
    game->openLevel(useFixtureLevel("kind_10036_fountain") + 1);
    const struct {
        const char* view;
        const char* prefix;
        std::size_t count;
        std::function<engine::Node*()> open;
    } cases[] = {
        {"bubbles thrown by an element", "bubble_", 1, [this] { return throwBubbles(*game); }},
        {"balls of the out-of-moves offer", "popup_ball_", 5,
         [] {
             auto* offer = MoreStepUI::create(Game::level());
             Game::level()->addChild(offer, 10000);
             offer->show([offer](bool) { offer->close(); });
             return offer;
         }},
        // Switched while they fly.
        {"badge of the extra balls", "popup_ball_", 3,
         [this]() -> engine::Node* {
             playAddBubbleFlight(3, {320, 100}, {});
             game->wait(0.2);
             for (QCoreLayer* scene : findAll<QCoreLayer>()) {
                 if (scene->getLayerName() == "道具_复活加球") return scene;
             }
             return nullptr;
         }},
        // The bubble book, its list and a demonstration, with the board's own pictures.
        {"bubble book", "bubble_", 1,
         [] {
             auto* book = BubbleBookUI::create();
             Game::level()->addChild(book, 10000);
             return book;
         }},
        {"demonstration of the bubble book", "bubble_", 6,
         [] {
             auto* demo = BubbleGamePlay::create();
             Game::level()->addChild(demo, 10000);
             demo->play("book_demo_1", "", {});
             return demo;
         }},
        // Built with the level, before the mode was switched on.
        {"confetti of the win popup", "popup_ball_", 22,
         [] {
             GameWinUI::getInstance()->show(0, 0, 3, 1, 0);
             return GameWinUI::getInstance();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        MPlayerData::getInstance()->setColorBlindnessMode(true);
        engine::Node* view = c.open();
        ASSERT_TRUE(view);
        EXPECT_GE(framesUnder(view, c.prefix).size(), c.count);
        EXPECT_TRUE(allMarked(framesUnder(view, c.prefix))) << firstOf(framesUnder(view, c.prefix));
        MPlayerData::getInstance()->setColorBlindnessMode(false);
        EXPECT_TRUE(noneMarked(framesUnder(view, c.prefix)));
        MPlayerData::getInstance()->setColorBlindnessMode(true);
        EXPECT_TRUE(allMarked(framesUnder(view, c.prefix)));
        MPlayerData::getInstance()->setColorBlindnessMode(false);
    }
}

// Where an element's picture hides its bubble's mark (the stopwatch's number, the toadstools, a bat, a flying bat, a
// butterfly, a paper plane, a cage, either slime) or cuts into it (chains, an open shell, a perching ghost) or tells a
// colour with none of its own (a fruit, a catapult, a dye bomb, a dye arrow), it shows the mark over itself.
TEST_F(ColourBlind, ElementsThatHideOrLackTheMarkShowItOverThemselves) {
    launch(0);
    const struct {
        const char* fixture;
        const char* scene;
        std::vector<std::string> marks;
    } cases[] = {
        {"kind_20003_timer", "elm_20003", {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_20006_splitter", "elm_20006", {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_00048_bat", "elm_48", {"bubble_mark_green.png", "bubble_mark_green.png", "bubble_mark_green.png"}},
        {"kind_00050_butterfly", "elm_50", {"bubble_mark_red.png", "bubble_mark_red.png", "bubble_mark_red.png"}},
        {"kind_00056_paper_plane", "elm_56", {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_00061_cage", "elm_61", {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_00063_flying_bat", "elm_63", {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_00064_slime", "elm_64", {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_20002_tar", "elm_20002", {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
        // Over the bands or the bowl's rim that cross it; only the open shell's bubble has a colour to mark.
        {"kind_00054_chain", "elm_54", {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_00059_shell", "elm_59", {"bubble_mark_blue.png"}},
        // Over the little ghost that perches on a bubble; the one wrapped in the sheet has no colour.
        {"kind_00055_ghost", "elm_55", {"bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_10004_fruit", "elm_10004_", {"bubble_mark_blue.png", "bubble_mark_red.png", "bubble_mark_red.png"}},
        {"kind_10033_catapult", "elm_10033", {"bubble_mark_green.png", "bubble_mark_red.png", "bubble_mark_red.png"}},
        // The colour that they spread.
        {"kind_00032_dye_bomb", "elm_32", {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_00010_dye_arrow",
         "elm_10_mark",
         {"bubble_mark_blue.png", "bubble_mark_green.png", "bubble_mark_red.png"}},
    };
    const auto shownMarks = [](const char* scene) {
        std::vector<std::string> frames = boardFrames(scene, "bubble_mark_");
        std::ranges::sort(frames);
        return frames;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        game->openLevel(useFixtureLevel(c.fixture) + 1);
        EXPECT_EQ(shownMarks(c.scene), std::vector<std::string>());
        MPlayerData::getInstance()->setColorBlindnessMode(true);
        EXPECT_EQ(shownMarks(c.scene), c.marks);
        MPlayerData::getInstance()->setColorBlindnessMode(false);
        EXPECT_EQ(shownMarks(c.scene), std::vector<std::string>());
    }
    // A level opened with the mode on shows them from the start: the views are made before their bubbles are whole.
    MPlayerData::getInstance()->setColorBlindnessMode(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("opened with the mode on, ") + c.fixture);
        game->openLevel(useFixtureLevel(c.fixture) + 1);
        EXPECT_EQ(shownMarks(c.scene), c.marks);
    }
    MPlayerData::getInstance()->setColorBlindnessMode(false);
}

// A closed shell's bubble, or one wrapped in a ghost's sheet, has no colour to match: those that close after a round
// take their marks with them, and those that open show theirs.
TEST_F(ColourBlind, ACoverShowsItsBubblesMarkWhileTheBubbleHasAColour) {
    launch(0);
    MPlayerData::getInstance()->setColorBlindnessMode(true);
    const struct {
        const char* fixture;
        const char* scene;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {"kind_00059_shell", "elm_59", {"bubble_mark_blue.png"}, {"bubble_mark_green.png", "bubble_mark_red.png"}},
        {"kind_00055_ghost", "elm_55", {"bubble_mark_green.png", "bubble_mark_red.png"}, {"bubble_mark_blue.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        game->openLevel(useFixtureLevel(c.fixture) + 1);
        const auto shownMarks = [&] {
            std::vector<std::string> frames = boardFrames(c.scene, "bubble_mark_");
            std::ranges::sort(frames);
            return frames;
        };
        ASSERT_EQ(shownMarks(), c.before);
        const int moves = Game::level()->getShooterUI()->getStepCount();
        game->tap({40, 700});
        ASSERT_TRUE(game->waitUntil([&] { return Game::level()->getShooterUI()->getStepCount() < moves; }, 5));
        game->wait(3);
        EXPECT_EQ(shownMarks(), c.after);
    }
    MPlayerData::getInstance()->setColorBlindnessMode(false);
}

TEST_F(ColourBlind, CoversOverTwoColouredBubblesShowBothMarksAsTheBubbleWearsThem) {
    launch(0);
    game->openLevel(useFixtureLevel("pair_covers") + 1);
    const auto covers = [] {
        // For each two-coloured bubble under a cover: the bubble's own picture, and the marks shown over the cover.
        std::vector<std::pair<std::string, std::vector<std::string>>> found;
        for (const BsBubbleObj* bubble : Game::level()->getBoard()->getBubbles()) {
            if (BsColorUtils::getColorCount(bubble->getColor()) != 2 || bubble->getElements().size() < 2) continue;
            auto& [skin, marks] = found.emplace_back();
            for (const BsElementObj* element : bubble->getElements()) {
                auto* view = dynamic_cast<engine::Node*>(element->getAnimation());
                if (!view) continue;
                for (const engine::Sprite* sprite : findAll<engine::Sprite>(view)) {
                    const std::string frame = frameOf(sprite);
                    const bool shown = sprite->isVisible() && sprite->hasVisibleParents();
                    if (element->getTid() == BsKind::kNormal && frame.starts_with("bubble_")) skin = frame;
                    if (element->getTid() != BsKind::kNormal && shown && frame.starts_with("bubble_mark"))
                        marks.push_back(frame);
                }
            }
        }
        return found;
    };
    ASSERT_GE(covers().size(), 6u);
    for (const auto& [skin, marks] : covers()) EXPECT_EQ(marks, std::vector<std::string>()) << skin;

    MPlayerData::getInstance()->setColorBlindnessMode(true);
    std::set<std::string> skins;
    for (const auto& [skin, marks] : covers()) {
        // "bubble_red_blue_marked.png" wears the marks of "bubble_mark_red_blue.png".
        ASSERT_TRUE(skin.starts_with("bubble_") && skin.ends_with("_marked.png")) << skin;
        const std::string colours = skin.substr(7, skin.size() - 7 - std::string_view("_marked.png").size());
        EXPECT_EQ(marks, std::vector<std::string>{"bubble_mark_" + colours + ".png"}) << skin;
        skins.insert(colours);
    }
    // Some lie the other way round, with the higher colour on the left.
    const std::vector<std::string> order = {"blue", "red", "yellow", "green"};
    EXPECT_TRUE(std::ranges::any_of(skins, [&](const std::string& colours) {
        const size_t cut = colours.find('_');
        return std::ranges::find(order, colours.substr(0, cut)) > std::ranges::find(order, colours.substr(cut + 1));
    }));
    MPlayerData::getInstance()->setColorBlindnessMode(false);
    for (const auto& [skin, marks] : covers()) EXPECT_EQ(marks, std::vector<std::string>()) << skin;
}

TEST_F(ColourBlind, ACatapultWearsItsOwnColour) {
    launch(0);
    game->openLevel(useFixtureLevel("kind_10033_catapult") + 1);
    std::vector<std::string> bodies = boardFrames("elm_10033", "catapult_");
    std::ranges::sort(bodies);
    EXPECT_EQ(bodies, (std::vector<std::string>{"catapult_green.png", "catapult_red.png", "catapult_red.png"}));
}

}  // namespace
