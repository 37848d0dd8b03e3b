#include <fmt/format.h>
#include "base/Log.h"

#include "engine/render/SpriteFrame.h"
#include "sandove/loaders/NodeLoader.h"
#include "sandove/loaders/PropertyParser.h"
#include "sandove/reader/VUZFile.h"
#include "sandove/timeline/KeyframeSteps.h"
#include "sandove/timeline/VUZNodePropertyHelper.h"

namespace sandove {

using engine::Node;
using VUZNodeProperty::PropertyType;

namespace {

/// The custom properties that a scene's root has, which are those that a scene that embeds it may set. It is the root's
/// user object until the load ends.
struct DeclaredProperties : engine::Ref {
    std::set<std::string> names;
};

void declare(Node& root, const std::string& name) {
    if (!dynamic_cast<DeclaredProperties*>(root.getUserObject()))
        root.setUserObject(engine::makeRef<DeclaredProperties>());
    static_cast<DeclaredProperties*>(root.getUserObject())->names.insert(name);
}

bool declares(const Node& root, const std::string& name) {
    const auto* declared = dynamic_cast<DeclaredProperties*>(root.getUserObject());
    return declared && declared->names.contains(name);
}

/// Properties of other types stay as the last timeline left them.
bool hasBaseValue(PropertyType type) {
    using enum PropertyType;
    constexpr std::array kTypes = {Position, ScaleLock, Degrees,   Check,  SpriteFrame,    Byte,
                                   Color3,   Text,      SkelFrame, Color4, SeparatorCheck, PolygonVerts};
    return std::ranges::count(kTypes, type) > 0;
}

void recordBaseValue(const NodeLoader::Property& property, PropertyType type, const SandoveInfo::Value& stored) {
    VUZReader& reader = property.reader;
    if (!hasBaseValue(type) || !reader.getAnimatedProperties().contains(property.name)) return;

    VUZAnimationManager& player = *reader.getAnimationManager();
    engine::Value value = VUZNodePropertyHelper::assignProtobufToValue(reader, type, stored, true);
    if (type == PropertyType::SpriteFrame) {
        const std::string sheet = elementOf(value, 0).asString();
        if (const std::string frame = elementOf(value, 1).asString(); !frame.empty()) {
            player.setObject(reader.resolveFrame(frame, sheet, VUZReader::FrameUse::Property), property.node,
                             property.name);
            player.addSpriteFrameForNode(property.node, property.name, frame, sheet);
        }
    }
    player.setBaseValue(std::move(value), property.node, property.name);
}

}  // namespace

engine::ValueMap NodeLoader::parseProperties(Node* node, Node* parent, VUZReader& reader,
                                             const SandoveInfo::Node& record) {
    engine::ValueMap custom;
    for (const SandoveInfo::Property& stored : record.properties()) {
        handleProperties({reader.readCachedString(stored.name()), node, parent, reader, custom, &record}, stored, true,
                         record);
    }
    for (const SandoveInfo::Property& stored : record.customproperties()) {
        const std::string& name = reader.readCachedString(stored.name());
        const auto* holder = dynamic_cast<VUZFile*>(node);
        Node* subScene = holder ? holder->getVUZFileNode() : nullptr;
        if (!holder && node == reader.getAnimationManager()->getRootNode()) declare(*node, name);
        handleProperties({name, subScene ? subScene : node, parent, reader, custom, &record}, stored,
                         !subScene || declares(*subScene, name), record);
    }
    return custom;
}

void NodeLoader::handleProperties(const Property& property, const SandoveInfo::Property& stored, bool apply,
                                  const SandoveInfo::Node& record) {
    VUZReader& reader = property.reader;
    const auto type = static_cast<PropertyType>(stored.type());
    const SandoveInfo::Value& value = stored.value();
    const PropertyParser parser(reader, property.parent, value);
    if (const auto refused = parser.refusal(type, property.name)) {
        base::logWarning("The property {} of {} gives {}, which no node can take; it keeps what it had", property.name,
                         reader.whereIs(record), *refused);
        return;
    }
    recordBaseValue(property, type, value);

    const auto give = [&](auto handler, const auto&... converted) {
        if (apply) (this->*handler)(property, converted...);
    };
    const auto parsePropTypeVUZFile = [&] {
        return reader.readSubScene(parser.parsePropTypeString(), property.parent,
                                   reader.readCachedString(record.tesmorkey()));
    };

    using Type = PropertyType;
    using To = NodeLoader;
    switch (type) {
        case Type::Position: return give(&To::onHandlePropTypePosition, parser.parsePropTypePosition());
        case Type::Size: return give(&To::onHandlePropTypeSize, parser.parsePropTypeSize());
        case Type::Point: return give(&To::onHandlePropTypePoint, parser.parsePropTypePoint());
        case Type::PointLock: return give(&To::onHandlePropTypePointLock, parser.parsePropTypePoint());
        case Type::ScaleLock: return give(&To::onHandlePropTypeScaleLock, parser.parsePropTypePoint());
        case Type::FloatXY: return give(&To::onHandlePropTypeFloatXY, parser.parsePropTypePoint());
        case Type::FloatVar: return give(&To::onHandlePropTypeFloatVar, parser.parsePropTypePoint());
        case Type::FloatXYZ: return give(&To::onHandlePropTypeFloatXYZ, parser.parsePropTypeFloatXYZ());
        case Type::Degrees: return give(&To::onHandlePropTypeDegrees, value.floatvalue());
        case Type::Float: return give(&To::onHandlePropTypeFloat, value.floatvalue());
        case Type::FloatScale: return give(&To::onHandlePropTypeFloatScale, value.floatvalue());
        case Type::Animation:
        case Type::Integer: return give(&To::onHandlePropTypeInteger, value.intvalue());
        case Type::IntegerLabeled: return give(&To::onHandlePropTypeIntegerLabeled, value.intvalue());
        case Type::Percent: return give(&To::onHandlePropTypePercent, value.percent().percentvalue());
        case Type::ToggleGroup: return give(&To::onHandlePropTypeToggleGroup, value.togglegroupvalue());
        case Type::Byte: return give(&To::onHandlePropTypeByte, static_cast<uint8_t>(value.intvalue()));
        case Type::Check: return give(&To::onHandlePropTypeCheck, value.boolvalue());
        case Type::SeparatorCheck: return give(&To::onHandlePropTypeSeparatorCheck, value.boolvalue());
        case Type::Flip: return give(&To::onHandlePropTypeFlip, value.flip().flipx(), value.flip().flipy());
        case Type::Color3: return give(&To::onHandlePropTypeColor3, parser.parsePropTypeColor3());
        case Type::Color4: return give(&To::onHandlePropTypeColor4, parser.parsePropTypeColor4());
        case Type::Color4FVar: return give(&To::onHandlePropTypeColor4FVar, parser.parsePropTypeColor4FVar());
        case Type::BlendFunc: return give(&To::onHandlePropTypeBlendFunc, parser.parsePropTypeBlendFunc());
        case Type::SpriteFrame: return give(&To::onHandlePropTypeSpriteFrame, parser.parsePropTypeSpriteFrame());
        case Type::FrameSet: return give(&To::onHandlePropTypeFrameSet, parser.parsePropTypeFrameSet());
        case Type::SpriteFrameI18n:
            return give(&To::onHandlePropTypeSpriteFrameI18n, parser.parsePropTypeSpriteFrameI18n());
        case Type::MaterialBall: return give(&To::onHandlePropTypeMaterialBall, parser.parsePropTypeMaterialBall());
        case Type::FntFile: return give(&To::onHandlePropTypeFntFile, parser.parsePropTypeFntFile());
        case Type::FontI18n: return give(&To::onHandlePropTypeFontI18n, parser.parsePropTypeFontI18n());
        case Type::FontOptConfig: return give(&To::onHandlePropTypeFontOptConfig, parser.parsePropTypeFontOptConfig());
        case Type::Localization: return give(&To::onHandlePropTypeLocalization, parser.parsePropTypeLocalization());
        case Type::LocalizationV2:
            return give(&To::onHandlePropTypeLocalizationV2, parser.parsePropTypeLocalizationV2());
        case Type::Block: return give(&To::onHandlePropTypeBlock, parser.parsePropTypeBlock());
        case Type::Callbacks: return give(&To::onHandlePropTypeCallbacks, parser.parsePropTypeCallbacks());
        case Type::Wise: return give(&To::onHandlePropTypeWise, parser.parsePropTypeWise());
        case Type::SkelFrame: return give(&To::onHandlePropTypeSkelFrame, parser.parsePropTypeSkelFrame());
        case Type::BakeAnimation: return give(&To::onHandlePropTypeBakeAnimation, parser.parsePropTypeBakeAnimation());
        case Type::PolygonVerts: return give(&To::onHandlePropTypePolygonVerts, parser.parsePropTypePolygonVerts());
        case Type::MinMaxCurveData:
            return give(&To::onHandlePropTypeMinMaxCurveData, parser.parsePropTypeMinMaxCurveData());
        case Type::MinMaxGradientData:
            return give(&To::onHandlePropTypeMinMaxGradientData, parser.parsePropTypeMinMaxGradientData());
        case Type::EmissionData: return give(&To::onHandlePropTypeEmissionData, parser.parsePropTypeEmissionData());
        case Type::SpineSkin: return give(&To::onHandlePropTypeSpineSkin, value.stringvalue());
        case Type::VUZFile: return give(&To::onHandlePropTypeVUZFile, parsePropTypeVUZFile());
        case Type::String: return give(&To::onHandlePropTypeString, parser.parsePropTypeString());
        case Type::Text: return give(&To::onHandlePropTypeText, parser.parsePropTypeString());
        case Type::FontTTF: return give(&To::onHandlePropTypeFontTTF, parser.parsePropTypeString());
        case Type::MaterialFile: return give(&To::onHandlePropTypeMaterialFile, parser.parsePropTypeString());
        case Type::VideoFile: return give(&To::onHandlePropTypeVideoFile, parser.parsePropTypeString());
        case Type::SpineSkel: return give(&To::onHandlePropTypeSpineSkel, parser.parsePropTypeString());
        case Type::SpineAtlas: return give(&To::onHandlePropTypeSpineAtlas, parser.parsePropTypeString());
        case Type::BakeDataFile: return give(&To::onHandlePropTypeBakeDataFile, parser.parsePropTypeString());
        case Type::PbVertsFile: return give(&To::onHandlePropTypePbVertsFile, parser.parsePropTypeString());
        case Type::PolygonFile: return give(&To::onHandlePropTypePolygonFile, parser.parsePropTypeString());
        case Type::Texture:
            if (auto* frame = parser.parsePropTypeTexture2()) return give(&To::onHandlePropTypeSpriteFrame, frame);
            return give(&To::onHandlePropTypeTexture, parser.parsePropTypeTexture());
        case Type::BlockControl:
            if (const auto block = parser.parsePropTypeBlockControl()) give(&To::onHandlePropTypeBlockControl, *block);
            return;
        case Type::TableviewVuzFile:
            return give(&To::onHandlePropTypeTableviewVuzFile,
                        std::vector{parsePropTypeVUZFile(), parsePropTypeVUZFile(), parsePropTypeVUZFile()});
        case Type::TargetLanguages:
        case Type::FontStroke: return;
        case Type::TimelineEvent: break;
    }
    throw SceneError(fmt::format("文件【{}】tesmorName【{}】无法解析的属性类型【{}】",
                                 reader.getAnimationManager()->getVUZFileName(),
                                 reader.readCachedString(record.tesmorname()), stored.type()));
}

}  // namespace sandove
