/*
 * Turns one stored protobuf value into the engine or sandove type that a property needs, and
 * judges whether its numbers can be kept. Conversion and judgement are separate: the parse methods
 * do not call `refusal`, so a caller that wants the bounds has to ask for them. Names are often
 * stored as indexes into the reader's string table, while positions and sizes are resolved against
 * the parent's container. Callbacks pass through `callbackOf` first and then, for blocks, through
 * the selector resolvers.
 */
#include "sandove/loaders/PropertyParser.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/EngineConfig.h"
#include "engine/particles/ParticleParams.h"
#include "engine/render/TextureCache.h"
#include "sandove/timeline/VUZSequence.h"

namespace sandove {

using namespace engine;

namespace {

/// The upper end of a sound parameter's range.
constexpr float kMaxSoundParameter = 100;

Vec2 convert(const SandoveInfo::Vec2& point) {
    return {point.x(), point.y()};
}

Color3B convert(const SandoveInfo::Color3& color) {
    return {static_cast<uint8_t>(color.r()), static_cast<uint8_t>(color.g()), static_cast<uint8_t>(color.b())};
}

Color4B convert(const SandoveInfo::Color4& color) {
    return {static_cast<uint8_t>(color.r()), static_cast<uint8_t>(color.g()), static_cast<uint8_t>(color.b()),
            static_cast<uint8_t>(color.a())};
}

// Keyframes are copied in stored order, without sorting. A curve with no keyframes still carries
// its two infinity settings.
KPS::AnimationCurveData convert(const SandoveInfo::AnimationCurveData& stored) {
    KPS::AnimationCurveData curve{{}, stored.preinfinity(), stored.postinfinity()};
    for (const auto& key : stored.keyframes()) {
        curve.keyframes.push_back({key.time(), key.value(), key.inslope(), key.outslope()});
    }
    return curve;
}

// Colour keys and alpha keys are separate lists with their own times, so their counts may differ
// and neither list can be indexed by the other.
KPS::GradientNEWData convert(const SandoveInfo::GradientNEWData& stored) {
    KPS::GradientNEWData gradient;
    for (const auto& key : stored.colorkeys()) {
        gradient.colorKeys.push_back({static_cast<uint16_t>(key.time()), convert(key.color())});
    }
    for (const auto& key : stored.alphakeys()) {
        gradient.alphaKeys.push_back({static_cast<uint16_t>(key.time()), static_cast<uint16_t>(key.alpha())});
    }
    return gradient;
}

/// The largest length, in points, that a scene may give a position, size or point, and the largest scale: far beyond
/// any screen, and far enough from a float's end that the sums and products down a tree of nodes stay finite.
constexpr float kMaxLength = 1e6f;
constexpr float kMaxScale = 1e4f;
/// The largest of any other number: a timeline that eases between two such numbers, past its ends by a fraction of the
/// way, stays finite, where one near a float's end would pass it and leave the node's angle infinite.
constexpr float kMaxNumber = 1e37f;

// The bound itself is allowed: with a most of 1e6, both 1e6 and -1e6 pass. An infinity fails,
// being larger than any finite bound.
bool within(float value, float most) {
    return std::fabs(value) <= most;  // false for NaN too
}

/// The most that a number of a property of that type may be, in either sign.
float mostOf(VUZNodeProperty::PropertyType type) {
    using enum VUZNodeProperty::PropertyType;
    // Types without a case, such as Degrees, Float and FloatXYZ, get the widest bound. A scale of
    // 12000 is thus refused as ScaleLock, but would pass as Float.
    switch (type) {
        case Position:
        case Size:
        case Point:
        case PointLock:
        case FloatScale:
        case PolygonVerts: return kMaxLength;
        case ScaleLock: return kMaxScale;
        default: return kMaxNumber;
    }
}

/// The most of each number of an emitter's pair of that name, in either sign, or 0 for a name that no pair has. A
/// particle lives no longer than the longest timeline, and one that moves for all its life at the most speed and
/// acceleration stays finite; an angle, spin or turn may be any number, as a node's.
float mostOfParticlePair(std::string_view property) {
    // Here 0 means "no bound of its own", not "only zero allowed"; refusalOfNumbers then falls
    // back to the bound of the type.
    if (!engine::ParticleParams::findPair(property)) return 0;
    if (property == "life") return VUZSequence::kLongestDuration;
    if (property == "angle" || property == "startSpin" || property == "endSpin" || property == "rotatePerSecond")
        return kMaxNumber;
    return kMaxLength;
}

}  // namespace

float mostOfParticleSetting(std::string_view setting) {
    if (setting == "InitialModuleLifetime") return VUZSequence::kLongestDuration;
    static constexpr std::string_view kLengths[] = {"ShapeModuleRadius",         "ShapeModuleLength",
                                                    "ShapeModuleBoxX",           "ShapeModuleBoxY",
                                                    "ShapeModuleBoxZ",           "InitialModuleSpeed",
                                                    "InitialModuleSize",         "VelocityModuleXCurve",
                                                    "VelocityModuleYCurve",      "VelocityModuleZCurve",
                                                    "ClampVelocityModuleXCurve", "ClampVelocityModuleYCurve",
                                                    "ClampVelocityModuleZCurve", "ClampVelocityModuleMagnitude",
                                                    "ForceModuleXCurve",         "ForceModuleYCurve",
                                                    "ForceModuleZCurve"};
    // Names have to match exactly. "ShapeModuleRadius" gives 1e6, while a name outside the list
    // gives 0, which tells the caller that no bound is set here.
    return std::ranges::find(kLengths, setting) != std::end(kLengths) ? kMaxLength : 0;
}

std::optional<std::string> refusalOfNumbers(VUZNodeProperty::PropertyType type, std::span<const float> numbers,
                                            std::string_view property) {
    using enum VUZNodeProperty::PropertyType;
    // The property name counts only for the two types in which an emitter's pairs arrive. A
    // FloatVar named "life" is held to the longest timeline and one named "angle" to 1e37; a Point
    // whose name is no pair's gets 0 here and so falls back to the 1e6 of its type.
    const float particle = type == FloatVar || type == Point ? mostOfParticlePair(property) : 0;
    const float most = particle ? particle : mostOf(type);
    // An empty list passes, as there is no number in it to fail.
    if (std::ranges::all_of(numbers, [most](float v) { return within(v, most); })) return std::nullopt;
    // The text lists all the numbers that were checked, not just the one that failed.
    return fmt::format("{}", fmt::join(numbers, ", "));
}

std::optional<std::string> PropertyParser::refusal(VUZNodeProperty::PropertyType type,
                                                   std::string_view property) const {
    using enum VUZNodeProperty::PropertyType;
    const SandoveInfo::Value& stored = _value;
    // The braced list lives until the call that receives it ends, so the span made from it is
    // valid throughout the check. The result owns its text and may outlive both.
    const auto check = [type, property](std::initializer_list<float> values) {
        return refusalOfNumbers(type, {values.begin(), values.size()}, property);
    };
    switch (type) {
        case Position: {
            // Both forms are checked, since units and container can turn a modest stored number
            // into a huge position, and a stored number out of range is refused even if its
            // position would be in range.
            const engine::Vec2 at = parsePropTypePosition();
            return check({stored.position().x(), stored.position().y(), at.x, at.y});
        }
        case Size: {
            const engine::Size size = parsePropTypeSize();
            // The sign is tested on the resolved size, not on the stored numbers: a resolved -5 by
            // 10 is refused, 0 by 10 is not. NaN is not below 0, so it gets past this line and is
            // caught by the check that follows.
            if (size.width < 0 || size.height < 0) return fmt::format("{}, {}", size.width, size.height);
            return check({stored.size().width(), stored.size().height(), size.width, size.height});
        }
        case Point:
        case PointLock:
        case ScaleLock:
        case FloatXY:
        // All five types keep their numbers in the same vec2 field; `check` still bounds them by
        // type, so 20000 passes for Point and fails for ScaleLock.
        case FloatVar: return check({stored.vec2().x(), stored.vec2().y()});
        case FloatXYZ: return check({stored.vec3().x(), stored.vec3().y(), stored.vec3().z()});
        case FloatScale:
        case Degrees:
        case Float: return check({stored.floatvalue()});
        case PolygonVerts: {
            // Vertices are flattened to x, y, x, y, so that one pass judges them all and a single
            // bad coordinate refuses the whole polygon.
            std::vector<float> numbers;
            for (const auto& vertex : stored.polygonverts().verts())
                numbers.insert(numbers.end(), {vertex.x(), vertex.y()});
            return refusalOfNumbers(type, numbers);
        }
        // Types not listed above are not judged at all, so no refusal for them does not mean that
        // their numbers were checked.
        default: return std::nullopt;
    }
}

Vec2 PropertyParser::parsePropTypePosition() const {
    const auto& stored = _value.position();
    // The container size is asked for at the time of the call, so the result fits the parent as it
    // is then and does not follow later changes of its size.
    return getAbsolutePosition(
        1, {stored.x(), stored.y()}, static_cast<PositionReferenceCorner>(stored.referencecorner()),
        static_cast<PositionUnit>(stored.xunit()), static_cast<PositionUnit>(stored.yunit()), container());
}

Size PropertyParser::parsePropTypeSize() const {
    const auto& stored = _value.size();
    return getAbsoluteSize(1, {stored.width(), stored.height()}, static_cast<SizeUnit>(stored.widthunit()),
                           static_cast<SizeUnit>(stored.heightunit()), container());
}

Vec2 PropertyParser::parsePropTypePoint() const {
    return convert(_value.vec2());
}

Vec3 PropertyParser::parsePropTypeFloatXYZ() const {
    return {_value.vec3().x(), _value.vec3().y(), _value.vec3().z()};
}

std::vector<Vec2> PropertyParser::parsePropTypePolygonVerts() const {
    std::vector<Vec2> vertices;
    for (const auto& vertex : _value.polygonverts().verts()) vertices.push_back(convert(vertex));
    return vertices;
}

Color3B PropertyParser::parsePropTypeColor3() const {
    return convert(_value.color3());
}

Color4B PropertyParser::parsePropTypeColor4() const {
    return convert(_value.color4());
}

ColorVariance PropertyParser::parsePropTypeColor4FVar() const {
    const auto& c = _value.color4fvar();
    // The colour comes first and its variance second, each in the order r, g, b, a.
    return {{c.r(), c.g(), c.b(), c.a()}, {c.rvar(), c.gvar(), c.bvar(), c.avar()}};
}

BlendFunc PropertyParser::parsePropTypeBlendFunc() const {
    return {static_cast<GLenum>(_value.mode().src()), static_cast<GLenum>(_value.mode().dst())};
}

MaterialBall PropertyParser::parsePropTypeMaterialBall() const {
    const auto& stored = _value.materialball();
    return {stored.materialballpath(), {stored.params().begin(), stored.params().end()}};
}

SpriteFrame* PropertyParser::parsePropTypeSpriteFrame() const {
    const std::string& sheet = _reader.readCachedString(_value.spriteframe().sheetname());
    const std::string& frame = _reader.readCachedString(_value.spriteframe().framename());
    // An unnamed frame gives null without a lookup, even if a sheet is named.
    return frame.empty() ? nullptr : _reader.resolveFrame(frame, sheet, VUZReader::FrameUse::Property);
}

SpriteFrame* PropertyParser::parsePropTypeTexture2() const {
    const std::string& name = parsePropTypeString();
    // A texture property names no sheet, so the lookup gets an empty one, and a different use
    // tells the reader which kind of property is asking.
    return name.empty() ? nullptr : _reader.resolveFrame(name, "", VUZReader::FrameUse::Texture);
}

Texture* PropertyParser::parsePropTypeTexture() const {
    const std::string path = _reader.getVUZRootPath() + parsePropTypeString();
    return path.empty() ? nullptr : TextureCache::getInstance()->addImage(path);
}

std::vector<FramePath> PropertyParser::parsePropTypeFrameSet() const {
    std::vector<FramePath> paths;
    for (const auto& stored : _value.frameset().frames()) {
        const std::string& sheet = _reader.readCachedString(stored.sheetname());
        const std::string& frame = _reader.readCachedString(stored.framename());
        // Each stored frame adds one path, so positions in the list match the stored ones. With
        // root "res/" and frame "a.png", no sheet gives "res/a.png" and false, while a sheet gives
        // "a.png" and true. An empty name, or the setting that ignores scene paths, keeps the name
        // as stored and loads no sheet.
        if (frame.empty() || EngineConfig::getIgnoreScenePath()) {
            paths.push_back({frame, false});
        } else if (sheet.empty()) {
            paths.push_back({_reader.getVUZRootPath() + frame, false});
        } else {
            // The sheet is loaded here because the path keeps only the frame's name and the flag,
            // not the sheet that it came from.
            _reader.loadSpriteSheet(sheet);
            paths.push_back({frame, true});
        }
    }
    return paths;
}

ValueMap PropertyParser::parsePropTypeSpriteFrameI18n() const {
    ValueMap frames;
    for (const auto& [language, frame] : _value.spriteframei18n().value()) {
        // The order within the pair matters, since both entries are plain strings: the sheet comes
        // first, then the frame.
        frames[language] =
            ValueVector{_reader.readCachedString(frame.sheetname()), _reader.readCachedString(frame.framename())};
    }
    return frames;
}

LocalizationModel PropertyParser::parsePropTypeLocalization() const {
    const auto& stored = _value.localization();
    return {stored.enable(), stored.usecustomfile(), stored.customfilepath(), stored.key()};
}

LocalizationModelV2 PropertyParser::parsePropTypeLocalizationV2() const {
    const auto& stored = _value.localizationv2();
    return {stored.enable(), stored.lanfile(), stored.lankey()};
}

LocalizationFonts PropertyParser::parsePropTypeFontI18n() const {
    LocalizationFonts fonts{_value.fonti18n().enable(), {}};
    for (const auto& [language, font] : _value.fonti18n().value()) {
        // The stored font is an index into the string table, and the name found there goes through
        // the reader's merged fonts before it is kept. The enable flag is kept even when no
        // language has a font.
        fonts.fonts[language] = _reader.getMergedFont(_reader.readCachedString(font));
    }
    return fonts;
}

FontOptConfig PropertyParser::parsePropTypeFontOptConfig() const {
    const auto& stored = _value.fontoptconfig();
    return {.fontTTF = stored.fontttf(),
            .fontColor = convert(stored.fontcolor()),
            .fontSize = stored.fontsize(),
            .outlineColor = convert(stored.outlinecolor()),
            .outlineSize = stored.outlinesize()};
}

std::optional<CallbacksData> PropertyParser::callbackOf(int selectorName, int targetType) const {
    const std::string& name = _reader.readCachedString(selectorName);
    Ref* target = _reader.getTarget(targetType);
    // Both are required before any resolver is asked, so resolvers called from this class get a
    // non-null target and a non-empty name.
    if (!target || name.empty()) return std::nullopt;
    return CallbacksData{name, target};
}

std::optional<BlockData> PropertyParser::parsePropTypeBlock() const {
    const auto callback = callbackOf(_value.block().selectorname(), _value.block().targettype());
    if (!callback) return std::nullopt;
    // Menu items and controls differ in the resolver method that is asked, and so in the
    // selector's type. If neither the target nor the reader's resolver knows the name, the whole
    // block is dropped, so a block that is returned has both a selector and a target.
    const auto selector = resolveSelector(_reader, *callback, &VUZSelectorResolver::onResolveVUZMenuItemSelector);
    if (!selector) return std::nullopt;
    return BlockData{selector, callback->target};
}

std::optional<BlockControlData> PropertyParser::parsePropTypeBlockControl() const {
    const auto& stored = _value.block_control();
    const auto callback = callbackOf(stored.selectorname(), stored.targettype());
    if (!callback) return std::nullopt;
    const auto selector = resolveSelector(_reader, *callback, &VUZSelectorResolver::onResolveVUZControlSelector);
    if (!selector) return std::nullopt;
    // Unlike BlockData, this also carries the events that fire the selector and the callback's
    // name.
    return BlockControlData{selector, callback->target, static_cast<Control::EventType>(stored.controlevents()),
                            callback->name};
}

std::optional<CallbacksData> PropertyParser::parsePropTypeCallbacks() const {
    // No selector is looked up here: the name is handed on with its target, so a name that nothing
    // can resolve is not noticed at this point.
    return callbackOf(_value.callbacks().selectorname(), _value.callbacks().targettype());
}

WiseEventData PropertyParser::parsePropTypeWise() const {
    const auto& stored = _value.wise();
    WiseEventData event{stored.bnkfile(), stored.eventname(), {}, stored.force()};
    // An event without a name returns before its parameters are read, but still carries its bank
    // file and force flag.
    if (event.eventName.empty()) return event;
    for (const auto& storedParameter : stored.params()) {
        vuzprotocol::AudioParam& parameter = event.params.emplace_back();
        parameter.name = storedParameter.key();
        parameter.value = storedParameter.value();
        // The maximum is the same for all parameters and is not stored in the scene: a stored 40
        // becomes 40 with a maximum of 100. The value itself is copied unclamped.
        parameter.maxValue = kMaxSoundParameter;
    }
    return event;
}

AnimationFrame PropertyParser::parsePropTypeSkelFrame() const {
    const auto& stored = _value.skelframe();
    // The animation is an index into the string table here, whereas parsePropTypeBakeAnimation
    // finds the name in the value itself. The second field also differs: progress here, time
    // there.
    return {_reader.readCachedString(stored.animation()), stored.progress(), stored.loop()};
}

AnimationFrame PropertyParser::parsePropTypeBakeAnimation() const {
    const auto& stored = _value.bakeanimation();
    return {stored.animationname(), stored.time(), stored.loop()};
}

KPS::MinMaxCurveData PropertyParser::parsePropTypeMinMaxCurveData() const {
    const auto& stored = _value.minmaxcurvedata();
    // Both curves are converted whatever the state says, so a curve that is not stored arrives
    // without keyframes.
    return {stored.minmaxstate(), stored.scalar(), convert(stored.mincurve()), convert(stored.maxcurve())};
}

KPS::MinMaxGradientData PropertyParser::parsePropTypeMinMaxGradientData() const {
    // The fields are filled by position, and the two gradients share a type, as the two colours
    // do. Swapping a pair would still compile, so keep this order in step with the struct: the max
    // gradient leads its pair, the min colour leads the other.
    const auto& stored = _value.minmaxgradientdata();
    return {convert(stored.maxgradient()), convert(stored.mingradient()), convert(stored.mincolor()),
            convert(stored.maxcolor()), stored.minmaxstate()};
}

KPS::EmissionData PropertyParser::parsePropTypeEmissionData() const {
    KPS::EmissionData emission;
    // Bursts keep their stored order, and no bursts give an empty emission.
    for (const auto& burst : _value.emissiondata().bursts()) {
        emission.bursts.push_back({burst.time(), static_cast<uint16_t>(burst.count())});
    }
    return emission;
}

}  // namespace sandove
