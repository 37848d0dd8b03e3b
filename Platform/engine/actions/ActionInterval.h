#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// The base of actions that take time. A subclass reads its start values in `startWithTarget` and shows the state at a
/// given progress in `update`; the last call has t = 1, also when the duration is 0.
class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(float duration = 0) { setDuration(duration); }
    bool initWithDuration(float duration);

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return getElapsed() >= _duration; }

    float getElapsed() const { return static_cast<float>(_elapsed); }

private:
    /// In double precision, so that sixty sixtieths make a second.
    double _elapsed = 0;
};

}  // namespace engine
