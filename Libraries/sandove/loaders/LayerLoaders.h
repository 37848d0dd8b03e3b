#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// Loads plain layers.
class LayerLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
};

/// Loads the barriers that keep touches from what lies under a popup.
class BlockTouchLayerLoader : public LayerLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
};

/// Loads layers of one colour.
class LayerColorLoader : public LayerLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeBlendFunc(const Property& property, engine::BlendFunc value) override;
};

/// Loads layers that shade from one colour to another.
class LayerGradientLoader : public LayerColorLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeColor3(const Property& property, engine::Color3B value) override;
    void onHandlePropTypeByte(const Property& property, uint8_t value) override;
    void onHandlePropTypePoint(const Property& property, Vec2 value) override;
};

}  // namespace sandove
