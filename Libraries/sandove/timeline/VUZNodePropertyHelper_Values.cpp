#include "sandove/format/SandoveInfo.pb.h"
#include "sandove/reader/VUZReader.h"
#include "sandove/timeline/VUZNodePropertyHelper.h"

namespace sandove {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

ValueVector listOf(const SandoveInfo::Vec2& point) {
    return {point.x(), point.y()};
}

}  // namespace

Value VUZNodePropertyHelper::assignProtobufToValue(const VUZReader& reader, VUZNodeProperty::PropertyType type,
                                                   const SandoveInfo::Value& stored, bool isBaseValue) {
    using enum VUZNodeProperty::PropertyType;
    switch (type) {
        case Position: {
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
        case Text: return reader.readCachedString(stored.intvalue());
        case SpineSkin: return stored.stringvalue();
        case SpriteFrame:
            return ValueVector{reader.readCachedString(stored.spriteframe().sheetname()),
                               reader.readCachedString(stored.spriteframe().framename())};
        case Color3:
            return ValueMap{{"r", static_cast<uint8_t>(stored.color3().r())},
                            {"g", static_cast<uint8_t>(stored.color3().g())},
                            {"b", static_cast<uint8_t>(stored.color3().b())}};
        case SkelFrame:
            return ValueMap{{"animation", reader.readCachedString(stored.skelframe().animation())},
                            {"progress", stored.skelframe().progress()},
                            {"loop", stored.skelframe().loop()}};
        case BakeAnimation: {
            const auto& animation = stored.bakeanimation();
            return ValueVector{animation.animationname(), animation.time(), animation.loop()};
        }
        case PolygonVerts: {
            ValueVector vertices;
            for (const auto& vertex : stored.polygonverts().verts()) vertices.emplace_back(listOf(vertex));
            return vertices;
        }
        default: return {};
    }
}

std::vector<float> VUZNodePropertyHelper::numbersOf(VUZNodeProperty::PropertyType type, const Value& value) {
    using enum VUZNodeProperty::PropertyType;
    std::vector<float> numbers;
    const auto addPair = [&numbers](const Value& pair) {
        for (const Value& number : pair.asVector()) numbers.push_back(number.asFloat());
    };
    switch (type) {
        case Position:
        case Point:
        case ScaleLock:
        case FloatVar:
        case FloatXY: addPair(value); break;
        case Degrees: numbers.push_back(value.asFloat()); break;
        case PolygonVerts:
            for (const Value& vertex : value.asVector()) addPair(vertex);
            break;
        default: break;
    }
    return numbers;
}

}  // namespace sandove
