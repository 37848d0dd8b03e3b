/*
 * Builds a progress timer around a blank sprite and fills it from scene properties, passing names
 * that it does not know to NodeLoader. The blank sprite stays until a display frame is found to
 * replace it.
 */
#include "sandove/loaders/ProgressTimerLoader.h"

#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

namespace sandove {

using namespace engine;

Node* ProgressTimerLoader::createNode(Node*, VUZReader&) {
    return ProgressTimer::create(Sprite::create());
}

void ProgressTimerLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    if (property.name != "type") return NodeLoader::onHandlePropTypeIntegerLabeled(property, value);
    // The stored number is compared with the two accepted types before it reaches the timer; after
    // any other number the timer keeps the type it had.
    const ProgressTimer::Type type{value};
    if (type == ProgressTimer::Type::Radial || type == ProgressTimer::Type::Bar)
        property.as<ProgressTimer>().setType(type);
}

void ProgressTimerLoader::onHandlePropTypePoint(const Property& property, Vec2 value) {
    if (property.name == "midpoint") return property.as<ProgressTimer>().setMidpoint(value);
    if (property.name == "barChangeRate") return property.as<ProgressTimer>().setBarChangeRate(value);
    NodeLoader::onHandlePropTypePoint(property, value);
}

void ProgressTimerLoader::onHandlePropTypeFloat(const Property& property, float value) {
    if (property.name == "percentage") return property.as<ProgressTimer>().setPercentage(value);
    NodeLoader::onHandlePropTypeFloat(property, value);
}

void ProgressTimerLoader::onHandlePropTypeSpriteFrame(const Property& property, SpriteFrame* value) {
    if (property.name != "displayFrame") return NodeLoader::onHandlePropTypeSpriteFrame(property, value);
    // Without a frame the timer keeps its present sprite.
    if (value) property.as<ProgressTimer>().setSprite(Sprite::createWithSpriteFrame(value));
}

}  // namespace sandove
