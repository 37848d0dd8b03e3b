#pragma once

#include <deque>
#include <functional>

#include "engine/scene/Node.h"

/// A chain of popups: each step opens one, and calls pop() when that closes. The chain keeps itself and its target
/// alive until its last step has run. While it is in the scene, "CustomEvent_UIPopCommand" pops it too.
class UIPopCommand : public engine::Node {
public:
    static UIPopCommand* createWithTarget(engine::Ref* target);
    bool initWithTarget(engine::Ref* target);

    void push(std::function<void()> step);
    /// Runs the next step, if there is one. After the last, the chain may be gone.
    void pop();

private:
    std::deque<std::function<void()>> _steps;
    engine::RefPtr<engine::Ref> _target;
    engine::RefPtr<UIPopCommand> _self;
};
