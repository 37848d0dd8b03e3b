/*
 * Places task items, fruit and large items on boards, sends them events or shots, and checks
 * whether they stay, which cells they cover and what they report to the game. Reports are read
 * from the calls that the test game records by name, while timings come from the answers that the
 * board records for each event. The board is run until idle before results of an event or shot are
 * read.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

namespace {

// Name under which the game records the notice of a finished flight; its value is a point in board
// time, not a duration.
constexpr char kFinished[] = "动画完成时刻";

}  // namespace

TEST(TaskItems, GoOnTheirOwnEventsAndTellWhenTheirFlightEnds) {
    // The flight sets the time told in the notice, and keep is the duration of the answer's custom
    // animation. They are separate values: the dropped fruit flies for 2.33 seconds but has a keep
    // of 0.
    const struct {
        const char* tile;
        BsEventType event;
        float flight;  ///< 0: the item stays
        float keep;
    } cases[] = {
        {"chest", Explode, 2, 2},
        {"chest", HangGroup, 0, 0},
        {"chest", Drop, 2, 2},
        {"chick", HangGroup, 2.5, 2.5},
        {"chick", Dead, 2.5, 2.5},
        {"lost_star", HangGroup, 2, 2},
        {"gem", HangGroup, 0, 0},
        {"gem", Dead, 2, 2},
        {"fruit_red", Drop, 2.3333335f, 0},
        {"fruit_red", HangGroup, 0, 0},
        {"fruit_red", Collision, 0, 0},
        {"treasure_3", Explode, 2, 2},
        {"treasure_7", Dead, 0, 0},
        {"treasure_7", Drop, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tile << " " << static_cast<int>(c.event));
        // The large ones need room around them, and reach the top row.
        const bool large = std::string_view(c.tile).starts_with("treasure");
        TestBoard board(large ? "./.X" : "b/X", {{'X', {c.tile}}});
        const Cell at = large ? Cell{1, 1} : Cell{0, 1};
        // Moves the clock off zero, so that a notice giving only the flight's length could not
        // pass for a point in time.
        board.runFor(1);
        // Drop and Dead go out with their own data serialized; the other events get an empty
        // value.
        const BsValue payload = c.event == Drop   ? BSE_Drop_Data{}.serialize()
                                : c.event == Dead ? BSE_Dead_Data{}.serialize()
                                                  : BsValue{};
        board.send(at, c.event, payload);
        board.runUntilIdle();
        // An item is gone from its cell exactly when it has a flight.
        EXPECT_EQ(board.at(at) != nullptr, c.flight == 0);
        const auto& notices = board.game.calls[kFinished];
        ASSERT_EQ(notices.size(), c.flight > 0 ? 1u : 0u);
        // An item that stays sends no notice, so there is no time to compare.
        if (notices.empty()) continue;
        const auto answer = board.answers(c.event).at(0);
        // An item that answers at 1 second and flies for 2 must name 3.
        EXPECT_FLOAT_EQ(notices[0].asFloat(), answer.time + c.flight);
        EXPECT_FLOAT_EQ(answer.answer.customAnimation.duration, c.keep);
    }
}

TEST(TaskItems, OnlyTheChestAndTheBigTreasureTakeAShot) {
    const struct {
        const char* tile;
        const char* after;
    } cases[] = {{"chest", ".b"}, {"chick", "Xb/r"}, {"gem", "Xb/r"}};
    // With the chest both the item and the shot vanish, leaving ".b"; with the others the shot
    // stays attached below as "r".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        TestBoard board("Xb", {{'X', {c.tile}}});
        board.shoot({0, 1}, 'r');
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), c.after);
    }
    TestBoard treasure("./.X", {{'X', {"treasure_3"}}});
    treasure.shoot({1, 2}, 'r');
    treasure.runUntilIdle();
    EXPECT_TRUE(treasure->getBubbles().empty());

    TestBoard chest("Xb", {{'X', {"chest"}}});
    chest.shoot({0, 1}, 'r');
    chest.runUntilIdle();
    // The shot, of kind 1, must burst at the very moment the chest, of kind 10001, answers the
    // collision, with no delay between them.
    EXPECT_EQ(chest.answers(Explode, 1).at(0).time, chest.answers(Collision, 10001).at(0).time);
}

TEST(ColouredFruit, BurstsWithAGroupOfItsColourOnly) {
    const struct {
        char shot;
        const char* after;
    } cases[] = {{'r', ""}, {'b', "rF/b"}};
    // The red shot touches both the red bubble and the fruit, and all three go; a blue one just
    // stays beside them.
    for (const auto& c : cases) {
        TestBoard board("rF", {{'F', {"fruit_red"}}});
        board.shoot({0, 1}, c.shot);
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), c.after);
    }
}

TEST(LargeItems, CoverTheirShapes) {
    // Odd rows are indented: above (1, 1) lie (1, 0) and (2, 0); below (1, 0) lie (0, 1) and (1, 1).
    const struct {
        const char* tile;
        Cell at;
        std::vector<Cell> covers;
    } cases[] = {
        {"treasure_3", {1, 1}, {{1, 1}, {2, 0}, {2, 1}}},
        {"treasure_7", {1, 1}, {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {2, 0}, {1, 2}, {2, 2}}},
        {"story_target_3", {1, 0}, {{1, 0}, {0, 1}, {1, 1}}},
        {"boulder_3", {1, 0}, {{1, 0}, {0, 1}, {1, 1}}},
        {"giant_red_3", {1, 0}, {{1, 0}, {0, 1}, {1, 1}}},
        {"boulder_7", {1, 1}, {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {2, 0}, {1, 2}, {2, 2}}},
    };
    // The number of covered cells is compared as well as the listed ones, so an item that covers
    // too much fails too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        TestBoard board;
        const BsBubbleObj* item = board.add(c.at, {c.tile});
        int covered = 0;
        for (int column = 0; column < 11; ++column) {
            // Adds one for each cell that leads to this very bubble; a large item is a single
            // object found from several cells.
            for (int row = 0; row < 4; ++row) covered += board.at({column, row}) == item;
        }
        EXPECT_EQ(covered, static_cast<int>(c.covers.size()));
        for (const Cell& cell : c.covers) EXPECT_EQ(board.at(cell), item) << cell;
    }
}

TEST(LargeItems, AnUnknownAreaIsTheSmallOne) {
    TestBoard board;
    // Overrides the area with a text that names no known shape; the item must still cover the two
    // further cells of treasure_3.
    const BsBubbleObj* item = board.add({1, 1}, {Piece("treasure_3", {}, {{"区域", "九块"}})});
    EXPECT_EQ(board.at({2, 0}), item);
    EXPECT_EQ(board.at({2, 1}), item);
}

TEST(StoryTarget, CountsOnceWithItsCellWhenExplodedOrDropped) {
    for (const BsEventType event : {Explode, Drop}) {
        TestBoard board("bX", {{'X', {"story_target_3"}}});
        // The event is sent twice before the board runs, and the target must still be counted just
        // once.
        board.send({1, 0}, event, event == Drop ? BSE_Drop_Data{}.serialize() : BsValue{});
        board.send({1, 0}, event, event == Drop ? BSE_Drop_Data{}.serialize() : BsValue{});
        board.runUntilIdle();
        const auto& reached = board.game.calls["story_addTarget"];
        ASSERT_EQ(reached.size(), 1u);
        EXPECT_EQ(reached[0].at("delta_count"), 1);
        // The reported cell is the one the target was placed in, not one of the others it covers,
        // {0, 1} and {1, 1}.
        EXPECT_EQ(reached[0].at("grid_idx"), board.index({1, 0}));
        EXPECT_EQ(board.picture(), "b");
    }
}
