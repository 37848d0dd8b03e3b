/*
 * Turns the action's progress into a place along the stored points. The whole part of that place
 * picks a point, and the rest blends towards the next one. If asked, the node is then turned along
 * the same pair.
 */
#include "sandove/actions/BezierEqualPointsAction.h"

#include "base/Numbers.h"
#include "engine/scene/Node.h"

namespace sandove {

using engine::Vec2;

void BezierEqualPointsAction::update(float t) {
    if (!_target || _points.empty()) return;
    const int last = static_cast<int>(_points.size()) - 1;
    const float place = static_cast<float>(last) * t;
    // With 5 points, t = 0.6 gives place 2.4: index 2, fraction 0.4.
    const int index = std::clamp(base::truncate(place), 0, last);
    const float fraction = place - static_cast<float>(index);

    const Vec2 next = _points[std::min(index + 1, last)];
    Vec2 position = _points[index];
    if (fraction > 0) position += (next - position) * fraction;
    _target->setPosition(position);
    if (_rotate) face(position, next);
}

void BezierEqualPointsAction::face(Vec2 from, Vec2 to) {
    const engine::Node* parent = _target->getParent();
    const Vec2 way = parent ? parent->convertToWorldSpace(to) - parent->convertToWorldSpace(from) : to - from;
    // At the last point both ends coincide, so the node keeps its rotation.
    if (way == Vec2(0)) return;
    const float rotation = _target->getRotation();
    const float heading = -glm::degrees(engine::angleOf(way));
    _target->setRotation(rotation + std::fmod(heading - rotation + 180, 360.0f) - 180);
}

}  // namespace sandove
