/*
 * Checks who is told what when a round is announced to a kind of element. The fixture registers
 * kinds that merely receive and keeps a legend of picture letters. A test draws a board, calls
 * board.round, runs it until idle and reads the recorded answers. The returned count can exceed
 * the number of answers, so the two are checked apart.
 */
#include <gmock/gmock.h>

#include "ScriptedKind.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/rounds/BsWalkerCompass.h"

using namespace support;
using testing::ElementsAre;

namespace {

/// The kinds are stand-ins that only receive: these tests are about who is told what.
class Rounds : public testing::Test {
protected:
    Rounds() {
        using namespace BsKind;
        // Registration has to come before a test builds its board, so that the board's elements
        // are made by these scriptless kinds.
        for (int tid : {kRock, kTurner, kGear, kWalker, kSlime, kSlime2, ScriptedKind::kTid})
            ScriptedKind::install(tid);
        // Without a direction the attribute is still there but holds an empty string, which is
        // what sets T apart from D.
        const auto piece = [](int tid, const char* direction = "") {
            Piece made(ScriptedKind::kTid, {{BsAttr::kDirection, direction}});
            made.tid = tid;
            return made;
        };
        legend = {{'X', {ScriptedKind::kTid}},
                  {'G', {piece(kGear)}},
                  {'T', {piece(kTurner)}},
                  {'D', {piece(kTurner, "lt")}},
                  {'S', {"red", piece(kSlime)}},
                  {'Z', {"red", piece(kSlime2)}},
                  {'<', {piece(kWalker, "l")}},
                  {'>', {piece(kWalker, "r")}},
                  {'^', {piece(kWalker, "lt")}},
                  {'7', {piece(kWalker, "rt")}},
                  {'M', {piece(kWalker, "l"), piece(kRock)}}};
    }

    /// "source>target" for each slime that was told to spread.
    static std::string spreads(TestBoard& board, int tid) {
        // The board keeps the answers of earlier rounds, so that many are dropped below and a
        // repeated call reports its own spreads alone.
        const size_t earlier = board.answers(BsEventType::Round, tid).size();
        board.round(tid);
        board.runUntilIdle();
        std::ostringstream text;
        const auto rounds = board.answers(BsEventType::Round, tid);
        for (const auto& round : rounds | std::views::drop(earlier)) {
            text << round.cell << '>' << board.cell(round.data.as<BSE_Round_Data>().params.at("grid").asInt());
        }
        return text.str();
    }

    Legend legend;
};

}  // namespace

TEST_F(Rounds, ReachOnlyVisibleBubblesOfTheKind) {
    TestBoard board("X/Xr/rX", legend, {.maxVisibleRow = 2});
    EXPECT_EQ(board.round(ScriptedKind::kTid, 0.25f), 2);
    board.runUntilIdle();
    const auto rounds = board.answers(BsEventType::Round);
    ASSERT_THAT(cellsOf(rounds), ElementsAre(Cell{0, 1}, Cell{1, 2}));
    // A record's map equals any larger one, so it is compared both ways.
    const BsValue round = BSE_Round_Data{0.25f, {ScriptedKind::kTid}}.serialize();
    EXPECT_EQ(rounds[0].data, round);
    EXPECT_EQ(round, rounds[0].data);
}

TEST_F(Rounds, TurnersAreAllCountedButToldByWhetherTheyHaveADirection) {
    TestBoard board("TD", legend);
    // Both turners count in both rounds, yet two answers come back in all: D at {1, 0} for the
    // first round and T at {0, 0} for the second.
    EXPECT_EQ(board.round("turn_dir"), 2);
    EXPECT_EQ(board.round("turn_color"), 2);
    EXPECT_EQ(board.round("turn_nothing"), 0);
    board.runUntilIdle();
    EXPECT_THAT(cellsOf(board.answers(BsEventType::Round)), ElementsAre(Cell{1, 0}, Cell{0, 0}));
}

TEST_F(Rounds, GearsTwoCellsApartTurnOneAfterAnother) {
    // Row 3 has gears in columns 0, 2 and 4, which turn 0.55 apart. The touching pair in row 0
    // follows together at 3 x 0.55 = 1.65.
    TestBoard board(".........GG///G.G.G", legend);
    EXPECT_EQ(board.round(BsKind::kGear), 5);
    board.runUntilIdle();
    const auto turns = board.answers(BsEventType::Custom);
    ASSERT_THAT(cellsOf(turns), ElementsAre(Cell{0, 3}, Cell{2, 3}, Cell{4, 3}, Cell{9, 0}, Cell{10, 0}));
    for (size_t i = 0; float time : {0.0f, 0.55f, 1.1f, 1.65f, 1.65f}) EXPECT_NEAR(turns[i++].time, time, 1e-4);
}

// A free walker gets two steps: from column 0 heading left it turns and goes to 1 and 2. In >> the
// rear walker starts at pass 1, once the front one has left column 1. In >.< the left walker takes
// the middle cell and the right one gets an empty path.
TEST_F(Rounds, WalkersBounceAndWaitForEachOther) {
    // Each step reads: column, row, heading, pass.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"<", {"1,0,r,0 2,0,r,1 "}},
        {".........>", {"10,0,r,0 9,0,l,1 "}},
        {"^", {"0,1,rb,0 1,2,rb,1 "}},
        {"/.....7", {"6,0,rt,0 6,1,rb,1 "}},
        {">>", {"1,0,r,1 2,0,r,2 ", "2,0,r,0 3,0,r,1 "}},
        {">.<", {"1,0,r,0 ", ""}},
        {"M", {}},
        {"<///////////r", {}},
    };
    for (const auto& [picture, expected] : cases) {
        TestBoard board(picture, legend);
        // A walker with an empty path is counted too, so >.< gives 2, while M, whose walker shares
        // its cell with a rock, gives 0.
        EXPECT_EQ(board.round(BsKind::kWalker), std::ssize(expected));
        board.runUntilIdle();
        std::vector<std::string> paths;
        for (const auto& round : board.answers(BsEventType::Round)) {
            const auto plan = round.data.as<BSE_Round_Data>();
            std::string& path = paths.emplace_back();
            for (const BsValue& step : plan.params.at("walk-path").asValueArray()) {
                const Cell cell = board.cell(step.at("next_grid").asInt());
                const auto heading = static_cast<BsWalkerCompass::Direction>(step.at("next_dir").asInt());
                path += fmt::format("{},{},{},{} ", cell.column, cell.row, BsWalkerCompass::dirToStr(heading),
                                    step.at("time").asInt());
            }
        }
        EXPECT_EQ(paths, expected) << picture;
    }
}

// A patch sends one of its slimes: the pair in gSSb takes g and leaves b and y alone. In SgS both
// patches border the same g, so the second goes down to {2, 1}.
TEST_F(Rounds, EachPatchOfSlimeTakesOneBubble) {
    const std::pair<const char*, const char*> cases[] = {
        {"gSSb/.y", "{1, 0}>{0, 0}"},
        {"SgS/..b", "{0, 0}>{1, 0}{2, 0}>{2, 1}"},  // the second patch must choose again
        {"SS", ""},
    };
    for (const auto& [picture, expected] : cases) {
        TestBoard board(picture, legend);
        EXPECT_EQ(spreads(board, BsKind::kSlime), expected) << picture;
    }
}

// In gZb three neighbours are free to take and the right one wins. In gZZ the left g is preferred
// to the y below.
TEST_F(Rounds, TheSecondSlimePrefersRightThenLeftThenDown) {
    const std::pair<const char*, const char*> cases[] = {
        {"gZb/.y", "{1, 0}>{2, 0}"}, {"gZZ/..y", "{1, 0}>{0, 0}"},  // through its own group
        {"XZ/.y", "{1, 0}>{1, 1}"},                                 // never onto a colourless bubble
        {"ZgZ", "{0, 0}>{1, 0}"},                                   // two groups do not share a target
        {"Zg//////////r", ""},
    };
    for (const auto& [picture, expected] : cases) {
        TestBoard board(picture, legend);
        EXPECT_EQ(spreads(board, BsKind::kSlime2), expected) << picture;
    }
}

TEST_F(Rounds, TheSecondSlimeRestsAfterABurstAndGrowsFromWhatItTook) {
    TestBoard board("Zgb", legend);
    board.game.answers["func_eliminate_elements"] = true;
    EXPECT_EQ(spreads(board, BsKind::kSlime2), "");
    board.game.answers.clear();
    EXPECT_EQ(spreads(board, BsKind::kSlime2), "{0, 0}>{1, 0}");
    // The scripted slime does nothing to its target, so the test lays the new slime on {1, 0} by
    // hand. The next spread starts there.
    board->addNewElementToBubble(board.at({1, 0})->getID(),
                                 {BsKind::kSlime2, board->createInstanceId(), board.index({1, 0})});
    EXPECT_EQ(spreads(board, BsKind::kSlime2), "{1, 0}>{2, 0}");
}
