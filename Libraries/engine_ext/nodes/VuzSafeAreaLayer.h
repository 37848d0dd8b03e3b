#pragma once

#include "engine/scene/Layer.h"

/// A layer that covers exactly the part of the screen that no notch or rounded corner hides, as it is when the layer
/// is made. Setting its position or size has no effect.
class VuzSafeAreaLayer : public engine::Layer {
public:
    static VuzSafeAreaLayer* create() { return engine::create<VuzSafeAreaLayer>(); }

    bool init() override;

    using Layer::setPosition;
    void setPosition(float x, float y) override;
    void setContentSize(const engine::Size& size) override;

protected:
    void updateSafeArea(const engine::Rect& area);

private:
    engine::Rect _safeArea;
};
