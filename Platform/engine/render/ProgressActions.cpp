/*
 * Drives a progress timer's percentage from the progress of an action.
 */
#include "engine/render/ProgressActions.h"

#include "engine/render/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return autoreleased(new ProgressFromTo(duration, from, to));
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) timer->setPercentage(std::lerp(_from, _to, t));
}

ProgressTo* ProgressTo::create(float duration, float to) {
    return autoreleased(new ProgressTo(duration, to));
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Read at each start, so a repeated run sets out from where the timer stands then. At t = 0.5,
    // 20 towards 100 gives 60.
    if (const auto* timer = dynamic_cast<ProgressTimer*>(target)) _from = timer->getPercentage();
}

}  // namespace engine
