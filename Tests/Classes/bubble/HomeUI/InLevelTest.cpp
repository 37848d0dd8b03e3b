/*
 * Opens levels in a running game and checks what surrounds the play itself: the offer of moves,
 * the failure and pause panels, the tutorials, the start sequence, the top bar, and the messages
 * about constants that cannot be used. Tests of constants write a changed game_config.csv and read
 * it through GameConfig before they launch, then open a level to see the effect. The others launch
 * first, open a level and press the buttons of its panels. Some send two button events with no
 * frame between them, to prove that only the first one counts.
 */
#include <limits>
#include <numeric>

#include "HomeFixture.h"
#include "base/Files.h"
#include "bubble/HomeUI/guides/GuideAimlineOpt.h"
#include "bubble/HomeUI/guides/MGuideSwitchOpt.h"
#include "bubble/HomeUI/results/LevelFailedUI.h"
#include "bubble/HomeUI/results/MoreStepUI.h"
#include "bubble/HomeUI/settings/MSettingView.h"
#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/widgets/MGameTopBar.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShootBubble.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "support/LogCapture.h"

namespace {

using namespace support;

struct InLevel : HomeFixture {
    /// Opens the offer of more moves as the level does, and notes its answers.
    void offerMoves() {
        auto* offer = MoreStepUI::create(Game::level());
        Game::level()->addChild(offer, 10000);
        // The offer reports its answer and leaves the closing to the level, so the callback closes
        // it, as otherwise it would stay. The answers pile up over all offers of a test, in their
        // order.
        offer->show([this, offer](bool given) {
            answers.push_back(given);
            offer->close();
        });
        game->wait(0.5);
    }

    std::vector<bool> answers;
};

TEST_F(InLevel, MovesAreFreeOnlyAtTheFirstRunOutOfAnEarlyLevel) {
    launch(1);
    // Level 20 is the last with free moves, and the debug key takes them away even there.
    const struct {
        int number;
        bool debugKey, free;
    } cases[] = {{20, false, true}, {21, false, false}, {20, true, false}};
    for (const auto& c : cases) {
        // The distance from the start of the array is the index of the case.
        SCOPED_TRACE(&c - cases);
        engine::UserDefault::getInstance()->setBoolForKey("infinity_add_step_debug", c.debugKey);
        game->openLevel(c.number);
        // Two offers in the same level: the first may be free, the second never is.
        for (const bool free : {c.free, false}) {
            offerMoves();
            EXPECT_EQ(isShown("btn_free"), free);
            EXPECT_EQ(isShown("btn_ads") && isShown("btn_gold"), !free);
            press("btnClose");
        }
    }
    // Three cases with two offers each, all declined.
    EXPECT_EQ(answers, std::vector(6, false));
}

TEST_F(InLevel, MovesThatElementsAddStopAtTheEndsOfAnIntAndAt0) {
    constexpr int kMost = std::numeric_limits<int>::max();
    launch(1);
    game->openLevel(1);
    MShooterUI& shooter = *Game::level()->getShooterUI();
    // The plain sums would be 8, -2, three above the largest int, and the smallest int; what lies
    // outside the range from 0 to kMost stops at its nearer end.
    const struct {
        int moves, delta, after;
    } cases[] = {{3, 5, 8}, {3, -5, 0}, {kMost - 2, 5, kMost}, {0, std::numeric_limits<int>::min(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        shooter.setStepCount(c.moves);
        Game::level()->invokeMethod("func_addStep", BsValueMap{{"delta_count", c.delta}});
        EXPECT_EQ(shooter.getStepCount(), c.after);
    }
}

TEST_F(InLevel, RowsOfGoldStayWithinWhatTheBoardCanShow) {
    // The pack's constants with a hundred thousand rows of gold, read before the launch.
    std::string constants = base::readFile(support::contentFolder() / "bin/game_config.csv").value_or("");
    // The line break before the id keeps rows such as 12 from matching.
    const size_t row = constants.find("\n2,");
    ASSERT_NE(row, std::string::npos);
    // The search for the comma starts after the three characters of "\n2,", so it finds the end of
    // the value. A row "\n2,4,..." becomes "\n2,100000,...", with the rest of it untouched.
    constants.replace(row, constants.find(',', row + 3) - row, "\n2,100000");
    support::writeAsset("game_config.csv", constants);
    usePlainGroup();
    ASSERT_EQ(GameConfig::getInstance()->getInt(GameConstant::kGoldRows), 100000);
    // The rows of gold belong to the group without falling fruits, so a wrong group would make the
    // count below meaningless.
    ASSERT_FALSE(AbTestMgr::getInstance()->isValidDropFruits());

    launch(1);
    game->openLevel(1);
    int goldRows = 0;
    // Among the children of the bubble layer, the rows of gold are the sprites with an order below
    // 0. Each match adds 1.
    for (const engine::Node* child : Game::level()->getBoardLayer()->getBubbleLayer()->getChildren())
        goldRows += dynamic_cast<const engine::Sprite*>(child) && child->getLocalZOrder() < 0;
    EXPECT_EQ(goldRows, BsBoardLayout::kMaxVisibleRows);
}

TEST_F(InLevel, AGoldRowPatternWithoutExactlyOneIntegerStopsTheLevelWithALineNamingTheConstant) {
    std::string constants = base::readFile(support::contentFolder() / "bin/game_config.csv").value_or("");
    const size_t row = constants.find("\n12,");
    ASSERT_NE(row, std::string::npos);
    // The pattern gets a second placeholder after the integer. The offset is 4 here, the length of
    // "\n12,".
    constants.replace(row, constants.find(',', row + 4) - row, "\n12,gold_row_%d%s.png");
    support::writeAsset("game_config.csv", constants);
    usePlainGroup();
    // Read before the launch, which puts the pack in front of what the test wrote.
    ASSERT_EQ(GameConfig::getInstance()->getStr(GameConstant::kGoldRowFrame), "gold_row_%d%s.png");
    launch(1);
    // Caught by hand to look into the message. An exception of another type passes through and
    // fails the test as well.
    try {
        game->openLevel(1);
        ADD_FAILURE() << "the level opened";
    } catch (const std::out_of_range& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("The constant 12 of game_config.csv is 'gold_row_%d%s.png'"));
    }
}

TEST_F(InLevel, ABackdropRowThatItsTableLacksIsNamedWhenTheLevelOpens) {
    std::string constants = base::readFile(support::contentFolder() / "bin/game_config.csv").value_or("");
    const size_t row = constants.find("\n101,");
    ASSERT_NE(row, std::string::npos);
    // This value has a comma of its own and stands in quotes, so its end is the closing quote
    // followed by a comma. Adding 1 takes the quote along and leaves the comma that separates the
    // next column.
    constants.replace(row, constants.find("\",", row) + 1 - row, "\n101,\"9x10,1x10\"");
    support::writeAsset("game_config.csv", constants);
    usePlainGroup();
    ASSERT_EQ(GameConfig::getInstance()->getStr(GameConstant::kBackgrounds), "9x10,1x10");
    launch(1);
    // The capture begins after the launch, so it counts only what opening the level logs.
    const support::LogCapture log;
    game->openLevel(1);
    EXPECT_EQ(log.count("the constant 101 of game_config.csv gives row 9 of 关卡背景.csv, which the table lacks"), 1);
    // The list names rows 9 and 1, and the table has row 1, so only row 9 may be reported.
    EXPECT_EQ(log.count("row 1 of"), 0);
}

// Each constant that names a scene or a picture, given a name that the game has no file of. The scene stopped the
// level as a damaged scene file, naming neither the table nor the constant; the picture left the gold out unsaid.
TEST_F(InLevel, AConstantNamingAFileThatIsNotThereIsNamedWhenTheLevelOpens) {
    // The field fruits picks the group in which the constant is used, and stops tells whether
    // opening the level throws or only logs the line.
    const struct {
        int id;
        const char* value;
        bool fruits;
        bool stops;
        const char* line;
    } cases[] = {
        {GameConstant::kTableScene, "not_a_scene", false, true,
         "The constant 102 of game_config.csv names the scene 'not_a_scene', which is missing or damaged: the game "
         "cannot go on without not_a_scene.sandove"},
        {GameConstant::kGoldRowFrame, "no_row_%d.png", false, false,
         "The constant 12 of game_config.csv names the frame 'no_row_11.png', which no atlas holds"},
        {GameConstant::kFruitLayout, "not_a_layout", true, false,
         "The constant 14 of game_config.csv names the scene 'not_a_layout', from which no fruits can be built"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case has a process of its own, so that the constants, the group and the launch of
        // one do not reach the next.
        support::runInChildProcess([&] {
            std::string constants = base::readFile(support::contentFolder() / "bin/game_config.csv").value_or("");
            const std::string key = fmt::format("\n{},", c.id);
            const size_t row = constants.find(key);
            ASSERT_NE(row, std::string::npos);
            // The length of the key is used as the offset, since ids differ in their digits: for
            // id 12 the search starts 4 characters on, for id 102 it starts 5 on.
            constants.replace(row, constants.find(',', row + key.size()) - row, key + c.value);
            support::writeAsset("game_config.csv", constants);
            usePlainGroup(c.fruits);
            ASSERT_EQ(AbTestMgr::getInstance()->isValidDropFruits(), c.fruits);
            // Proves that the changed table is the one in use before the level depends on it.
            ASSERT_EQ(GameConfig::getInstance()->getStr(c.id), c.value);
            launch(1);
            const support::LogCapture log;
            if (c.stops) {
                EXPECT_THAT([&] { game->openLevel(1); },
                            testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(c.line)));
            } else {
                game->openLevel(1);
                EXPECT_EQ(log.count(c.line), 1);
            }
        });
    }
}

TEST_F(InLevel, NoTouchPassesTheOfferOfMoves) {
    launch(1);
    game->openLevel(21);
    // Placed at 9999, just under the 10000 at which offerMoves adds the offer.
    TouchesBeneath beneath(*Game::level(), 9999);

    offerMoves();
    for (const engine::Vec2& point : {engine::Vec2(2, 2), {638, 1134}, {100, 568}}) game->tap(point);
    EXPECT_EQ(beneath.count, 0);
    press("btnClose", 1);
    EXPECT_FALSE(find<MoreStepUI>());
    // The same corner as before, now counted: the zero above came from the offer and not from a
    // counter that hears nothing.
    game->tap({2, 2});
    EXPECT_EQ(beneath.count, 1);
}

TEST_F(InLevel, GoldIsTakenOnceAndOnlyWhenThereIsEnough) {
    launch(1);
    // Level 21 is past the free ones, so the offer shows its buttons for gold and for the ad.
    game->openLevel(21);
    giveGold(899);
    offerMoves();
    press("btn_ads");
    // Pressing the ad button may put another panel on top. If the close button found is not the
    // offer's own, that panel is closed first so that the gold button can be reached.
    if (outlet("btnClose") != find<MoreStepUI>()->getSceneLayer()->findOutlet("btnClose")) press("btnClose");
    press("btn_gold");
    EXPECT_EQ(gold(), 899);
    EXPECT_TRUE(answers.empty());

    // This adds to the 899 from before: 1800 less the price of 900 leaves the 900 expected below.
    // A second payment would leave 0.
    giveGold(901);
    for (const char* button : {"btn_gold", "btn_gold", "btnClose"}) {
        // The events go straight to the controls, with no frame in between, so the second purchase
        // and the closing arrive before the offer has had time to leave.
        outlet<engine::Control>(button)->sendActionsForControlEvents(engine::Control::EventType::TouchUpInside);
    }
    game->wait(5);
    EXPECT_EQ(gold(), 900);
    EXPECT_EQ(answers, std::vector{true});
    EXPECT_FALSE(find<MoreStepUI>());
}

TEST_F(InLevel, RetryThenLeaveOnlyRetries) {
    launch(1);
    game->openLevel(5);
    // The panel counts levels from 0, so 4 is the level opened as 5.
    LevelFailedUI::create(4)->show(nullptr);
    for (const char* button : {"btnPlay", "btnClose"}) {
        // Both buttons fire before the retry can take the panel away. Ending up in level 5 again
        // shows that the closing was ignored.
        outlet<engine::Control>(button)->sendActionsForControlEvents(engine::Control::EventType::TouchUpInside);
    }
    game->finishLoading();
    EXPECT_EQ(game->state()["level"].asInt(), 5);
    EXPECT_FALSE(find<LevelFailedUI>());
}

TEST_F(InLevel, LeavingThroughThePausePanelLosesTheStreakOnlyAfterAShot) {
    launch(1);
    MPlayerData* player = MPlayerData::getInstance();
    // A streak of 3 outlives leaving or retrying before the first shot. After one shot a retry
    // sets it to 0.
    const struct {
        int shots;
        const char* way;
        const char* screen;
        int streakAfter;
    } cases[] = {{0, "btn_back", "home", 3}, {0, "btn_retry", "level", 3}, {1, "btn_retry", "level", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Set again for each case, before the level opens, so that no case inherits the streak of
        // the one before.
        player->setWinComboCount(3);
        game->openLevel(2);
        if (c.shots) game->runLine("bot " + std::to_string(c.shots));
        press("btn_pause");
        press(c.way);
        game->finishLoading();
        EXPECT_EQ(game->state()["screen"].asString(), c.screen);
        EXPECT_EQ(player->getWinComboCount(), c.streakAfter);
    }
}

// What the pause panel was shown with runs once it has gone, by whichever way: a retry takes the panel away with its
// level before its exit has played, and the action ran there too.
TEST_F(InLevel, ThePausePanelRunsItsActionOnceByEveryWayOut) {
    launch(1);
    for (const char* way : {"btn_close", "btn_back", "btn_retry"}) {
        SCOPED_TRACE(way);
        game->openLevel(2);
        // Made directly instead of through the pause button, so that the test can hand over its
        // own action.
        auto* panel = MSettingView::create(Game::level());
        ASSERT_NE(panel, nullptr);
        Game::scene().addUI2PromptLayer(panel);
        // The panel's action refers to this local, so the panel must be gone before the round
        // ends, which the last check confirms.
        int runs = 0;
        panel->show([&runs] { ++runs; });
        game->wait(1);
        press(way);
        game->finishLoading();
        // Another second, in which a second run of the action would show.
        game->wait(1);
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(find<MSettingView>());
    }
}

/// Where the top bar and the launcher's projectiles are drawn, and how large.
std::vector<float> openingLook() {
    std::vector<float> look;
    const auto add = [&](const engine::Node* node) {
        const engine::Vec2 at = CoreFunc::getWorldPosition(node);
        // Three numbers for each node, its place on the screen and its scale. Empty slots of the
        // queue add nothing.
        look.insert(look.end(), {at.x, at.y, node->getScale()});
    };
    add(outlet("btn_pause"));
    const MShooterUI* queue = Game::level()->getShooterUI();
    for (int slot = 0; slot < MShooterUI::commonBubbleSlotCount(); ++slot) {
        if (const ShootBubble* bubble = queue->commonBubbleGet(slot)) add(bubble);
    }
    return look;
}

TEST_F(InLevel, ALevelIsOpenOnceItsOpeningHasPlayed) {
    launch(5);
    for (const int number : {2, 5}) {
        SCOPED_TRACE(number);
        game->openLevel(number);
        EXPECT_TRUE(Game::level()->isWaitingForShot());
        const std::vector<float> opened = openingLook();
        // One button and two projectiles with three numbers each make 9.
        EXPECT_EQ(opened.size(), 9u) << "the pause button and two projectiles";
        game->wait(2);
        // The values are compared exactly: anything still gliding or growing would differ after 2
        // s.
        EXPECT_EQ(openingLook(), opened);
    }
}

TEST_F(InLevel, TutorialsLeaveWithTheirLevel) {
    launch(1);
    // Level 1 brings the aiming tutorial and level 3 the one about swapping. Each must be gone
    // once another level is open.
    game->openLevel(1);
    EXPECT_TRUE(find<GuideAimlineOpt>());
    game->openLevel(3);
    EXPECT_FALSE(find<GuideAimlineOpt>());
    ASSERT_TRUE(find<MGuideSwitchOpt>());
    // The tutorial is told to finish and its level is left right after, so the callback must no
    // longer run: it would act on a level that is gone.
    find<MGuideSwitchOpt>()->setCallbackOnGuideFinished([] { ADD_FAILURE(); });
    find<MGuideSwitchOpt>()->finish();
    game->openLevel(2);
    EXPECT_FALSE(find<MGuideSwitchOpt>());
}

// The log numbers the steps as the sequence does: the free steps 10 to 20 too, the closing step 21 and the end 22.
TEST_F(InLevel, TheStartSequenceLogsEachStepByItsNumber) {
    // The log's switch is read once a launch.
    runInChildProcess([] {
        // The first launch only stores the switch and ends with its process, so the launch below
        // starts with the log already on.
        Game first;
        first.finishLoading();
        engine::UserDefault::getInstance()->setBoolForKey(CoreFunc::kLogSwitchKey, true);
    });
    std::vector<int> steps;
    const engine::ScopedListener listener{CoreFunc::kLogEvent, [&](engine::CustomEvent& event) {
                                              // The view points into the event's own data, so only
                                              // the number taken from it is kept. From "process
                                              // next:7" the 7 goes into steps.
                                              const std::string_view line =
                                                  static_cast<const std::vector<std::string>*>(event.userData)->at(0);
                                              constexpr std::string_view kStep = "process next:";
                                              if (line.starts_with(kStep)) {
                                                  steps.push_back(std::stoi(std::string(line.substr(kStep.size()))));
                                              }
                                          }};
    launch(2);
    // The numbers 0 to 22, one for each step and the end.
    std::vector<int> all(23);
    std::iota(all.begin(), all.end(), 0);

    game->openLevel(1);
    EXPECT_EQ(steps, all);
    steps.clear();
    game->openLevel(3);
    ASSERT_TRUE(find<MGuideSwitchOpt>());
    // The first nine numbers are the steps 0 to 8. Finishing the tutorial lets the sequence run on
    // from 9, and no step may be logged twice.
    EXPECT_EQ(steps, std::vector(all.begin(), all.begin() + 9)) << "the swap tutorial holds the sequence at step 8";
    find<MGuideSwitchOpt>()->finish();
    game->wait(1);
    EXPECT_EQ(steps, all);
}

/// The lowest point on screen of what the node draws.
float screenBottom(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Vec2 low = node.convertToWorldSpace({0, 0});
    const engine::Vec2 high = node.convertToWorldSpace({size.width, size.height});
    // In a flipped node the corner at zero is the upper one, so the lower of two opposite corners
    // counts: 1200 and 1150 give 1150.
    return std::min(low.y, high.y);
}

// Until play begins, the top bar waits above the screen, and nothing of it shows along the top edge.
TEST_F(InLevel, TheTopBarIsWhollyOffScreenWhileTheSwapTipWaits) {
    launch(2);
    game->openLevel(3);
    ASSERT_TRUE(find<MGuideSwitchOpt>());
    const float top = engine::Director::getInstance()->getWinSize().height;
    MGameTopBar* bar = Game::level()->getGameTopBar();
    // Pieces that are hidden, fully transparent or without height show nothing, wherever they
    // stand, and are left out.
    const auto drawn = [](const engine::Node& node) {
        return node.isVisible() && node.hasVisibleParents() && node.getDisplayedOpacity() > 0 &&
               node.getContentSize().height > 0;
    };
    for (const engine::Sprite* piece : findAll<engine::Sprite>(bar)) {
        if (!drawn(*piece)) continue;
        // The frame's name tells which piece failed. A sprite without a frame gives an empty text.
        EXPECT_GE(screenBottom(*piece), top) << (piece->getSpriteFrame() ? piece->getSpriteFrame()->getName() : "");
    }
    for (const engine::Label* text : findAll<engine::Label>(bar)) {
        if (!drawn(*text)) continue;
        EXPECT_GE(screenBottom(*text), top) << text->getString();
    }

    find<MGuideSwitchOpt>()->finish();
    game->wait(1);
    // The counterpart: after the tutorial the bar has come down, so its parts now reach below the
    // top edge.
    for (const char* shown : {"lb_level", "lb_tar_count", "btn_pause"}) {
        EXPECT_TRUE(isShown(shown)) << shown;
        EXPECT_LT(screenBottom(*outlet(shown)), top) << shown;
    }
}

}  // namespace
