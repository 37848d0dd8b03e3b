/*
 * Plays events at the place of a scene node, each event and node pair being one sound object.
 * post3DEvent registers the object, gives it a listener and caches it with its node and callback;
 * update then moves the cached objects to where their nodes stand. An emitter lives until its end
 * report arrives on the main thread or the post is refused, and both ways lead through
 * _removeEmitter.
 */
#include "audio/VuzWise_Reports.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "sound/Engine.h"

namespace {

// The same event on the same node gives the same id, which lets post3DEvent drop a repeat while
// the first still plays.
sound::ObjectId emitterIdOf(const std::string& event, const engine::Node* node) {
    constexpr uint64_t kGoldenRatio = 0x9E3779B9;
    const uint64_t seed = std::hash<std::string>{}(event) + kGoldenRatio;
    return seed ^ (std::hash<const engine::Node*>{}(node) + kGoldenRatio + (seed << 6) + (seed >> 2));
}

}  // namespace

void VuzWise::EmitterCache::update() const {
    for (const auto& [object, emitter] : emitters) {
        const engine::Vec2 at = emitter.node->convertToWorldSpaceAR({0, 0});
        sound::Engine::getInstance()->setPosition(
            object, SoundWorldPosToSoundPos(EngineWorldPosToSoundWorldPos({at.x, at.y, 0})));
    }
}

void VuzWise::EmitterCache::clear() {
    emitters.clear();
}

sound::Vector VuzWise::EngineWorldPosToSoundWorldPos(const sound::Vector& position) {
    // Moves the origin to the window's centre: in a 1280 x 720 window, (640, 360) becomes (0, 0).
    static const engine::Size window = engine::Director::getInstance()->getWinSize();
    return {position.x - window.width / 2, position.y - window.height / 2, position.z};
}

void VuzWise::post3DEvent(const std::string& name, engine::Node* node, Callback onEnd) {
    const VWEventInfo* event = _findEvent(name);
    if (!event || !node) return;
    _bankCache.cacheBank(event->bankName);
    const sound::ObjectId object = emitterIdOf(name, node);
    if (_emitterCache.emitters.contains(object)) return;
    _engine.registerObject(object);
    _engine.addListener(object, kDefaultObject);
    _emitterCache.emitters[object] = {engine::RefPtr<engine::Node>(node), std::move(onEnd)};

    const auto handleEnd = [this](const sound::EndReport& end) {
        const auto emitter = _emitterCache.emitters.find(end.object);
        if (emitter == _emitterCache.emitters.end()) return;
        const std::weak_ptr running = _running;
        // The callback is copied because it may reset the service and with it the cache; the weak
        // pointer tells whether that happened.
        if (const Callback callback = emitter->second.endCallback) callback();
        if (!running.expired()) _removeEmitter(end.object);
    };
    if (_engine.post(name, object, _onMainThread(handleEnd)) == sound::kRefused) _removeEmitter(object);
}

void VuzWise::_removeEmitter(sound::ObjectId object) {
    _emitterCache.emitters.erase(object);
    _engine.removeListener(object, kDefaultObject);
    _engine.unregisterObject(object);
}
