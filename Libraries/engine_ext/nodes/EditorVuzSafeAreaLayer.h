#pragma once

#include "engine_ext/nodes/VuzSafeAreaLayer.h"

/// A safe-area layer for previews: it follows the rectangle of EditorVuzSafeAreaManager for as long as it lives.
class EditorVuzSafeAreaLayer : public VuzSafeAreaLayer {
public:
    static EditorVuzSafeAreaLayer* create() { return engine::create<EditorVuzSafeAreaLayer>(); }

    EditorVuzSafeAreaLayer();
    ~EditorVuzSafeAreaLayer() override;

    bool init() override;
    using VuzSafeAreaLayer::updateSafeArea;
};
