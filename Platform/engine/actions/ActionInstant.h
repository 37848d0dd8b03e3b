#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// The base of actions that take no time: `update(1)` is called once, on the first step after the start.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

    void step(float /*dt*/) override { update(1); }
    bool isDone() const override { return true; }
};

}  // namespace engine
