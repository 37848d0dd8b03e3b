#pragma once

#include "engine/scene/InputListener.h"
#include "engine/scene/Node.h"

/// Keeps every touch from the nodes below it while it is enabled, as it is at first.
class BsBlockTouch : public engine::Node {
public:
    static BsBlockTouch* create() { return engine::create<BsBlockTouch>(); }

    bool init() override {
        _listener->setSwallowTouches(true);
        _listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        addInputListener(_listener);
        return true;
    }

    void setEnabled(bool enabled) { _listener->setEnabled(enabled); }
    bool isEnabled() const { return _listener->isEnabled(); }

private:
    engine::RefPtr<engine::TouchListener> _listener = engine::TouchListener::create();
};
