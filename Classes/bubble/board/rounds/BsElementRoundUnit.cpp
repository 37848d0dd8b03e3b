/*
 * Turns a round step, chosen by kind or by name, into events on the board's queue. Most steps
 * gather the visible bubbles of a kind and queue one event for each at the current board time,
 * while gears get staggered times. The slime and walker steps are defined apart but share the cell
 * and band helpers here. The groups of the second slime are the only state kept between rounds.
 */
#include "bubble/board/rounds/BsElementRoundUnit.h"

#include <algorithm>

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsKind.h"

namespace {

constexpr int kBandRowsAboveLowest = 10;
/// Gears this far apart turn the same bubbles, so one waits for the other.
constexpr int kMeshingGearDistance = 2;
// A double, so the sum with the delay is formed in double precision and then narrowed back to
// float.
constexpr double kGearTurnTime = 0.55;

}  // namespace

BsElementRoundUnit::BsElementRoundUnit(BsBoard* board) : _board(board) {
    // The groups are read from the board here, so its bubbles must be in place before this object
    // is constructed.
    _initSlim2Group();
}

int BsElementRoundUnit::processRound(int tid, float duration) {
    switch (tid) {
        case BsKind::kGear: return _processGear();
        case BsKind::kWalker: return _processTunTunFlower(duration);
        case BsKind::kSlime: return _processSlim();
        case BsKind::kSlime2: _processSlim2(); return 0;
        default: return _processElmCommon(tid, duration);
    }
}

int BsElementRoundUnit::processRoundCustom(const std::string& name, float duration) {
    if (name == "turn_color") return _processTunrDir(duration, false);
    if (name == "turn_dir") return _processTunrDir(duration, true);
    return 0;
}

int BsElementRoundUnit::_processElmCommon(int tid, float duration) {
    const std::vector<BsBubbleObj*> bubbles = _findVisible(tid, true);
    for (const BsBubbleObj* bubble : bubbles) _pushRound(bubble->getID(), {duration, {tid}});
    return static_cast<int>(bubbles.size());
}

int BsElementRoundUnit::_processTunrDir(float duration, bool directionMode) {
    const std::vector<BsBubbleObj*> turners = _findVisible(BsKind::kTurner, true);
    for (const BsBubbleObj* turner : turners) {
        // A non-empty direction text puts a turner under "turn_dir", an empty one under
        // "turn_color", so one call queues events for just one of the two sorts.
        const bool hasDirection = !turner->getAttribute(BsAttr::kDirection).asString().empty();
        if (hasDirection == directionMode) _pushRound(turner->getID(), {duration, {BsKind::kTurner}});
    }
    return static_cast<int>(turners.size());
}

int BsElementRoundUnit::_processGear() {
    // Rows have negative y below the top, so ordering by y and then x visits the lowest row first
    // and each row from the left.
    std::map<std::pair<float, float>, const BsBubbleObj*> gearsFromBottomLeft;
    for (const BsBubbleObj* gear : _findVisible(BsKind::kGear, false)) {
        gearsFromBottomLeft[{gear->getGrid().y, gear->getGrid().x}] = gear;
    }
    float delay = 0;
    for (const auto& [place, gear] : gearsFromBottomLeft) {
        _board->pushEvent({gear->getID(), _board->getTime() + delay, BSE_Custom_Data{"rotate"}});
        const bool meshes =
            std::ranges::any_of(BsGrid::getAroundBubblesSpecific(_board, gear->getGrid(), kMeshingGearDistance),
                                [this](int id) { return _isVisibleWith(*_board->getBubble(id), BsKind::kGear); });
        // Raised after the event is queued, so it holds back just the gears that follow. If the
        // first two of three gears mesh with others, the three start at 0, 0.55 and 1.1; if just
        // the first does, at 0, 0.55 and 0.55.
        if (meshes) delay = static_cast<float>(delay + kGearTurnTime);
    }
    return static_cast<int>(gearsFromBottomLeft.size());
}

bool BsElementRoundUnit::_isVisibleWith(const BsBubbleObj& bubble, int tid) const {
    return bubble.isExistsElementByTid(tid) && _board->isWithinMaxVisibleRow(bubble.getGrid());
}

std::vector<BsBubbleObj*> BsElementRoundUnit::_findVisible(int tid, bool includeDetached) const {
    std::vector<BsBubbleObj*> found;
    for (BsBubbleObj* bubble : _board->getBubbles()) {
        if (_isVisibleWith(*bubble, tid) && (includeDetached || bubble->isBubbleInGrid())) found.push_back(bubble);
    }
    return found;
}

bool BsElementRoundUnit::_cellHolds(int grid, int tid) const {
    const BsBubbleObj* bubble = _board->findBubble(grid);
    // An empty cell counts as not holding the kind, so callers need no check of their own.
    return bubble && bubble->isExistsElementByTid(tid);
}

std::vector<int> BsElementRoundUnit::_getBottomBand() const {
    const int lowestRow = -_board->getRowCount();
    std::vector<int> band;
    // With 14 rows the band runs from row -4 down to -14. With 6 rows the sum would be 4, above
    // the top row, so it is cut to 0.
    _board->getLayout()->getValidGrids(std::min(0, lowestRow + kBandRowsAboveLowest), lowestRow, band);
    return band;
}

void BsElementRoundUnit::_pushRound(int bubbleId, const BSE_Round_Data& round) const {
    _board->pushEvent({bubbleId, _board->getTime(), round});
}
