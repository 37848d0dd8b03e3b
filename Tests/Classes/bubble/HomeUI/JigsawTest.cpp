/*
 * Adds the jigsaw layer to the scene of a running game and checks how many pieces show, how the
 * picture is cut into five rows of five, and that the pieces share one shader program. The game
 * has to be launched before place is called, since the layer goes into its scene.
 */
#include "HomeFixture.h"
#include "bubble/HomeUI/jigsaw/PinTuLayer.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Sprite.h"

namespace {

using namespace support;
using Jigsaw = HomeFixture;

PinTuLayer* place() {
    auto* jigsaw = PinTuLayer::create();
    Game::scene().addChild(jigsaw);
    // The scene holds the layer, so the plain pointer is good for as long as the layer stays
    // there.
    return jigsaw;
}

TEST_F(Jigsaw, EachLevelEarnsAPieceAndEveryTwentyFifthCompletesThePicture) {
    launch(1);
    PinTuLayer* jigsaw = place();
    ASSERT_EQ(jigsaw->getPieces().size(), 25u);
    const auto shown = [jigsaw] {
        int count = 0;
        for (const auto& piece : jigsaw->getPieces()) count += piece.piece->isVisible();
        return count;
    };
    // As the home screen asks: (last level - 1) mod 25, a signed remainder.
    for (const auto& [lastLevel, pieces] : {std::pair{1, 1}, {25, 25}, {26, 1}, {0, 0}, {13, 13}}) {
        // The argument is the index of the last piece to show. Level 25 gives 24 and so all 25
        // pieces, level 26 gives 0 and one piece, and level 0 gives -1 and none.
        jigsaw->showPieceTo((lastLevel - 1) % 25);
        EXPECT_EQ(shown(), pieces) << lastLevel;
    }
    jigsaw->showPieceTo(0);
    EXPECT_TRUE(jigsaw->getPieces()[0].piece->isVisible());
    // An index past the last piece shows them all and goes no further.
    jigsaw->showPieceTo(1000);
    EXPECT_EQ(shown(), 25);
}

TEST_F(Jigsaw, PiecesTakeTheirFramesAndPartsOfThePicture) {
    launch(1);
    // Takes the row and the column, and numbers frames from the bottom row up: row 1, column 2 is
    // (4 - 1) * 5 + 2 + 1 = 18.
    EXPECT_EQ(PinTuLayer::frameNumber(0, 0), 21);
    EXPECT_EQ(PinTuLayer::frameNumber(4, 4), 5);
    EXPECT_EQ(PinTuLayer::frameNumber(1, 2), 18);

    PinTuLayer* jigsaw = place();
    const auto& infos = jigsaw->getPieceInfos();
    ASSERT_EQ(infos.size(), 25u);
    for (int index = 0; index < 25; ++index) {
        SCOPED_TRACE(index);
        const auto& info = infos[index];
        const int row = index / 5, column = index % 5;
        // Each frame is its cell with room for tabs on every side, centred on the cell.
        EXPECT_NEAR((info.x0 + info.x1) / 2, (column + 0.5) / 5, 1e-6);
        EXPECT_NEAR((info.y0 + info.y1) / 2, (row + 0.5) / 5, 1e-6);
        // The bounds are fractions of a picture of 1000 by 1500, so multiplying by its size must
        // give the size of the frame.
        EXPECT_NEAR((info.x1 - info.x0) * 1000, info.rect.size.width, 1e-3);
        EXPECT_NEAR((info.y1 - info.y0) * 1500, info.rect.size.height, 1e-3);
        EXPECT_GT(info.rect.size.width, PinTuLayer::kCell.width);
        const auto& piece = jigsaw->getPieces()[index];
        EXPECT_TRUE(piece.shading && piece.clip && piece.highlight);
        // Row 0 is at the top: row 2, column 3 stands at (600, 900).
        EXPECT_EQ(piece.piece->getPosition(), engine::Vec2(200 * column, 1500 - 300 * row));
    }
}

TEST_F(Jigsaw, AllPiecesShareOneProgram) {
    launch(1);
    PinTuLayer* first = place();
    engine::Program* program = engine::ProgramCache::getInstance()->getProgram(PinTuLayer::kProgramKey);
    ASSERT_TRUE(program);
    PinTuLayer* second = place();
    // The second layer must find the program under its key instead of replacing it, or the pieces
    // of the two would differ.
    EXPECT_EQ(engine::ProgramCache::getInstance()->getProgram(PinTuLayer::kProgramKey), program);
    for (const PinTuLayer* jigsaw : {first, second}) {
        for (const auto& piece : jigsaw->getPieces()) EXPECT_EQ(piece.clip->getProgramState()->getProgram(), program);
    }
}

}  // namespace
