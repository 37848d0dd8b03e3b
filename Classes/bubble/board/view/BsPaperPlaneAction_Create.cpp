/*
 * Builds the flight of a paper plane from a parameter map, running the turn and the straight part
 * of one path in sequence under a shared easing.
 */
#include "bubble/board/BsPaperPlaneAction.h"
#include "bubble_sdk/Utils/ui/MoveAlongCircularArc.h"
#include "engine/actions/Actions.h"

using namespace engine;

ActionInterval* BsPaperPlaneAction::createAction(const BsValueMap& params) {
    constexpr float kEaseRate = 3;
    const auto number = [&](const char* key) { return requiredValue(params, key).asFloat(); };
    const Vec2 end(number("endX"), number("endY"));
    const Path path = getPath(number("radius"), {number("startX"), number("startY")}, end);
    // MoveTo sets off from where the arc ends, so it needs only the goal.
    return EaseIn::create(Sequence::create(MoveAlongCircularArc::create(path.turnSeconds, true, path.turn),
                                           MoveTo::create(path.straightSeconds, end)),
                          kEaseRate);
}
