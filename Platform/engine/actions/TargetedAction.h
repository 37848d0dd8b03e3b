#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

/// Runs an action on another node than the one that it is started on, and keeps that node alive.
class TargetedAction final : public ActionInterval {
public:
    TargetedAction(Node* target, FiniteTimeAction* inner)
        : ActionInterval(inner->getDuration()), _forcedTarget(target), _inner(inner) {}
    /// Null for no target or no action.
    static TargetedAction* create(Node* target, FiniteTimeAction* inner) {
        return target && inner ? autoreleased(new TargetedAction(target, inner)) : nullptr;
    }

    Node* getForcedTarget() const { return _forcedTarget.get(); }

    TargetedAction* clone() const override { return create(getForcedTarget(), _inner->clone()); }
    TargetedAction* reverse() const override { return create(getForcedTarget(), _inner->reverse()); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        _inner->startWithTarget(getForcedTarget());
    }
    void stop() override {
        _inner->stop();
        ActionInterval::stop();
    }
    void update(float t) override { _inner->update(t); }

private:
    RefPtr<Node> _forcedTarget;
    RefPtr<FiniteTimeAction> _inner;
};

}  // namespace engine
