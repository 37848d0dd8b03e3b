/*
 * Builds the member list of a group and derives from it the lists for its copy and its reverse.
 */
#include "engine/actions/ActionGroup.h"

#include <algorithm>

namespace engine {

ActionGroup::ActionGroup(const ActionList& actions) {
    _members.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (action) _members.emplace_back(action);
    }
}

ActionList ActionGroup::clonedMembers() const {
    ActionList copies;
    for (const auto& member : _members) copies.push_back(member->clone());
    return copies;
}

ActionList ActionGroup::reversedMembers() const {
    ActionList reversed;
    for (auto member = _members.rbegin(); member != _members.rend(); ++member) reversed.push_back((*member)->reverse());
    return reversed;
}

// Needed before a group is built from reversed members, since the constructor drops nulls silently
// and would make a shorter group.
bool ActionGroup::isComplete(const ActionList& actions) {
    return std::ranges::count(actions, nullptr) == 0;
}

}  // namespace engine
