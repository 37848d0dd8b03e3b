/*
 * Ties an emitter's running state to its visibility and keeps a shared list of the emitters on
 * stage. The list holds strong references, from onEnter to onExit.
 */
#include "engine_ext/nodes/QVNParticleSystem.h"

QVNParticleSystem* QVNParticleSystem::create(const std::string& plist) {
    auto* emitter = engine::autoreleased(new QVNParticleSystem);
    return emitter->initWithFile(plist) ? emitter : nullptr;
}

QVNParticleSystem* QVNParticleSystem::createWithTotalParticles(int count) {
    auto* emitter = engine::autoreleased(new QVNParticleSystem);
    return emitter->initWithTotalParticles(count) ? emitter : nullptr;
}

QVNParticleSystem::List& QVNParticleSystem::onStage() {
    static auto* emitters = new List;
    return *emitters;
}

void QVNParticleSystem::setVisible(bool visible) {
    // Compared with the old state, so showing a visible emitter again does not restart it.
    if (visible && !_visible) resetSystem();
    if (!visible && _visible) stopSystem();
    setVisibleOnly(visible);
}

void QVNParticleSystem::onEnter() {
    ParticleSystem::onEnter();
    onStage().emplace_back(this);
}

void QVNParticleSystem::onExit() {
    // The callback or the erase below may drop the last other reference; this one keeps the
    // emitter alive until the end.
    const engine::RefPtr<QVNParticleSystem> keepAlive = this;
    // A copy, so that the callback may replace _exitCallback while it runs.
    if (const ExitCallback callback = _exitCallback; callback && !getPlistName().empty())
        callback(getPlistName(), this);
    ParticleSystem::onExit();
    std::erase(onStage(), keepAlive);
}
