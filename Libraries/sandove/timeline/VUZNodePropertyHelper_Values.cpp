/*
 * Converts stored protobuf values into the engine's generic Value, and extracts from such a Value
 * the floats that reach a node. The lists and maps built here are read back by index and key in
 * the setters and actions, so their order and names must change on both sides together. The
 * extraction goes by property name instead of stored type, to match how playback reads the value.
 */
#include <algorithm>
#include <iterator>

#include "engine/particles/ParticleParams.h"
#include "sandove/format/SandoveInfo.pb.h"
#include "sandove/reader/VUZReader.h"
#include "sandove/timeline/KeyframeSteps.h"
#include "sandove/timeline/VUZNodePropertyHelper.h"

namespace sandove {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

ValueVector listOf(const SandoveInfo::Vec2& point) {
    return {point.x(), point.y()};
}

}  // namespace

Value VUZNodePropertyHelper::assignProtobufToValue(const VUZReader& reader, VUZNodeProperty::PropertyType type,
                                                   const SandoveInfo::Value& stored, bool isBaseValue) {
    using enum VUZNodeProperty::PropertyType;
    // The type alone decides which field is read. A protobuf field that was not set reads as its
    // default, so a missing vec2 gives [0, 0].
    switch (type) {
        case Position: {
            // Keyframes keep their position in another field than base values do, and carry no
            // corner or units.
            if (!isBaseValue) return listOf(stored.vec2());
            const auto& position = stored.position();
            return ValueVector{position.x(), position.y(), position.referencecorner(), position.xunit(),
                               position.yunit()};
        }
        case Point:
        case ScaleLock:
        case FloatVar:
        case FloatXY: return listOf(stored.vec2());
        case Degrees: return stored.floatvalue();
        case Check: return stored.boolvalue();
        case Byte:
        case Animation:
        case TimelineEvent: return stored.intvalue();
        // Texts are stored as an index into the reader's string cache, whereas a skin name below
        // is stored in place.
        case Text: return reader.readCachedString(stored.intvalue());
        case SpineSkin: return stored.stringvalue();
        case SpriteFrame:
            return ValueVector{reader.readCachedString(stored.spriteframe().sheetname()),
                               reader.readCachedString(stored.spriteframe().framename())};
        case Color3:
            // Setting::color looks the channels up by these keys.
            return ValueMap{{"r", static_cast<uint8_t>(stored.color3().r())},
                            {"g", static_cast<uint8_t>(stored.color3().g())},
                            {"b", static_cast<uint8_t>(stored.color3().b())}};
        case SkelFrame:
            return ValueMap{{"animation", reader.readCachedString(stored.skelframe().animation())},
                            {"progress", stored.skelframe().progress()},
                            {"loop", stored.skelframe().loop()}};
        case BakeAnimation: {
            const auto& animation = stored.bakeanimation();
            // bakeFrameOf needs all three elements and takes the name from index 0 and the flag
            // from index 2.
            return ValueVector{animation.animationname(), animation.time(), animation.loop()};
        }
        case PolygonVerts: {
            ValueVector vertices;
            // Each vertex stays a list of its own, so a triangle becomes three lists of two
            // numbers.
            for (const auto& vertex : stored.polygonverts().verts()) vertices.emplace_back(listOf(vertex));
            return vertices;
        }
        // Types without a case, Float among them, give a null Value.
        default: return {};
    }
}

VUZNodePropertyHelper::UsedNumbers VUZNodePropertyHelper::numbersOf(std::string_view property, const Value& value) {
    using enum VUZNodeProperty::PropertyType;
    // As the actions and setters read them: a pair as the first two elements of a list, an angle as a float, which a
    // text or a number of another type gives too.
    const auto pair = [](const Value& list) {
        const Vec2 point = pairOf(list);
        return std::vector<float>{point.x, point.y};
    };
    // A base position such as [10, 20, 1, 0, 0] yields only 10 and 20.
    if (property == "position") return {Position, pair(value)};
    if (property == "scale") return {ScaleLock, pair(value)};
    if (property == "skew") return {FloatXY, pair(value)};
    if (property == "rotation" || property == "rotationX" || property == "rotationY")
        return {Degrees, {value.asFloat()}};
    if (property == "polygonVerts") {
        std::vector<float> numbers;
        // Flattens the vertices: [[0, 0], [4, 0], [4, 3]] becomes 0, 0, 4, 0, 4, 3.
        for (const Value& vertex : value.asVector()) std::ranges::copy(pair(vertex), std::back_inserter(numbers));
        return {PolygonVerts, std::move(numbers)};
    }
    // Has to precede the general particle test, which would report FloatVar for any name it knows.
    if (property == "posVar" || property == "gravity") return {Point, pair(value)};
    if (engine::ParticleParams::findPair(property)) return {FloatVar, pair(value)};
    // No numbers to bound, so the type has no effect here; unknown names end up here too.
    return {Float, {}};
}

}  // namespace sandove
