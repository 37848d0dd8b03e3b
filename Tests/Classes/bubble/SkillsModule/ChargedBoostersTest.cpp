/*
 * Plays real levels to check the boosters that charge through play, the props applied at a level's
 * start and the colour marks on booster balls. A test opens a level, places a bar, creates the
 * charged buttons by hand and feeds them colours or rounds, then reads the result from the board,
 * the shooter's queue or the item counts. Flights and timelines need a wait, so the checks on
 * either side of one separate immediate effects from delayed ones. Full counts and the lucky
 * colour live in the SuperPropsModule singleton, and a test that wants another value sets it
 * before it creates the button.
 */
#include <limits>
#include <set>

#include "BoosterFixture.h"
#include "bubble/SkillsModule/SkillsBtnBomb.h"
#include "bubble/SkillsModule/SkillsBtnButterfly.h"
#include "bubble/SkillsModule/SkillsBtnRainbow.h"
#include "bubble/SkillsModule/SkillsGenerator.h"
#include "bubble/SkillsModule/SuperPropModeBreakUI.h"
#include "bubble/SkillsModule/SuperPropsGameStart.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBubbleObj.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/widgets/PropEnergyColorTips.h"
#include "bubble/shooter/ShootBubble.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "support/LogCapture.h"

namespace {

using namespace support;

struct ChargedBoosters : BoosterFixture {
    static int butterfliesOnBoard() {
        int count = 0;
        for (const BsBubbleObj* bubble : Game::level()->getBoard()->getBubbles()) {
            count += bubble->isExistsElementByTid(SkillsGenerator::kButterflyElement);
        }
        return count;
    }
    // Walks the shooter's common slots from the front. A slot may hold no bubble, so the null
    // check comes before the tid is read and an empty slot adds nothing.
    static int superRainbowsQueued() {
        int count = 0;
        for (int slot = 0; slot < MShooterUI::commonBubbleSlotCount(); ++slot) {
            const ShootBubble* bubble = shooter().commonBubbleGet(slot);
            count += bubble && bubble->getTid() == ShootBubble::kSuperRainbow;
        }
        return count;
    }
};

// Colours arrive as a bit mask, and a collection charges the button when the mask contains the
// lucky bit. With a full count of 2, two such collections give one butterfly.
TEST_F(ChargedBoosters, OnlyTheLuckyColourChargesAButterflyAndAFullChargeLandsOne) {
    SuperPropsModule::getInstance()->setButterflyFullCount(2);
    openLevel(12);
    SuperPropsModule::getInstance()->setLuckyColor(2);
    SkillsBarUI& bar = placeBar();
    auto* butterfly = SkillsBtnButterfly::create(&bar);
    bar.getGameLayer()->addChild(butterfly);
    bar.setButterflyBtn(butterfly);

    // 1 | 4 is 5, which shares no bit with the lucky colour 2, so the energy is still 0 after the
    // wait.
    butterfly->collectEnergy(1 | 4, {320, 600}, bar.getGameLayer());
    wait(2);
    EXPECT_EQ(butterfly->getEnergy(), 0);

    // 2 | 8 is 10, which contains bit 2. The second colour in the mask adds nothing more: the
    // energy is 1, not 2, and one of two charges places no butterfly.
    butterfly->collectEnergy(2 | 8, {320, 600}, bar.getGameLayer());
    wait(2);
    EXPECT_EQ(butterfly->getEnergy(), 1);
    EXPECT_EQ(butterfliesOnBoard(), 0);

    // This is the second matching charge, so it reaches the full count. The energy drops back to 0
    // well before the butterfly is checked for on the board.
    butterfly->collectEnergy(2, {320, 600}, bar.getGameLayer());
    wait(1);
    EXPECT_EQ(butterfly->getEnergy(), 0);  // taken at once, sent after the full timeline
    EXPECT_EQ(butterfly->getCreatedCount(), 1);
    wait(5);
    EXPECT_EQ(butterfliesOnBoard(), 1);
    EXPECT_EQ(owned(ItemProp_ButterflyReleased), 0);  // granted and used in one go
}

TEST_F(ChargedBoosters, ATapBeforeTheChargeIsFullExplainsItUntilATouchOrTwoSeconds) {
    BsGameLayer& level = openLevel(12);
    SkillsBarUI& bar = placeBar();
    auto* butterfly = SkillsBtnButterfly::create(&bar);
    level.addChild(butterfly);
    // Taps the button and takes the level's last child as the tip, so nothing else may be added to
    // the level in between. The weak reference lets the test ask whether the tip still exists
    // without keeping it alive.
    const auto tap = [&] {
        butterfly->_onClick(nullptr, {});
        auto* shown = dynamic_cast<QCoreLayer*>(level.getChildren().back().get());
        EXPECT_TRUE(shown);
        return engine::WeakRef<QCoreLayer>(shown);
    };

    const auto first = tap();
    EXPECT_EQ(first->getRunningSequenceName(), "提示_进入");
    // The tip is still there at 1.5 s and gone at 2.5 s, which brackets the two-second limit.
    wait(1.5);
    EXPECT_TRUE(first);
    wait(1);
    EXPECT_FALSE(first);  // closed after 2 s

    const auto second = tap();
    // Half a second is well short of the limit, so the exit seen below comes from the touch and
    // not from the timer.
    wait(0.5);
    game->runLine("tap 320 600");  // the touch closes it and still reaches the game
    // The tip must outlive the touch because it plays its exit first. The assertion also guards
    // the dereference on the next line.
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getRunningSequenceName(), "提示_退出");
    wait(0.5);
    EXPECT_FALSE(second);
}

// Six active rounds in a row fill the rainbow here, and a round that eliminates nothing starts the
// count again. The button charges although it reports itself as locked.
TEST_F(ChargedBoosters, TheRainbowCountsActiveRoundsInARow) {
    openLevel(12);
    SkillsBarUI& bar = placeBar();
    auto* rainbow = SkillsBtnRainbow::create(&bar);
    bar.getGameLayer()->addChild(rainbow);
    bar.setRainbowBtn(rainbow);
    EXPECT_FALSE(rainbow->isUnlocked());

    // Five rounds are one short of full, so each returns 0. The empty round that follows wipes all
    // five, and the next series has to start from nothing.
    for (int round = 0; round < 5; ++round) EXPECT_EQ(rainbow->onEliminate(1), 0);
    rainbow->onEliminate(0);
    EXPECT_EQ(rainbow->getEnergy(), 0);

    for (int round = 0; round < 5; ++round) rainbow->onEliminate(1);
    EXPECT_GT(rainbow->onEliminate(1), 0);  // the full timeline's length
    EXPECT_TRUE(rainbow->isEnergyFull());
    EXPECT_EQ(owned(ItemProp_ChargedRainbow), 1);
    // Below full this call would reset the count. Once full, the six charges stay until they are
    // released.
    EXPECT_EQ(rainbow->onEliminate(0), 0);  // full, it ignores rounds
    EXPECT_EQ(rainbow->getEnergy(), 6);

    int done = 0;
    // The release empties the button at once but calls back later, between 0.3 and 0.8 s, when the
    // super rainbow is in the queue.
    bar.releaseRainbowSkills([&] { ++done; });
    EXPECT_EQ(rainbow->getEnergy(), 0);
    wait(0.3);
    EXPECT_EQ(done, 0);
    wait(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(superRainbowsQueued(), 1);

    // With a super rainbow queued a full charge waits.
    for (int round = 0; round < 6; ++round) rainbow->onEliminate(1);
    // The callback runs inside the call, so done goes from 1 to 2 without a wait. Whoever waits
    // for the release can go on although the charge was not spent.
    bar.releaseRainbowSkills([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(rainbow->isEnergyFull());
}

TEST_F(ChargedBoosters, ATapOnAFullRainbowPutsItFirstInTheQueue) {
    openLevel(12);
    SkillsBarUI& bar = placeBar();
    auto* rainbow = SkillsBtnRainbow::create(&bar);
    bar.getGameLayer()->addChild(rainbow);
    for (int round = 0; round < 6; ++round) rainbow->onEliminate(1);
    rainbow->_onClick(nullptr, {});
    EXPECT_EQ(rainbow->getEnergy(), 0);
    // The charge is taken on the tap itself, while the projectile needs this time to reach slot 0.
    wait(0.7);
    const ShootBubble* front = shooter().commonBubbleGet(0);
    ASSERT_TRUE(front);
    EXPECT_EQ(front->getTid(), ShootBubble::kSuperRainbow);
}

TEST_F(ChargedBoosters, ALockedRainbowTipIsReplacedByTheNextTap) {
    openLevel(12);
    SkillsBarUI& bar = placeBar();
    auto* rainbow = SkillsBtnRainbow::create(&bar);
    bar.getGameLayer()->addChild(rainbow);
    rainbow->_onClickLockedBtn(nullptr, {});
    QCoreLayer* first = rainbow->getTip();
    ASSERT_TRUE(first);
    rainbow->_onClickLockedBtn(nullptr, {});
    // The first pointer is compared but not dereferenced, because the second tap may already have
    // removed that tip.
    EXPECT_NE(rainbow->getTip(), first);
    wait(1);
    game->runLine("tap 320 600");
    wait(1);
    EXPECT_FALSE(rainbow->getTip());
}

// Both setters limit what they store: anything below 1 becomes 1, and a huge value becomes
// kMostToFill. The buttons are then built with each kept count to show that they start at 0% and
// charge as usual.
TEST_F(ChargedBoosters, AFullCountThatNoChargeCanReachIsKeptWithinWhatPlayTakes) {
    struct Case {
        int stored, kept;
    };
    const Case cases[] = {{0, 1},
                          {-7, 1},
                          {std::numeric_limits<int>::min(), 1},
                          {std::numeric_limits<int>::max(), SuperPropsModule::kMostToFill},
                          {3, 3}};
    auto* props = SuperPropsModule::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        props->setButterflyFullCount(c.stored);
        props->setRainbowFullCount(c.stored);
        EXPECT_EQ(props->getButterflyFullCount(), c.kept);
        EXPECT_EQ(props->getRainbowFullCount(), c.kept);

        // The level is opened again for each case, so every pass has a new bar and new buttons
        // that read the count just set.
        openLevel(12);
        SkillsBarUI& bar = placeBar();
        auto* butterfly = SkillsBtnButterfly::create(&bar);
        auto* rainbow = SkillsBtnRainbow::create(&bar);
        ASSERT_TRUE(butterfly && rainbow);
        bar.getGameLayer()->addChild(butterfly);
        bar.getGameLayer()->addChild(rainbow);
        for (QCoreLayer* scene : {butterfly->getScene(), rainbow->getScene()}) {
            const auto* percent = scene->getOutletByName<engine::Label>("lbl_percent");
            ASSERT_TRUE(percent);
            EXPECT_EQ(percent->getString(), "0%");
        }
        // At most three rounds are played. A count of 1 is full after one round and a count of 3
        // after three, while kMostToFill stands at 3 charges and is not full.
        for (int round = 1; round <= c.kept && round <= 3; ++round) rainbow->onEliminate(1);
        EXPECT_EQ(rainbow->isEnergyFull(), c.kept <= 3);
        EXPECT_EQ(rainbow->getEnergy(), std::min(c.kept, 3));
    }
}

// The button applies a limit of its own on top of the one in SuperPropsModule: a stored 12 fills
// at 10, while 10 and 4 are taken as they are.
TEST_F(ChargedBoosters, ARainbowFillsWithinTheCombosThatItsSceneShowsAHintFor) {
    // The scene shows the hints of 1 to 10 combos: a count past them would leave the last combos without one.
    const struct { int stored, kept; } cases[] = {{10, 10}, {4, 4}, {12, 10}, {SuperPropsModule::kMostToFill, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SuperPropsModule::getInstance()->setRainbowFullCount(c.stored);
        openLevel(12);
        SkillsBarUI& bar = placeBar();
        // The capture starts just before the button is created, so messages from opening the level
        // or placing the bar are not counted.
        const LogCapture log;
        auto* rainbow = SkillsBtnRainbow::create(&bar);
        ASSERT_TRUE(rainbow);
        bar.getGameLayer()->addChild(rainbow);
        // A stored count above the limit is reported once under its key, as for 12 against 10. A
        // count that fits is not reported.
        EXPECT_EQ(log.count("\"rainb_f_cnt\""), c.stored > c.kept ? 1 : 0);
        // Stops one round short to show that the button does not fill early. For a count of 4,
        // three rounds leave it open and the fourth fills it.
        for (int round = 1; round < c.kept; ++round) rainbow->onEliminate(1);
        EXPECT_FALSE(rainbow->isEnergyFull());
        rainbow->onEliminate(1);
        EXPECT_TRUE(rainbow->isEnergyFull());
        EXPECT_EQ(rainbow->getEnergy(), c.kept);
    }
}

TEST_F(ChargedBoosters, GeneratorsEndAtOnceWithNothingToSend) {
    BsGameLayer& level = openLevel(12);
    int done = 0;
    // With a count of 0 the callback runs before the call returns, so a caller can chain its next
    // step without a special case.
    SkillsGenerator::generateButterfly(0, {320, 600}, level.getBoardLayer(), &level, [&] { ++done; });
    EXPECT_EQ(done, 1);

    std::set<int> slots;
    SkillsGenerator::getButterflySlot(level.getBoard(), slots);
    ASSERT_GE(slots.size(), 2u);
    SkillsGenerator::generateButterfly(3, {320, 600}, level.getBoardLayer(), &level, [&] { ++done; });
    wait(6);
    EXPECT_EQ(done, 2);
    // The board may have fewer open slots than butterflies asked for. With two slots, a request
    // for 3 places 2, and the callback still runs once.
    EXPECT_EQ(butterfliesOnBoard(), std::min<int>(3, static_cast<int>(slots.size())));

    // Slot 0 is the first choice for a rainbow. Once a bomb sits there, the search passes over the
    // special projectile and answers 1.
    EXPECT_EQ(SkillsGenerator::getRainbowSlot(&level), 0);
    shooter().commonBubbleReplace(0, ShootBubble::kBomb, {});
    EXPECT_EQ(SkillsGenerator::getRainbowSlot(&level), 1);
}

}  // namespace

namespace {

using StartProps = ChargedBoosters;

// The cases run one after another in the same level, so the rainbows add up: {2} queues the first
// and {1, 2} the second. Prop 1 sends a butterfly, which is why that case has not called back
// right after applyProps.
TEST_F(StartProps, ARainbowTakesAFreeSlotAndButterfliesHoldTheStartUntilTheyLand) {
    BsGameLayer& level = openLevel(12);
    const struct {
        std::vector<int> props;
        int doneAtOnce, rainbows;
    } cases[] = {{{}, 1, 0}, {{7}, 1, 0}, {{2}, 1, 1}, {{1, 2}, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.props.size());
        int done = 0;
        auto* start = SuperPropsGameStart::create(&level);
        level.addChild(start);
        start->applyProps(c.props, [&] { ++done; });
        EXPECT_EQ(done, c.doneAtOnce);
        EXPECT_EQ(superRainbowsQueued(), c.rainbows);
        wait(6);
        EXPECT_EQ(done, 1);
    }
    EXPECT_EQ(butterfliesOnBoard(), 1);

    // Every slot holds a special projectile: nothing is placed, and the start goes on.
    for (int slot = 0; slot < MShooterUI::commonBubbleSlotCount(); ++slot) {
        // This also overwrites the two rainbows queued by the cases above, so the count of 0 at
        // the end shows that none was added afterwards.
        shooter().commonBubbleReplace(slot, ShootBubble::kBomb, {});
    }
    int done = 0;
    SuperPropsGameStart::create(&level)->applyProps({2}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(superRainbowsQueued(), 0);
}

TEST_F(StartProps, TheLevelStartAppliesThePropMode) {
    // The mode is set before the level opens because the level applies it while starting. Mode 3
    // gives both a rainbow and a butterfly.
    SuperPropsModule::getInstance()->settPropOutMode(3);
    openLevel(12);
    EXPECT_EQ(superRainbowsQueued(), 1);
    wait(6);
    EXPECT_EQ(butterfliesOnBoard(), 1);
    EXPECT_FALSE(find<SuperPropsGameStart>());
}

TEST_F(StartProps, TheStreakPromptConfirmsAtOnceAndLeavesOnTheNextFrame) {
    BsGameLayer& level = openLevel(12);
    auto* prompt = SuperPropModeBreakUI::create(&level);
    Game::scene().addUI2PromptLayer(prompt);
    int confirmed = 0;
    // The first callback must not run at all. The second runs inside show, while the prompt is
    // still in the scene, so code in it must not assume that the prompt has gone.
    prompt->show([] { ADD_FAILURE(); }, [&] { ++confirmed; });
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(find<SuperPropModeBreakUI>());
    wait(0.1);
    EXPECT_FALSE(find<SuperPropModeBreakUI>());
}

// The balls that tell a colour outside the board wear the marks of colour-blind mode, and follow its switch at once:
// the butterfly's lucky colour, the colour tag of an energy booster, and the start's tip of the energy colours.
TEST_F(ChargedBoosters, TheirColourBallsFollowTheColourBlindSwitchAtOnce) {
    BsGameLayer& level = openLevel(12);
    SuperPropsModule::getInstance()->setLuckyColor(2);
    SkillsBarUI& bar = placeBar();
    auto* butterfly = SkillsBtnButterfly::create(&bar);
    level.addChild(butterfly);
    bar.getBombBtn()->setColorTag(1);
    auto* tips = PropEnergyColorTips::create(&level);
    engine::Director::getInstance()->getRunningScene()->addChild(tips);
    tips->show(4, 8, {100, 100}, {500, 100}, {});
    wait(0.1);

    // Collects the names of the ball frames under a node. A sprite without a frame yields an empty
    // name and is skipped, and sorting makes the result independent of the order of the children.
    const auto bubbles = [](engine::Node* root) {
        std::vector<std::string> frames;
        for (const engine::Sprite* sprite : findAll<engine::Sprite>(root)) {
            const std::string frame = sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
            if (frame.starts_with("bubble_")) frames.push_back(frame);
        }
        std::ranges::sort(frames);
        return frames;
    };
    // The frames follow from the values set above: lucky colour 2 shows red, tag 1 shows blue, and
    // 4 with 8 show green and yellow. Each list is written in sorted order to match the lambda.
    const struct {
        const char* view;
        engine::Node* root;
        std::vector<std::string> plain;
    } cases[] = {
        {"butterfly", butterfly, {"bubble_red.png"}},
        {"colour tag", bar.getBombBtn(), {"bubble_blue.png"}},
        {"energy colours", tips, {"bubble_green.png", "bubble_yellow.png"}},
    };
    // The views are not rebuilt between passes and no time passes after the switch, so each must
    // update its sprites during the call, both on and off.
    for (const bool on : {true, false}) {
        MPlayerData::getInstance()->setColorBlindnessMode(on);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.view);
            std::vector<std::string> expected = c.plain;
            if (on) {
                // The last four characters are the extension, so bubble_red.png becomes
                // bubble_red_marked.png.
                for (std::string& frame : expected) frame.insert(frame.size() - 4, "_marked");
            }
            EXPECT_EQ(bubbles(c.root), expected) << on;
        }
    }
}

}  // namespace
