#pragma once

#include <vector>

namespace KPS {

class RParticleSystem;

/// Every particle system that needs stepping: those that play or still have live particles. It steps them all once
/// per frame from a callback on the engine's scheduler. It holds plain pointers: a node leaves before it is freed.
class ParticleSystemManager {
public:
    static constexpr size_t kInitialCapacity = 32;

    ParticleSystemManager();

    /// One frame: the preparation and simulation of every system, then their end of frame.
    void Update(float dt);

    /// Removal moves the last system into the hole, so the order is not stable.
    std::vector<RParticleSystem*> systems;
    /// The first half of a frame ran and its end-of-frame pass is still due.
    bool pendingUpdate = false;
};

extern ParticleSystemManager gParticleSystemManager;

}  // namespace KPS
