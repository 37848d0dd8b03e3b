/*
 * Creates the more specialised display nodes and applies the properties that only they have. A
 * handler that knows the property's name sets the value on the node; otherwise it passes the
 * property to SpriteLoader or NodeLoader, whichever its class extends. Two loaders differ: the one
 * for localized sprites first picks an entry for the language and asks the reader for its frame,
 * and the one for safe-area layers discards position and size.
 */
#include "sandove/loaders/DisplayNodeLoaders.h"

#include "engine_ext/localization/LocalizationMgrV2.h"
#include "engine_ext/nodes/MatteNode.h"
#include "engine_ext/nodes/PolygonClippingNode.h"
#include "engine_ext/nodes/QWFrameActionSprite.h"
#include "engine_ext/nodes/SpriteI18n.h"
#include "engine_ext/nodes/TiledPolygonSprite.h"
#include "engine_ext/nodes/VuzSafeAreaLayer.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

using namespace engine;

Node* QWFrameActionSpriteLoader::createNode(Node*, VUZReader&) {
    return QWFrameActionSprite::create();
}

void QWFrameActionSpriteLoader::onHandlePropTypeString(const Property& property, const std::string& value) {
    if (property.name == "frameNamePrefix") return property.as<QWFrameActionSprite>().setFrameNamePrefix(value);
    SpriteLoader::onHandlePropTypeString(property, value);
}

void QWFrameActionSpriteLoader::onHandlePropTypeByte(const Property& property, uint8_t value) {
    // The index comes as a byte, so a scene can only give 0 to 255 here, while VUZFrameIndexTo
    // works with an int.
    if (property.name == "frameIndex") return property.as<QWFrameActionSprite>().setFrameIndex(value);
    SpriteLoader::onHandlePropTypeByte(property, value);
}

Node* SpriteI18nLoader::createNode(Node*, VUZReader&) {
    return SpriteI18n::create();
}

void SpriteI18nLoader::onHandlePropTypeSpriteFrameI18n(const Property& property, const ValueMap& value) {
    if (property.name != "spriteFrameI18n") return SpriteLoader::onHandlePropTypeSpriteFrameI18n(property, value);
    auto& sprite = property.as<SpriteI18n>();
    // The sprite gets the whole map, not just the entry chosen below, and gets it even if no frame
    // can be set.
    sprite.setSpriteFrameI18n(value);
    // This copy has to outlive `names`, which may refer to the vector inside it.
    const Value chosen = LocalizationMgrV2::getLocalizationContent(value);
    const ValueVector& names = chosen.asVector();
    // A usable entry has exactly two items, and the second, the frame's name, is not empty; the
    // first may be. The size is tested first, so that names[1] exists when it is read. Any other
    // entry leaves the sprite's frame as it is.
    if (names.size() != 2 || names[1].asString().empty()) return;
    // The order turns round here: the entry holds the frame's name second, but the reader takes it
    // first.
    sprite.setSpriteFrame(property.reader.getSpriteFrameByName(names[1].asString(), names[0].asString(), true));
}

Node* TiledPolygonSpriteLoader::createNode(Node*, VUZReader&) {
    return TiledPolygonSprite::create();
}

void TiledPolygonSpriteLoader::onHandlePropTypePbVertsFile(const Property& property, const std::string& value) {
    if (property.name == "pbVertsFile") return property.as<TiledPolygonSprite>().setPbvertsFile(value);
    SpriteLoader::onHandlePropTypePbVertsFile(property, value);
}

Node* PolygonClippingNodeLoader::createNode(Node*, VUZReader&) {
    return PolygonClippingNode::create();
}

void PolygonClippingNodeLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    // Names are compared with their case, and this class mixes styles: "Inverted" and
    // "PolygonFile" begin with a capital, "polygonVerts" does not.
    if (property.name == "Inverted") return property.as<PolygonClippingNode>().setInverted(value);
    NodeLoader::onHandlePropTypeCheck(property, value);
}

void PolygonClippingNodeLoader::onHandlePropTypePolygonFile(const Property& property, const std::string& value) {
    if (property.name == "PolygonFile") return property.as<PolygonClippingNode>().setPolygonFile(value);
    NodeLoader::onHandlePropTypePolygonFile(property, value);
}

void PolygonClippingNodeLoader::onHandlePropTypePolygonVerts(const Property& property, const std::vector<Vec2>& value) {
    if (property.name == "polygonVerts") return property.as<PolygonClippingNode>().setPolygonVerts(value);
    NodeLoader::onHandlePropTypePolygonVerts(property, value);
}

Node* MatteNodeLoader::createNode(Node*, VUZReader&) {
    return MatteNode::createFromSandove();
}

void MatteNodeLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    if (property.name != "algorithmType") return NodeLoader::onHandlePropTypeIntegerLabeled(property, value);
    // The number in the scene becomes the enumerator's value directly, so the numbering of
    // AlgorithmType has to stay in step with the scenes.
    property.as<MatteNode>().setAlgorithmType(MatteNode::AlgorithmType{value});
}

void MatteNodeLoader::onHandlePropTypeBlendFunc(const Property& property, BlendFunc value) {
    if (property.name == "blendFunc") return property.as<MatteNode>().setBlendFunc(value);
    NodeLoader::onHandlePropTypeBlendFunc(property, value);
}

Node* VuzSafeAreaLayerLoader::createNode(Node*, VUZReader&) {
    return VuzSafeAreaLayer::create();
}

// The value is read and dropped under its usual name. Any other name goes straight to reject(),
// not up to NodeLoader's handler.
void VuzSafeAreaLayerLoader::onHandlePropTypePosition(const Property& property, Vec2) {
    if (property.name != "position") reject(property);
}

void VuzSafeAreaLayerLoader::onHandlePropTypeSize(const Property& property, Size) {
    if (property.name != "contentSize") reject(property);
}

}  // namespace sandove
