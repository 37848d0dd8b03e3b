#pragma once

#include <functional>
#include <string>

#include "engine/core/Selector.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/Slider.h"

namespace sandove {

/// A member function of a callback's target.
template <typename... Args>
using Selector = void (engine::Ref::*)(Args...);

using MenuItemSelector = Selector<engine::Ref*>;
using CallFuncSelector = Selector<engine::Node*>;
using ControlSelector = engine::Control::Handler;
using SliderSelector = Selector<engine::Ref*, engine::Slider::EventType>;
using EditBoxSelector = Selector<engine::Ref*>;
using CheckBoxSelector = Selector<engine::Ref*, engine::CheckBox::EventType>;

/// `return asSelector(&MyLayer::onClick);`
template <typename Target, typename... Args>
Selector<Args...> asSelector(void (Target::*member)(Args...)) {
    return static_cast<Selector<Args...>>(member);
}

/// Calls the selector for as long as the target lives; empty without either. A target usually owns the nodes that call
/// it, so they must not own it.
template <typename... Args>
std::function<void(Args...)> bindSelector(engine::Ref* target, Selector<Args...> selector) {
    if (!target || !selector) return nullptr;
    return [weak = engine::WeakRef(target), selector](Args... args) {
        if (const auto alive = weak.lock()) engine::callSelector(alive.get(), selector, args...);
    };
}

/// Turns the callback names of a scene file into member functions of `target`; null for a name that it does not have.
class VUZSelectorResolver {
public:
    virtual ~VUZSelectorResolver() = default;

    virtual MenuItemSelector onResolveVUZMenuItemSelector(engine::Ref*, const std::string&) { return nullptr; }
    /// For the callback keyframes of timelines. Asked anew at the start of each run.
    virtual CallFuncSelector onResolveVUZCallFuncSelector(engine::Ref*, const std::string&) { return nullptr; }
    virtual ControlSelector onResolveVUZControlSelector(engine::Ref*, const std::string&) { return nullptr; }
    virtual SliderSelector onResolveVUZUISliderSelector(engine::Ref*, const std::string&) { return nullptr; }
    virtual EditBoxSelector onResolveVUZUIEditBoxSelector(engine::Ref*, const std::string&) { return nullptr; }
    virtual CheckBoxSelector onResolveVUZUICheckBoxSelector(engine::Ref*, const std::string&) { return nullptr; }
};

}  // namespace sandove
