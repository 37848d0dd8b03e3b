/*
 * Keeps the enabled, selected and highlighted flags, each of whose setters asks for a new layout,
 * and a list of bindings from events to member functions of weakly held targets. Sending walks
 * that list by id, so handlers may change it meanwhile. The touch tests combine the control's own
 * area with the visible area of the scroll views around it.
 */
#include "engine/widgets/Control.h"

#include <algorithm>

#include "engine/core/Selector.h"
#include "engine/scene/Touch.h"
#include "engine/widgets/ScrollView.h"

namespace engine {

bool Control::init() {
    if (!Layer::init()) return false;
    // The qualified call bypasses overrides in derived classes, whose parts may not be ready yet.
    Node::setContentSize({});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    return true;
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) {
    // Ids only grow and new bindings go to the end, so the list stays sorted by id. Adding the
    // same pair twice makes two bindings, and both are called.
    if (target && action) _bindings.push_back({target, action, static_cast<int>(events), _nextBindingId++});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) {
    for (Binding& binding : _bindings) {
        if ((!target || binding.target.get() == target) && (!action || binding.action == action)) {
            // Only the given bits are cleared: a binding for TouchDown and TouchUpInside (1 + 32 =
            // 33) that loses TouchUpInside keeps 1 and stays.
            binding.events &= ~static_cast<int>(events);
        }
    }
    std::erase_if(_bindings, [](const Binding& binding) { return binding.events == 0 || !binding.target; });
}

void Control::sendActionsForControlEvents(EventType events) {
    // A handler may drop the last other reference to this control.
    const RefPtr<Control> keepAlive(this);
    // Bindings that handlers add get ids from here on, and are left out of this round.
    const int endId = _nextBindingId;
    for (int bit = 1; bit <= static_cast<int>(EventType::TouchCancel); bit <<= 1) {
        if (!(static_cast<int>(events) & bit)) continue;
        // A handler may add and remove bindings, so each one is looked for afresh.
        for (int nextId = 0;;) {
            // If the handler of id 0 removes id 1, the search for 1 lands on 2, so nothing is
            // skipped or called twice.
            const auto binding = std::ranges::lower_bound(_bindings, nextId, {}, &Binding::id);
            if (binding == _bindings.end() || binding->id >= endId) break;
            nextId = binding->id + 1;
            const RefPtr<Ref> target = binding->target.lock();
            if (target && (binding->events & bit)) callSelector(target.get(), binding->action, this, EventType(bit));
        }
    }
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    needsLayout();
}

Control::State Control::getState() const {
    // Disabled wins over highlighted.
    if (!_enabled) return State::Disabled;
    return _highlighted ? State::Highlighted : State::Normal;
}

bool Control::isTouchInside(const Touch* touch) const {
    return Rect({}, getContentSize()).contains(convertToNodeSpace(touch->getLocation()));
}

bool Control::acceptsTouch(const Touch* touch) const {
    if (!_enabled || !isVisible() || !hasVisibleParents() || !isTouchInside(touch)) return false;
    // Every clipping scroll view up to the root must show the touched point, since views can be
    // nested.
    for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        const auto* view = dynamic_cast<const ScrollView*>(ancestor);
        if (view && view->isClippingToBounds() && !view->isInView(touch)) return false;
    }
    return true;
}

}  // namespace engine
