/*
 * Plays the members in parallel on one clock: the group lasts as long as its longest member, and
 * each update converts the group's progress to elapsed time and then to each member's own
 * progress. A start must come before any update, since it sizes the flags that update reads.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace engine {

Spawn::Spawn(const ActionList& actions) : ActionGroup(actions) {
    for (const auto& member : _members) _duration = std::max(_duration, member->getDuration());
}

Spawn* Spawn::reverse() const {
    ActionList actions = reversedMembers();
    if (!isComplete(actions)) return nullptr;
    // What ended early must start late.
    for (FiniteTimeAction*& action : actions) {
        const float slack = _duration - action->getDuration();
        if (slack > 0) action = Sequence::create(DelayTime::create(slack), action);
    }
    return create(actions);
}

void Spawn::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    _finished.assign(_members.size(), false);
    for (const auto& member : _members) member->startWithTarget(target);
}

void Spawn::stop() {
    for (const auto& member : _members) member->stop();
    ActionGroup::stop();
}

void Spawn::update(float t) {
    for (size_t i = 0; i < _members.size(); ++i) {
        if (_finished[i]) continue;
        const float length = _members[i]->getDuration();
        // The longest members take t unchanged, so no rounding creeps in and values outside 0 to 1
        // reach them.
        if (length > 0 && length == _duration) {
            _members[i]->update(t);
        } else {
            // In a group of 4 s, a member of 1 s gets 0.8 at t = 0.2; at t = 0.5 it gets its final
            // 1 and is skipped from then on. Zero length counts as finished at once, which avoids
            // the division.
            _finished[i] = length == 0 || t * _duration >= length;
            _members[i]->update(_finished[i] ? 1 : t * _duration / length);
        }
    }
}

}  // namespace engine
