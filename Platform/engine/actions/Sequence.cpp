/*
 * Plays its members one after another on a timeline as long as their durations together. An update
 * turns progress into time, finishes the members whose end has passed and then updates the one
 * under way. The position only moves forward, so startWithTarget has to reset it for another run.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"

namespace engine {

Sequence::Sequence(const ActionList& steps) : ActionGroup(steps) {
    for (const auto& step : _members) _duration += step->getDuration();
}

Sequence* Sequence::reverse() const {
    const ActionList steps = reversedMembers();
    return isComplete(steps) ? create(steps) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    _current = 0;
    _currentStart = 0;
    _currentStarted = false;
    ++_run;
}

void Sequence::stop() {
    if (_currentStarted) _members[_current]->stop();
    _currentStarted = false;
    ActionGroup::stop();
}

void Sequence::update(float t) {
    const float time = t * _duration;
    const unsigned run = _run;
    while (_current < _members.size()) {
        FiniteTimeAction& step = *_members[_current];
        const float length = step.getDuration();
        if (!_currentStarted) {
            // After a cancellation, members of no length still run, up to the next one that takes
            // time.
            if (length > 0 && ActionManager::getInstance()->isCurrentActionCancelled()) return;
            _currentStarted = true;
            step.startWithTarget(_target);
        }

        // The first and the last step also take the time by which an easing overshoots.
        const float end = _currentStart + length;
        if (length > 0 && (time < end || _current + 1 == _members.size())) {
            // With members of 1 s and 3 s, t = 0.5 is time 2, and the second gets (2 - 1) / 3 =
            // 0.33.
            const float progress = time == end ? 1 : (time - _currentStart) / length;
            // An easing that falls back before a later member holds it at its start, as the
            // earlier ones have already been stopped.
            step.update(_currentStart > 0 ? std::max(progress, 0.0f) : progress);
            return;
        }

        step.update(1);
        // The member's update may have started this sequence anew; the position then belongs to
        // the new run and must not be advanced.
        if (run != _run) return;
        step.stop();
        ++_current;
        _currentStart = end;
        _currentStarted = false;
    }
}

}  // namespace engine
