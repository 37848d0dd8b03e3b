#pragma once

#include <functional>

#include "engine/scene/InputListener.h"
#include "engine/scene/Node.h"

/// An invisible hit area. It tests the screen point against its box as the parent sees it, so its owner places it in
/// screen coordinates, whatever the parent's own transform.
class BsBlankButton : public engine::Node {
public:
    static BsBlankButton* create(const engine::Size& size) { return engine::create<BsBlankButton>(size); }
    using Node::init;
    bool init(const engine::Size& size);

    /// Both are on at first.
    void setSwallowTouch(bool swallow) { _listener->setSwallowTouches(swallow); }
    bool isSwallowTouch() const { return _listener->isSwallowTouches(); }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    /// Paints the area red.
    void showDebug();

    std::function<void(engine::Node*)> touchBeganCallback;
    std::function<void(engine::Node*, bool inside)> touchEndedCallback;

private:
    bool _onBgTouchBegan(engine::Touch* touch);
    void _onBgTouchEnded(engine::Touch* touch);
    bool _isTouchInside(const engine::Touch* touch) const;

    engine::RefPtr<engine::TouchListener> _listener = engine::TouchListener::create();
    bool _enabled = true;
};
