/*
 * Copies a keyframe's animation name, frame and loop flag into an instant action, which starts
 * that animation on its target when updated.
 */
#include "VuzBakeAnimationInstantAction.h"

#include "bake/VuzBakeNode.h"
#include "base/Numbers.h"

namespace sandove {

VuzBakeAnimationInstantAction* VuzBakeAnimationInstantAction::create(const bake::VuzBakeNodeFrame& frame) {
    // make() gives an action with an empty name, for which update() does nothing, so init() has to
    // fill it before it runs.
    auto* action = make();
    action->init(frame);
    return action;
}

bool VuzBakeAnimationInstantAction::init(const bake::VuzBakeNodeFrame& frame) {
    _animationName = frame.animationName;
    // The fraction is dropped: a time of 2.9 is kept as frame 2.
    _frame = base::truncate(frame.time);
    _loop = frame.loop;
    return true;
}

void VuzBakeAnimationInstantAction::update(float) {
    auto* node = dynamic_cast<bake::VuzBakeNode*>(_target);
    if (!node || _animationName.empty()) return;
    node->playAnimation(_animationName, _loop, 1.0f);
}

}  // namespace sandove
