/*
 * It adds no update of its own: its one effect is to take up time, so a wait played backwards is
 * the same wait.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Waits.
class DelayTime final : public ActionInterval {
public:
    using ActionInterval::ActionInterval;
    static DelayTime* create(float duration) { return autoreleased(new DelayTime(duration)); }

    DelayTime* clone() const override { return create(_duration); }
    DelayTime* reverse() const override { return clone(); }
};

}  // namespace engine
