#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

using ActionList = std::vector<FiniteTimeAction*>;

/// What sequences and spawns share: a list of member actions. Null entries of the list are left out.
class ActionGroup : public ActionInterval {
protected:
    explicit ActionGroup(const ActionList& actions);

    ActionList clonedMembers() const;
    /// The reverse of each member, last first; null where a member has none.
    ActionList reversedMembers() const;
    static bool isComplete(const ActionList& actions);

    std::vector<RefPtr<FiniteTimeAction>> _members;
};

}  // namespace engine
