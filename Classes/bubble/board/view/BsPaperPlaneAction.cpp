/*
 * Plans a flight as an arc followed by a straight line along its tangent, and gives either the
 * action or its length in seconds. Both entry points take the arc from `turnTowards` and the times
 * from the same two helpers, which keeps them in step.
 */
#include "bubble/board/view/BsPaperPlaneAction.h"

#include "bubble_sdk/Utils/BsMathUtils.h"
#include "bubble_sdk/Utils/ui/MoveAlongCircularArc.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

constexpr float kSpeed = 600;
constexpr float kLongestTurnSeconds = 0.8f;
constexpr float kEaseRate = 3;

CircularArcConfig turnTowards(float radius, const Vec2& start, const Vec2& end) {
    bool right = start.x < end.x;
    const auto centerOf = [&] { return start + Vec2(right ? radius : -radius, 0); };
    // A goal inside the circle cannot be faced from it.
    if (BsMathUtils::isPointInCircle(end, radius, centerOf())) right = !right;
    const Vec2 center = centerOf();
    const float startAngle = right ? -90 : 90;
    if (start == end) return {startAngle, startAngle, radius, center};

    const auto arcTo = [&](const Vec2& point) {
        float angle = BsMathUtils::dir2rotation(point - center);
        // Keeps the sweep in one direction: on a right turn from -90, an angle of -170 becomes
        // 190, a sweep of 280.
        if (right && angle < startAngle) angle += 360;
        if (!right && angle > startAngle) angle -= 360;
        return CircularArcConfig(startAngle, angle, radius, center);
    };
    std::vector<Vec2> tangentPoints;
    BsMathUtils::getTangentPointToCircle(end, radius, center, tangentPoints);
    Vec2 heading;
    arcTo(tangentPoints[0]).sample(1, &heading);
    // Two tangents reach the goal, but at only one does the plane's heading point towards it; the
    // dot product tells which.
    return arcTo(tangentPoints[glm::dot(heading, end - tangentPoints[0]) > 0 ? 0 : 1]);
}

float turnSeconds(const CircularArcConfig& turn) {
    // Up to 480 long, an arc is flown at `kSpeed`; a longer one still takes 0.8 seconds, so it is
    // flown faster.
    return std::min(turn.getLength() / kSpeed, kLongestTurnSeconds);
}

float straightSeconds(const CircularArcConfig& turn, const Vec2& end) {
    return glm::distance(turn.sample(1), end) / kSpeed;
}

}  // namespace

ActionInterval* BsPaperPlaneAction::createAction(const BsValueMap& params) {
    const auto number = [&](const char* key) { return requiredValue(params, key).asFloat(); };
    const Vec2 end(number("endX"), number("endY"));
    const CircularArcConfig turn = turnTowards(number("radius"), {number("startX"), number("startY")}, end);
    return EaseIn::create(Sequence::create(MoveAlongCircularArc::create(turnSeconds(turn), true, turn),
                                           MoveTo::create(straightSeconds(turn, end), end)),
                          kEaseRate);
}

float BsPaperPlaneAction::getDuration(float radius, const Vec2& start, const Vec2& end) {
    const CircularArcConfig turn = turnTowards(radius, start, end);
    return turnSeconds(turn) + straightSeconds(turn, end);
}
