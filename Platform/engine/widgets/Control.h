#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

/// A layer that turns touches into events and sends them to member functions of its targets. It listens from init()
/// on, and swallows the touches that it claims.
class Control : public Layer {
public:
    /// Bits, which may be combined with `|`.
    enum class EventType {
        TouchDown = 1,
        DragInside = 2,
        DragOutside = 4,
        DragEnter = 8,
        DragExit = 16,
        TouchUpInside = 32,
        TouchUpOutside = 64,
        TouchCancel = 128,
    };
    enum class State { Normal = 1, Highlighted = 2, Disabled = 4 };

    /// Made with `static_cast<Control::Handler>(&MyLayer::onClick)`.
    using Handler = void (Ref::*)(Ref* sender, EventType event);

    bool init() override;

    /// The target is not retained; one that has been destroyed is skipped.
    void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    /// A null target or action stands for any.
    void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    void sendActionsForControlEvents(EventType events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    State getState() const;

    /// Called whenever something changed that the control's parts depend on.
    virtual void needsLayout() {}

    /// Tests against the content size.
    virtual bool isTouchInside(const Touch* touch) const;

protected:
    /// Whether a press may begin: on the control, which is enabled, visible and not scrolled out of sight there.
    bool acceptsTouch(const Touch* touch) const;

private:
    struct Binding {
        WeakRef<Ref> target;
        Handler action;
        int events;
        int id;
    };

    std::vector<Binding> _bindings;
    int _nextBindingId = 0;
    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
};

constexpr Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return static_cast<Control::EventType>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace engine
