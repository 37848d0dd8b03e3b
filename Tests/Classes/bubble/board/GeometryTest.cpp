/*
 * Pins the board's geometry to figures worked out by hand: cells to positions and back, packed
 * indices, rings, angles, rays and circles, then queries on a small live board. Layout cells are
 * axial: y is the row, 0 at the top and negative below, and the first x of a row grows by one
 * every second row down. The live board's bubbles are addressed by column and row instead, with
 * rows counted downwards.
 */
#include <gmock/gmock.h>

#include "bubble/board/BsUtils.h"
#include "bubble_sdk/Utils/BsMathUtils.h"
#include "support/board/TestBoard.h"

using engine::Vec2;
using support::TestBoard;
using testing::ElementsAre;

MATCHER_P2(IsNear, x, y, "") {
    return glm::distance(arg, Vec2(x, y)) < 1e-3f;
}

TEST(BsBoardLayout, PlacesCells) {
    const BsBoardLayout even({30, 11, 40, 0, false}), odd({30, 11, 40, 1, false}), full({30, 11, 40, 0, true});
    EXPECT_THAT(even.gridToBoard({0, 0}), IsNear(60, -30));
    // Rows lie 30 times the root of 3, or 51.9615, apart, and each row down shifts the same x by
    // 30 to the left: 60 + 60 - 2 * 30 = 60, and -30 - 103.923 = -133.923.
    EXPECT_THAT(even.gridToBoard({1, -2}), IsNear(60, -133.923));
    EXPECT_THAT(odd.gridToBoard({1, -1}), IsNear(60, -81.9615));
    // 39 steps of 51.9615 between 40 rows, plus one cell of 60, make 2086.5, cut to 2086.
    EXPECT_EQ(even.getRowHeight(40), 2086);

    const struct {
        const BsBoardLayout& layout;
        int row, firstQ, lastQ;
    } rows[] = {{even, 0, 0, 9}, {even, -1, 0, 10}, {even, -2, 1, 10}, {even, -3, 1, 11},
                {odd, 0, 0, 10}, {odd, -1, 1, 10},  {full, 0, 0, 10},  {odd, -500, 250, 260}};
    for (const auto& [layout, row, firstQ, lastQ] : rows) {
        SCOPED_TRACE(row);
        std::vector<int> listed;
        layout.getValidGrids(row, row, listed);
        ASSERT_EQ(std::ssize(listed), lastQ - firstQ + 1);
        // Goes one cell past either end, which must be refused.
        for (int q = firstQ - 1; q <= lastQ + 1; ++q)
            EXPECT_EQ(layout.isGridValid(Vec2(q, row)), q >= firstQ && q <= lastQ);
        for (int column = 0; int index : listed) {
            const Vec2 grid = BsGrid::indexToGrid(index);
            EXPECT_EQ(layout.axialToOffset(grid), Vec2(column++, row));
            for (float angle = 0; angle < 360; angle += 25) {
                // 29 stays within the 30 from a cell's centre to its nearest edge, so a step that
                // long in any direction ends in the same cell.
                EXPECT_EQ(layout.boardToGrid(layout.gridToBoard(grid) + 29.0f * BsMathUtils::rotation2dir(angle)),
                          grid);
            }
        }
    }

    std::vector<std::vector<int>> upwards;
    even.getValidGrids(-1, 1, upwards);
    ASSERT_EQ(upwards.size(), 3u);
    // Row 1 is above the top row: it is listed when asked for, yet a cell of it is not valid.
    EXPECT_EQ(BsGrid::indexToGrid(upwards[2][0]), Vec2(-1, 1));
    EXPECT_FALSE(even.isGridValid(upwards[2][5]));
}

TEST(BsGrid, PacksCellsAndWalksRings) {
    // x fills the upper 16 bits and y the lower ones in two's complement: 2 * 65536 + 65533 =
    // 196605, where 65533 is -3.
    EXPECT_EQ(BsGrid::gridToIndex({2, -3}), 196605);
    EXPECT_EQ(BsGrid::indexToGrid(-65536), Grid_Left);
    std::vector<Vec2> ring;
    BsGrid::getAroundGrids({0, 0}, 1, ring);
    EXPECT_THAT(ring,
                ElementsAre(Grid_Right, Grid_RightBottom, Grid_LeftBottom, Grid_Left, Grid_LeftTop, Grid_RightTop));
    BsGrid::getAroundGrids({0, 0}, 2, ring);
    // Six cells of the first ring, then twelve of the second, which starts at index 6.
    ASSERT_EQ(ring.size(), 18u);
    EXPECT_EQ(ring[6], Vec2(1, 1));
}

TEST(BsMathUtils, TurnsDirectionsIntoRotationsAndBack) {
    // Degrees run clockwise from straight up, and the left half is negative.
    for (const auto& [direction, degrees] :
         {std::pair{Vec2(1, 1), 45.0f}, {{-1, -1}, -135}, {{0, -2}, 180}, {{-3, 0}, -90}}) {
        EXPECT_NEAR(BsMathUtils::dir2rotation(direction), degrees, 1e-4);
        const Vec2 unit = glm::normalize(direction);
        EXPECT_THAT(BsMathUtils::rotation2dir(degrees), IsNear(unit.x, unit.y));
    }
    EXPECT_EQ(BsMathUtils::rotation2dir(-450), Vec2(-1, 0));
}

TEST(BsMathUtils, ReflectsOnlyRaysThatHit) {
    using namespace BsMathUtils;
    const Line wall{{5, -1}, {5, 9}};
    Ray out;
    ASSERT_TRUE(getReflecttRay({{0, 0}, {5, 3.75}}, wall, out));
    EXPECT_THAT(out.origin, IsNear(5, 3.75));
    EXPECT_THAT(out.direction, IsNear(-0.8, 0.6));
    // In turn: away from the wall; past its end, at y 10 where it stops at 9; parallel to it;
    // along its own line from below.
    for (const Ray& miss : {Ray{{0, 0}, {-1, 0}}, {{0, 0}, {1, 2}}, {{0, 0}, {0, 1}}, {{5, -3}, {0, 1}}}) {
        EXPECT_FALSE(getReflecttRay(miss, wall, out));
    }
    Vec2 point(7, 7);
    EXPECT_FALSE(getIntersection(Line{{0, 0}, {0, 1}}, wall, point));
    EXPECT_EQ(point, Vec2(7, 7));
    // Lines are endless here, unlike the wall a ray meets: this one crosses x 5 at y 20, beyond
    // the wall's end.
    EXPECT_TRUE(getIntersection(Line{{0, 0}, {1, 4}}, wall, point));
    EXPECT_THAT(point, IsNear(5, 20));
    EXPECT_FLOAT_EQ(getDistanceToLine(wall, {2, 40}), 3);
}

TEST(BsMathUtils, MeetsCircles) {
    std::vector<Vec2> touches;
    // The circle of radius 3 is around (5, 0), seen from (0, 0): the tangents are 4 long and touch
    // at x 16/5 and y 12/5.
    BsMathUtils::getTangentPointToCircle({0, 0}, 3, {5, 0}, touches);
    EXPECT_THAT(touches, ElementsAre(IsNear(3.2, 2.4), IsNear(3.2, -2.4)));
    Vec2 first, second;
    ASSERT_TRUE(BsMathUtils::getIntersectionOfCircleAndLine({{0, 3}, {1, 3}}, 5, {0, 0}, first, second));
    EXPECT_THAT(first, IsNear(4, 3));
    EXPECT_THAT(second, IsNear(-4, 3));
    EXPECT_FALSE(BsMathUtils::getIntersectionOfCircleAndLine({{0, 6}, {1, 6}}, 5, {0, 0}, first, second));
}

TEST(BsUtils, ReadsTheBoard) {
    TestBoard board("yy/rg/rr/b", {}, {.maxVisibleRow = 2});
    // Rows 1 to 3 count; the yellow of row 0 does not.
    EXPECT_EQ(BsUtils::getBoardVisibleRowsColor(board.get()), BsBubColor_Red | BsBubColor_Green | BsBubColor_Blue);

    std::vector<int> chain;
    // Starts from the empty cell beside the red pair, so the start adds no bubble of its own.
    BsUtils::getChainBubbleList(board.get(), board.grid({2, 2}), BsBubColor_Red, chain);
    EXPECT_THAT(chain, ElementsAre(board.at({1, 2})->getID(), board.at({0, 2})->getID(), board.at({0, 1})->getID()));

    std::vector<Vec2> grids;
    BsUtils::findIntersectGrids({30, -30}, {150, -30}, grids, board->getLayout());
    // Adds to the list without clearing it; a segment of no length gives the one cell it lies in.
    BsUtils::findIntersectGrids({30, -30}, {30, -30}, grids, board->getLayout());
    EXPECT_THAT(grids, ElementsAre(Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(0, 0)));
}
