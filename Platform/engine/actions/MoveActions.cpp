/*
 * Each kind of path only supplies an offset for a given progress, and PathAction::update adds it
 * to an origin that follows outside moves. The actions that go to a fixed position work out their
 * offsets in startWithTarget, since these depend on where the target stands then.
 */
#include "engine/actions/MoveActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void PathAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _origin = _lastPosition = target->getPosition3D();
}

void PathAction::update(float t) {
    const Vec3 current = _target->getPosition3D();
    // If other code has moved the target by 5 since the last update, the origin, and with it the
    // rest of the path, shifts by 5.
    _origin += current - _lastPosition;
    const Vec3 position = _origin + offsetAt(t);
    if (position.z != current.z) _target->setPositionZ(position.z);
    _target->setPosition(Vec2(position));
    // Read back, since a subclass may have changed or refused the position.
    _lastPosition = _target->getPosition3D();
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _end - target->getPosition3D();
    // The end of a 2D move holds z = 0, which would otherwise pull the target there.
    if (!_movesZ) _delta.z = 0;
}

Vec3 JumpBy::offsetAt(float t) const {
    // With 2 jumps and t = 0.75, hop is 0.5 and the height factor 4 · 0.5 · 0.5 = 1, the top of
    // the second hop.
    const float hop = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    return {_delta.x * t, _delta.y * t + _height * 4 * hop * (1 - hop), 0};
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _end - target->getPosition();
}

BezierBy* BezierBy::reverse() const {
    return create(_duration,
                  BezierConfig{_curve.controlPoint2, _curve.controlPoint1, Vec2(0)}.relativeTo(_curve.endPosition));
}

Vec3 BezierBy::offsetAt(float t) const {
    const float rest = 1 - t;
    return {3 * t * rest * (rest * _curve.controlPoint1 + t * _curve.controlPoint2) + t * t * t * _curve.endPosition,
            0};
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    _curve = _absoluteCurve.relativeTo(target->getPosition());
}

}  // namespace engine
