/*
 * Emits sub-emitter particles on behalf of a parent system's particles. SubModule::Update walks
 * living particles for the birth records, and KillParticle runs the death records just before a
 * particle's slot is overwritten. Both call RecordEmit, which finds how many particles are due and
 * packs the parent's motion and inherited values into a command. The command is queued while
 * state.deferSubEmissions is set; otherwise RParticleSystem::Emit grows the child's particle store
 * and starts the new particles there. Unspent fractions of a birth particle are kept in the
 * parent's emitAccumulator between steps.
 */
#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "particles/modules/ColorModules.h"
#include "particles/modules/SizeModules.h"
#include "particles/modules/SubEmitterModules.h"
#include "particles/system/ParticleSystemUtils.h"
#include "particles/system/RParticleSystem.h"
#include "particles/system/RecordEmit.h"
#include "particles/system/Transform.h"

namespace KPS {

namespace {
// Velocities no longer than this count as having no direction, so Emit does not divide by a length
// near zero.
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kDeathWindow = 0.0001f;
constexpr float kMinFrame = 0.0001f;
}  // namespace

void RecordEmit(ParticleSystemEmissionState& emissionState, const ParticleSystemSubEmitterData& record,
                const ParticleSystemReadOnlyState& readOnlyState, ParticleSystemState& state,
                const ParticleSystemParticles& ps, ParticleSystemSubType subType, int subEmitterIndex,
                size_t particleIndex, float time, float dt, float duration) {
    engine::Vec3 p;
    engine::Vec3 v;
    CalculatePositionAndVelocity(p, v, readOnlyState, state, ps, particleIndex);
    unsigned long continuous = 0;
    // The emission window is cut at the duration: time 0.95, dt 0.1 and duration 1 cover 0.95 to
    // 1, not 1.05.
    const unsigned long count =
        RParticleSystem::EmitFromData(readOnlyState, emissionState, continuous, record.emissionData, v, time,
                                      std::min(time + dt, duration), dt, duration);
    if (count == 0) return;

    SubEmitterInheritValues inherited;
    if (record.inheritBits != 0) {
        ParticleSystemParticle parent;
        parent.color = ps.color[particleIndex];
        // The render scale is divided out, so the child inherits a size free of the parent's
        // scale.
        parent.size = ps.size[particleIndex] / readOnlyState.GetRenderScale();
        parent.rotation = ps.rotation[particleIndex];
        parent.axisOfRotation = ps.usesAxisOfRotation ? ps.axisOfRotation[particleIndex] : engine::Vec3(0, 0, 1);
        parent.lifetime = ps.lifetime[particleIndex];
        parent.startLifetime = ps.startLifetime[particleIndex];
        // The parent's own seed, so that the inherited colour and size are the parent's.
        parent.randomSeed = ps.randomSeed[particleIndex];
        RParticleSystem& owner = *state.owner;
        if (record.inheritBits & kInheritColor) {
            uint32_t color = parent.color;
            if (owner.GetColorModule().enabled) owner.GetColorModule().UpdateSingle(parent, color);
            // Works on the colour the colour module has already changed, so the order of the two
            // calls matters.
            if (owner.GetColorBySpeedModule().enabled) {
                owner.GetColorBySpeedModule().UpdateSingle(readOnlyState, parent, color);
            }
            inherited.color = ColorRGBA32::FromPacked(color);
        }
        if (record.inheritBits & kInheritSize) {
            float size = parent.size;
            if (owner.GetSizeModule().enabled) owner.GetSizeModule().UpdateSingle(parent, true, size);
            if (owner.GetSizeBySpeedModule().enabled) {
                owner.GetSizeBySpeedModule().UpdateSingle(readOnlyState, parent, true, size);
            }
            inherited.size = size;
        }
        if (record.inheritBits & kInheritRotation) {
            inherited.rotation = parent.rotation;
            inherited.axisOfRotation = parent.axisOfRotation;
        }
        if (record.inheritBits & kInheritLifetime) inherited.lifetime = parent.lifetime;
        if (record.inheritBits & kInheritDuration) inherited.duration = time;
    }

    const SubEmitterEmitCommand command =
        SubEmitterEmitCommand::Make(emissionState, p, v, inherited, subType, subEmitterIndex,
                                    static_cast<int32_t>(count), static_cast<int32_t>(continuous), time, dt);
    if (state.deferSubEmissions) {
        // With a full queue the command is dropped; the return below still keeps it from being
        // emitted directly.
        if (state.subEmitCommands.count < state.subEmitCommands.capacity) state.subEmitCommands.AddCommand(command);
        return;
    }
    if (record.emitter != nullptr) RParticleSystem::Emit(*record.emitter, command, kEmitIntoStaging);
}

void KillParticle(const ParticleSystemReadOnlyState& readOnlyState, ParticleSystemState& state,
                  ParticleSystemParticles& ps, size_t index, size_t& count) {
    // The death records must run before the slot is overwritten, because RecordEmit reads the
    // dying particle at index. A fresh emission state per record means no fraction is carried in
    // from elsewhere.
    for (size_t i = 0; i < state.deathSubEmitters.size(); ++i) {
        ParticleSystemEmissionState fresh;
        RecordEmit(fresh, state.deathSubEmitters[i], readOnlyState, state, ps, kSubEmitterDeath, static_cast<int>(i),
                   index, 0, kDeathWindow, 1);
    }
    // The last particle fills the hole, so order is not kept and a loop that kills must look at
    // index again. With count 10 and index 3, particle 9 moves to slot 3 and count becomes 9.
    ps.element_assign(index, count - 1);
    --count;
}

void SubModule::Update(const ParticleSystemReadOnlyState& settings, ParticleSystemState& state,
                       ParticleSystemParticles& ps, size_t first, size_t end, float dt) const {
    // One accumulator per birth sub-emitter; those beyond the store's accumulators emit nothing.
    const size_t emitters = std::min(state.birthSubEmitters.size(), static_cast<size_t>(ps.numEmitAccumulators));
    for (size_t i = 0; i < emitters; ++i) {
        const ParticleSystemSubEmitterData& record = state.birthSubEmitters[i];
        for (size_t j = first; j < end; ++j) {
            const float age = ps.startLifetime[j] - ps.lifetime[j];
            // Start of this step in the emitter's own time. A startLifetime of 5, lifetime of 3,
            // dt of 0.5 and startDelay of 1 give age 2 and t 0.5.
            const float t = std::max(age - dt, 0.0f) - record.startDelay;
            if (t < 0 || t >= record.duration) continue;
            ParticleSystemEmissionState emission;
            // Carried in and written back after the emit, so a rate too low for one particle per
            // step still adds up over several steps.
            emission.carriedFraction = ps.emitAccumulator[i][j];
            RecordEmit(emission, record, settings, state, ps, kSubEmitterBirth, static_cast<int>(i), j, t, dt,
                       record.duration);
            ps.emitAccumulator[i][j] = emission.carriedFraction;
        }
    }
}

void CollisionModule::AllocateAndCache(const ParticleSystemReadOnlyState& /*settings*/,
                                       ParticleSystemState& /*state*/) {}

void CollisionModule::FreeCache(ParticleSystemState& state) {
    ::operator delete(state.collisionData);
    state.collisionData = nullptr;
    state.collisionDataSize = 0;
}

void RParticleSystem::Emit(RParticleSystem& child, const SubEmitterEmitCommand& command, ParticleSystemEmitMode mode) {
    if (command.particleCount < 1) return;
    const float length = glm::length(command.velocity);
    engine::Vec3 direction = length > kEpsilon ? command.velocity / length : engine::Vec3(0);
    const engine::Vec3 forward{0, 0, 1};
    // Tilts up towards y as the direction nears the z axis, since up must not be parallel to the
    // direction: along z the weight is 1 and up is y, along x it is 0 and up stays z.
    const engine::Vec3 up = LerpV(forward, engine::Vec3(0, 1, 0), std::fabs(glm::dot(direction, forward)));
    Matrix3x3f rotation;
    if (!LookRotationToMatrix(direction, up, &rotation)) rotation.SetIdentity();
    engine::Mat4 emitMatrix;
    converterMatrix(emitMatrix, rotation);
    emitMatrix[3] = engine::Vec4(command.position, 1);
    engine::Vec3 velocity = command.velocity;
    ParticleSystemReadOnlyState& settings = *child.readOnlyState;
    ParticleSystemState& state = *child.state;
    if (settings.moveWithTransform) {
        emitMatrix = state.worldToLocal * emitMatrix;
        // The 3x3 part leaves out the translation, which applies to the position but not to a
        // velocity.
        velocity = glm::mat3(state.worldToLocal) * velocity;
    }
    float time = command.time;
    if (settings.looping && settings.lengthInSec > 0) time = std::fmod(time, settings.lengthInSec);
    // Held in the shared initial module just for StartModules and reset right after, or later
    // emissions of the child would inherit them too.
    child.initial.SetInheritedParams(command.inheritValues);

    ParticleSystemParticles& target = mode == kEmitIntoMain ? child.particles : child.stagingParticles;
    const size_t from = target.array_size();
    // Main and staging particles together stay within the cap.
    const size_t cap = child.LimitParticleCount(static_cast<size_t>(-1) / 2);
    const size_t others = mode == kEmitIntoMain ? child.stagingParticles.array_size() : child.particles.array_size();
    const size_t room = cap > others ? cap - others : 0;
    // With cap 100, 30 particles in the other store and 60 here, a command for 20 ends at 70, so
    // 10 are added. The outer max keeps existing particles when the store is already over its
    // room.
    const size_t size = std::max(std::min(from + static_cast<size_t>(command.particleCount), room), from);
    target.array_resize(size);
    StartModules(child, settings, state, command.emissionState, velocity, emitMatrix, target, from, command.dt, time,
                 static_cast<unsigned long>(command.continuousCount), 0);
    child.initial.ResetInheritedParams();
    if (from == 0) {
        state.playing = true;
        state.emissionStopped = true;
        child.AddToManager();
    }
    const float d = engine::Director::getInstance()->getDeltaTime();
    // Catches the new particles up in whole frames: 0.05 waiting at a frame of 0.02 runs two steps
    // and drops the last 0.01. The guard keeps a zero or tiny frame from looping without end.
    if (d > kMinFrame) {
        float waiting = command.timeToSimulate;
        while (waiting >= d) {
            UpdateModulesIncremental(child, settings, state, target, from, d);
            waiting -= d;
        }
    }
}

}  // namespace KPS
