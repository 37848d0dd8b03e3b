/*
 * Adds up the time of the steps and passes it to `update` as progress.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // With a duration of 2, 0.5 elapsed gives 0.25, and 2.1 gives 1.
    update(_duration > 0 ? std::clamp(getElapsed() / _duration, 0.0f, 1.0f) : 1);
}

}  // namespace engine
