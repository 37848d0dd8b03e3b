#pragma once

#include "engine/particles/ParticlePairTo.h"
#include "sandove/actions/Easings.h"
#include "sandove/actions/VUZFrameIndexTo.h"

namespace oldscene {

/// The tween of one pair of an emitter's parameters (a value and its variance, or an x and a y), under the name that
/// the older scene files give it. It starts from what the emitter holds when it starts, and leaves a node that is no
/// engine::ParticleSystem alone. It cannot be reversed.
template <engine::ParticleParams::Pair kPair>
struct SceneParticlePairTo {
    using Action = engine::ParticlePairTo<engine::ParticleSystem>;
    static Action* create(float duration, float x, float y) { return Action::create(duration, kPair, {x, y}); }
};

using SceneParticlePosVarTo = SceneParticlePairTo<&engine::ParticleParams::posVar>;
using SceneGravityTo = SceneParticlePairTo<&engine::ParticleParams::gravity>;
using SceneParticleSpeedTo = SceneParticlePairTo<&engine::ParticleParams::speed>;
using SceneParticleLifeTo = SceneParticlePairTo<&engine::ParticleParams::life>;
using SceneParticleStartSizeTo = SceneParticlePairTo<&engine::ParticleParams::startSize>;
using SceneParticleEndSizeTo = SceneParticlePairTo<&engine::ParticleParams::endSize>;
using SceneParticleStartSpinTo = SceneParticlePairTo<&engine::ParticleParams::startSpin>;
using SceneParticleEndSpinTo = SceneParticlePairTo<&engine::ParticleParams::endSpin>;
using SceneParticleAngleTo = SceneParticlePairTo<&engine::ParticleParams::angle>;
using SceneParticleTangentialAccelTo = SceneParticlePairTo<&engine::ParticleParams::tangentialAccel>;
using SceneParticleRadialAccelTo = SceneParticlePairTo<&engine::ParticleParams::radialAccel>;
using SceneParticleStartRadiusTo = SceneParticlePairTo<&engine::ParticleParams::startRadius>;
using SceneParticleEndRadiusTo = SceneParticlePairTo<&engine::ParticleParams::endRadius>;
using SceneParticleRotatePerSecondTo = SceneParticlePairTo<&engine::ParticleParams::rotatePerSecond>;

/// Leafs through a QWFrameActionSprite's frames; the same as the newer files'.
using SceneFrameIndexTo = sandove::VUZFrameIndexTo;
/// Easing type 0: the inner action jumps to its end at the first step.
using SceneEaseInstant = sandove::VUZEaseInstant;

}  // namespace oldscene
