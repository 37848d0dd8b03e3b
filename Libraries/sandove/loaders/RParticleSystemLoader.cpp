/*
 * Turns typed property values from a scene into setter calls on a particle node. Most handlers
 * pass their value to applyFromTable, which looks the setter up by property name and calls it only
 * if the value has the type stored beside that setter; a value without a match goes on to the same
 * handler of NodeLoader. Floats and curves must first get through keptWithin, which can drop a
 * value before the lookup. Frame, texture and blend handlers compare a single name and call the
 * node directly. The table is built on first use, is shared by all calls and does not change
 * afterwards.
 */
#include "sandove/loaders/RParticleSystemLoader.h"

#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <typeindex>

#include "base/Log.h"
#include "particles/core/ColorRGBA32.h"
#include "particles/modules/UVModule.h"
#include "particles/system/ParticleSceneValues.h"
#include "particles/system/RParticleSystem.h"
#include "sandove/loaders/PropertyParser.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

namespace {

using KPS::RParticleSystem;

/// A setter of one value type, called with the value behind an untyped pointer.
struct Accessor {
    // Compared with the type of the incoming value before set runs. It is what makes the cast from
    // const void* valid, so both members have to come from the same T, as they do in the two
    // factories.
    std::type_index type;
    std::function<void(RParticleSystem&, const void*)> set;

    // T is spelled out by the caller while Arg is deduced from the setter, so setters taking T and
    // setters taking const T& both fit, and the entry is stored under plain T either way. The only
    // demand is that a const T can be passed as Arg.
    template <class T, class Arg>
    static Accessor New(void (RParticleSystem::*setter)(Arg)) {
        // The lambda holds just the member pointer, so an entry belongs to no particular node; the
        // node comes in with each call. The cast is defined only if the pointer leads to a T,
        // which the caller has to check against type.
        return {typeid(T), [setter](RParticleSystem& system, const void* value) {
                    (system.*setter)(*static_cast<const T*>(value));
                }};
    }
    // The same for setters declared in Node. A pointer to a member of Node is not converted to one
    // of RParticleSystem while Arg is being deduced, so New would not accept these setters.
    template <class T, class Arg>
    static Accessor NewNode(void (engine::Node::*setter)(Arg)) {
        return {typeid(T), [setter](RParticleSystem& system, const void* value) {
                    (system.*setter)(*static_cast<const T*>(value));
                }};
    }
};

using Setters = std::map<std::string, Accessor, std::less<>>;

// Keys are matched exactly, case included: "useMaterialFile" starts with a small letter,
// "MaterialFile" does not. The type given to New decides which handlers can reach an entry, since
// each handler passes values of its own type: a Curve entry is reached from the curve handler and
// not from the float one. A new setting of a type already in use needs only a line here; a new
// type also needs a handler that passes it to applyFromTable.
Setters makeSetters() {
    using R = RParticleSystem;
    using Curve = KPS::MinMaxCurveData;
    using Gradient = KPS::MinMaxGradientData;
    const std::pair<const char*, Accessor> entries[] = {
        {"PositionZ", Accessor::NewNode<float>(&engine::Node::setPositionZ)},
        {"LengthInSec", Accessor::New<float>(&R::setLengthInSec)},
        {"StartDelay", Accessor::New<float>(&R::setStartDelay)},
        {"Speed", Accessor::New<float>(&R::setSpeed)},
        {"InitialModuleGravityModifier", Accessor::New<float>(&R::setInitialModuleGravityModifier)},
        {"InitialModuleInheritVelocity", Accessor::New<float>(&R::setInitialModuleInheritVelocity)},
        {"ShapeModuleRadius", Accessor::New<float>(&R::setShapeModuleRadius)},
        {"ShapeModuleRadiusThickness", Accessor::New<float>(&R::setShapeModuleRadiusThickness)},
        {"ShapeModuleSpreadSpaceThickness", Accessor::New<float>(&R::setShapeModuleSpreadSpaceThickness)},
        {"ShapeModuleAngle", Accessor::New<float>(&R::setShapeModuleAngle)},
        {"ShapeModuleLength", Accessor::New<float>(&R::setShapeModuleLength)},
        {"ShapeModuleArc", Accessor::New<float>(&R::setShapeModuleArc)},
        {"ShapeModuleBoxX", Accessor::New<float>(&R::setShapeModuleBoxX)},
        {"ShapeModuleBoxY", Accessor::New<float>(&R::setShapeModuleBoxY)},
        {"ShapeModuleBoxZ", Accessor::New<float>(&R::setShapeModuleBoxZ)},
        {"ClampVelocityModuleDampen", Accessor::New<float>(&R::setClampVelocityModuleDampen)},
        {"ExternalForcesModuleMultiplier", Accessor::New<float>(&R::setExternalForcesModuleMultiplier)},
        {"UVModuleCycles", Accessor::New<float>(&R::setUVModuleCycles)},
        {"RendererScale", Accessor::New<float>(&R::setRendererScale)},
        {"RendererMaxParticleSize", Accessor::New<float>(&R::setRendererMaxParticleSize)},
        {"RendererCameraVelocityScale", Accessor::New<float>(&R::setRendererCameraVelocityScale)},
        {"RendererVelocityScale", Accessor::New<float>(&R::setRendererVelocityScale)},
        {"RendererLengthScale", Accessor::New<float>(&R::setRendererLengthScale)},
        {"RendererSortingFudge", Accessor::New<float>(&R::setRendererSortingFudge)},
        {"RendererNormalDirection", Accessor::New<float>(&R::setRendererNormalDirection)},
        {"Rotation3D", Accessor::NewNode<engine::Vec3>(&engine::Node::setRotation3D)},
        {"RandomSeed", Accessor::New<uint32_t>(&R::setRandomSeed)},
        {"Looping", Accessor::New<bool>(&R::setLooping)},
        {"Prewarm", Accessor::New<bool>(&R::setPrewarm)},
        {"PlayOnAwake", Accessor::New<bool>(&R::setPlayOnAwake)},
        {"UseLocalSpace", Accessor::New<bool>(&R::setUseLocalSpace)},
        {"EmissionModuleEnabled", Accessor::New<bool>(&R::setEmissionModuleEnabled)},
        {"ShapeModuleEnabled", Accessor::New<bool>(&R::setShapeModuleEnabled)},
        {"ShapeModuleBurstSpread", Accessor::New<bool>(&R::setShapeModuleBurstSpread)},
        {"ShapeModuleRandomDirection", Accessor::New<bool>(&R::setShapeModuleRandomDirection)},
        {"VelocityModuleEnabled", Accessor::New<bool>(&R::setVelocityModuleEnabled)},
        {"VelocityModuleInWorldSpace", Accessor::New<bool>(&R::setVelocityModuleInWorldSpace)},
        {"ClampVelocityModuleEnabled", Accessor::New<bool>(&R::setClampVelocityModuleEnabled)},
        {"ClampVelocityModuleInWorldSpace", Accessor::New<bool>(&R::setClampVelocityModuleInWorldSpace)},
        {"ClampVelocityModuleSeparateAxis", Accessor::New<bool>(&R::setClampVelocityModuleSeparateAxis)},
        {"ClampVelocityModuleMultiplyDragByParticleSize",
         Accessor::New<bool>(&R::setClampVelocityModuleMultiplyDragByParticleSize)},
        {"ClampVelocityModuleMultiplyDragByParticleVelocity",
         Accessor::New<bool>(&R::setClampVelocityModuleMultiplyDragByParticleVelocity)},
        {"ForceModuleEnabled", Accessor::New<bool>(&R::setForceModuleEnabled)},
        {"ForceModuleInWorldSpace", Accessor::New<bool>(&R::setForceModuleInWorldSpace)},
        {"ForceModuleRandomizePerFrame", Accessor::New<bool>(&R::setForceModuleRandomizePerFrame)},
        {"ColorModuleEnabled", Accessor::New<bool>(&R::setColorModuleEnabled)},
        {"ColorBySpeedModuleEnabled", Accessor::New<bool>(&R::setColorBySpeedModuleEnabled)},
        {"SizeModuleEnabled", Accessor::New<bool>(&R::setSizeModuleEnabled)},
        {"SizeBySpeedModuleEnabled", Accessor::New<bool>(&R::setSizeBySpeedModuleEnabled)},
        {"RotationModuleEnabled", Accessor::New<bool>(&R::setRotationModuleEnabled)},
        {"RotationBySpeedModuleEnabled", Accessor::New<bool>(&R::setRotationBySpeedModuleEnabled)},
        {"ExternalForcesModuleEnabled", Accessor::New<bool>(&R::setExternalForcesModuleEnabled)},
        {"SubEmitterModuleEnabled", Accessor::New<bool>(&R::setSubEmitterModuleEnabled)},
        {"SubEmitterModuleInheritColor", Accessor::New<bool>(&R::setSubEmitterModuleInheritColor)},
        {"SubEmitterModuleInheritSize", Accessor::New<bool>(&R::setSubEmitterModuleInheritSize)},
        {"SubEmitterModuleInheritRotation", Accessor::New<bool>(&R::setSubEmitterModuleInheritRotation)},
        {"SubEmitterModuleInheritLifetime", Accessor::New<bool>(&R::setSubEmitterModuleInheritLifetime)},
        {"SubEmitterModuleInheritDuration", Accessor::New<bool>(&R::setSubEmitterModuleInheritDuration)},
        {"UVModuleEnabled", Accessor::New<bool>(&R::setUVModuleEnabled)},
        {"UVModuleRandomRow", Accessor::New<bool>(&R::setUVModuleRandomRow)},
        {"RendererOrthographic", Accessor::New<bool>(&R::setRendererOrthographic)},
        {"useMaterialFile", Accessor::New<bool>(&R::setUseMaterialFile)},
        {"ScalingMode", Accessor::New<int32_t>(&R::setScalingMode)},
        {"InitialModuleMaxNumParticles", Accessor::New<int32_t>(&R::setInitialModuleMaxNumParticles)},
        {"EmissionModuleType", Accessor::New<int32_t>(&R::setEmissionModuleType)},
        {"ShapeModuleType", Accessor::New<int32_t>(&R::setShapeModuleType)},
        {"SubEmitterModuleSubEmitterType", Accessor::New<int32_t>(&R::setSubEmitterModuleSubEmitterType)},
        {"UVModuleTilesX", Accessor::New<int32_t>(&R::setUVModuleTilesX)},
        {"UVModuleTilesY", Accessor::New<int32_t>(&R::setUVModuleTilesY)},
        {"UVModuleAnimationType", Accessor::New<int32_t>(&R::setUVModuleAnimationType)},
        {"UVModuleRowIndex", Accessor::New<int32_t>(&R::setUVModuleRowIndex)},
        {"UVModuleMode", Accessor::New<int32_t>(&R::setUVModuleMode)},
        {"UVModuleFrameStartIndex", Accessor::New<int32_t>(&R::setUVModuleFrameStartIndex)},
        {"UVModuleFrameEndIndex", Accessor::New<int32_t>(&R::setUVModuleFrameEndIndex)},
        {"UVModuleFrameCount", Accessor::New<int32_t>(&R::setUVModuleFrameCount)},
        {"RendererRenderMode", Accessor::New<int32_t>(&R::setRendererRenderMode)},
        {"RendererSortMode", Accessor::New<int32_t>(&R::setRendererSortMode)},
        {"InitialModuleLifetime", Accessor::New<Curve>(&R::setInitialModuleLifetime)},
        {"InitialModuleSpeed", Accessor::New<Curve>(&R::setInitialModuleSpeed)},
        {"InitialModuleSize", Accessor::New<Curve>(&R::setInitialModuleSize)},
        {"InitialModuleRotation", Accessor::New<Curve>(&R::setInitialModuleRotation)},
        {"EmissionModuleRate", Accessor::New<Curve>(&R::setEmissionModuleRate)},
        {"VelocityModuleXCurve", Accessor::New<Curve>(&R::setVelocityModuleXCurve)},
        {"VelocityModuleYCurve", Accessor::New<Curve>(&R::setVelocityModuleYCurve)},
        {"VelocityModuleZCurve", Accessor::New<Curve>(&R::setVelocityModuleZCurve)},
        {"ClampVelocityModuleXCurve", Accessor::New<Curve>(&R::setClampVelocityModuleXCurve)},
        {"ClampVelocityModuleYCurve", Accessor::New<Curve>(&R::setClampVelocityModuleYCurve)},
        {"ClampVelocityModuleZCurve", Accessor::New<Curve>(&R::setClampVelocityModuleZCurve)},
        {"ClampVelocityModuleMagnitude", Accessor::New<Curve>(&R::setClampVelocityModuleMagnitude)},
        {"ClampVelocityModuleDrag", Accessor::New<Curve>(&R::setClampVelocityModuleDrag)},
        {"ForceModuleXCurve", Accessor::New<Curve>(&R::setForceModuleXCurve)},
        {"ForceModuleYCurve", Accessor::New<Curve>(&R::setForceModuleYCurve)},
        {"ForceModuleZCurve", Accessor::New<Curve>(&R::setForceModuleZCurve)},
        {"SizeModuleCurve", Accessor::New<Curve>(&R::setSizeModuleCurve)},
        {"SizeBySpeedModuleCurve", Accessor::New<Curve>(&R::setSizeBySpeedModuleCurve)},
        {"RotationModuleRate", Accessor::New<Curve>(&R::setRotationModuleRate)},
        {"RotationBySpeedModuleCurve", Accessor::New<Curve>(&R::setRotationBySpeedModuleCurve)},
        {"UVModuleCurve", Accessor::New<Curve>(&R::setUVModuleCurve)},
        {"InitialModuleColor", Accessor::New<Gradient>(&R::setInitialModuleColor)},
        {"ColorModuleGradient", Accessor::New<Gradient>(&R::setColorModuleGradient)},
        {"ColorBySpeedModuleGradient", Accessor::New<Gradient>(&R::setColorBySpeedModuleGradient)},
        {"EmissionModuleBurst", Accessor::New<KPS::EmissionData>(&R::setEmissionModuleBurstData)},
        {"ColorBySpeedModuleRange", Accessor::New<KPS::Vector2f>(&R::setColorBySpeedModuleRange)},
        {"SizeBySpeedModuleRange", Accessor::New<KPS::Vector2f>(&R::setSizeBySpeedModuleRange)},
        {"RotationBySpeedModuleRange", Accessor::New<KPS::Vector2f>(&R::setRotationBySpeedModuleRange)},
        {"UVModuleFrameNamePrefix", Accessor::New<std::string>(&R::setUVModuleFrameNamePrefix)},
        {"MaterialFile", Accessor::New<std::string>(&R::setMaterialFile)},
    };
    Setters setters;
    // Accessor has no default constructor, because std::type_index has none, so filling the map
    // through operator[] would not compile.
    for (const auto& [name, accessor] : entries) setters.emplace(name, accessor);  // the first of a name wins
    return setters;
}

// The static is initialised by the first call, and C++ runs that once even if several threads
// arrive together. Callers get a const reference, so a lookup copies none of the entries.
const Setters& setters() {
    static const Setters table = makeSetters();
    return table;
}

// Calls the table's setter for the property when it takes values of type T.
template <class T>
bool applyFromTable(const NodeLoader::Property& property, const T& value) {
    const Setters& table = setters();
    // The transparent std::less<> of Setters lets find compare a string_view with the std::string
    // keys, so no key string has to be built for each property.
    const auto found = table.find(std::string_view(property.name));
    // The types must be identical, as nothing is converted here. An integer 2 for "Speed" finds
    // the entry, but int32_t is not float, so the result is false and the setter stays uncalled.
    // Without this test the setter would read the value's bytes as another type.
    if (found == table.end() || found->second.type != std::type_index(typeid(T))) return false;
    found->second.set(property.as<RParticleSystem>(), &value);
    // True means that the value is used up, and the caller must then not offer it to NodeLoader.
    return true;
}

// A frame list that spans more names than a list tries is cut; named here, where the scene is known.
void warnOfLongFrameList(const NodeLoader::Property& property) {
    // Start and end arrive as separate properties, so both are read back from the node. While only
    // one has been applied, the other still counts with its earlier value.
    const auto& system = property.as<RParticleSystem>();
    // Widened to 64 bits because the distance between two 32-bit numbers may not fit in 32: from
    // -2147483648 to 2147483647 it is 4294967295.
    const int64_t start = system.getUVModuleFrameStartIndex();
    const int64_t end = system.getUVModuleFrameEndIndex();
    // Both ends belong to the list, so a distance of kMaxListedFrames is already one name too
    // many. From 0 to kMaxListedFrames - 1 there is no warning; from 0 to kMaxListedFrames there
    // is.
    if (end - start < KPS::UVModule::kMaxListedFrames) return;
    base::logWarning("The scene {} gives the particle frame list of {} from {} to {}; only the first {} are tried",
                     property.reader.getAnimationManager()->getVUZFileName(), property.node->getName(), start, end,
                     KPS::UVModule::kMaxListedFrames);
}

// A setting of a life, length, speed or acceleration beyond what a particle can take (the least and most that its
// curve gives, as the system evaluates it) is left out with a line naming the scene, and the setting keeps its value.
bool keptWithin(const NodeLoader::Property& property, float least, float most) {
    // A bound of zero means that the setting has no limit, and it passes unchecked. Otherwise the
    // limit holds on both sides of zero: with a bound of 100, a range from -100 to 100 is kept and
    // one from -100.5 to 3 is not. A NaN fails the <= comparisons, so it is refused for a bounded
    // setting.
    const float bound = mostOfParticleSetting(property.name);
    if (!bound || (std::fabs(least) <= bound && std::fabs(most) <= bound)) return true;
    const VUZReader& reader = property.reader;
    // The record may be null; the message then names only the scene's file instead of the exact
    // place in it.
    const std::string where = property.record
                                  ? reader.whereIs(*property.record)
                                  : fmt::format("the scene {}", reader.getAnimationManager()->getVUZFileName());
    base::logWarning("The particle setting {} of {} gives {} to {}, beyond {}; it keeps what it had", property.name,
                     where, least, most, bound);
    // The handlers return at once on false, so a refused value reaches neither the table nor
    // NodeLoader and is not taken for an unknown property.
    return false;
}

// Reduces a curve to its least and greatest value and leaves the decision to the overload above.
// One peak beyond the bound refuses the whole curve: with a bound of 5, a curve running from -3 to
// 8 is dropped, not clipped.
bool keptWithin(const NodeLoader::Property& property, const KPS::MinMaxCurveData& value) {
    // Settings without a bound leave here, before the cost of building a curve.
    if (!mostOfParticleSetting(property.name)) return true;
    KPS::MinMaxCurve curve;
    KPS::TransferMinMaxCurveFromData(curve, value);
    // The minimum curve counts only if the state uses it; keys left in an unused one do not make
    // the setting keyed.
    const bool keyed =
        curve.maxCurve().GetKeyCount() > 0 || (curve.UsesMinCurve() && curve.minCurve().GetKeyCount() > 0);
    // Only curves with keys go on to FindMinMax. A constant is checked by its scalar, so a scalar
    // of 7 gives the range 7 to 7, and a curve state without a single key counts as a constant 0.
    if (curve.minMaxState == KPS::kMMCConstant || !keyed) {
        const float constant = curve.minMaxState == KPS::kMMCConstant ? curve.scalar : 0;
        return keptWithin(property, constant, constant);
    }
    const auto [least, most] = curve.FindMinMax();
    return keptWithin(property, least, most);
}

// Both integer types serve the signed settings and the seed// Both integer types serve the signed settings and the
// seed, which reads the same 32 bits as unsigned.
bool applyInteger(const NodeLoader::Property& property, int value) {
    // A name has one entry of one type, so at most one of these calls can succeed and their order
    // does not matter. For the seed the conversion wraps modulo 2^32: -1 arrives as 4294967295. A
    // name whose entry takes another type, such as "Looping", fails both and goes on to the base
    // loader.
    if (!applyFromTable(property, static_cast<int32_t>(value)) &&
        !applyFromTable(property, static_cast<uint32_t>(value)))
        return false;
    // Has to follow the setter call above, since the check reads the range from the node and not
    // from value. Either end can be the one that makes the list too long.
    if (property.name == "UVModuleFrameStartIndex" || property.name == "UVModuleFrameEndIndex")
        warnOfLongFrameList(property);
    return true;
}

}  // namespace

// The handlers reach the node through as<RParticleSystem>(), so an override has to return that
// class or one derived from it.
engine::Node* RParticleSystemLoader::createNode(engine::Node*, VUZReader&) {
    return RParticleSystem::create();
}

void RParticleSystemLoader::onHandlePropTypeFloat(const Property& property, float value) {
    // A single number is both the least and the greatest value of its setting.
    if (!keptWithin(property, value, value)) return;
    if (!applyFromTable(property, value)) NodeLoader::onHandlePropTypeFloat(property, value);
}

// Integers have no bound check; only floats and curves go through keptWithin.
void RParticleSystemLoader::onHandlePropTypeInteger(const Property& property, int value) {
    if (!applyInteger(property, value)) NodeLoader::onHandlePropTypeInteger(property, value);
}

// Shares the table with plain integers, so a setting such as "RendererSortMode" is accepted in
// either form. Only the fallback differs.
void RParticleSystemLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    if (!applyInteger(property, value)) NodeLoader::onHandlePropTypeIntegerLabeled(property, value);
}

void RParticleSystemLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (!applyFromTable(property, value)) NodeLoader::onHandlePropTypeCheck(property, value);
}

// Reaches the same bool entries as a plain check, and differs only in the base handler that gets
// unmatched names.
void RParticleSystemLoader::onHandlePropTypeSeparatorCheck(const Property& property, bool value) {
    if (!applyFromTable(property, value)) NodeLoader::onHandlePropTypeSeparatorCheck(property, value);
}

// The table stores pairs as KPS::Vector2f, so the engine's Vec2 would never match by type and is
// converted first. NodeLoader still gets the original value.
void RParticleSystemLoader::onHandlePropTypeFloatXY(const Property& property, Vec2 value) {
    if (!applyFromTable(property, KPS::Vector2f{value.x, value.y}))
        NodeLoader::onHandlePropTypeFloatXY(property, value);
}

// "Rotation3D" is the only entry of this type; other triples go on to NodeLoader.
void RParticleSystemLoader::onHandlePropTypeFloatXYZ(const Property& property, Vec3 value) {
    if (!applyFromTable(property, value)) NodeLoader::onHandlePropTypeFloatXYZ(property, value);
}

void RParticleSystemLoader::onHandlePropTypeString(const Property& property, const std::string& value) {
    if (!applyFromTable(property, value)) NodeLoader::onHandlePropTypeString(property, value);
}

// Material files and plain strings are both std::string to the table, so "MaterialFile" and
// "UVModuleFrameNamePrefix" can each arrive through either handler.
void RParticleSystemLoader::onHandlePropTypeMaterialFile(const Property& property, const std::string& value) {
    if (!applyFromTable(property, value)) NodeLoader::onHandlePropTypeMaterialFile(property, value);
}

void RParticleSystemLoader::onHandlePropTypeMinMaxCurveData(const Property& property,
                                                            const KPS::MinMaxCurveData& value) {
    // The bound check comes first because the setter would replace the node's present curve, which
    // a refused value has to leave in place.
    if (!keptWithin(property, value)) return;
    if (!applyFromTable(property, value)) NodeLoader::onHandlePropTypeMinMaxCurveData(property, value);
}

void RParticleSystemLoader::onHandlePropTypeMinMaxGradientData(const Property& property,
                                                               const KPS::MinMaxGradientData& value) {
    if (!applyFromTable(property, value)) NodeLoader::onHandlePropTypeMinMaxGradientData(property, value);
}

void RParticleSystemLoader::onHandlePropTypeEmissionData(const Property& property, const KPS::EmissionData& value) {
    if (!applyFromTable(property, value)) NodeLoader::onHandlePropTypeEmissionData(property, value);
}

// Frames, textures and blend functions have no entries in the table, so this handler and the next
// two test the one name they know and send other names to NodeLoader.
void RParticleSystemLoader::onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) {
    if (property.name != "displayFrame") return NodeLoader::onHandlePropTypeSpriteFrame(property, value);
    property.as<RParticleSystem>().setDisplayFrame(value);
}

void RParticleSystemLoader::onHandlePropTypeTexture(const Property& property, engine::Texture* value) {
    if (property.name != "texture") return NodeLoader::onHandlePropTypeTexture(property, value);
    property.as<RParticleSystem>().setTexture(value);
}

void RParticleSystemLoader::onHandlePropTypeBlendFunc(const Property& property, engine::BlendFunc value) {
    if (property.name != "blendFunc") return NodeLoader::onHandlePropTypeBlendFunc(property, value);
    property.as<RParticleSystem>().setBlendFunc(value);
}

}  // namespace sandove
