#include "sandove/loaders/NodeLoader.h"

#include "base/Log.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

engine::Node* NodeLoader::createNode(engine::Node*, VUZReader&) {
    return engine::Node::create();
}

void NodeLoader::reject(const Property& property) {
    // The first line is the toolkit's own; the second says where, which it does not.
    base::logWarning("Unexpected property: '{}'!", property.name);
    if (property.record) {
        base::logWarning("The property {} is unknown to {}", property.name, property.reader.whereIs(*property.record));
    }
}

void NodeLoader::onHandlePropTypeBlockControl(const Property& property, const BlockControlData& value) {
    reject(property);
    if (property.name == "controlEvent") property.node->setName(value.selectorName);
}

void NodeLoader::onHandlePropTypePosition(const Property& property, Vec2 value) {
    if (property.name != "position") return reject(property);
    property.node->setPosition(value);
}

void NodeLoader::onHandlePropTypePoint(const Property& property, Vec2 value) {
    if (property.name != "anchorPoint") return reject(property);
    property.node->setAnchorPoint(value);
}

void NodeLoader::onHandlePropTypeSize(const Property& property, Size value) {
    if (property.name != "contentSize") return reject(property);
    property.node->setContentSize(value);
}

void NodeLoader::onHandlePropTypeScaleLock(const Property& property, Vec2 value) {
    if (property.name != "scale") return reject(property);
    property.node->setScaleX(value.x);
    property.node->setScaleY(value.y);
}

void NodeLoader::onHandlePropTypeFloatXY(const Property& property, Vec2 value) {
    if (property.name != "skew") return reject(property);
    property.node->setSkewX(value.x);
    property.node->setSkewY(value.y);
}

void NodeLoader::onHandlePropTypeDegrees(const Property& property, float value) {
    if (property.name == "rotation") return property.node->setRotation(value);
    if (property.name == "rotationX") return property.node->setRotationSkewX(value);
    if (property.name == "rotationY") return property.node->setRotationSkewY(value);
    reject(property);
}

void NodeLoader::onHandlePropTypeFloat(const Property& property, float value) {
    property.customProperties[property.name] = value;
}

void NodeLoader::onHandlePropTypeInteger(const Property& property, int value) {
    if (property.name == "tag") return property.node->setTag(value);
    property.customProperties[property.name] = value;
}

void NodeLoader::onHandlePropTypeByte(const Property& property, uint8_t value) {
    if (property.name != "opacity") return reject(property);
    property.node->setOpacity(value);
}

void NodeLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "visible") return property.node->setVisible(value);
    if (property.name == "ignoreAnchorPointForPosition") return property.node->setIgnoreAnchorPointForPosition(value);
    if (property.name == "cascadeOpacityEnabled") return property.node->setCascadeOpacityEnabled(value);
    if (property.name == "cascadeColorEnabled") return property.node->setCascadeColorEnabled(value);
    property.customProperties[property.name] = value;
}

void NodeLoader::onHandlePropTypeColor3(const Property& property, engine::Color3B value) {
    if (property.name != "color") return reject(property);
    property.node->setColor(value);
}

void NodeLoader::onHandlePropTypeString(const Property& property, const std::string& value) {
    property.customProperties[property.name] = value;
}

}  // namespace sandove
