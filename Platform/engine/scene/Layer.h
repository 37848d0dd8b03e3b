#pragma once

#include "engine/scene/InputListener.h"
#include "engine/scene/Node.h"

namespace engine {

/// A node that starts out as large as the window and is placed by its corner, with handlers for touches and keys that
/// a subclass overrides and switches on.
class Layer : public Node {
public:
    static Layer* create() { return engine::create<Layer>(); }
    Layer();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    /// Whether the touches that the layer claims are kept from the nodes below. It starts on.
    virtual void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return _swallowsTouches; }
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return _keyboardListener != nullptr; }
    /// Scene files set it; there is no sensor to report.
    void setAccelerometerEnabled(bool enabled) { _accelerometerEnabled = enabled; }
    bool isAccelerometerEnabled() const { return _accelerometerEnabled; }

    /// True claims the touch. A plain layer claims none.
    virtual bool onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return false; }
    virtual void onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onKeyPressed(KeyCode /*key*/, Event* /*event*/) {}
    virtual void onKeyReleased(KeyCode /*key*/, Event* /*event*/) {}

protected:
private:
    RefPtr<TouchListener> _touchListener;
    RefPtr<KeyboardListener> _keyboardListener;
    bool _swallowsTouches = true;
    bool _accelerometerEnabled = false;
};

}  // namespace engine
