#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Touch.h"

namespace engine {

class Node;

/// Goes with a touch or a key from listener to listener. Code that calls a handler itself passes none.
class Event {
public:
    /// The node of the listener that is being called.
    Node* getCurrentTarget() const { return _currentTarget; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    friend class InputDispatcher;

    Node* _currentTarget = nullptr;
    bool _stopped = false;
};

/// The base of touch and keyboard listeners. `Node::addInputListener` puts one to work.
class InputListener : public Ref {
public:
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// Null before it is added and after it is removed.
    Node* getNode() const { return _node; }
    /// Whether it is enabled and its node is on stage. Hidden nodes do listen.
    bool isListening() const;

private:
    friend class Node;

    void _attach(Node* node);
    void _detach();

    Node* _node = nullptr;
    bool _enabled = true;
};

/// Hears touches one by one. Returning true from `onTouchBegan` claims the touch: only then do the other handlers hear
/// of it, and if the listener swallows, nodes below do not. The mouse wheel goes down the same listeners to the first
/// that takes it, and stops at a swallowing one without `onWheel` whose visible node lies under the pointer, or has no
/// size and so may claim touches anywhere, as it would stop a finger.
class TouchListener final : public InputListener {
public:
    using Handler = std::function<void(Touch*, Event*)>;

    static TouchListener* create() { return autoreleased(new TouchListener); }

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    Handler onTouchMoved;
    Handler onTouchEnded;
    Handler onTouchCancelled;
    /// Hears the mouse wheel as a drag that has gone from the touch's start, where the pointer is, to where it is now.
    /// True takes the wheel from the listeners below.
    std::function<bool(Touch*, Event*)> onWheel;

private:
    bool _swallow = false;
};

/// The keys of a phone that the game knows.
enum class KeyCode { Back = 6, Menu = 18 };

/// Hears keys until a listener stops the event.
class KeyboardListener final : public InputListener {
public:
    using Handler = std::function<void(KeyCode, Event*)>;

    static KeyboardListener* create() { return autoreleased(new KeyboardListener); }

    Handler onKeyPressed;
    Handler onKeyReleased;
};

}  // namespace engine
