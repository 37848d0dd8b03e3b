#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/text/LocalizationModels.h"
#include "particles/ParticleData.h"
#include "sandove/loaders/PropertyValues.h"
#include "sandove/reader/VUZNodeProperty.h"

namespace SandoveInfo {
class Node;
class Property;
class Value;
}  // namespace SandoveInfo

namespace engine {
class SpriteFrame;
class Texture;
}  // namespace engine

namespace sandove {

class VUZReader;

/// Makes one kind of node and applies its stored properties; this base makes plain nodes, and knows the properties that
/// all nodes have. A subclass overrides `createNode` and the handlers of the types that its properties have, and passes
/// names that it does not know to its base. Loaders keep no state, as a sub-scene may use one in the middle of a node.
class NodeLoader : public engine::Ref {
public:
    /// One property of the node that is being read.
    struct Property {
        const std::string& name;
        engine::Node* node;
        engine::Node* parent;
        VUZReader& reader;
        /// Collects the node's numbers, flags and strings that no loader knows.
        engine::ValueMap& customProperties;
        /// What the node was read from, for log lines.
        const SandoveInfo::Node* record = nullptr;

        /// The node, as the kind that the loader made.
        template <typename T>
        T& as() const {
            return static_cast<T&>(*node);
        }
    };

    static NodeLoader* loader() { return engine::autoreleased(new NodeLoader); }

    /// A new autoreleased node, or null.
    engine::Node* loadNode(engine::Node* parent, VUZReader& reader) { return createNode(parent, reader); }
    /// Applies the record's properties in their order, and returns the custom ones. Throws SceneError.
    engine::ValueMap parseProperties(engine::Node* node, engine::Node* parent, VUZReader& reader,
                                     const SandoveInfo::Node& record);

protected:
    using Size = engine::Size;
    using Vec2 = engine::Vec2;
    using Vec3 = engine::Vec3;

    virtual engine::Node* createNode(engine::Node* parent, VUZReader& reader);

    /// Logs that no loader knows the property.
    static void reject(const Property& property);

    // The types of the properties that every node has.

    virtual void onHandlePropTypePosition(const Property& property, Vec2 value);
    virtual void onHandlePropTypePoint(const Property& property, Vec2 value);
    virtual void onHandlePropTypeSize(const Property& property, Size value);
    virtual void onHandlePropTypeScaleLock(const Property& property, Vec2 value);
    virtual void onHandlePropTypeFloatXY(const Property& property, Vec2 value);
    virtual void onHandlePropTypeDegrees(const Property& property, float value);
    virtual void onHandlePropTypeFloat(const Property& property, float value);
    virtual void onHandlePropTypeInteger(const Property& property, int value);
    virtual void onHandlePropTypeByte(const Property& property, uint8_t value);
    virtual void onHandlePropTypeCheck(const Property& property, bool value);
    virtual void onHandlePropTypeColor3(const Property& property, engine::Color3B value);
    virtual void onHandlePropTypeString(const Property& property, const std::string& value);

    // The others. Frames, textures and the roots of sub-scenes may be null.

    virtual void onHandlePropTypePointLock(const Property& p, Vec2) { reject(p); }
    virtual void onHandlePropTypeFloatXYZ(const Property& p, Vec3) { reject(p); }
    virtual void onHandlePropTypeFloatScale(const Property& p, float) { reject(p); }
    virtual void onHandlePropTypeFloatVar(const Property& p, Vec2) { reject(p); }
    virtual void onHandlePropTypeIntegerLabeled(const Property& p, int) { reject(p); }
    virtual void onHandlePropTypePercent(const Property& p, int) { reject(p); }
    virtual void onHandlePropTypeToggleGroup(const Property& p, int) { reject(p); }
    virtual void onHandlePropTypeSeparatorCheck(const Property& p, bool) { reject(p); }
    virtual void onHandlePropTypeFlip(const Property& p, bool, bool) { reject(p); }
    virtual void onHandlePropTypeColor4(const Property& p, engine::Color4B) { reject(p); }
    virtual void onHandlePropTypeColor4FVar(const Property& p, const ColorVariance&) { reject(p); }
    virtual void onHandlePropTypeBlendFunc(const Property& p, engine::BlendFunc) { reject(p); }
    virtual void onHandlePropTypeSpriteFrame(const Property& p, engine::SpriteFrame*) { reject(p); }
    virtual void onHandlePropTypeTexture(const Property& p, engine::Texture*) { reject(p); }
    virtual void onHandlePropTypeFrameSet(const Property& p, const std::vector<FramePath>&) { reject(p); }
    virtual void onHandlePropTypeSpriteFrameI18n(const Property& p, const engine::ValueMap&) { reject(p); }
    virtual void onHandlePropTypeMaterialFile(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypeMaterialBall(const Property& p, const MaterialBall&) { reject(p); }
    virtual void onHandlePropTypeText(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypeFntFile(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypeFontTTF(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypeFontI18n(const Property& p, const engine::LocalizationFonts&) { reject(p); }
    virtual void onHandlePropTypeFontOptConfig(const Property& p, const engine::FontOptConfig&) { reject(p); }
    virtual void onHandlePropTypeLocalization(const Property& p, const engine::LocalizationModel&) { reject(p); }
    virtual void onHandlePropTypeLocalizationV2(const Property& p, const engine::LocalizationModelV2&) { reject(p); }
    virtual void onHandlePropTypeBlock(const Property& p, const std::optional<BlockData>&) { reject(p); }
    /// Rejected: only a control takes a selector. The node is still named after it, as a control is, so that what asks
    /// for the control by its selector finds the node that the scene bound and can tell its kind.
    virtual void onHandlePropTypeBlockControl(const Property& property, const BlockControlData& value);
    virtual void onHandlePropTypeCallbacks(const Property& p, const std::optional<CallbacksData>&) { reject(p); }
    virtual void onHandlePropTypeWise(const Property& p, const WiseEventData&) { reject(p); }
    virtual void onHandlePropTypeVUZFile(const Property& p, engine::Node*) { reject(p); }
    virtual void onHandlePropTypeTableviewVuzFile(const Property& p, const std::vector<engine::Node*>&) { reject(p); }
    virtual void onHandlePropTypeVideoFile(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypeSpineSkel(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypeSpineAtlas(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypeSpineSkin(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypeSkelFrame(const Property& p, const AnimationFrame&) { reject(p); }
    virtual void onHandlePropTypeBakeDataFile(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypeBakeAnimation(const Property& p, const AnimationFrame&) { reject(p); }
    virtual void onHandlePropTypePbVertsFile(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypePolygonFile(const Property& p, const std::string&) { reject(p); }
    virtual void onHandlePropTypePolygonVerts(const Property& p, const std::vector<Vec2>&) { reject(p); }
    virtual void onHandlePropTypeMinMaxCurveData(const Property& p, const KPS::MinMaxCurveData&) { reject(p); }
    virtual void onHandlePropTypeMinMaxGradientData(const Property& p, const KPS::MinMaxGradientData&) { reject(p); }
    virtual void onHandlePropTypeEmissionData(const Property& p, const KPS::EmissionData&) { reject(p); }

private:
    /// Converts one stored value and, if it is to be applied, hands it to the handler of its type.
    void handleProperties(const Property& property, const SandoveInfo::Property& stored, bool apply,
                          const SandoveInfo::Node& record);
};

/// The loader of a class that has no properties of its own beyond those of `Base`.
template <typename T, typename Base = NodeLoader>
class LoaderOf : public Base {
public:
    static LoaderOf* loader() { return engine::autoreleased(new LoaderOf); }

protected:
    engine::Node* createNode(engine::Node*, VUZReader&) override { return engine::create<T>(); }
};

}  // namespace sandove
