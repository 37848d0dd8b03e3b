/*
 * Checks how a level is judged and how its rounds follow one another. The checker counts the
 * targets on a board and weighs them against the moves left. The rounds run in a state machine
 * that goes from shooting through the round and its aftermath back to shooting, or to the end of
 * the level. The fixture drives it with the events for a fired shot, a settled board and a passed
 * round, and reads the state after each.
 */
#include <gmock/gmock.h>

#include "bubble/level/BsGameChecker.h"
#include "bubble/level/rounds/ClearStates.h"
#include "support/board/TestBoard.h"

namespace {

using namespace ClearState;
using support::TestBoard;

TEST(BsGameChecker, JudgesByTheModesTargetsAndTheMovesLeft) {
    const struct {
        const char* board;
        int mode, moves, targets;
        BsGameChecker::Verdict verdict;
    } cases[] = {
        {"rb/g", BsGameChecker::kClearColors, 1, 3, BsGameChecker::kPlaying},
        {"rb/g", BsGameChecker::kClearColors, 0, 3, BsGameChecker::kLost},
        {"rb/g", BsGameChecker::kClearColors, -1, 3, BsGameChecker::kLost},
        {"2", BsGameChecker::kClearColors, 1, 1, BsGameChecker::kPlaying},  // two elements, one bubble
        {"0", BsGameChecker::kClearColors, 0, 0, BsGameChecker::kWon},      // colourless, and on the last move
        {"rb", BsGameChecker::kStoryTargets, 1, 0, BsGameChecker::kWon},
        {"rb", 2, 1, 0, BsGameChecker::kWon},
    };
    const support::Piece red(1, {{BsAttr::kColor, 2}});
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} in mode {} with {} moves", c.board, c.mode, c.moves));
        TestBoard board(c.board, {{'2', {red, red}}, {'0', {{1, {{BsAttr::kColor, 0}}}}}});
        BsGameChecker checker(board.get(), c.mode);
        EXPECT_EQ(checker.getSumOfTarget(), c.targets);
        EXPECT_EQ(checker.check(c.moves), c.verdict);
        // Quick play wins whatever the board holds, including the cases that were just lost.
        checker.setQuickPlay(true);
        EXPECT_EQ(checker.check(c.moves), BsGameChecker::kWon);
    }
}

class Rounds : public testing::Test {
protected:
    // The creators are stored and can run after this method has returned, so the step list is
    // captured by copy. A reference would point at the caller's temporary.
    void start(const std::vector<std::string>& steps) {
        machine.registeStateCreator(kShoot, [] { return std::make_unique<ClearState_StageShoot>(); });
        machine.registeStateCreator(kRound,
                                    [=, this] { return std::make_unique<ClearState_StageRound>(board.get(), steps); });
        machine.registeStateCreator(
            kAfterRound, [this] { return std::make_unique<ClearState_StageAfterRound>(board.get(), [](float) {}); });
        machine.registeStateCreator(kLevelEnd, [] { return std::make_unique<ClearState_StageLevelEnd>(); });
        machine.startup(kShoot, {});
    }
    std::string send(const char* event, const BsValueMap& data = {}) {
        machine.sendEvent(event, data);
        return machine.getStateNow();
    }
    std::string settle(float scroll = 0) { return send(kBoardSettled, {{kScrollDuration, scroll}}); }
    std::string pass(bool finished) { return send(kRoundPassed, {{kLevelFinished, finished}}); }
    /// Returns how often the board had to settle.
    int shootUntilAfterRound() {
        send(kShotFired);
        int settlings = 1;
        while (settle() != kAfterRound && settlings < 100) ++settlings;
        return settlings;
    }

    // The states hold a pointer to the board. It is declared first and so outlives the machine.
    TestBoard board{"rb"};
    BsCommonStateMachine machine{nullptr, {}};
};

TEST_F(Rounds, OnlyAShotStartsARoundAndItWaitsForTheScroll) {
    start({});
    // A board that settles without a shot leaves the machine where it is.
    EXPECT_EQ(settle(), kShoot);
    send(kShotFired);
    EXPECT_EQ(settle(0.5f), kRound);
    board.runFor(0.4f);
    // The scroll lasts 0.5 seconds. After 0.4 the round has not reported a cleared queue, after
    // 0.6 it has, once.
    EXPECT_EQ(board.queueClearedCount, 0);
    board.runFor(0.2f);
    EXPECT_EQ(board.queueClearedCount, 1);
}

TEST_F(Rounds, EachStepThatActsGetsATurnOfItsOwnEveryRound) {
    // Only two of these six entries act; the others must not cost a settling. The second pass must
    // count 5 again, so the list starts afresh each round.
    start({"999", "998|1", "", "@nothing", "1", "997"});
    for (int round = 0; round < 2; ++round) {
        // The shot, two steps that act, the idle tail, and the way out.
        EXPECT_EQ(shootUntilAfterRound(), 5);
        pass(false);
        settle();
    }
}

// Both orders are played. First the round passes and the board settles after it, then the board
// settles first. Either event alone leaves the machine in the aftermath.
TEST_F(Rounds, TheNextShotWaitsForBothTheBoardAndTheSequence) {
    start({});
    shootUntilAfterRound();
    EXPECT_EQ(pass(false), kAfterRound);
    EXPECT_EQ(settle(), kShoot);
    shootUntilAfterRound();
    EXPECT_EQ(settle(), kAfterRound);
    EXPECT_EQ(pass(false), kShoot);
    shootUntilAfterRound();
    // A finished level does not wait for the board to settle, and a further shot cannot leave the
    // end state.
    EXPECT_EQ(pass(true), kLevelEnd);
    send(kShotFired);
    EXPECT_EQ(settle(), kLevelEnd);
}

}  // namespace
