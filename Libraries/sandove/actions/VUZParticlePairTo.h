#pragma once

#include "engine/particles/ParticlePairTo.h"
#include "engine_ext/nodes/QVNParticleSystem.h"

namespace sandove {

/// Takes one pair of a scene emitter's parameters (a value and its variance, or an x and a y) to a target pair, from
/// what the emitter holds when the action starts. A node that is no QVNParticleSystem is left alone. It cannot be
/// reversed. Timelines pick the pair by property name; these are the same actions by class.
template <engine::ParticleParams::Pair kPair>
struct VUZParticlePairTo {
    using Action = engine::ParticlePairTo<QVNParticleSystem>;
    static Action* create(float duration, engine::Vec2 pair) { return Action::create(duration, kPair, pair); }
};

using VUZParticlePosVarTo = VUZParticlePairTo<&engine::ParticleParams::posVar>;
using VUZGravityTo = VUZParticlePairTo<&engine::ParticleParams::gravity>;
using VUZParticleSpeedTo = VUZParticlePairTo<&engine::ParticleParams::speed>;
using VUZParticleLifeTo = VUZParticlePairTo<&engine::ParticleParams::life>;
using VUZParticleStartSizeTo = VUZParticlePairTo<&engine::ParticleParams::startSize>;
using VUZParticleEndSizeTo = VUZParticlePairTo<&engine::ParticleParams::endSize>;
using VUZParticleStartSpinTo = VUZParticlePairTo<&engine::ParticleParams::startSpin>;
using VUZParticleEndSpinTo = VUZParticlePairTo<&engine::ParticleParams::endSpin>;
using VUZParticleAngleTo = VUZParticlePairTo<&engine::ParticleParams::angle>;
using VUZParticleTangentialAccelTo = VUZParticlePairTo<&engine::ParticleParams::tangentialAccel>;
using VUZParticleRadialAccelTo = VUZParticlePairTo<&engine::ParticleParams::radialAccel>;
using VUZParticleStartRadiusTo = VUZParticlePairTo<&engine::ParticleParams::startRadius>;
using VUZParticleEndRadiusTo = VUZParticlePairTo<&engine::ParticleParams::endRadius>;
using VUZParticleRotatePerSecondTo = VUZParticlePairTo<&engine::ParticleParams::rotatePerSecond>;

}  // namespace sandove
