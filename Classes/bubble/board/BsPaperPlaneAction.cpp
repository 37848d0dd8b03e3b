/*
 * Plans a flight as an arc followed by a straight line and works out the seconds for each.
 * turnTowards picks the side to turn to and the point where the arc ends, and getPath times the
 * result.
 */
#include "bubble/board/BsPaperPlaneAction.h"

#include "bubble_sdk/Utils/BsMathUtils.h"

using namespace engine;

namespace {

constexpr float kSpeed = 600;
constexpr float kLongestTurnSeconds = 0.8f;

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
        // Keeps the sweep in one direction: on a right turn -170 becomes 190, so the arc runs from
        // -90 up to it.
        if (right && angle < startAngle) angle += 360;
        if (!right && angle > startAngle) angle -= 360;
        return CircularArcConfig(startAngle, angle, radius, center);
    };
    std::vector<Vec2> tangentPoints;
    BsMathUtils::getTangentPointToCircle(end, radius, center, tangentPoints);
    // Of the two tangent points, the arc must end where its heading points at the goal and not
    // away from it.
    Vec2 heading;
    arcTo(tangentPoints[0]).sample(1, &heading);
    return arcTo(tangentPoints[glm::dot(heading, end - tangentPoints[0]) > 0 ? 0 : 1]);
}

}  // namespace

BsPaperPlaneAction::Path BsPaperPlaneAction::getPath(float radius, const Vec2& start, const Vec2& end) {
    const CircularArcConfig turn = turnTowards(radius, start, end);
    // An arc longer than 600 * 0.8 = 480 units is flown faster, so that the turn still takes 0.8
    // seconds.
    return {turn, std::min(turn.getLength() / kSpeed, kLongestTurnSeconds),
            glm::distance(turn.sample(1), end) / kSpeed};
}

float BsPaperPlaneAction::getDuration(float radius, const Vec2& start, const Vec2& end) {
    const Path path = getPath(radius, start, end);
    return path.turnSeconds + path.straightSeconds;
}
