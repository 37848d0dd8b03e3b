/*
 * Runs an inner action over and over by stepping it directly and starting it again once it is
 * done.
 */
#include "engine/actions/RepeatForever.h"

#include <cmath>

#include "engine/actions/ActionManager.h"

namespace engine {

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    if (!_inner->isDone() || ActionManager::getInstance()->isCurrentActionCancelled()) return;

    const float length = _inner->getDuration();
    const float elapsed = _inner->getElapsed();
    _inner->stop();
    _inner->startWithTarget(_target);
    // Carries surplus time into the next run: 2.3 s spent on a 2 s action leave 0.3 s. With a
    // length of 0, fmod would give NaN.
    if (length > 0) _inner->step(std::fmod(elapsed, length));
}

}  // namespace engine
