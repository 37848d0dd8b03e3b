#pragma once

#include <functional>

#include "engine/scene/InputListener.h"
#include "engine/scene/Node.h"

/// Offers every touch, wherever it falls, to a predicate that says whether to claim it.
class BlankButton : public engine::Node {
public:
    using Predicate = std::function<bool(engine::Node*)>;

    static BlankButton* create() { return engine::create<BlankButton>(); }
    bool init() override;

    /// On at first.
    void setSwallowTouches(bool swallow) { _listener->setSwallowTouches(swallow); }
    void setActionOnTouchBegan(Predicate predicate) { _predicate = std::move(predicate); }

private:
    bool _onBgTouchBegan();

    engine::RefPtr<engine::TouchListener> _listener = engine::TouchListener::create();
    Predicate _predicate;
};
