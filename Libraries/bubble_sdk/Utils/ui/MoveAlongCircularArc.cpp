/*
 * Each step samples the arc at `t`, puts the target there and may turn a node to the heading.
 */
#include "bubble_sdk/Utils/ui/MoveAlongCircularArc.h"

#include "bubble_sdk/Utils/BsMathUtils.h"

void MoveAlongCircularArc::update(float t) {
    if (!_target) return;
    engine::Vec2 heading;
    _target->setPosition(_arc.sample(t, &heading));
    if (_turnAlongPath)
        (_rotationTarget ? _rotationTarget.get() : _target)->setRotation(BsMathUtils::dir2rotation(heading));
}
