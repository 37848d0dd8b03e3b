/*
 * Steps the managed particle systems once per frame. BeginUpdateAll first refreshes transforms and
 * sub-emitter lists for the systems, then splits each one's elapsed time into small steps that
 * age, move, kill and emit particles. EndUpdateAll, or SyncJobs if it comes earlier, closes the
 * frame by carrying out queued sub-emissions and releasing the frame's caches; the manager's
 * pendingUpdate flag keeps that from happening twice. A system can also run procedurally: its
 * steps then only record emissions, and the particles are rebuilt from those records by formula.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "particles/modules/ClampVelocityModule.h"
#include "particles/modules/ColorModules.h"
#include "particles/modules/ExternalForcesModule.h"
#include "particles/modules/RotationModules.h"
#include "particles/modules/SizeModules.h"
#include "particles/modules/SubEmitterModules.h"
#include "particles/modules/UVModule.h"
#include "particles/modules/VelocityModules.h"
#include "particles/render/ParticleSystemRenderer.h"
#include "particles/system/ParticleSystemManager.h"
#include "particles/system/RParticleSystem.h"
#include "particles/system/RecordEmit.h"
#include "particles/system/Transform.h"

namespace KPS {

namespace {

// Upper limit of one simulation step, in seconds after the speed factor; Update1 divides longer
// frames into equal parts.
constexpr float kMaxStep = 0.03f;
constexpr float kMinStep = 0.00001f;
// A frame simulates at most this many steps. A larger backlog, from a speed that a file may give, is dropped: its
// steps would never end, as subtracting one step no longer changes so large a float.
constexpr float kMaxStepsPerFrame = 1000;
// Shorter frames skip the closing pass, and Update0 keeps the old emitter velocity instead of
// dividing by a tiny delta.
constexpr float kMinFrame = 0.0001f;

// The delta time of the frame being stepped, which the end-of-frame pass and SyncJobs also look at.
float gFrameDelta = 0;

// With moveWithTransform, particles stay in the emitter's own space, so they are emitted through
// the identity. Otherwise they are placed in the world by the matrix from which Update0 has
// removed the scale.
engine::Mat4 emitMatrixOf(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state) {
    return settings.moveWithTransform ? engine::Mat4(1) : state.localToWorld;
}

// The random number depends on the particle's seed and a fixed offset, so a particle gets the same
// speed whenever it is asked for. UpdateProcedural relies on this when it rebuilds particles.
float startSpeedOf(const InitialModule& initial, uint32_t seed, float u) {
    return Evaluate(initial.startSpeed, u, GetParticleRandom(seed, InitialModule::kStartSpeedRandomOffset));
}

// A life that is no number never runs out, so it ends as a spent one does.
bool isAlive(float lifetime) {
    // Exactly zero still counts as alive: a particle dies in the step that takes it below zero.
    return lifetime >= 0;
}

// Goes by index because a system that joins may make the vector move its storage. The callback
// must not remove its system: the last one would move into the free slot and be passed over.
template <class F>
void forEachManaged(F&& f) {
    // The count is read again after every system: one that joins during the pass is stepped too.
    for (size_t i = 0; i < gParticleSystemManager.systems.size(); ++i) f(*gParticleSystemManager.systems[i]);
}

}  // namespace

// Update0 finishes for all systems before the first Update1. A parent stops its sub-emitter
// children from emitting on their own in Update0, and this has to hold before a child steps,
// wherever the two stand in the list.
void RParticleSystem::BeginUpdateAll(float dt) {
    gFrameDelta = dt;
    forEachManaged([dt](RParticleSystem& s) {
        s.state->deferSubEmissions = false;
        Update0(s, *s.readOnlyState, *s.state, dt);
    });
    gParticleSystemManager.pendingUpdate = true;
    forEachManaged([dt](RParticleSystem& s) { Update1(s, s.particles, dt, false, false); });
}

// The closing pass is skipped if SyncJobs has already made it. After a frame shorter than
// kMinFrame the flag stays set and the pass is left for later.
void RParticleSystem::EndUpdateAll(float dt) {
    if (gParticleSystemManager.pendingUpdate && dt >= kMinFrame) {
        forEachManaged([](RParticleSystem& s) { Update2(s, *s.readOnlyState); });
        gParticleSystemManager.pendingUpdate = false;
    }
    std::vector<RParticleSystem*>& systems = gParticleSystemManager.systems;
    for (size_t i = 0; i < systems.size();) {
        RParticleSystem& s = *systems[i];
        // Looked at after Update2, whose emissions and merges can fill a system that was empty.
        // Sub-emitter children have their emission stopped as well, so they leave the manager
        // whenever they run out of particles.
        if (s.particles.array_size() == 0 && s.state->playing && s.state->emissionStopped) {
            s.state->playing = false;
            s.RemoveFromManager();  // the last system moves into slot i and is looked at next
        } else {
            ++i;
        }
    }
}

// Makes the closing pass early, for a caller that needs the frame's results before EndUpdateAll.
// It judges the frame by the stored delta and leaves finished systems in the manager.
void RParticleSystem::SyncJobs() {
    if (!gParticleSystemManager.pendingUpdate || gFrameDelta < kMinFrame) return;
    forEachManaged([](RParticleSystem& s) { Update2(s, *s.readOnlyState); });
    gParticleSystemManager.pendingUpdate = false;
}

void RParticleSystem::Update0(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                              ParticleSystemState& state, float dt) {
    // Read before localToWorld is replaced below, while it still holds the position of the
    // previous update.
    const engine::Vec3 previous{state.localToWorld[3]};
    const engine::Mat4 nodeToWorld = Transform::GetLocalToWorldMatrix(system);
    system.readOnlyState->SetGlobalScale(system, nodeToWorld);
    state.localToWorld = WithoutScale(nodeToWorld);
    state.worldToLocal = glm::inverse(state.localToWorld);
    // The settings are the object that SetGlobalScale has just written through system, so this is
    // already the new scale.
    state.emitterScale = readOnlyState.globalScale;
    // A move from x = 1 to x = 1.5 in 0.05 s gives 10 units per second. A system that isn't
    // playing keeps its last velocity.
    if (dt > kMinFrame && state.playing) {
        state.emitterVelocity =
            readOnlyState.moveWithTransform ? engine::Vec3(0) : (Transform::GetPosition(system) - previous) / dt;
    }
    AddStagingBuffer(system);
    // Must precede the stepping: rotation is only integrated for stores that have the rotational
    // speed array switched on.
    if (system.rotationModule->enabled || system.rotationBySpeedModule->enabled) system.SetUsesRotationalSpeed();
    // Has to come before the test below, as it decides both subModule->enabled and the birth list.
    SetupSubEmitters(system, state);
    if (system.subModule->enabled && !state.birthSubEmitters.empty()) {
        // The stores keep two accumulators; birth sub-emitters beyond the second emit nothing.
        system.SetUsesEmitAccumulator(static_cast<int>(
            std::min<size_t>(state.birthSubEmitters.size(), ParticleSystemParticles::kMaxEmitAccumulators)));
    }
    // These caches last for one frame; Update2 frees them.
    if (system.collisionModule->enabled) system.collisionModule->AllocateAndCache(readOnlyState, state);
    if (system.externalForcesModule->enabled) system.externalForcesModule->AllocateAndCache(readOnlyState, state);
}

// Rebuilds the three sub-emitter lists from the present children. Whether the sub module is
// enabled follows from that search and is not a setting of its own: one visible child with an
// enabled sub-emitter module switches it on.
void RParticleSystem::SetupSubEmitters(RParticleSystem& system, ParticleSystemState& state) {
    // The last frame's lists, when its end was skipped: they may point at children that are gone.
    state.ClearSubEmitterCommandBuffer();
    system.subModule->enabled = false;
    const Children children = system.getChildren();
    std::vector<RParticleSystem*> lists[3];
    for (const engine::RefPtr<engine::Node>& node : children) {
        auto* child = dynamic_cast<RParticleSystem*>(node.get());
        if (!IsUsingSubEmitter(child) || !node->isVisible() || !child->subEmitterModule->enabled) continue;
        system.subModule->enabled = true;
        const int32_t type = child->subEmitterModule->subEmitterType;
        // The type is used as an index into three lists, so a value outside them is left out.
        if (type >= kSubEmitterBirth && type <= kSubEmitterDeath) lists[type].push_back(child);
    }
    if (!system.subModule->enabled) return;
    SubEmitterList* targets[3] = {&state.birthSubEmitters, &state.collisionSubEmitters, &state.deathSubEmitters};
    for (int type = 0; type < 3; ++type) {
        for (RParticleSystem* child : lists[type]) {
            ParticleSystemSubEmitterData& record = targets[type]->append();
            record.emissionData = child->emission.GetEmissionData();
            record.inheritBits = child->subEmitterModule->inheritBits;
            record.emitter = child;
            const bool birth = type == kSubEmitterBirth;
            const ParticleSystemReadOnlyState& childSettings = *child->readOnlyState;
            // A birth sub-emitter emits over the life of its parent particle, so it needs a delay
            // and a duration: 5 for a one-shot child of length 5, the largest float for a looping
            // one. Collision and death are single events and get zeros.
            record.lifetimeScalar = birth ? child->initial.startLifetime.scalar : 0;
            record.startDelay = birth ? childSettings.startDelay : 0;
            record.duration = !birth                  ? 0
                              : childSettings.looping ? std::numeric_limits<float>::max()
                                                      : childSettings.lengthInSec;
        }
    }
    for (int type = 0; type < 3; ++type) {
        for (RParticleSystem* child : lists[type]) {
            // The child stops emitting by itself, since its particles are to come from the parent,
            // and it can't be treated as procedural, as such particles don't follow from its own
            // clock.
            child->state->emissionStopped = true;
            child->state->proceduralBlocked = true;
            child->state->subEmitterChild = true;
        }
    }
}

// With useFrameDelta, dt itself is the step, neither multiplied by the speed nor split, although
// the time to simulate still grows by the scaled amount. With procedural set, the steps only
// advance the clock and the emission records.
void RParticleSystem::Update1(RParticleSystem& system, ParticleSystemParticles& ps, float dt, bool useFrameDelta,
                              bool procedural) {
    ParticleSystemState& state = *system.state;
    const ParticleSystemReadOnlyState& settings = *system.readOnlyState;
    // A negative speed counts as 0, which makes the step too small and ends the update below.
    const float scaled = std::max(settings.speed, 0.0f) * dt;
    float step = scaled;
    if (useFrameDelta) {
        step = dt;
    } else if (scaled > kMaxStep) {
        // Equal parts leave no short last step. For 0.1 s, 0.1 / 0.03 rounds up to 4 parts of
        // 0.025 s.
        step = scaled / std::ceil(scaled / kMaxStep);
    }
    // Also a step that is not a number, from an endless speed.
    if (!(step >= kMinStep)) return;
    if (state.playing) {
        state.unsimulatedTime += scaled;
        // A sub-emitter child's particles come only from its parent, not from its own movement.
        if (system.GetIsDistanceEmitter() && !state.subEmitterChild) {
            // Distance emission happens once for the whole frame, as the emitter's velocity is
            // also measured once per frame. The end time wraps in a looping system: at time 4.9
            // with 0.3 to simulate and length 5, it is 0.2. Otherwise it stops at the length.
            float to = state.time + state.unsimulatedTime;
            if (settings.looping) {
                to = settings.lengthInSec > 0 ? std::fmod(to, settings.lengthInSec) : 0;
            } else {
                to = std::min(to, settings.lengthInSec);
            }
            unsigned long continuous = 0;
            const unsigned long count = EmitFromModules(system, settings, state.emissionState, continuous,
                                                        state.emitterVelocity, state.time, to, scaled);
            StartParticles(system, ps, to, scaled, continuous, count, 0);
        }
        Update1Incremental(system, settings, state, ps, 0, step, procedural);
        // The steps have brought the record ages up to date; now the particles are built from
        // them.
        if (procedural) UpdateProcedural(system, settings, state, ps);
    }
    // Also reached when the system is paused, so its bounds still follow its particles.
    UpdateBounds(system, ps, state);
}

// Spends unsimulatedTime in whole steps; what is left, less than one step, waits for the next
// frame. Particles before `from` are not stepped.
void RParticleSystem::Update1Incremental(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                                         ParticleSystemState& state, ParticleSystemParticles& ps, size_t from,
                                         float step, bool procedural) {
    // The start delay uses up time first. With 0.02 left and 0.05 to simulate, the delay ends and
    // 0.03 remains for the steps.
    if (state.delayLeft > 0) {
        const float d = state.delayLeft - state.unsimulatedTime;
        state.delayLeft = std::max(d, 0.0f);
        state.unsimulatedTime = d < 0 ? -d : 0;
    }
    if (state.unsimulatedTime < step) return;
    // Also true for a backlog that is not a number.
    if (!(state.unsimulatedTime / step <= kMaxStepsPerFrame)) state.unsimulatedTime = step * kMaxStepsPerFrame;
    // Serves only to tell how many steps are still to come; the loop itself runs on the remaining
    // time. The bound above keeps the quotient small enough for an int.
    const int n = static_cast<int>(state.unsimulatedTime / step);
    int i = 0;
    do {
        // Kept because Tick moves the clock on, and emission covers the span between the two
        // times.
        const float previous = state.time;
        state.Tick(readOnlyState, step);
        // Tested before emission, so the step that reaches the end of a one-shot system emits
        // nothing more.
        if (!readOnlyState.looping && state.time >= readOnlyState.lengthInSec) {
            state.restartPending = true;
            state.emissionStopped = true;
        }
        // Existing particles or records age before this step's new ones are added. New particles
        // get their own share of the step in StartModules, so ageing them here as well would count
        // it twice.
        if (procedural) {
            for (ParticleSystemEmitReplay& replay : state.emitReplays) replay.ageAtEmit += step;
        } else {
            UpdateModulesIncremental(system, readOnlyState, state, ps, from, step);
        }
        if (!system.GetIsDistanceEmitter() && !state.emissionStopped) {
            unsigned long continuous = 0;
            const unsigned long count = EmitFromModules(system, readOnlyState, state.emissionState, continuous,
                                                        state.emitterVelocity, previous, state.time, step);
            if (procedural) {
                StartParticlesProcedural(system, ps, state.time, step, continuous, count);
            } else {
                // The last argument is the number of steps still to come: 2, 1, 0 in a frame of
                // three. StartModules uses it to place the particles where the emitter was then.
                StartParticles(system, ps, state.time, step, continuous, count, static_cast<float>(n - i - 1));
            }
        }
        state.unsimulatedTime -= step;
        AddStagingBuffer(system);
        // Only needed if another step follows; after the last one Update1 refreshes the bounds.
        if (!procedural && state.unsimulatedTime >= step && system.externalForcesModule->enabled) {
            UpdateBounds(system, ps, state);
        }
        ++i;
    } while (state.unsimulatedTime >= step);
}

// Zeroes continuousCount first, so a caller gets a defined value even if emission is disabled.
unsigned long RParticleSystem::EmitFromModules(const RParticleSystem& system,
                                               const ParticleSystemReadOnlyState& readOnlyState,
                                               ParticleSystemEmissionState& emissionState,
                                               unsigned long& continuousCount, engine::Vec3 emitterVelocity,
                                               float fromTime, float toTime, float dt) {
    continuousCount = 0;
    if (!system.emission.enabled) return 0;
    return EmitFromData(readOnlyState, emissionState, continuousCount, system.emission.GetEmissionData(),
                        emitterVelocity, fromTime, toTime, dt, readOnlyState.lengthInSec);
}

// Takes the emission data and duration as arguments, so it isn't tied to the values of one system.
// The continuous particles are part of the returned total.
unsigned long RParticleSystem::EmitFromData(const ParticleSystemReadOnlyState& readOnlyState,
                                            ParticleSystemEmissionState& emissionState, unsigned long& continuousCount,
                                            const ParticleSystemEmissionData& data, engine::Vec3 emitterVelocity,
                                            float fromTime, float toTime, float dt, float duration) {
    unsigned long count = 0;
    EmissionModule::Emit(readOnlyState, emissionState, count, continuousCount, data, emitterVelocity, fromTime, toTime,
                         dt, duration);
    return count;
}

void RParticleSystem::StartParticles(RParticleSystem& system, ParticleSystemParticles& ps, float time, float dt,
                                     unsigned long continuousCount, unsigned long count, float frameOffset) {
    if (count == 0) return;
    const size_t from = ps.array_size();
    // With 95 particles, 10 more and a limit of 100, only 5 are started.
    const size_t to = system.LimitParticleCount(from + count);
    ps.array_resize(to);
    // If the limit is below the present count, the resize has cut the store, and `from` must not
    // lie beyond its new end.
    StartModules(system, *system.readOnlyState, *system.state, system.state->emissionState,
                 system.state->emitterVelocity, emitMatrixOf(*system.readOnlyState, *system.state), ps,
                 std::min(from, to), dt, time, continuousCount, frameOffset);
}

// Sets up the particles from `from` on, then carries each one from its birth moment to the end of
// the step. The first continuousCount of them are spread over the step; the rest, such as bursts,
// are born at its end.
void RParticleSystem::StartModules(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                                   ParticleSystemState& state, const ParticleSystemEmissionState& emissionState,
                                   engine::Vec3 emitterVelocity, const engine::Mat4& emitMatrix,
                                   ParticleSystemParticles& ps, size_t from, float dt, float time,
                                   unsigned long continuousCount, float frameOffset) {
    system.initial.Start(readOnlyState, state, ps, emitMatrix, from, time);
    if (system.shape.enabled) system.shape.Start(readOnlyState, state, ps, emitMatrix, from, time);
    // Bounded as the scene's setter stores any float: a NaN share inherits nothing.
    const engine::Vec3 inherited = emitterVelocity * BoundSetting(system.initial.inheritVelocity);
    const float u = NormalizedTime(time, readOnlyState.lengthInSec);
    for (size_t i = from; i < ps.array_size(); ++i) {
        const float speed = startSpeedOf(system.initial, ps.randomSeed[i], u);
        // What the Start calls left in velocity serves as a direction, multiplied by speed and
        // scale. The inherited part is added afterwards because it is already a real velocity and
        // must not be scaled again.
        ps.velocity[i] = ps.velocity[i] * speed * readOnlyState.globalScale + inherited;
    }
    size_t count = ps.array_size();
    size_t index = from;
    while (index < count) {
        const size_t k = index - from;
        // f is the share of the step that the particle has already lived. With carriedFraction
        // 0.25, interval 0.5 and k = 1 it is 0.625, so in a step of 0.02 s the particle is 0.0125
        // s old.
        float f = k < continuousCount ? (emissionState.carriedFraction + static_cast<float>(k)) * emissionState.interval
                                      : 0.0f;
        // A NaN share (of a fraction or spacing that is no number) starts at the frame's end, as 0 does.
        f = f > 0 ? std::min(f, 1.0f) : 0.0f;
        const float offset = f * dt;
        UpdateModulesPreSimulationIncremental(system, readOnlyState, state, ps, index, index + 1, offset);
        // The matrix shows the emitter at the frame's end, so the start is moved back along its
        // path. At velocity 10, f = 0.625, two steps to come and dt = 0.02, that is 10 * 2.625 *
        // 0.02 = 0.525.
        ps.position[index] -= emitterVelocity * ((f + frameOffset) * dt);
        ps.lifetime[index] -= offset;
        // Reached when a particle's whole life is shorter than its share of the step.
        if (!isAlive(ps.lifetime[index]) && count > 0) {
            KillParticle(readOnlyState, state, ps, index, count);
            continue;  // the particle moved into this index is handled next
        }
        ps.position[index] += (ps.velocity[index] + ps.animatedVelocity[index]) * offset;
        if (ps.usesRotationalSpeed) ps.rotation[index] += ps.rotationalSpeed[index] * offset;
        if (system.subModule->enabled) system.subModule->Update(readOnlyState, state, ps, index, index + 1, offset);
        ++index;
    }
    // KillParticle only lowered the local count; the store is cut to it once, here.
    ps.array_resize(count);
}

// The modules settle the velocities first, then the particles move by them. The sub-emitters come
// last and read the array size again, as the move has removed the dead.
void RParticleSystem::UpdateModulesIncremental(RParticleSystem& system,
                                               const ParticleSystemReadOnlyState& readOnlyState,
                                               ParticleSystemState& state, ParticleSystemParticles& ps, size_t from,
                                               float dt) {
    UpdateModulesPreSimulationIncremental(system, readOnlyState, state, ps, from, ps.array_size(), dt);
    SimulateParticles(readOnlyState, state, ps, from, dt);
    if (system.subModule->enabled) system.subModule->Update(readOnlyState, state, ps, from, ps.array_size(), dt);
}

// The order matters: the clamp follows velocity and forces so that it limits their combined
// result, and rotation by speed follows the clamp so that it sees the limited speed. Colour, size
// and sheet frames are not stepped here, but worked out in UpdateModulesNonIncremental.
void RParticleSystem::UpdateModulesPreSimulationIncremental(RParticleSystem& system,
                                                            const ParticleSystemReadOnlyState& readOnlyState,
                                                            ParticleSystemState& state, ParticleSystemParticles& ps,
                                                            size_t from, size_t to, float dt) {
    system.initial.Update(readOnlyState, state, ps, from, to, dt);
    if (system.rotationModule->enabled) system.rotationModule->Update(readOnlyState, state, ps, from, to);
    if (system.velocityModule->enabled) system.velocityModule->Update(readOnlyState, state, ps, from, to);
    if (system.forceModule->enabled) system.forceModule->Update(readOnlyState, state, ps, from, to, dt);
    if (system.externalForcesModule->enabled) {
        system.externalForcesModule->Update(readOnlyState, state, ps, from, to, dt);
    }
    if (system.clampVelocityModule->enabled) {
        system.clampVelocityModule->Update(readOnlyState, state, ps, from, to, dt);
    }
    if (system.rotationBySpeedModule->enabled) {
        system.rotationBySpeedModule->Update(readOnlyState, state, ps, from, to);
    }
}

// The same sub-emitter pass that UpdateModulesIncremental ends with, so running both for one step
// would advance the sub-emitters twice.
void RParticleSystem::UpdateModulesPostSimulationIncremental(RParticleSystem& system,
                                                             const ParticleSystemReadOnlyState& readOnlyState,
                                                             ParticleSystemState& state, ParticleSystemParticles& ps,
                                                             size_t from, float dt) {
    if (system.subModule->enabled) system.subModule->Update(readOnlyState, state, ps, from, ps.array_size(), dt);
}

// Ages and removes particles first, then moves the survivors, so no work goes into dead ones.
void RParticleSystem::SimulateParticles(const ParticleSystemReadOnlyState& readOnlyState, ParticleSystemState& state,
                                        ParticleSystemParticles& ps, size_t from, float dt) {
    size_t n = ps.array_size();
    for (size_t i = from; i < n; ++i) {
        ps.lifetime[i] -= dt;
        // A loop, because the particle moved into slot i comes from the end, hasn't been aged yet
        // and may be spent too. With three particles and the first one dead, the third takes slot
        // 0, n becomes 2, and it is aged and tested there. If the dead one was last, i reaches n
        // and nothing is left to age.
        while (!isAlive(ps.lifetime[i])) {
            KillParticle(readOnlyState, state, ps, i, n);
            if (i >= n) break;
            ps.lifetime[i] -= dt;
        }
    }
    ps.array_resize(n);
    for (size_t i = from; i < n; ++i) ps.position[i] += (ps.velocity[i] + ps.animatedVelocity[i]) * dt;
    if (ps.usesRotationalSpeed) {
        for (size_t i = from; i < n; ++i) ps.rotation[i] += ps.rotationalSpeed[i] * dt;
    }
}

// Closes the frame for one system. Emission into children waits until here, after the stepping, so
// the children's stores don't grow while they are being stepped.
void RParticleSystem::Update2(RParticleSystem& system, const ParticleSystemReadOnlyState& /*readOnlyState*/) {
    ParticleSystemState& state = *system.state;
    if (state.subEmitCommands.count > 0) {
        std::vector<RParticleSystem*> lists[3];
        // The children are looked up afresh, as the pointers gathered in Update0 may be out of
        // date by now.
        for (const engine::RefPtr<engine::Node>& node : system.getChildren()) {
            auto* child = dynamic_cast<RParticleSystem*>(node.get());
            if (child == nullptr || !child->subEmitterModule->enabled) continue;
            const int32_t type = child->subEmitterModule->subEmitterType;
            if (type >= kSubEmitterBirth && type <= kSubEmitterDeath) lists[type].push_back(child);
        }
        for (int32_t i = 0; i < state.subEmitCommands.count; ++i) {
            const SubEmitterEmitCommand& command = state.subEmitCommands.commands[static_cast<size_t>(i)];
            const std::vector<RParticleSystem*>& list = lists[command.subType];
            // An index that no longer fits the present children is dropped.
            if (command.subEmitterIndex < 0 || static_cast<size_t>(command.subEmitterIndex) >= list.size()) continue;
            Emit(*list[static_cast<size_t>(command.subEmitterIndex)], command, kEmitIntoMain);
        }
        state.subEmitCommands.count = 0;
    }
    // The lists and caches hold for one frame only. They are released whether or not the modules
    // are still enabled, so one switched off during the frame leaves nothing behind.
    state.ClearSubEmitterCommandBuffer();
    CollisionModule::FreeCache(state);
    ExternalForcesModule::FreeCache(state);
    AddStagingBuffer(system);
}

// Appends the staged particles to the main store and empties the staging store, so a further call
// does nothing. With 10 in the main store and 3 staged, it grows to 13 and the copies begin at
// index 10, which is why it is resized before the merge.
void RParticleSystem::AddStagingBuffer(RParticleSystem& system) {
    ParticleSystemParticles& staging = system.stagingParticles;
    const size_t m = staging.array_size();
    if (m == 0) return;
    ParticleSystemParticles& main = system.particles;
    const size_t n = main.array_size();
    main.array_resize(n + m);
    main.array_merge_preallocated(staging, static_cast<int>(n), main.usesAxisOfRotation, main.numEmitAccumulators > 0);
    staging.array_resize(0);
}

// A system that can run procedurally gets an estimate from its settings, covering the longest
// life; others get the exact box around their particle positions.
void RParticleSystem::UpdateBounds(const RParticleSystem& system, const ParticleSystemParticles& ps,
                                   ParticleSystemState& state) {
    if (ps.array_size() == 0) {
        // Without particles the box below would stay inverted and infinite, so a zero box is
        // stored instead.
        state.bounds = {engine::Vec3(0), engine::Vec3(0)};
        return;
    }
    engine::Box3 box;  // empty: +infinity to -infinity
    if (!CheckSupportsProcedural(system)) {
        for (size_t i = 0; i < ps.array_size(); ++i) box.add(ps.position[i]);
        state.bounds = box;
        return;
    }
    const ParticleSystemReadOnlyState& settings = *system.readOnlyState;
    const float longest = system.initial.startLifetime.FindMinMax().second;
    const MinMaxRange speeds = system.initial.startSpeed.FindMinMax();
    // The farthest travel per unit of speed. With a longest life of 2, scale 1 and speeds 1 to 5,
    // the box runs along z from the origin to 10.
    const float k = longest * settings.GetRenderScale();
    box = {engine::Vec3(0), engine::Vec3(0)};
    box.add({0, 0, speeds.first * k});
    box.add({0, 0, speeds.second * k});
    if (system.shape.enabled) {
        system.shape.CalculateProceduralBounds(box, state.emitterScale, {speeds.first * k, speeds.second * k});
    }
    const engine::Vec3 drop = 0.5f * system.initial.GetGravity(settings, state) * longest * longest;
    if (glm::all(glm::greaterThan(drop, engine::Vec3(0)))) box.max += drop;
    if (glm::all(glm::lessThan(drop, engine::Vec3(0)))) box.min += drop;
    const engine::Mat4 noScale = Transform::GetLocalToWorldMatrixNoScale(system);
    // Adding min to min and max to max covers any start point combined with any displacement: z
    // from 0 to 10 with an extra of -1 to 2 becomes -1 to 12.
    if (system.velocityModule->enabled) {
        engine::Box3 extra;
        system.velocityModule->CalculateProceduralBounds(extra, noScale, longest);
        box.min += extra.min;
        box.max += extra.max;
    }
    if (system.forceModule->enabled) {
        engine::Box3 extra;
        system.forceModule->CalculateProceduralBounds(extra, noScale, longest);
        box.min += extra.min;
        box.max += extra.max;
    }
    state.bounds = box;
}

// Works out the values for drawing in the temp arrays. It starts from the stored colours and sizes
// and leaves those unchanged, so repeated calls don't compound. The by-speed modules run second
// and build on the result of the plain ones.
void RParticleSystem::UpdateModulesNonIncremental(RParticleSystem& system, const ParticleSystemParticles& ps,
                                                  ParticleSystemParticlesTempData& temp, size_t from, size_t to) {
    std::copy(ps.color.begin() + from, ps.color.begin() + to, temp.colors + from);
    std::copy(ps.size.begin() + from, ps.size.begin() + to, temp.sizes + from);
    const engine::Vec3 emitterPosition{Transform::GetLocalToWorldMatrixNoScale(system)[3]};
    if (temp.emitterPositions != nullptr)
        std::fill(temp.emitterPositions + from, temp.emitterPositions + to, emitterPosition);
    const ParticleSystemReadOnlyState& settings = *system.readOnlyState;
    if (system.colorModule->enabled) system.colorModule->Update(ps, temp.colors, from, to);
    if (system.colorBySpeedModule->enabled) system.colorBySpeedModule->Update(settings, ps, temp.colors, from, to);
    if (system.sizeModule->enabled) system.sizeModule->Update(ps, temp.sizes, from, to);
    if (system.sizeBySpeedModule->enabled) system.sizeBySpeedModule->Update(settings, ps, temp.sizes, from, to);
    if (system.uvModule->enabled) {
        // The sheet buffer is fetched only when a system first needs it. Particles before `from`
        // were handled without one, so their entries are set to 0: with from = 50, entries 0 to
        // 49.
        if (temp.sheetIndices == nullptr) {
            temp.sheetIndices = system.renderer->SheetIndexBuffer(temp.capacity);
            std::fill(temp.sheetIndices, temp.sheetIndices + from, 0.0f);
        }
        system.uvModule->Update(ps, temp.sheetIndices, from, to);
        system.uvModule->RefreshFrames(system.renderer->Frames());
    } else if (temp.sheetIndices != nullptr) {
        std::fill(temp.sheetIndices + from, temp.sheetIndices + to, 0.0f);
    }
}

// Creates no particles, only a record of the emission from which UpdateProcedural can build them.
void RParticleSystem::StartParticlesProcedural(RParticleSystem& system, ParticleSystemParticles& /*ps*/, float time,
                                               float dt, unsigned long continuousCount, unsigned long count) {
    ParticleSystemState& state = *system.state;
    size_t sum = 0;
    for (const ParticleSystemEmitReplay& replay : state.emitReplays) sum += static_cast<size_t>(replay.batchCount);
    // The room left under the limit: with 95 recorded, 10 new and a limit of 100, n is 5. The min
    // keeps the unsigned subtraction from wrapping when the limit is below the recorded sum.
    const size_t n = system.LimitParticleCount(sum + count) - std::min(sum, system.LimitParticleCount(sum + count));
    if (n == 0) return;
    ParticleSystemEmitReplay replay;
    replay.emitTime = time;
    replay.indexOffset = state.emissionState.carriedFraction;
    // The interval is a share of the step, and multiplying by dt makes it seconds: 0.5 of a 0.02 s
    // step is 0.01 s.
    replay.spacing = state.emissionState.interval * dt;
    replay.batchCount = static_cast<int32_t>(n);
    replay.spacedCount = continuousCount;
    state.emitReplays.push_back(replay);
}

// Empties the store and rebuilds it from the emission records, so changes made to the particles
// since the last call are lost. Positions come from each particle's age by formula, not from
// adding up steps.
void RParticleSystem::UpdateProcedural(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                                       ParticleSystemState& state, ParticleSystemParticles& ps) {
    ps.array_resize(0);
    const engine::Mat4 emitMatrix = emitMatrixOf(readOnlyState, state);
    for (size_t r = 0; r < state.emitReplays.size();) {
        const ParticleSystemEmitReplay& replay = state.emitReplays[r];
        const size_t from = ps.array_size();
        system.initial.GenerateProcedural(readOnlyState, state, ps, replay);
        if (system.shape.enabled) system.shape.Start(readOnlyState, state, ps, emitMatrix, from, replay.emitTime);
        const engine::Vec3 g = system.initial.GetGravity(readOnlyState, state);
        const float u = NormalizedTime(replay.emitTime, readOnlyState.lengthInSec);
        for (size_t i = from; i < ps.array_size(); ++i) {
            const size_t k = i - from;
            ps.velocity[i] =
                ps.velocity[i] * startSpeedOf(system.initial, ps.randomSeed[i], u) * readOnlyState.globalScale;
            // Continuous particles were born before the end of their step, so they are older than
            // the record. With ageAtEmit 0.1, k = 2, indexOffset 0.25 and spacing 0.01, the age is
            // 0.1225.
            const float age = k < replay.spacedCount
                                  ? replay.ageAtEmit + (static_cast<float>(k) + replay.indexOffset) * replay.spacing
                                  : replay.ageAtEmit;
            // Uses the velocity at birth, so gravity is added to the velocity only afterwards.
            // Along one axis, with velocity 4, gravity -10 and age 0.5, the particle moves 2 -
            // 1.25 = 0.75 and its velocity becomes -1.
            ps.position[i] += ps.velocity[i] * age + 0.5f * g * age * age;
            ps.velocity[i] += g * age;
        }
        // A record that yields no particles is of no further use. The reference `replay` must not
        // be read after this point, as its slot is overwritten.
        if (ps.array_size() == from) {
            state.emitReplays[r] = state.emitReplays.back();  // the last record is handled next
            state.emitReplays.pop_back();
        } else {
            ++r;
        }
    }
    // These run once over the whole store, after the particles of all records are in place.
    if (system.rotationModule->enabled) system.rotationModule->UpdateProcedural(state, ps);
    if (system.velocityModule->enabled) system.velocityModule->UpdateProcedural(readOnlyState, state, ps);
    if (system.forceModule->enabled) system.forceModule->UpdateProcedural(readOnlyState, state, ps);
}

}  // namespace KPS
