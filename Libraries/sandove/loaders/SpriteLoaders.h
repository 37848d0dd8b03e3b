#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// The properties that plain and nine-slice sprites share.
class SpriteBaseLoader : public NodeLoader {
protected:
    void onHandlePropTypeBlendFunc(const Property& property, engine::BlendFunc value) override;
    void onHandlePropTypeToggleGroup(const Property& property, int value) override;
};

/// Loads sprites.
class SpriteLoader : public SpriteBaseLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) override;
    void onHandlePropTypeFlip(const Property& property, bool flipX, bool flipY) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    void onHandlePropTypeMaterialBall(const Property& property, const MaterialBall& value) override;
};

/// Loads nine-slice sprites. They start anchored at their corner, and only "preferedSize" sizes them.
class Scale9SpriteLoader : public SpriteBaseLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) override;
    void onHandlePropTypeSize(const Property& property, Size value) override;
    void onHandlePropTypeFloat(const Property& property, float value) override;
};

}  // namespace sandove
