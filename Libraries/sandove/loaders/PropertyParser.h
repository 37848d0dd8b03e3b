#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sandove/format/SandoveInfo.pb.h"
#include "sandove/loaders/NodeLoader.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

/// Asks the target for the selector of that name, and failing that the reader's own resolver.
template <typename SelectorType>
SelectorType resolveSelector(const VUZReader& reader, const CallbacksData& callback,
                             SelectorType (VUZSelectorResolver::*resolve)(engine::Ref*, const std::string&)) {
    for (auto* resolver : {dynamic_cast<VUZSelectorResolver*>(callback.target), reader.getVUZSelectorResolver()}) {
        if (!resolver) continue;
        if (const SelectorType selector = (resolver->*resolve)(callback.target, callback.name)) return selector;
    }
    return nullptr;
}

/// The most that a number of the module particle system's setting of that name may be, in either sign, as its
/// particles use it, or 0 for a setting that is no life, length, speed or acceleration: a start lifetime within the
/// longest timeline, and a shape's radius, length or box, a start speed or size, a velocity, its clamp and a force
/// within a million points, as an emitter's pairs (see `refusalOfNumbers`). The rest (multipliers, angles, rates,
/// fractions) keep the system's own bound.
float mostOfParticleSetting(std::string_view setting);

/// Why the numbers of a value of a property of that type, as it reaches the node, cannot be kept, or nothing: a number
/// that is no finite number, or a length beyond a million points, a scale beyond ten thousand or any other number
/// beyond 1e37, would be kept on the node, and every percent-sized child under it, and hide it or leave it no area.
/// A pair that an emitter's particles take by the `property` name is bounded as they use it: a life beyond the longest
/// timeline, or a length, speed or acceleration beyond a million points, would take them where no particle can be.
std::optional<std::string> refusalOfNumbers(VUZNodeProperty::PropertyType type, std::span<const float> numbers,
                                            std::string_view property = {});

/// Reads one stored value as each property type that needs converting. A value of another kind reads as zero or empty.
class PropertyParser {
public:
    PropertyParser(VUZReader& reader, const engine::Node* parent, const SandoveInfo::Value& value)
        : _reader(reader), _parent(parent), _value(value) {}

    /// The entry of the string table that the value selects.
    const std::string& parsePropTypeString() const { return _reader.readCachedString(_value.intvalue()); }
    std::string parsePropTypeFntFile() const { return _reader.getVUZRootPath() + parsePropTypeString(); }

    /// Why a number of the value, read as a property of that type and name, cannot be kept (see `refusalOfNumbers`),
    /// or nothing; a size below 0 is refused too.
    std::optional<std::string> refusal(VUZNodeProperty::PropertyType type, std::string_view property = {}) const;

    engine::Vec2 parsePropTypePosition() const;
    engine::Size parsePropTypeSize() const;
    engine::Vec2 parsePropTypePoint() const;
    engine::Vec3 parsePropTypeFloatXYZ() const;
    std::vector<engine::Vec2> parsePropTypePolygonVerts() const;

    engine::Color3B parsePropTypeColor3() const;
    engine::Color4B parsePropTypeColor4() const;
    ColorVariance parsePropTypeColor4FVar() const;
    engine::BlendFunc parsePropTypeBlendFunc() const;
    MaterialBall parsePropTypeMaterialBall() const;

    engine::SpriteFrame* parsePropTypeSpriteFrame() const;
    /// A texture's name is tried as a frame's first.
    engine::SpriteFrame* parsePropTypeTexture2() const;
    engine::Texture* parsePropTypeTexture() const;
    std::vector<FramePath> parsePropTypeFrameSet() const;
    /// [sheet, frame name] by language code.
    engine::ValueMap parsePropTypeSpriteFrameI18n() const;

    engine::LocalizationModel parsePropTypeLocalization() const;
    engine::LocalizationModelV2 parsePropTypeLocalizationV2() const;
    engine::LocalizationFonts parsePropTypeFontI18n() const;
    engine::FontOptConfig parsePropTypeFontOptConfig() const;

    std::optional<BlockData> parsePropTypeBlock() const;
    std::optional<BlockControlData> parsePropTypeBlockControl() const;
    std::optional<CallbacksData> parsePropTypeCallbacks() const;
    WiseEventData parsePropTypeWise() const;

    AnimationFrame parsePropTypeSkelFrame() const;
    AnimationFrame parsePropTypeBakeAnimation() const;
    KPS::MinMaxCurveData parsePropTypeMinMaxCurveData() const;
    KPS::MinMaxGradientData parsePropTypeMinMaxGradientData() const;
    KPS::EmissionData parsePropTypeEmissionData() const;

private:
    engine::Size container() const { return _reader.getAnimationManager()->getContainerSize(_parent); }
    /// Nothing without a target or a name.
    std::optional<CallbacksData> callbackOf(int selectorName, int targetType) const;

    VUZReader& _reader;
    const engine::Node* _parent;
    const SandoveInfo::Value& _value;
};

}  // namespace sandove
