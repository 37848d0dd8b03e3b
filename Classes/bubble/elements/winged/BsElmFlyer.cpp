/*
 * Gives flying elements their shared rules: which events release them, which bubble they aim for
 * and how the flight is described. planFlight takes the result of pickTarget, and with null it
 * plans a way out past a side wall.
 */
#include "bubble/elements/winged/BsElmFlyer.h"

#include "bubble/board/BsPaperPlaneAction.h"

using engine::Vec2;
using enum BsEventType;

namespace {

constexpr int kSmallestTurnRadius = 60;
constexpr int kTurnRadiusCount = 60;
constexpr float kExitBeyondWall = 100;
constexpr float kExitRise = 120;

}  // namespace

bool BsElmFlyer::isRelease(BsEventType type) const {
    // A change of attributes releases the flyer only when its bubble has no main element left.
    return type == Explode || type == MatchColor || (type == AttribsChanged && !hasMainElement());
}

const BsBubbleObj* BsElmFlyer::pickTarget(bool coloredOnly) const {
    // A bubble with one of these events pending is passed over, as it may be gone or moved before
    // the flyer arrives.
    const std::set<BsEventType> doom = {Explode, Collision, Drop, MatchColor, NeighborMatchColor, Dead};
    const int lowestRow = -board()->getRowCount();
    return board()->getBubble(board()->randomBubble([&](const BsBubbleObj* other) {
        return other->getID() != element()->getBubble() && (!coloredOnly || other->getColor() != 0) &&
               board()->isWithinMaxVisibleRow(other->getGrid(), lowestRow) &&
               !board()->isExistsEventForBubble(other->getID(), doom);
    }));
}

BsActionAnimation BsElmFlyer::planFlight(const BsBubbleObj* target) const {
    const BsBoardLayout& layout = *board()->getLayout();
    const Vec2 start = layout.gridToBoard(grid());
    const Vec2 end = layout.gridToBoard(target ? target->getGrid() : _pickExit(start));
    // The radius falls between 60 and 119, so flights between the same cells can differ.
    const auto radius = static_cast<float>(kSmallestTurnRadius + randomIndex(kTurnRadiusCount));
    const float duration = BsPaperPlaneAction::getDuration(radius, start, end);
    return {kFlightAction,
            duration,
            {{"startX", start.x},
             {"startY", start.y},
             {"endX", end.x},
             {"endY", end.y},
             {"radius", radius},
             {"duration", duration}}};
}

Vec2 BsElmFlyer::_pickExit(const Vec2& start) const {
    const BsBoardLayout& layout = *board()->getLayout();
    // A bubble is two radii wide: a radius of 36 and 10 columns give 720.
    const float width = layout.getBubbleRadius() * static_cast<float>(layout.getColumnCount()) * 2;
    // The exit is turned into grid coordinates because planFlight converts its goal back to board
    // coordinates.
    return layout.boardToGrid({randomIndex(2) == 1 ? -kExitBeyondWall : width + kExitBeyondWall, start.y + kExitRise});
}
