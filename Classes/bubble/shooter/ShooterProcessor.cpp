/*
 * Collects the cells that special bubbles next to a landing cell would affect, and passes them to
 * the highlight. `getRangeOfElement` looks at the neighbours one by one and picks a helper by the
 * element each carries; the helpers add to one shared list. The board is only read.
 */
#include "bubble/shooter/ShooterProcessor.h"

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsKind.h"
#include "bubble/level/widgets/GamePowerSelectHighlight.h"

using engine::Vec2;

void ShooterProcessor::displayRangeOfElement(const Vec2& landingCell) const {
    // Runs for an empty list too, so a landing cell without special neighbours hands the highlight
    // an empty set.
    _highlight->highlightSet(getRangeOfElement(landingCell));
}

ShooterProcessor::Cells ShooterProcessor::getRangeOfElement(const Vec2& landingCell) const {
    Cells cells;
    for (const int id : BsGrid::getAroundBubblesSpecific(_board, landingCell, 1)) {
        const BsBubbleObj* bubble = _board->getBubble(id);
        const Vec2 cell = bubble->getGrid();
        // The order matters for a bubble with several of these elements: the first match decides,
        // so a bomb that is also a flash previews as a bomb.
        if (bubble->isExistsElementByTid(BsKind::kBomb)) {
            _getBombDisplayRange(cell, cells);
        } else if (bubble->isExistsElementByTid(BsKind::kFlash)) {
            _getFlashDisplayRange(cell, cells);
        } else if (bubble->isExistsElementByTid(BsKind::kPainter)) {
            _getPainterDisplayRange(cell, cells);
        } else if (bubble->isExistsElementByTid(BsKind::kSnowBomb)) {
            _getSnowBombDisplayRange(cell, cells);
        } else if (bubble->isExistsElementByTid(BsKind::kCanon)) {
            _getCanonDisplayRange(cell, landingCell, cells);
        }
    }
    return cells;
}

void ShooterProcessor::_getBombDisplayRange(const Vec2& cell, Cells& out) {
    BsGrid::getAroundGrids(cell, 1, out);
}

void ShooterProcessor::_getFlashDisplayRange(const Vec2& cell, Cells& out) const {
    // Columns are counted in offset coordinates, where a row is a plain range, then converted,
    // since the list holds axial cells.
    const BsBoardLayout& layout = *_board->getLayout();
    for (int column = 0; column < layout.getColumnCount(); ++column)
        out.push_back(layout.offsetToAxial({column, cell.y}));
}

void ShooterProcessor::_getPainterDisplayRange(const Vec2& cell, Cells& out) {
    for (const int ring : {1, 2}) BsGrid::getAroundGrids(cell, ring, out);
}

void ShooterProcessor::_getSnowBombDisplayRange(const Vec2& cell, Cells& out) {
    // Adds 18 cells, three in each of six directions. The bubble's own cell is not among them.
    for (const Vec2& step : {Grid_LeftTop, Grid_RightTop, Grid_Left, Grid_Right, Grid_LeftBottom, Grid_RightBottom}) {
        for (const float distance : {1.0f, 2.0f, 3.0f}) out.push_back(cell + step * distance);
    }
}

void ShooterProcessor::_getCanonDisplayRange(const Vec2& cell, const Vec2& landingCell, Cells& out) const {
    // With equal cells the step below would be zero and the loop would stay on one cell for good.
    if (cell == landingCell) return;
    const BsBoardLayout& layout = *_board->getLayout();
    // The preview keeps to the cells that the board holds: at the right wall, an inclusive bound on the columns marked
    // a cell past the wall, and one more on a short row.
    for (Vec2 next = cell; _board->isWithinMaxVisibleRow(next) && layout.isGridValid(next);
         next += cell - landingCell) {
        // The line starts at the canon and runs away from the landing cell: landing at (2, 3)
        // beside a canon at (3, 3) steps by (1, 0) and lists (3, 3), (4, 3) and so on.
        out.push_back(next);
    }
}
