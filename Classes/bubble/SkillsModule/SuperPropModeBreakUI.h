#pragma once

#include <functional>

#include "engine/scene/Layer.h"

class BsGameLayer;

/// The prompt between a quit or retry and the win streak that it breaks. It draws nothing: showing it confirms at
/// once, and it removes itself on the next frame.
class SuperPropModeBreakUI : public engine::Layer {
public:
    using Action = std::function<void()>;

    static SuperPropModeBreakUI* create(BsGameLayer* layer) { return engine::create<SuperPropModeBreakUI>(layer); }
    using Layer::init;
    bool init(BsGameLayer* layer);

    /// Keeps both actions and runs `onOK` at once.
    void show(Action onClose, Action onOK);

private:
    void _destroySelf();

    BsGameLayer* _layer = nullptr;
    Action _onClose;
    Action _onOK;
};
