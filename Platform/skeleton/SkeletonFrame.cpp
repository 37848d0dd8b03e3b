/*
 * Switches the target's animation in one step, and leaves alone a target of another type or
 * version or with nothing loaded.
 */
#include "skeleton/SkeletonFrame.h"

namespace skeleton {

void SkeletonFrameAction::update(float /*progress*/) {
    auto* node = dynamic_cast<SkeletonNode*>(getTarget());
    if (!node || node->version() != _version || !node->getState()) return;
    if (!isNoAnimation(_frame.animation)) {
        node->clearTracks();
        node->setToSetupPose();
        node->setAnimation(0, _frame.animation, _frame.loop);
        node->scheduleUpdate();
        return;
    }
    // Zero seconds pose the node at once, without moving time on.
    node->setEmptyAnimations(0);
    node->update(0);
}

}  // namespace skeleton
