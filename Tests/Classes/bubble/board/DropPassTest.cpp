#include <gmock/gmock.h>

#include <random>

#include "ScriptedKind.h"

using namespace support;

namespace {

Legend hangingLegend() {
    Piece wide("yellow");
    wide.params.occupiedGrid = {{0, 0}, {1, 0}};
    Piece nowhere("yellow");
    nowhere.params.occupiedGrid = {};
    return {{'H', {{"pink", {{BsAttr::kCanHang, 1}}}}}, {'W', {wide}}, {'N', {nowhere}}};
}

/// A board as plain data, with neighbours worked out from rows and columns rather than from axial steps.
struct Model {
    int stagger;
    std::map<Cell, char> cells{};

    bool isIndented(int row) const { return row % 2 == stagger; }

    std::vector<Cell> neighbors(Cell c) const {
        const int left = c.column - (isIndented(c.row) ? 0 : 1);
        return {{c.column - 1, c.row}, {c.column + 1, c.row}, {left, c.row - 1},
                {left + 1, c.row - 1}, {left, c.row + 1},     {left + 1, c.row + 1}};
    }

    /// Fills through bubbles of one letter, or through all when it is 0.
    void flood(Cell from, char letter, std::set<Cell>& reached) const {
        if (!cells.contains(from) || (letter && cells.at(from) != letter) || !reached.insert(from).second) return;
        for (Cell next : neighbors(from)) flood(next, letter, reached);
    }

    int dropLoose() {
        std::set<Cell> held;
        for (const auto& [cell, letter] : cells) {
            if (cell.row == 0 || letter == 'H') flood(cell, 0, held);
        }
        return static_cast<int>(std::erase_if(cells, [&](const auto& entry) { return !held.contains(entry.first); }));
    }
};

}  // namespace

TEST(DropPass, ReleasesWhatLostItsHold) {
    const struct {
        const char* board;
        bool topRowAnchors;
        int falling;
    } cases[] = {
        {"r/r/g", true, 2},       // a chain under one hold
        {"rb/r/g", true, 0},      // the neighbour still holds it
        {"rb/r/g", false, 3},     // the ceiling holds nothing
        {"r/r/H/g", true, 0},     // one that can hang holds above and below
        {"r..b/rW./g", true, 0},  // held through the second cell of a wide bubble
        {"rN", true, 1},          // covers no cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        TestBoard board(c.board, hangingLegend(), {.topRowAnchors = c.topRowAnchors});
        EXPECT_EQ(board.runUntilIdle().dropped, 0) << "no pass was asked for";
        board.explode({0, 0});
        EXPECT_EQ(board.runUntilIdle().dropped, c.falling);
        for (const auto& drop : board.answers(BsEventType::Drop)) {
            const BsActionAnimation& fall = drop.answer.actionAnimation;
            EXPECT_EQ(fall.id, 1);
            EXPECT_EQ(fall.params.at("king"), true);
            EXPECT_THAT(fall.params.at("randY").asFloat(), testing::AllOf(testing::Ge(30), testing::Le(80)));
        }
    }
}

// The pass starts from the bubbles that can hang, so it must hear of every one that starts or stops being one. A cover
// that switches its answer off leaves the bubble to its body's, where one set to 0 stands over it.
TEST(DropPass, FollowsWhatCanHangAsItChanges) {
    const struct {
        const char* name;
        int canHangBefore;
        int canHangAfter;  ///< set by the cover on a custom event; -1: the bubble is burst instead
        int falling;
        bool switchOff = false;  ///< the cover switches its answer off instead of setting it
        int bodyCanHang = 0;
    } cases[] = {
        {"stops", 1, 0, 2},
        {"starts", 0, 1, 0},
        {"burst", 1, -1, 1},
        {"switched off", 1, 0, 2, true},
        {"switched off over a body that can hang", 1, 0, 0, true, 1},
        {"set to 0 over a body that can hang", 1, 0, 2, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedKind::install(ScriptedKind::kTid, [&c](BsElementObj&, BsEventType type, float, BsEventReturn& answer) {
            if (type != BsEventType::Custom) return;
            if (c.switchOff)
                answer.add(BSR_UpdateAttribs_Data{{}, {{BsAttr::kCanHang, false}}});
            else
                answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kCanHang, c.canHangAfter}}});
        });
        const Piece body = c.bodyCanHang ? Piece("red", {{BsAttr::kCanHang, c.bodyCanHang}}) : Piece("red");
        const Legend legend{{'S', {body, {ScriptedKind::kTid, {{"cover", 1}, {BsAttr::kCanHang, c.canHangBefore}}}}}};
        TestBoard board("S/g", legend, {.topRowAnchors = false});
        ASSERT_EQ(board.runUntilIdle().dropped, 0);
        c.canHangAfter < 0 ? board.explode({0, 0}) : board.send({0, 0}, BsEventType::Custom);
        EXPECT_EQ(board.runUntilIdle().dropped, c.falling);
    }
}

TEST(DropPass, TellsGroupsThatTouchNothingElse) {
    const struct {
        const char* board;
        size_t told;
    } cases[] = {
        {"r//..H", 1},
        {"r//..HH/..H", 3},
        {"r//..HHb/..H", 0},
        {"r//..Hb/.H", 0},  // the plain bubble comes before the other member in the first one's ring
    };
    for (const auto& c : cases) {
        TestBoard board(c.board, hangingLegend());
        board.explode({0, 0});
        board.runUntilIdle();
        EXPECT_EQ(board.answers(BsEventType::HangGroup).size(), c.told) << c.board;
    }
}

TEST(RandomBoards, BurstAndDropAsAPlainFloodFillDoes) {
    const Legend legend = hangingLegend();
    int bursts = 0, drops = 0;
    for (unsigned seed = 0; seed < 2000; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        Model model{static_cast<int>(seed % 2)};
        TestBoard board("", legend, {.staggerIndex = model.stagger, .trace = false});
        const auto anyColor = [&] { return "rgb"[random() % (2 + seed % 3 / 2)]; };
        const Cell shot{static_cast<int>(random() % 10), static_cast<int>(random() % 4)};
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < (model.isIndented(row) ? 10 : 11); ++column) {
                const Cell cell{column, row};
                if (cell == shot || random() % 100 < 35) continue;
                board.add(cell, model.cells[cell] = random() % 60 == 0 ? 'H' : anyColor());
            }
        }

        board.shoot(shot, model.cells[shot] = anyColor());
        const TestBoard::Outcome outcome = board.runUntilIdle();

        std::set<Cell> group;
        model.flood(shot, model.cells[shot], group);
        if (group.size() < 3) group.clear();
        for (Cell cell : group) model.cells.erase(cell);
        ASSERT_EQ(outcome.burst, std::ssize(group));
        ASSERT_EQ(outcome.dropped, model.dropLoose());
        for (const auto& [cell, letter] : model.cells) ASSERT_NE(board.at(cell), nullptr) << cell;
        bursts += !group.empty();
        drops += outcome.dropped > 0;
    }
    EXPECT_GT(bursts, 500);
    EXPECT_GT(drops, 500);
}
