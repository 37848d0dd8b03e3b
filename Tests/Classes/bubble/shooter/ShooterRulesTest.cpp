#include <gtest/gtest.h>

#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/widgets/GamePowerSelectHighlight.h"
#include "bubble/shooter/BsShooterCalculator.h"
#include "bubble/shooter/ShootBubble_Bomb.h"
#include "bubble/shooter/ShootBubble_Dye.h"
#include "bubble/shooter/ShootBubble_Flash.h"
#include "bubble/shooter/ShootBubble_Rainbow.h"
#include "bubble/shooter/ShootBubble_Rocket.h"
#include "bubble/shooter/ShootBubble_SuperRainbow.h"
#include "bubble/shooter/ShootColorGenerator.h"
#include "bubble/shooter/ShooterProcessor.h"
#include "support/Sandbox.h"
#include "support/board/view/StagedBoard.h"

using engine::Vec2;
using support::Cell;

namespace {

/// A board with a calculator whose points are board positions.
struct Range : support::StagedBoard {
    static constexpr float kWidth = 22 * kRadius;
    static constexpr float kLauncherY = -600;

    explicit Range(const std::string& picture, const support::Legend& legend = {}, float width = kWidth)
        : StagedBoard(picture, legend), calculator(BsShooterCalculator::create(layer(), {0, -700}, {width, 0})) {
        layer()->addChild(calculator);
        layer()->addChild(highlight);
        calculator->setPosition(layer()->getTransformLayer()->getPosition());
    }

    /// The cell that a shot straight up a column of the top row lands in.
    std::optional<Cell> aimUp(int column, int mode, bool stopAtTop = false) {
        const Vec2 start((2 * column + 1) * kRadius + 5, kLauncherY);
        return aim(start, start + Vec2(0, 1), mode, 0, stopAtTop);
    }

    std::optional<Cell> aim(Vec2 start, Vec2 target, int mode, int maxLines, bool stopAtTop) {
        bool reachable;
        const bool found = calculator->aim(mode, start, target, landing, reachable, maxLines, stopAtTop);
        path.clear();
        calculator->getLines(path);
        return found ? std::optional(cell(BsGrid::gridToIndex(landing))) : std::nullopt;
    }

    /// Fires up a column if the projectile agrees to, and gives the board once all is over.
    template <class Projectile, class... Extra>
    std::string fireUp(int column, Extra... extra) {
        ShootBubble* shot = Projectile::create(layer(), calculator, highlight, extra...);
        calculator->addChild(shot);
        aimUp(column, shot->getDestMode(), shot->isStopAtTopline());
        AimHintState hint = AimHintNone;
        shot->onDragAimLine(true, path, landing, calculator->getReachGridIndex(), hint);
        if (hint != AimHintCanFire) return "refused";

        shot->fire(path, landing, calculator->getReachGridIndex());
        for (int frame = 0; frame < 7 * 60; ++frame) stage.step();
        EXPECT_EQ(calculator->getChildrenCount(), 0u);
        EXPECT_EQ(layer()->getBubbleForegroundLayer()->getChildrenCount(), 0u);
        return picture();
    }

    BsShooterCalculator* calculator;
    GamePowerSelectHighlight* highlight = GamePowerSelectHighlight::create(layer(), GamePowerSelectHighlight::kAimHint);
    Vec2 landing{0};
    ShootBubble::Path path;
};

support::Legend twoColors() {
    return {{'M', {{1, {{BsAttr::kColor, BsBubColor_Red | BsBubColor_Blue}}}}}};
}

TEST(AimCalculator, LandsByTheProjectilesRule) {
    Range range("..rr/..g");
    EXPECT_EQ(range.aimUp(2, BsShooterCalculator::kOnBubble), (Cell{2, 1}));
    EXPECT_EQ(range.calculator->getReachGridIndex(), -1);
    EXPECT_EQ(range.aimUp(2, BsShooterCalculator::kBeforeBubble), (Cell{2, 2}));
    EXPECT_EQ(range.calculator->getReachGridIndex(), range.index({2, 1}));
    EXPECT_EQ(range.aimUp(2, 7), std::nullopt);
    EXPECT_TRUE(range.path.empty());
}

TEST(AimCalculator, SticksToTheTopOnlyBesideABubbleOrWhenAsked) {
    Range range("..rr");
    EXPECT_EQ(range.aimUp(4, 0), (Cell{4, 0}));
    EXPECT_EQ(range.aimUp(8, 0, true), (Cell{8, 0}));
    EXPECT_GT(range.aimUp(8, 0).value().row, 10);
    EXPECT_EQ(range.path.size(), 2u);
}

TEST(AimCalculator, BanksOffTheWallUnlessLimitedToOneLine) {
    Range range("rrrrrrrrrrr");
    const Vec2 start(330, Range::kLauncherY);
    EXPECT_EQ(range.aim(start, start + Vec2(1, 1), 0, 0, false), (Cell{7, 1}));
    ASSERT_EQ(range.path.size(), 2u);
    EXPECT_LT(glm::distance(range.path[0].b, Vec2(660, -270)), 0.01f);
    EXPECT_NEAR(glm::distance(range.path[1].b, range->getLayout()->gridToBoard(range.landing)), Range::kRadius, 0.1);

    range.aim(start, start + Vec2(1, 1), 0, 1, false);
    EXPECT_EQ(range.path.size(), 1u);
    EXPECT_EQ(range.aim(start, start + Vec2(1, -1), 0, 0, false), std::nullopt);

    std::vector<Vec2> cells;
    range.calculator->findIntersectGrid({30, -35}, {30, -35}, cells);
    EXPECT_EQ(cells, std::vector{range.grid({0, 0})});
}

// A segment far longer than the board is walked to an end, where the count of samples stopped growing and the walk
// never ended; one of no number is no walk.
TEST(AimCalculator, WalksASegmentOfAnyLengthToAnEnd) {
    Range range("rrrrrrrrrrr");
    std::vector<Vec2> cells;
    range.calculator->findIntersectGrid({30, -35}, {30, 2e8f}, cells);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), range.grid({0, 0}));
    for (const Vec2& end : {Vec2(NAN, 0), Vec2(INFINITY, 0)}) {
        cells.clear();
        range.calculator->findIntersectGrid({30, -35}, end, cells);
        EXPECT_TRUE(cells.empty());
    }
}

TEST(AimCalculator, NeverLandsBesideAShortRow) {
    // The level's board is half a bubble wider than a full row, so a short row has room for an eleventh bubble at
    // its end, in a cell that the layout does not hold.
    Range range("rrrrrrrrrrr", {}, 23 * Range::kRadius);
    const Vec2 start(22 * Range::kRadius - 2, Range::kLauncherY);
    const std::optional<Cell> landed = range.aim(start, start + Vec2(0, 1), 0, 0, false);
    ASSERT_TRUE(landed);
    EXPECT_TRUE(range->getLayout()->isGridValid(range.landing)) << *landed;
    EXPECT_EQ(landed, (Cell{9, 1}));
}

TEST(Boosters, BombBurstsTwoRings) {
    EXPECT_EQ(Range("rgbrgbrgb/rgbrgbrgb").fireUp<ShootBubble_Bomb>(4), "rgb...rgb/rg....rgb");
}

TEST(Boosters, FlashBurstsTheRowThatItHits) {
    EXPECT_EQ(Range("rgbrgbrgbrg/rgbrgbrgbr").fireUp<ShootBubble_Flash>(4), "rgbrgbrgbrg");
}

TEST(Boosters, RocketBurstsABand) {
    EXPECT_EQ(Range("rgbrgbrgb/rgbrgbrgb").fireUp<ShootBubble_Rocket>(4), "rgbr..rgb/rgb..brgb");
}

// On frames of any length the rocket turns towards its aim and not past it, where a frame of more than 1/8 s turned it
// further past its aim each time: from -45 degrees, twenty frames of 0.3 s ended at -75256.
TEST(Boosters, RocketTurnsToItsAimOnLongFrames) {
    for (const float frame : {1 / 60.0f, 0.125f, 0.3f, 5.0f}) {
        SCOPED_TRACE(frame);
        Range range("rgb");
        auto* rocket = ShootBubble_Rocket::create(range.layer(), range.calculator, range.highlight);
        range.calculator->addChild(rocket);
        engine::Node* rotator = nullptr;
        for (const auto& child : rocket->getChildren()) {
            if (child->getLocalZOrder() > 0) rotator = child.get();
        }
        ASSERT_TRUE(rotator);
        rotator->setRotation(-45);
        AimHintState hint = AimHintNone;
        rocket->onDragAimLine(true, {{{0, 0}, {100, 100}}}, {0, 0}, -1, hint);
        for (int step = 0; step < 20; ++step) {
            rocket->update(frame);
            EXPECT_GE(rotator->getRotation(), -45);
            EXPECT_LE(rotator->getRotation(), 45.001f);
        }
        if (frame >= 0.125f) {
            EXPECT_FLOAT_EQ(rotator->getRotation(), 45);
        }
    }
}

TEST(Boosters, RainbowBurstsEveryGroupThatItTouches) {
    EXPECT_EQ(Range("ryrrbbyb/yyyrby").fireUp<ShootBubble_Rainbow>(4), "ry....yb/yyy..y");
}

TEST(Boosters, SuperRainbowBurstsByColor) {
    const struct {
        int column;
        bool twice;
        int mode;
        const char* left;
    } cases[] = {
        {0, false, 0, ".g.bbyg.g"},  // red, also where it is half of a bubble
        {2, false, 0, "rg.bbygrg"},  // only what has both colours
        {0, true, 0, "...bby"},      // red, then the commonest other colour
        {2, true, 1, ".g...yg.g"},   // both colours of the bubble
        {1, true, 0, "r....y.r"},    // blue ties with red, and counts the two-coloured bubble
        {1, true, 1, "r.M..y.r"},    // here it does not
    };
    for (const auto& c : cases) {
        support::runInChildProcess([&] {
            SCOPED_TRACE(c.left);
            Range range("rgMbbygrg", twoColors());
            SuperPropsModule::getInstance()->setSuperRainbowMode(c.mode);
            EXPECT_EQ(range.fireUp<ShootBubble_SuperRainbow>(c.column, c.twice), c.left);
        });
    }
}

TEST(Boosters, DyeRecolorsExactMatchesButNotTheLuckyColor) {
    Range range("rgMbr", twoColors());
    SuperPropsModule::getInstance()->setLuckyColor(BsBubColor_Purple);
    EXPECT_EQ(range.fireUp<ShootBubble_Dye>(0), "vgMbv");
    EXPECT_EQ(range.fireUp<ShootBubble_Dye>(0), "refused");
}

TEST(RangePreview, FollowsTheSpecialBubbleBesideTheLanding) {
    const std::pair<support::Piece, size_t> cases[] = {
        {"red", 0}, {13, 6}, {14, 11}, {"dye_bomb_red", 18}, {36, 18}, {{33, {{BsAttr::kDirection, "l"}}}, 2}};
    for (const auto& [piece, cells] : cases) {
        SCOPED_TRACE(piece.tid);
        support::TestBoard board("rrrrr/..X", {{'X', {piece}}});
        EXPECT_EQ(ShooterProcessor(board.get(), nullptr).getRangeOfElement(board.grid({2, 2})).size(), cells);
    }
}

// A cannon's line stops at the wall, on a full row and on a short one, where it marked a cell past the right wall.
TEST(RangePreview, ACannonsLineKeepsToTheBoard) {
    const struct {
        const char* picture;
        support::Cell landing;
        size_t cells;
    } cases[] = {
        {"rrrrrrrrrrX", {9, 0}, 1},
        {"r/rrrrrrrrrX", {8, 1}, 1},
        {"Xr", {1, 0}, 1},
        {"rrrrrrrrXr", {9, 0}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        support::TestBoard board(c.picture, {{'X', {{33, {{BsAttr::kDirection, "l"}}}}}});
        const auto range = ShooterProcessor(board.get(), nullptr).getRangeOfElement(board.grid(c.landing));
        EXPECT_EQ(range.size(), c.cells);
        for (const Vec2& cell : range) EXPECT_TRUE(board->getLayout()->isGridValid(cell)) << cell.x << " " << cell.y;
    }
}

TEST(ShotColors, PresetsComeFirstAndDrawNothing) {
    support::TestBoard board;
    ShootColorGenerator colors(board.get(), [] { return 0; }, {BsBubColor_Green, BsBubColor_None, BsBubColor_Blue});
    for (const int expected : {BsBubColor_Green, BsBubColor_Blue, BsBubColor_Red})
        EXPECT_EQ(colors.getShootingColor(0), expected);
    EXPECT_EQ(board.game.randomsDrawn, 0);
}

TEST(ShotColors, WeighsTheFrontAndAvoidsRepeats) {
    support::TestBoard board("bbg");
    int waiting = 0;
    ShootColorGenerator colors(board.get(), [&] { return waiting; }, {});
    // Blue weighs 2 x (3 + 15) and green 3 + 6; then blue 30 less; then, with both dealt, as at first.
    board.game.randoms = {35, 6, 35, 1};
    for (const int expected : {BsBubColor_Blue, BsBubColor_Green, BsBubColor_Blue})
        EXPECT_EQ(colors.getShootingColor(0), expected);
    waiting = BsBubColor_Blue;
    EXPECT_EQ(colors.getShootingColor(0), BsBubColor_Green);
}

// Each index has the chance of its share of the sum, by the level's random numbers; with nothing to share, nothing is
// drawn.
TEST(ShotColors, DrawsAnIndexByItsShareOfTheRatios) {
    const struct {
        std::vector<int> ratios;
        int random, index, drawn;
    } cases[] = {
        {{3, 0, 2}, 0, 0, 1},  {{3, 0, 2}, 2, 0, 1}, {{3, 0, 2}, 3, 2, 1}, {{3, 0, 2}, 9, 2, 1},
        {{3, 0, 2}, 10, 0, 1}, {{0, 0}, 1, -1, 0},   {{}, 1, -1, 0},       {{2, -2}, 1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ratios) + " " + std::to_string(c.random));
        support::TestBoard board;
        const ShootColorGenerator colors(board.get(), {}, {});
        board.game.randoms = {c.random};
        EXPECT_EQ(colors._getRandomIndexForRatioArray(c.ratios), c.index);
        EXPECT_EQ(board.game.randomsDrawn, c.drawn);
    }
}

TEST(ShotColors, PrintsWeightsByTheLogsNames) {
    EXPECT_EQ(ShootColorGenerator::weightPrint({}), "");
    EXPECT_EQ(
        ShootColorGenerator::weightPrint({{BsBubColor_LightBlue, 2}, {BsBubColor_Blue, 3}, {BsBubColor_Orange, 1}}),
        "蓝: 3 | 黄: 1 | 青: 2 | ");
    EXPECT_THROW(ShootColorGenerator::weightPrint({{BsBubColor_Blue | BsBubColor_Red, 1}}), std::out_of_range);
}

TEST(ShotColors, LeansOnTheBoardOnlyAfterMisses) {
    support::TestBoard board("bbg");
    ShootColorGenerator colors(board.get(), {}, {});
    for (const auto& [cleared, expected] :
         {std::pair{0, BsBubColor_Green}, {2, BsBubColor_Green}, {3, BsBubColor_Blue}, {4, BsBubColor_Green}}) {
        colors.processAfterRound(cleared);
        board.game.randoms = {9};
        EXPECT_EQ(colors.getShootingColor(1), expected) << cleared;
    }
}

}  // namespace
