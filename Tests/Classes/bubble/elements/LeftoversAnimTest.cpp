/*
 * Puts one element after another on a single board, plays it, blows everything up and checks that
 * the scene tree is back to its empty size. The node count taken before the first element is the
 * measure for all of them. At the end, the list of missing assets may name only frames and sounds.
 */
#include <gmock/gmock.h>

#include "bubble/board/BsPaperPlaneAction.h"
#include "bubble/board/view/BsActionFactory.h"
#include "engine/core/MissingAssets.h"
#include "support/board/view/StagedBoard.h"

using namespace support;

namespace {

// Counts the node itself too: a node with two childless children gives 3.
size_t countNodes(const engine::Node* node) {
    size_t count = 1;
    for (const auto& child : node->getChildren()) count += countNodes(child.get());
    return count;
}

void explodeEverything(StagedBoard& board) {
    for (const BsBubbleObj* bubble : board->getBubbles())
        board->pushEvent({bubble->getID(), BsEventType::Explode, board->getTime()});
}

}  // namespace

TEST(ElementViews, FindTheirScenesAndLeaveNoNodeBehind) {
    BsActionFactory::getInstance()->registerCreateFunc(7, [](const BsActionAnimation& flight, const BsActionRunData&) {
        return BsPaperPlaneAction::createAction(flight.params);
    });
    StagedBoard board;
    const size_t emptyStage = countNodes(board.stage.scene());
    std::vector<Stack> stacks;
    for (const char* body :
         {"foam",        "blaster",     "mirror",        "dye_bomb_red", "cloud_launcher", "armour_3",
          "spitter",     "painter",     "germ",          "egg",          "balloon",        "chest",
          "chick",       "gem",         "fruit_red",     "halo_bomb",    "fuse_bomb",      "paint_bomb",
          "star_bomb",   "move_thief",  "move_bonus",    "fountain",     "hungry_bird",    "air_strike",
          "clear_swirl", "sour_bubble", "wrapped_fruit", "surprise_box", "firecracker",    "double_lantern",
          "gear"})
        stacks.push_back(Stack{Piece(body)});
    // Covers sit on a red bubble, so the element under test is the last piece of its stack, which
    // is why back() names it below.
    for (const char* cover : {"rock", "turner", "ghost", "paper_plane", "shell", "cage", "flying_bat", "slime", "ice",
                              "tar", "timer_3", "splitter", "moves_plus_3"})
        stacks.push_back({"red", cover});

    for (const Stack& stack : stacks) {
        SCOPED_TRACE(stack.back().tid);
        board.fill(".bgy");  // a target for each of the cage's butterflies
        board.add({0, 0}, stack);
        for (int round = 0; round < 2; ++round) {
            board.round(stack.back().tid);
            board.stage.run(1.2);
        }
        board.explode({0, 0});
        board.stage.run(6);
        // Repeated blasts reach bubbles that survive an earlier one or appear after it.
        for (int blast = 0; blast < 4; ++blast) {
            board.stage.run(2);
            explodeEverything(board);
        }
        // Lets the last effects end, as their nodes would still be counted.
        board.stage.run(4);
        ASSERT_EQ(board.picture(), "");
        // An assertion that stops the test, since nodes left by one stack would also spoil the
        // count for the next ones.
        ASSERT_EQ(countNodes(board.stage.scene()), emptyStage);
    }
    // This stage loads no sheets and plays no sounds.
    EXPECT_THAT(engine::MissingAssets::list(),
                testing::Each(testing::AnyOf(testing::StartsWith("frame:"), testing::StartsWith("sound:"))));
}
