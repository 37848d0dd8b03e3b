/*
 * Constructing the global manager registers a callback with the engine's scheduler, and each call
 * runs the begin pass over the particle systems before the end pass.
 */
#include "particles/system/ParticleSystemManager.h"

#include "engine/core/Scheduler.h"
#include "particles/system/RParticleSystem.h"

namespace KPS {

ParticleSystemManager gParticleSystemManager;

ParticleSystemManager::ParticleSystemManager() {
    systems.reserve(kInitialCapacity);
    engine::Scheduler::getInstance()->schedule(this, "ParticleSystemManager_update", [this](float dt) { Update(dt); });
}

void ParticleSystemManager::Update(float dt) {
    RParticleSystem::BeginUpdateAll(dt);
    RParticleSystem::EndUpdateAll(dt);
}

}  // namespace KPS
