#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// Loads baked-animation nodes: their one texture, their bake data file and the animation shown at a time.
class VuzBakeNodeLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeTexture(const Property& property, engine::Texture* value) override;
    void onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) override;
    void onHandlePropTypeBakeDataFile(const Property& property, const std::string& value) override;
    void onHandlePropTypeBakeAnimation(const Property& property, const AnimationFrame& value) override;
};

}  // namespace sandove
