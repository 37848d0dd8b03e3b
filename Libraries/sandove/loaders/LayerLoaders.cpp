#include "sandove/loaders/LayerLoaders.h"

#include "engine/render/LayerGradient.h"
#include "engine_ext/nodes/BlockTouchLayer.h"

namespace sandove {

using namespace engine;

Node* LayerLoader::createNode(Node*, VUZReader&) {
    return Layer::create();
}

void LayerLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "isTouchEnabled") return property.as<Layer>().setTouchEnabled(value);
    if (property.name == "isAccelerometerEnabled") return property.as<Layer>().setAccelerometerEnabled(value);
    if (property.name == "isMouseEnabled" || property.name == "isKeyboardEnabled") return;
    NodeLoader::onHandlePropTypeCheck(property, value);
}

Node* BlockTouchLayerLoader::createNode(Node*, VUZReader&) {
    return BlockTouchLayer::create();
}

Node* LayerColorLoader::createNode(Node*, VUZReader&) {
    return LayerColor::create();
}

void LayerColorLoader::onHandlePropTypeBlendFunc(const Property& property, BlendFunc value) {
    if (property.name == "blendFunc") return property.as<LayerColor>().setBlendFunc(value);
    LayerLoader::onHandlePropTypeBlendFunc(property, value);
}

Node* LayerGradientLoader::createNode(Node*, VUZReader&) {
    return LayerGradient::create();
}

void LayerGradientLoader::onHandlePropTypeColor3(const Property& property, Color3B value) {
    if (property.name == "startColor") return property.as<LayerGradient>().setStartColor(value);
    if (property.name == "endColor") return property.as<LayerGradient>().setEndColor(value);
    LayerColorLoader::onHandlePropTypeColor3(property, value);
}

void LayerGradientLoader::onHandlePropTypeByte(const Property& property, uint8_t value) {
    if (property.name == "startOpacity") return property.as<LayerGradient>().setStartOpacity(value);
    if (property.name == "endOpacity") return property.as<LayerGradient>().setEndOpacity(value);
    LayerColorLoader::onHandlePropTypeByte(property, value);
}

void LayerGradientLoader::onHandlePropTypePoint(const Property& property, Vec2 value) {
    if (property.name == "vector") return property.as<LayerGradient>().setVector(value);
    LayerColorLoader::onHandlePropTypePoint(property, value);
}

}  // namespace sandove
