#include "sandove/loaders/VuzBakeNodeLoader.h"

#include "bake/VuzBakeNode.h"
#include "engine/render/SpriteFrame.h"

namespace sandove {

engine::Node* VuzBakeNodeLoader::createNode(engine::Node*, VUZReader&) {
    return bake::VuzBakeNode::create();
}

void VuzBakeNodeLoader::onHandlePropTypeTexture(const Property& property, engine::Texture* value) {
    if (property.name != "texture") return NodeLoader::onHandlePropTypeTexture(property, value);
    property.as<bake::VuzBakeNode>().setTexture(value);
}

void VuzBakeNodeLoader::onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) {
    if (property.name != "texture") return NodeLoader::onHandlePropTypeSpriteFrame(property, value);
    property.as<bake::VuzBakeNode>().setTexture(value ? value->getTexture() : nullptr);
}

void VuzBakeNodeLoader::onHandlePropTypeBakeDataFile(const Property& property, const std::string& value) {
    if (property.name != "bakeDataFile") return NodeLoader::onHandlePropTypeBakeDataFile(property, value);
    property.as<bake::VuzBakeNode>().setBakeDataFile(value);
}

void VuzBakeNodeLoader::onHandlePropTypeBakeAnimation(const Property& property, const AnimationFrame& value) {
    if (property.name != "bakeAnimation") return NodeLoader::onHandlePropTypeBakeAnimation(property, value);
    property.as<bake::VuzBakeNode>().setBakeFrame({value.animation, value.time, value.loop});
}

}  // namespace sandove
