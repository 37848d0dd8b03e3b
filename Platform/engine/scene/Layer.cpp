/*
 * Sizes a node to the window and routes touches and keys to its virtual handlers through listeners
 * of its own. A listener exists only while its switch is on, so the pointer itself is the on/off
 * state. Swallowing is kept in a separate flag, which outlasts the listener and is copied into
 * each new one.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    Node::setIgnoreAnchorPointForPosition(true);
    Node::setAnchorPoint({0.5f, 0.5f});
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    // The exchanged reference lives until the call returns. When switching on it is null, and the
    // call does nothing.
    removeInputListener(std::exchange(_touchListener, nullptr));
    if (!enabled) return;

    _touchListener = makeRef<TouchListener>();
    _touchListener->setSwallowTouches(_swallowsTouches);
    // Binding a virtual method still reaches a subclass's override.
    _touchListener->onTouchBegan = std::bind_front(&Layer::onTouchBegan, this);
    _touchListener->onTouchMoved = std::bind_front(&Layer::onTouchMoved, this);
    _touchListener->onTouchEnded = std::bind_front(&Layer::onTouchEnded, this);
    _touchListener->onTouchCancelled = std::bind_front(&Layer::onTouchCancelled, this);
    addInputListener(_touchListener);
}

void Layer::setSwallowsTouches(bool swallow) {
    _swallowsTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == isKeyboardEnabled()) return;
    removeInputListener(std::exchange(_keyboardListener, nullptr));
    if (!enabled) return;

    _keyboardListener = makeRef<KeyboardListener>();
    _keyboardListener->onKeyPressed = std::bind_front(&Layer::onKeyPressed, this);
    _keyboardListener->onKeyReleased = std::bind_front(&Layer::onKeyReleased, this);
    addInputListener(_keyboardListener);
}

}  // namespace engine
