#include "bubble_sdk/Utils/ui/UIPopCommand.h"

UIPopCommand* UIPopCommand::createWithTarget(engine::Ref* target) {
    auto* chain = engine::create<UIPopCommand>();
    chain->initWithTarget(target);
    return chain;
}

bool UIPopCommand::initWithTarget(engine::Ref* target) {
    _self = this;
    _target = target;
    addCustomListener("CustomEvent_UIPopCommand", [this](engine::CustomEvent&) { pop(); });
    return true;
}

void UIPopCommand::push(std::function<void()> step) {
    // An empty step is dropped, where running it would end the game when its turn came: the chain goes on to the next.
    if (step) _steps.push_back(std::move(step));
}

void UIPopCommand::pop() {
    if (_steps.empty()) return;
    // The step leaves the queue first, so that one with no popup to show can pop at once.
    const engine::RefPtr keepAlive(this);
    const engine::RefPtr keepTargetAlive = _target;
    const auto step = std::move(_steps.front());
    _steps.pop_front();
    step();
    if (!_steps.empty()) return;
    _target = nullptr;
    _self = nullptr;
}
