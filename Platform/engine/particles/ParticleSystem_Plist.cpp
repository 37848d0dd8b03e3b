/*
 * Fills a particle emitter from a property list, given as a path or as a map already read. The
 * capacity is set first, then the values that both modes share, then those of gravity or radius
 * mode, and last the picture. The steps write straight into the emitter, so after a failure it may
 * be partly changed. The picture is sought as a sprite frame, then as a file, then in data
 * embedded in the list.
 */
#include "base/Base64.h"
#include "base/Compression.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Plist.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

Vec2 readPair(const ValueMap& file, std::string_view x, std::string_view y) {
    return {lookup(file, x).asFloat(), lookup(file, y).asFloat()};
}

Vec4 readColor(const ValueMap& file, const std::string& name) {
    return {readPair(file, name + "Red", name + "Green"), readPair(file, name + "Blue", name + "Alpha")};
}

void readCommon(const ValueMap& file, ParticleParams& p) {
    p.duration = lookup(file, "duration").asFloat();
    p.colors = {readColor(file, "startColor"), readColor(file, "startColorVariance"), readColor(file, "finishColor"),
                readColor(file, "finishColorVariance")};
    p.angle = readPair(file, "angle", "angleVariance");
    p.startSize = readPair(file, "startParticleSize", "startParticleSizeVariance");
    p.endSize = readPair(file, "finishParticleSize", "finishParticleSizeVariance");
    p.posVar = readPair(file, "sourcePositionVariancex", "sourcePositionVariancey");
    p.startSpin = readPair(file, "rotationStart", "rotationStartVariance");
    p.endSpin = readPair(file, "rotationEnd", "rotationEndVariance");
    p.life = readPair(file, "particleLifespan", "particleLifespanVariance");
    // A list without the key counts as 1, while an explicit 0 is kept.
    p.yCoordFlipped = file.contains("yCoordFlipped") ? lookup(file, "yCoordFlipped").asInt() : 1;
}

void readGravityMode(const ValueMap& file, ParticleParams& p) {
    p.gravity = readPair(file, "gravityx", "gravityy");
    p.speed = readPair(file, "speed", "speedVariance");
    p.radialAccel = readPair(file, "radialAcceleration", "radialAccelVariance");
    p.tangentialAccel = readPair(file, "tangentialAcceleration", "tangentialAccelVariance");
    p.rotationIsDir = lookup(file, "rotationIsDir").asBool();
}

void readRadiusMode(const ValueMap& file, ParticleParams& p) {
    p.startRadius = readPair(file, "maxRadius", "maxRadiusVariance");
    p.endRadius = readPair(file, "minRadius", "minRadiusVariance");
    p.rotatePerSecond = readPair(file, "rotatePerSecond", "rotatePerSecondVariance");
    // Named configurations mean whole numbers here.
    if (lookup(file, "configName").asString().empty()) return;
    // Drops the fraction towards zero, so 12.7 becomes 12 and -12.7 becomes -12. The variances, in
    // y, keep theirs.
    for (Vec2* pair : {&p.startRadius, &p.endRadius, &p.rotatePerSecond}) pair->x = std::trunc(pair->x);
}

// Undoes the wrapping in order: base64 text, compressed bytes, then an encoded image. If either of
// the first two stages fails, there is no image.
std::optional<Image> unpackImage(const std::string& base64) {
    const auto packed = base::base64Decode(base64);
    const auto bytes = packed ? base::decompress(*packed) : std::nullopt;
    if (!bytes) return std::nullopt;
    return Image::decode({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
}

}  // namespace

bool ParticleSystem::initWithFile(const std::string& plist) {
    _plistName = plist;
    const Value file = plist::load(plist);
    if (file.asMap().empty()) return false;
    // The directory keeps its slash: "fx/fire.plist" gives "fx/". With no slash, rfind gives npos,
    // and adding 1 wraps to 0, so the directory is empty.
    if (initWithDictionary(file.asMap(), plist.substr(0, plist.rfind('/') + 1))) return true;
    base::logError("The particle file '{}' is damaged", plist);
    return false;
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& dirname) {
    if (!initWithTotalParticles(lookup(dictionary, "maxParticles").asInt())) return false;
    readCommon(dictionary, _params);
    // Keeps the emitter full in steady state: 100 particles that live 2 seconds need 50 new ones
    // per second. This uses the life span, so it must follow readCommon.
    _params.emissionRate = _totalParticles / _params.life.x;
    _blendFunc = {static_cast<GLenum>(lookup(dictionary, "blendFuncSource").asInt()),
                  static_cast<GLenum>(lookup(dictionary, "blendFuncDestination").asInt())};
    const Vec2 source = readPair(dictionary, "sourcePositionx", "sourcePositiony");
    if (_sourcePositionCompatible) {
        setPosition(source);
    } else {
        _params.sourcePosition = source;
    }

    // The cast takes any number; the default case below turns away those that name no mode.
    _params.mode = ParticleParams::Mode{lookup(dictionary, "emitterType").asInt()};
    switch (_params.mode) {
        case ParticleParams::Mode::Gravity: readGravityMode(dictionary, _params); break;
        case ParticleParams::Mode::Radius: readRadiusMode(dictionary, _params); break;
        default: return false;
    }
    _opacityModifyRGB = false;
    return loadTexture(dictionary, dirname);
}

bool ParticleSystem::loadTexture(const ValueMap& dictionary, const std::string& dirname) {
    std::string name = lookup(dictionary, "textureFileName").asString();
    // The list's own directory replaces the one in the name: "old/fire.png" with "fx/" becomes
    // "fx/fire.png".
    if (!name.empty() && !dirname.empty()) name = dirname + name.substr(name.rfind('/') + 1);
    auto* textures = TextureCache::getInstance();
    if (const SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
        setDisplayFrame(frame);
        return true;
    }
    // Asking for a missing file would give the placeholder, and hide the embedded picture.
    if (Texture* texture = name.empty() || getReplacePath(name).empty() ? nullptr : textures->addImage(name)) {
        setTexture(texture);
        return true;
    }

    const std::string embedded = lookup(dictionary, "textureImageData").asString();
    // Having no picture at all still counts as success; embedded data that cannot be unpacked does
    // not.
    if (embedded.empty()) return true;
    auto image = unpackImage(embedded);
    if (!image) return false;
    // The list's path is part of the key, so that embedded pictures of the same name in two lists
    // stay apart in the cache. With an empty key the texture is made without the cache.
    const std::string key = FileUtils::getInstance()->fullPathForFilename(_plistName) + name;
    setTexture(key.empty() ? Texture::create(std::move(*image)) : textures->addImage(std::move(*image), key));
    return true;
}

}  // namespace engine
