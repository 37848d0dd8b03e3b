/*
 * Maps scene properties to setters of plain and nine-slice sprites. Each of the two loaders tries
 * its own names first, then falls back on SpriteBaseLoader, which handles the blending and
 * flip-copy settings they share, and from there on NodeLoader.
 */
#include "sandove/loaders/SpriteLoaders.h"

#include "engine/render/CustomMaterial.h"
#include "engine/render/Scale9Sprite.h"

namespace sandove {

using namespace engine;

// Reaches the node as a Sprite, so every loader built on this base has to create a node that is
// one.
void SpriteBaseLoader::onHandlePropTypeBlendFunc(const Property& property, BlendFunc value) {
    if (property.name == "blendFunc") return property.as<Sprite>().setBlendFunc(value);
    NodeLoader::onHandlePropTypeBlendFunc(property, value);
}

void SpriteBaseLoader::onHandlePropTypeToggleGroup(const Property& property, int value) {
    if (property.name == "copyFlipXDir") return property.as<Sprite>().setCopyFlipXDir(value);
    if (property.name == "copyFlipYDir") return property.as<Sprite>().setCopyFlipYDir(value);
    NodeLoader::onHandlePropTypeToggleGroup(property, value);
}

Node* SpriteLoader::createNode(Node*, VUZReader&) {
    return Sprite::create();
}

void SpriteLoader::onHandlePropTypeSpriteFrame(const Property& property, SpriteFrame* value) {
    if (property.name == "displayFrame") return property.as<Sprite>().setSpriteFrame(value);
    SpriteBaseLoader::onHandlePropTypeSpriteFrame(property, value);
}

// Both axes are set each time, so a false also clears an earlier flip.
void SpriteLoader::onHandlePropTypeFlip(const Property& property, bool flipX, bool flipY) {
    if (property.name != "flip") return SpriteBaseLoader::onHandlePropTypeFlip(property, flipX, flipY);
    property.as<Sprite>().setFlippedX(flipX);
    property.as<Sprite>().setFlippedY(flipY);
}

void SpriteLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "useMaterial") return property.as<Sprite>().setMaterialEnable(value);
    SpriteBaseLoader::onHandlePropTypeCheck(property, value);
}

void SpriteLoader::onHandlePropTypeMaterialBall(const Property& property, const MaterialBall& value) {
    if (property.name != "materialBall") return SpriteBaseLoader::onHandlePropTypeMaterialBall(property, value);
    auto& sprite = property.as<Sprite>();
    // The material has to be set before its parameters, which are written to the object that the
    // sprite then returns. If there is none, the parameters are skipped.
    sprite.setCustomMaterial(value.materialBallPath);
    if (CustomMaterial* material = sprite.getCustomMaterial()) {
        for (const auto& [name, number] : value.params) material->setParamFloat(name, number);
    }
}

Node* Scale9SpriteLoader::createNode(Node*, VUZReader&) {
    auto* sprite = Scale9Sprite::create();
    // Set at creation, so an anchor point among the properties, handled later, can still replace
    // it.
    if (sprite) sprite->setAnchorPoint(Vec2(0));
    return sprite;
}

void Scale9SpriteLoader::onHandlePropTypeSpriteFrame(const Property& property, SpriteFrame* value) {
    if (property.name == "spriteFrame") return property.as<Scale9Sprite>().setSpriteFrame(value);
    SpriteBaseLoader::onHandlePropTypeSpriteFrame(property, value);
}

void Scale9SpriteLoader::onHandlePropTypeSize(const Property& property, Size value) {
    // Swallowed on purpose of order: the size of this sprite comes from "preferedSize" below, and
    // passing "contentSize" on would let the base loader handle it as well. The key's spelling
    // with a single r has to stay, as names are compared exactly.
    if (property.name == "contentSize") return;
    if (property.name == "preferedSize") return property.as<Scale9Sprite>().setPreferredSize(value);
    SpriteBaseLoader::onHandlePropTypeSize(property, value);
}

void Scale9SpriteLoader::onHandlePropTypeFloat(const Property& property, float value) {
    // Each inset arrives as a property of its own and is applied at once, so the four may come in
    // any order or be partly absent.
    auto& node = property.as<Scale9Sprite>();
    if (property.name == "insetLeft") return node.setInsetLeft(value);
    if (property.name == "insetTop") return node.setInsetTop(value);
    if (property.name == "insetRight") return node.setInsetRight(value);
    if (property.name == "insetBottom") return node.setInsetBottom(value);
    SpriteBaseLoader::onHandlePropTypeFloat(property, value);
}

}  // namespace sandove
