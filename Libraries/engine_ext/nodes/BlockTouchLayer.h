#pragma once

#include "engine/scene/Layer.h"

/// Swallows every touch, wherever it is, while it and all its ancestors are visible: the barrier under a popup.
class BlockTouchLayer : public engine::Layer {
public:
    static BlockTouchLayer* create() { return engine::create<BlockTouchLayer>(); }
    bool init() override;

    /// Adds one more listener that swallows touches; init has added the first.
    void _registTouch();
};
