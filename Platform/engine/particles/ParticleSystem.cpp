/*
 * Runs an emitter's clock: an update emits what is owed, ages the particles, moves the living and
 * lets a subclass rebuild its quads. Time owed gathers in _emitCounter and running time in
 * _elapsed, while ParticleData holds the particles themselves. A new texture or blend mode goes
 * through updateBlendFunc, which fits the two together. The parent's opacity works through the
 * colours that new particles are given.
 */
#include "engine/particles/ParticleSystem.h"

#include <cstdlib>

#include "engine/core/EngineConfig.h"

namespace engine {

namespace {

/// After the nodes that may move the emitter.
constexpr int kUpdatePriority = 1;
/// Dimmed particles would turn black, so from here down they are added instead.
constexpr uint8_t kAdditiveBelowOpacity = 100;

}  // namespace

bool ParticleSystem::initWithTotalParticles(int count) {
    if (!_particles.init(count)) return false;
    _totalParticles = count;
    _params.mode = ParticleParams::Mode::Gravity;
    _params.positionType = ParticleParams::PositionType::Free;
    _blendFunc = BlendFunc::kAlphaPremultiplied;
    _autoRemove = false;
    _active = true;
    return true;
}

// A particle's shift is the difference between two such points, so both must be taken in the same
// space.
Vec2 ParticleSystem::getOrigin() const {
    switch (_params.positionType) {
        case ParticleParams::PositionType::Free: return convertToWorldSpace(Vec2(0));
        case ParticleParams::PositionType::Relative: return getPosition();
        default: return Vec2(0);
    }
}

void ParticleSystem::addParticles(int count) {
    // Not the shared generator: how many particles were seen must not change how a game goes.
    if (!_emissionsPaused && count != 0) _particles.emit(count, _params, getOrigin(), std::rand());
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _particles.killAll();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _params.duration;
    _emitCounter = 0;
}

void ParticleSystem::setEmitFirstFrameEnabled(bool enabled) {
    if (enabled) _emitCounter = _params.emissionRate;
}

void ParticleSystem::setTexture(Texture* texture) {
    _texture = texture;
    updateBlendFunc();
}

// The measures go unused here; setDisplayFrame calls this virtual so that a subclass which draws
// can take them.
void ParticleSystem::setTextureWithRect(Texture* texture, const Rect&, bool, const Vec2&, const Size&) {
    setTexture(texture);
}

void ParticleSystem::setDisplayFrame(const SpriteFrame* frame) {
    if (!frame) return;
    setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                       frame->getOriginalSize());
}

void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc) {
    if (std::exchange(_blendFunc, blendFunc) != blendFunc) updateBlendFunc();
}

void ParticleSystem::setBlendAdditive(bool additive) {
    const bool premultiplied = !_texture || _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::kAlphaPremultiplied : BlendFunc::kAlphaNonPremultiplied;
    if (additive) _blendFunc = BlendFunc::kAdditive;
}

// Without a texture nothing can be decided yet, and setTexture calls this again. Premultiplied
// blending stays only if the texture is premultiplied too.
void ParticleSystem::updateBlendFunc() {
    if (!_texture) return;
    const bool usual = _blendFunc == BlendFunc::kAlphaPremultiplied;
    _opacityModifyRGB = usual && _texture->hasPremultipliedAlpha();
    if (usual && !_opacityModifyRGB) _blendFunc = BlendFunc::kAlphaNonPremultiplied;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate(kUpdatePriority);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::emitFor(float dt) {
    const float interval = 1 / _params.emissionRate;
    const auto living = static_cast<float>(getParticleCount());
    const float cap = std::min<float>(_particles.getCapacity(), std::trunc(_totalParticles * getCountFactor()));
    // At the cap no further time is saved up, so a long full spell does not end in a burst.
    if (living < cap) _emitCounter = std::max(0.0f, _emitCounter + dt);
    // At 50 a second, 0.03 seconds owed make 1.5, so one particle is born and 0.01 seconds stay
    // owed. With more living than the cap, the count is negative and the newest go.
    const int count = static_cast<int>(std::max(-living, std::min(cap - living, _emitCounter / interval)));
    addParticles(count);
    // Counts the particles as emitted even while emissions are paused, so a pause is not made up
    // for later.
    _emitCounter -= interval * count;

    _elapsed = std::max(0.0f, _elapsed + dt);
    // kForever is -1 and would otherwise count as over at once.
    if (_params.duration != ParticleParams::kForever && _params.duration < _elapsed) stopSystem();
}

void ParticleSystem::update(float dt) {
    if (EngineConfig::isParticleUpdateOptimize() && !_visible) return;
    if (_active && _params.emissionRate != 0) emitFor(dt);
    // Only a death in this step can remove the emitter, so one that has not emitted yet stays.
    // Removal may destroy it, hence the return before any member is touched again.
    if (_particles.age(dt) && getParticleCount() == 0 && _autoRemove) {
        unscheduleUpdate();
        removeFromParent();
        return;
    }
    _particles.move(dt, _params);
    updateParticleQuads();
}

void ParticleSystem::setVisible(bool visible) {
    if (EngineConfig::getParticleVisibleReset() && visible != _visible) {
        if (visible) {
            resetSystem();
            // Clears the old particles now; otherwise they would still take up room under the cap
            // when the next update emits.
            _particles.age(0);
        } else {
            stopSystem();
        }
    }
    Node::setVisible(visible);
}

void ParticleSystem::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (!EngineConfig::getParticleOpacity()) return;
    // Dimming starts from this copy each time, so repeated calls do not compound. An opacity of 51
    // turns a red of 1 into 0.2 and, being below 100, switches to additive blending.
    if (!_ownLook) _ownLook = {_params.colors, _blendFunc};
    const Vec4 dim(Vec3(parentOpacity / 255.0f), 1);
    const ParticleParams::Colors& own = _ownLook->colors;
    _params.colors = {own.start * dim, own.startVar * dim, own.end * dim, own.endVar * dim};
    setBlendFunc(parentOpacity < kAdditiveBelowOpacity ? BlendFunc::kAdditive : _ownLook->blendFunc);
}

}  // namespace engine
