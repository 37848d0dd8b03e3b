/*
 * Creates baked nodes and applies their texture, data file and animation, handing a property with
 * another name to the same handler of NodeLoader.
 */
#include "sandove/loaders/VuzBakeNodeLoader.h"

#include "bake/VuzBakeNode.h"
#include "engine/render/SpriteFrame.h"

namespace sandove {

engine::Node* VuzBakeNodeLoader::createNode(engine::Node*, VUZReader&) {
    // A baked node from a scene animates by itself once it is on stage.
    bake::VuzBakeNode* node = bake::VuzBakeNode::create();
    if (node) node->scheduleFrameUpdate();
    return node;
}

void VuzBakeNodeLoader::onHandlePropTypeTexture(const Property& property, engine::Texture* value) {
    if (property.name != "texture") return NodeLoader::onHandlePropTypeTexture(property, value);
    property.as<bake::VuzBakeNode>().setTexture(value);
}

void VuzBakeNodeLoader::onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) {
    // The name "texture" can arrive as a texture or as a sprite frame, and both handlers end in
    // setTexture. Only the frame's texture is passed on, not its rectangle within it.
    if (property.name != "texture") return NodeLoader::onHandlePropTypeSpriteFrame(property, value);
    // A frame that is not found leaves the picture as it is.
    if (value) property.as<bake::VuzBakeNode>().setTexture(value->getTexture());
}

void VuzBakeNodeLoader::onHandlePropTypeBakeDataFile(const Property& property, const std::string& value) {
    if (property.name != "bakeDataFile") return NodeLoader::onHandlePropTypeBakeDataFile(property, value);
    property.as<bake::VuzBakeNode>().setBakeDataFile(value);
}

void VuzBakeNodeLoader::onHandlePropTypeBakeAnimation(const Property& property, const AnimationFrame& value) {
    if (property.name != "bakeAnimation") return NodeLoader::onHandlePropTypeBakeAnimation(property, value);
    // The braces fill the bake frame by position, so the order animation, time, loop must match
    // the order of its members.
    property.as<bake::VuzBakeNode>().setBakeFrame({value.animation, value.time, value.loop});
}

}  // namespace sandove
