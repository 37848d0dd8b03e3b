/*
 * Plays the shooter inside the running game: touches go in at screen points, and results are read
 * back from the board, the bubble queue, the touch record and the state Json. A Play loads the
 * game, opens a fixture level and waits for the turn, so a test body starts ready to shoot. A shot
 * is a touchDown that sets the aim and a touchUp that fires it; awaitTurn comes after it, before
 * the next shot or before a settled board is read. Angles are in degrees, with 0 in the middle of
 * the range that may fire, and at() turns them into touch points.
 */
#include <gtest/gtest.h>

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/data/proto/ProtoRecord.pb.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/powers/GamePowerController.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/level/record/ScreenRecordImpl.h"
#include "bubble/shooter/AimLine.h"
#include "bubble/shooter/BsShooterCalculator.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "drive/GameBot.h"
#include "support/game/Game.h"
#include "support/levels/FixtureLevel.h"

using engine::Vec2;

namespace {

/// The real game in a fixture level.
struct Play : support::Game {
    explicit Play(const support::GameOptions& options = {}, const char* fixture = "wall_of_150") : Game(options) {
        finishLoading();
        // openLevel takes a number one above what useFixtureLevel returns, just as the record is
        // saved below under getLevel() + 1.
        openLevel(support::useFixtureLevel(fixture) + 1);
        awaitTurn();
    }

    void awaitTurn() { drive::GameBot(*this).play(0); }
    // These accessors go through level() on each call, so don't keep a result across a change of
    // level.
    MShooterUI& queue() const { return *level()->getShooterUI(); }
    ShooterLayer& shooter() const { return *level()->getShooterLayer(); }
    BsBoard& board() const { return *level()->getBoard(); }
    Vec2 at(float degrees) const { return drive::GameBot::touchPointFor(*level(), degrees); }

    // Reads the four slots from the front of the queue; a slot without a coloured bubble reads 0.
    std::vector<int> colors() const {
        std::vector<int> colors;
        for (int slot = 0; slot < 4; ++slot) colors.push_back(queue().commonBubbleGetColor(slot));
        return colors;
    }
};

// The parameter is the window height, so the same sweep of angles runs on differently shaped
// screens.
class EveryDegree : public testing::TestWithParam<int> {};

TEST_P(EveryDegree, LandsWhereTheAimLineSays) {
    Play play({.height = GetParam()}, "uneven_edge");
    engine::Scheduler::getInstance()->setTimeScale(6);
    // The sweep fires 161 shots, from -80 to 80 with both ends, so the level needs more moves than
    // that to last.
    play.queue().setStepCount(1000);
    const BsBoardLayout& layout = *play.board().getLayout();
    BsShooterCalculator& calculator = *play.level()->getShooterCalculator();

    for (int degrees = -80; degrees <= 80; ++degrees) {
        SCOPED_TRACE(degrees);
        // The level lacks this colour, so the shot stays where it lands.
        play.queue().commonBubbleReplace(0, ShootBubble::kNormal, {{"color", BsBubColor_LightBlue}});
        // The two end angles are pulled in by 0.001 to stay inside the limit of 80; the tolerance
        // of 0.01 on the measured direction below covers this.
        const Vec2 point = play.at(std::clamp<float>(degrees, -79.999f, 79.999f));
        play.touchDown(point);
        const Vec2 promised = play.shooter().getAimedGrid().value();
        ShootBubble::Path path;
        calculator.getLines(path);
        EXPECT_NEAR(BsMathUtils::dir2rotation(path[0].b - path[0].a), degrees, 0.01);
        // The path's points are in the calculator's space and must be converted before they can be
        // compared with a board position. The line need only end near the cell, within three
        // radii.
        EXPECT_LT(glm::distance(calculator._local2board(path.back().b), layout.gridToBoard(promised)),
                  3 * layout.getBubbleRadius());
        ASSERT_TRUE(layout.isGridValid(promised));
        // The cell must be empty beforehand, or the wait after the lift would succeed at once on
        // an old bubble.
        ASSERT_EQ(play.board().findBubble(promised), nullptr);

        play.touchUp(point);
        ASSERT_TRUE(play.waitUntil([&] { return play.board().findBubble(promised) != nullptr; }, 5));
        const BsBubbleObj* landed = play.board().findBubble(promised);
        EXPECT_EQ(landed->getColor(), BsBubColor_LightBlue);
        // The landed bubble is blown up again so that shots do not pile up and change the edge for
        // the next angle.
        play.board().pushEvent({landed->getID(), play.board().getTime(), BSE_Explode_Data()});
        play.awaitTurn();
    }
    // One shot counted for each angle: none was refused and none counted twice.
    EXPECT_EQ(play.shooter().getUseStepCount(), 161);
}

INSTANTIATE_TEST_SUITE_P(WindowHeight, EveryDegree, testing::Values(853, 1136, 1386));

TEST(Shooter, ALiftAwayFromTheAimShootsWhereTheAimWasAndRecordsTheFinger) {
    Play play({}, "uneven_edge");
    play.queue().commonBubbleReplace(0, ShootBubble::kNormal, {{"color", BsBubColor_LightBlue}});
    const Vec2 aimed = play.at(-30), lifted = play.at(30);
    play.touchDown(aimed);
    const Vec2 promised = play.shooter().getAimedGrid().value();
    // The finger moves and lifts between two frames: the aim never follows it.
    play.touchUp(lifted);
    ASSERT_TRUE(play.waitUntil([&] { return play.board().findBubble(promised) != nullptr; }, 5));
    EXPECT_EQ(play.board().findBubble(promised)->getColor(), BsBubColor_LightBlue);

    play.awaitTurn();
    // A second touch at the lifted point puts that point into the record as a touch begin, so the
    // two can be compared in the record's own coordinates. It is never lifted, hence two begins
    // and one end.
    play.touchDown(lifted);
    std::string bytes;
    play.level()->getScreenRecord()->serialize(bytes);
    ProtoRecord::RecordData record;
    ASSERT_TRUE(record.ParseFromString(bytes));
    ASSERT_EQ(record.touchbegan_size(), 2);
    ASSERT_EQ(record.touchend_size(), 1);
    const auto& up = record.touchend(0).pos();
    const auto& downThere = record.touchbegan(1).pos();
    EXPECT_FLOAT_EQ(up.x(), downThere.x());
    EXPECT_FLOAT_EQ(up.y(), downThere.y());
    EXPECT_NE(up.x(), record.touchbegan(0).pos().x());
}

TEST(Shooter, AReplayOfALiftAwayFromTheAimEndsOnTheSameBoard) {
    Play play({}, "uneven_edge");
    play.touchDown(play.at(-30));
    play.touchUp(play.at(30));
    play.awaitTurn();
    // The state is taken once the round is over and before the record is parsed, so it stays the
    // reference for the replay.
    const base::Json played = play.state();
    ScreenRecord& record = *play.level()->getScreenRecord();
    record.save(play.level()->getLevel() + 1);
    std::string bytes;
    record.serialize(bytes);

    ASSERT_TRUE(ScreenRecordImpl::parseData(bytes));
    play.wait(10);
    const base::Json replayed = play.state();
    EXPECT_EQ(replayed["moves"].asInt(), played["moves"].asInt());
    EXPECT_EQ(replayed["boardHash"].asString(), played["boardHash"].asString());
}

TEST(Shooter, FiresNothingTooFlatOrWhileDisabled) {
    Play play({}, "uneven_edge");
    const int moves = play.queue().getStepCount();
    // Just past the limit on both sides, and far past it.
    for (const float degrees : {80.1f, -80.1f, 120.0f}) play.tap(play.at(degrees));
    play.shooter().setTouchEnable(false);
    play.tap(play.at(0));
    EXPECT_EQ(play.queue().getStepCount(), moves);

    play.shooter().setTouchEnable(true);
    // The same tap works once touch is back on, which shows that the count stood still because of
    // the refusals.
    play.tap(play.at(0));
    EXPECT_EQ(play.state()["moves"].asInt(), moves - 1);
}

TEST(Shooter, OnlyItsTimelineShowsTheSparkleAtTheEndOfTheAim) {
    Play play;
    AimLine* line = AimLine::create();
    play.shooter().addChild(line);
    engine::Node* sparkle = nullptr;
    for (const auto& child : line->getChildren()) {
        // The sparkle has no accessor here, so it is picked out by its type and its z order of
        // 100.
        if (child->getLocalZOrder() == 100 && dynamic_cast<QCoreLayer*>(&*child)) sparkle = &*child;
    }
    ASSERT_TRUE(sparkle);
    EXPECT_FALSE(sparkle->isVisible());
    const std::vector<BsMathUtils::Line> path{{{320, 200}, {320, 600}}};

    // The style's timeline starts with the first path, and shows it.
    line->setLinePosition(path, 0);
    play.step();
    EXPECT_TRUE(sparkle->isVisible());
    EXPECT_EQ(sparkle->getPosition(), Vec2(320, 600));
    line->setLinePosition({}, 0);
    EXPECT_FALSE(sparkle->isVisible());
    // The same style plays on, and only its next round shows the sparkle again.
    line->setLinePosition(path, 0);
    play.step();
    EXPECT_FALSE(sparkle->isVisible());
    play.wait(1);
    EXPECT_TRUE(sparkle->isVisible());
}

TEST(Shooter, QueueRotatesAndRefills) {
    Play play({}, "uneven_edge");
    MShooterUI& queue = play.queue();
    // 2 << slot gives colour 2 in slot 0 and 4 in slot 1; pushing 1 on top then moves both back by
    // one.
    for (const int slot : {0, 1}) queue.commonBubbleReplace(slot, ShootBubble::kNormal, {{"color", 2 << slot}});
    queue.commonBubblePushTop(ShootBubble::kNormal, {{"color", 1}});
    EXPECT_EQ(play.colors(), (std::vector{1, 2, 4, 0}));

    // A switch turns the three filled slots by one, 1 2 4 into 2 4 1. Had the second call counted
    // too, the result would be 4 1 2.
    queue.invokeClickSwitch();
    queue.invokeClickSwitch();  // too soon
    EXPECT_EQ(play.colors(), (std::vector{2, 4, 1, 0}));
    // Lets the pause between switches run out, so that the next refusal can only come from the
    // active prop.
    play.wait(0.3);

    // While a prop is set, neither a switch nor a pop may touch the common bubbles.
    queue.propBubbleSet(ShootBubble::kBomb);
    queue.invokeClickSwitch();
    queue.commonBubblePop();
    EXPECT_EQ(play.colors(), (std::vector{2, 4, 1, 0}));
    queue.propBubbleClose();

    queue.commonBubblePop();
    // After the first pop and push the third slot still reads 0; after the second round slot 1
    // must hold a colour.
    queue.pushBubble({});
    EXPECT_EQ(play.colors(), (std::vector{4, 1, 0, 0}));
    queue.commonBubblePop();
    queue.pushBubble({});
    EXPECT_EQ(play.colors()[0], 1);
    EXPECT_GT(play.colors()[1], 0);
}

TEST(Shooter, ExtraMovesReachOnlyTheLevelThatAskedForThem) {
    Play play({}, "uneven_edge");
    int arrivals = 0;
    const int moves = play.queue().getStepCount();
    // The callback and the five moves come only after the balls' flight, so the test waits before
    // it checks both.
    play.level()->getGamePowerController()->addBubble(5, [&] { ++arrivals; });
    play.wait(3);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(play.queue().getStepCount(), moves + 5);

    // Left while the balls are on their way.
    play.level()->getGamePowerController()->addBubble(5, [&] { ++arrivals; });
    play.run("level 2");
    play.wait(3);
    // Still 1: the second callback must not run once its level has been left.
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(play.state()["level"].asInt(), 2);
}

TEST(Shooter, EveryBoosterPlaysARoundAndOnlyTheDyeCostsAMove) {
    Play play;
    SuperPropsModule::getInstance()->setLuckyColor(BsBubColor_Pink);
    // The board is not reset between kinds, so each booster plays on what the one before it left.
    for (int kind = ShootBubble::kFlash; kind <= ShootBubble::kDye; ++kind) {
        SCOPED_TRACE(kind);
        const base::Json before = play.state();
        // Kinds from kSuperRainbow on enter the queue's front as common bubbles, while lower ones
        // are set as the prop.
        if (kind >= ShootBubble::kSuperRainbow) {
            play.queue().commonBubblePushTop(kind, {{"is_double_mode", false}});
        } else {
            play.queue().propBubbleSet(kind);
        }
        play.touchDown(play.at(kind == ShootBubble::kDye ? -15 : 12));
        play.touchUp(play.at(kind == ShootBubble::kDye ? -15 : 12));
        EXPECT_FALSE(play.level()->isWaitingForShot());
        play.awaitTurn();

        const base::Json after = play.state();
        EXPECT_NE(after["boardHash"].asString(), before["boardHash"].asString());
        // The comparison counts as 1 for the dye and 0 otherwise, so 20 moves stay 20 for a bomb
        // and become 19 for the dye.
        EXPECT_EQ(after["moves"].asInt(), before["moves"].asInt() - (kind == ShootBubble::kDye));
        EXPECT_FALSE(play.queue().isPropActive());
    }
    EXPECT_EQ(play.state()["missing"], base::Json(base::Json::Array()));
}

}  // namespace
