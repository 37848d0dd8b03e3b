/*
 * Feeds scene properties into particle emitters: a handler recognises a few names, writes their
 * values to the emitter that `property` carries and passes other names to the base loader.
 * Numbers, pairs and colours are handled once in EmitterLoader, and go either straight into the
 * emitter's parameters or through a setter. The two concrete loaders add node creation and the
 * picture, which comes as a texture or a sprite frame and is applied by the shared templates. A
 * missing picture is not treated alike in both forms: a null texture throws, while a null frame is
 * ignored.
 */
#include "sandove/loaders/ParticleLoaders.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "engine_ext/nodes/QVNParticleSystemQuad.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

using namespace engine;

namespace {

// Gives a reference into the emitter's own parameters, so an assignment through it changes the
// emitter without a setter being called.
ParticleParams& paramsOf(const NodeLoader::Property& property) {
    return property.as<ParticleSystem>().params();
}

Vec4 channelsOf(const Color4F& color) {
    return {color.r, color.g, color.b, color.a};
}

// The caller has to name Emitter, as no argument reveals it. The key recorded here is the
// texture's path, and goes with false, where showFrame passes true with a frame's name.
template <typename Emitter>
void showTexture(const NodeLoader::Property& property, Texture& texture) {
    property.as<Emitter>().setTexture(&texture);
    property.as<Emitter>().setParticlyKeyInfo(false, texture.getPath(), property.reader.getPlist());
}

// The key is recorded before the frame is shown. Its flag is true only if the frame has a name:
// "spark.png" gives true, an unnamed frame gives false and an empty key.
template <typename Emitter>
void showFrame(Emitter& emitter, const SpriteFrame& frame, SheetSet sheets) {
    emitter.setParticlyKeyInfo(!frame.getName().empty(), frame.getName(), std::move(sheets));
    emitter.setDisplayFrame(&frame);
}

}  // namespace

void EmitterLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    if (property.name == "emitterMode") {
        paramsOf(property).mode = ParticleParams::Mode{value};
    } else if (property.name == "positionType") {
        paramsOf(property).positionType = ParticleParams::PositionType{value};
    } else {
        NodeLoader::onHandlePropTypeIntegerLabeled(property, value);
    }
}

void EmitterLoader::onHandlePropTypeInteger(const Property& property, int value) {
    if (property.name == "totalParticles") return property.as<ParticleSystem>().setTotalParticles(value);
    NodeLoader::onHandlePropTypeInteger(property, value);
}

void EmitterLoader::onHandlePropTypeFloat(const Property& property, float value) {
    if (property.name == "emissionRate") {
        paramsOf(property).emissionRate = value;
    } else if (property.name == "duration") {
        paramsOf(property).duration = value;
    } else {
        NodeLoader::onHandlePropTypeFloat(property, value);
    }
}

void EmitterLoader::onHandlePropTypePoint(const Property& property, Vec2 value) {
    // These two can arrive as points, yet the emitter keeps them among its pairs, so they join the
    // path of the other pairs instead of being read as a node's points.
    if (property.name == "posVar" || property.name == "gravity") return onHandlePropTypeFloatVar(property, value);
    NodeLoader::onHandlePropTypePoint(property, value);
}

void EmitterLoader::onHandlePropTypeFloatVar(const Property& property, Vec2 value) {
    // The name is turned into a pointer to member, so one assignment serves whichever pair it
    // selects; a null pointer means that no pair has the name.
    const ParticleParams::Pair pair = ParticleParams::findPair(property.name);
    if (!pair) return NodeLoader::onHandlePropTypeFloatVar(property, value);
    paramsOf(property).*pair = value;
}

void EmitterLoader::onHandlePropTypeColor4FVar(const Property& property, const ColorVariance& value) {
    // One flag picks both targets: "startColor" fills start and startVar, "endColor" fills end and
    // endVar. Any other name has left for the base loader before the colours are touched.
    const bool isStart = property.name == "startColor";
    if (!isStart && property.name != "endColor") return NodeLoader::onHandlePropTypeColor4FVar(property, value);
    ParticleParams::Colors& colors = paramsOf(property).colors;
    (isStart ? colors.start : colors.end) = channelsOf(value.color);
    (isStart ? colors.startVar : colors.endVar) = channelsOf(value.variance);
}

void EmitterLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "emitFirstFrameEnabled") return property.as<ParticleSystem>().setEmitFirstFrameEnabled(value);
    NodeLoader::onHandlePropTypeCheck(property, value);
}

void EmitterLoader::onHandlePropTypeBlendFunc(const Property& property, BlendFunc value) {
    if (property.name == "blendFunc") return property.as<ParticleSystem>().setBlendFunc(value);
    NodeLoader::onHandlePropTypeBlendFunc(property, value);
}

Node* ParticleSystemQuadLoader::createNode(Node*, VUZReader&) {
    return ParticleSystemQuad::create();
}

void ParticleSystemQuadLoader::onHandlePropTypeTexture(const Property& property, Texture* value) {
    if (property.name != "texture") return EmitterLoader::onHandlePropTypeTexture(property, value);
    if (!value) throw SceneError("ParticleSystemQuadLoader received an empty texture");
    showTexture<ParticleSystemQuad>(property, *value);
}

void ParticleSystemQuadLoader::onHandlePropTypeSpriteFrame(const Property& property, SpriteFrame* value) {
    if (property.name != "texture") return EmitterLoader::onHandlePropTypeSpriteFrame(property, value);
    // A frame that no loaded sheet holds arrives as none: the particles keep the picture they have, as there is no
    // rectangle to cut from a texture, where a frame that is found always replaces it.
    if (value) showFrame(property.as<ParticleSystemQuad>(), *value, property.reader.getPlist());
}

Node* QVNParticleSystemQuadLoader::createNode(Node*, VUZReader&) {
    return QVNParticleSystemQuad::create();
}

void QVNParticleSystemQuadLoader::onHandlePropTypeTexture(const Property& property, Texture* value) {
    if (property.name != "texture") return EmitterLoader::onHandlePropTypeTexture(property, value);
    if (!value) throw SceneError("QVNParticleSystemQuadLoader received an empty texture");
    showTexture<QVNParticleSystemQuad>(property, *value);
}

void QVNParticleSystemQuadLoader::onHandlePropTypeSpriteFrame(const Property& property, SpriteFrame* value) {
    // A "texture" whose picture is found arrives here too.
    if (property.name != "displayFrame" && property.name != "texture") {
        return EmitterLoader::onHandlePropTypeSpriteFrame(property, value);
    }
    // The sheet set is built from the frame's own plist, where ParticleSystemQuadLoader passes
    // what the reader reports.
    if (value) showFrame(property.as<QVNParticleSystemQuad>(), *value, {value->getPlist()});
}

}  // namespace sandove
