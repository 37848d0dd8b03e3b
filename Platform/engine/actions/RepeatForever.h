#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Starts an action again whenever it ends, at most once a frame. It cannot be part of a sequence.
class RepeatForever final : public ActionInterval {
public:
    explicit RepeatForever(ActionInterval* inner) : _inner(inner) {}
    /// Null for no action.
    static RepeatForever* create(ActionInterval* inner) {
        return inner ? autoreleased(new RepeatForever(inner)) : nullptr;
    }

    RepeatForever* clone() const override { return create(_inner->clone()); }
    RepeatForever* reverse() const override { return create(_inner->reverse()); }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace engine
