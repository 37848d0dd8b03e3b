#pragma once

#include "engine_ext/nodes/MatteRenderNode.h"
#include "sandove/loaders/SpriteLoaders.h"

namespace sandove {

/// Loads flip-book sprites.
class QWFrameActionSpriteLoader : public SpriteLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeString(const Property& property, const std::string& value) override;
    void onHandlePropTypeByte(const Property& property, uint8_t value) override;
};

/// Loads sprites that show the picture of the current language.
class SpriteI18nLoader : public SpriteLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeSpriteFrameI18n(const Property& property, const engine::ValueMap& value) override;
};

/// Loads tiled meshes.
class TiledPolygonSpriteLoader : public SpriteLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypePbVertsFile(const Property& property, const std::string& value) override;
};

/// Loads polygon clips.
class PolygonClippingNodeLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    void onHandlePropTypePolygonFile(const Property& property, const std::string& value) override;
    void onHandlePropTypePolygonVerts(const Property& property, const std::vector<Vec2>& value) override;
};

/// Loads mattes. Their first two children are the background and the mask.
class MatteNodeLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
    void onHandlePropTypeBlendFunc(const Property& property, engine::BlendFunc value) override;
};

using MatteRenderNodeLoader = LoaderOf<MatteRenderNode>;

/// Loads safe-area layers, which take neither position nor size from the file.
class VuzSafeAreaLayerLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypePosition(const Property& property, Vec2 value) override;
    void onHandlePropTypeSize(const Property& property, Size value) override;
};

}  // namespace sandove
