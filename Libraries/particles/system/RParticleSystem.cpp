/*
 * Runs the life of a particle node: building its parts, joining and leaving the manager's list,
 * playback, walks over nested particle nodes, and drawing. Play sets the playback flags and joins
 * the list that the manager steps; Stop only ends emission, and a following Clear takes the
 * emptied system off the list. AwakeFromLoad refreshes the transforms before it may play, and runs
 * whenever the node enters a scene. The texture and blend setters keep the quad measures and the
 * blend in step with the picture, and draw turns the live particles into a queued render command.
 */
#include "particles/system/RParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/render/Renderer.h"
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
#include "particles/system/Transform.h"

namespace KPS {

namespace {
constexpr float kSquareTolerance = 1e-6f;
}

// The node comes back autoreleased, so the caller has to retain it or add it to a parent. When
// init fails, the caller gets null and the pool disposes of the object.
RParticleSystem* RParticleSystem::create() {
    auto* system = engine::autoreleased(new RParticleSystem());
    return system->init() ? system : nullptr;
}

RParticleSystem::RParticleSystem()
    : readOnlyState(std::make_unique<ParticleSystemReadOnlyState>()),
      state(std::make_unique<ParticleSystemState>(this)),
      rotationModule(std::make_unique<RotationModule>()),
      collisionModule(std::make_unique<CollisionModule>()),
      subModule(std::make_unique<SubModule>()),
      subEmitterModule(std::make_unique<SubEmitterModule>()),
      externalForcesModule(std::make_unique<ExternalForcesModule>()),
      rotationBySpeedModule(std::make_unique<RotationBySpeedModule>()),
      velocityModule(std::make_unique<VelocityModule>()),
      forceModule(std::make_unique<ForceModule>()),
      clampVelocityModule(std::make_unique<ClampVelocityModule>()),
      sizeModule(std::make_unique<SizeModule>()),
      colorModule(std::make_unique<ColorModule>()),
      uvModule(std::make_unique<UVModule>()),
      sizeBySpeedModule(std::make_unique<SizeBySpeedModule>()),
      colorBySpeedModule(std::make_unique<ColorBySpeedModule>()),
      renderer(std::make_unique<ParticleSystemRenderer>()) {}

// The manager holds raw pointers, so the node has to leave its list before it dies. FreeCache is
// given the state, so both calls stand in the body, where the members still exist.
RParticleSystem::~RParticleSystem() {
    RemoveFromManager();
    ExternalForcesModule::FreeCache(*state);
    CollisionModule::FreeCache(*state);
}

bool RParticleSystem::init() {
    if (!Node::init()) return false;
    renderer->Reset();
    return true;
}

void RParticleSystem::onEnter() {
    AwakeFromLoad();
    Node::onEnter();
}

void RParticleSystem::onExit() {
    // The playing flag and the particles are kept, so AwakeFromLoad puts the system back on the
    // list when the node enters a scene again.
    RemoveFromManager();
    Node::onExit();
}

// --- manager ---

void RParticleSystem::AddToManager() {
    // An index of -1 means not listed. Without this check a second call would list the node twice,
    // and removal would leave the older slot behind.
    if (managerIndex != -1) return;
    std::vector<RParticleSystem*>& systems = gParticleSystemManager.systems;
    managerIndex = static_cast<int32_t>(systems.size());
    systems.push_back(this);
}

// Fills the gap with the last entry, so removal takes constant time but does not keep the order.
// With [A, B, C], removing A writes C into slot 0, sets C's index to 0 and pops the end, leaving
// [C, B].
void RParticleSystem::RemoveFromManager() {
    if (managerIndex == -1) return;
    std::vector<RParticleSystem*>& systems = gParticleSystemManager.systems;
    RParticleSystem* last = systems.back();
    systems[static_cast<size_t>(managerIndex)] = last;
    if (last != this) last->managerIndex = managerIndex;
    systems.pop_back();
    managerIndex = -1;
}

// --- playback ---

void RParticleSystem::Play(bool /*unused*/) {
    ParticleSystemState& s = *state;
    if (s.subEmitterChild) return;
    s.emissionStopped = false;
    s.playing = true;
    // Stop sets restartPending. Without it Play goes on from the present time and loop count; with
    // it the clock returns to 0, and the start delay is loaded unless the system prewarms.
    if (s.restartPending) {
        if (!readOnlyState->prewarm) s.delayLeft = readOnlyState->startDelay;
        s.time = 0;
        s.loopCount = 0;
        s.unsimulatedTime = 0;
        s.emissionState = {};
        s.proceduralBlocked = false;
    }
    // A culled system whose motion has a closed form is emptied and left off the list, though
    // playing stays true. Any other has to be stepped to move on.
    if (s.culled && CheckSupportsProcedural(*this)) {
        DoCull(*this);
    } else {
        AddToManager();
    }
}

void RParticleSystem::Stop() {
    state->restartPending = true;
    state->emissionStopped = true;
}

void RParticleSystem::KeepUpdating() {
    state->playing = true;
    state->emissionStopped = true;
    AddToManager();
}

void RParticleSystem::Clear(bool withBounds) {
    particles.array_resize(0);
    stagingParticles.array_resize(0);
    state->emitReplays.clear();
    // With emission stopped and both stores empty the system is finished. While emission goes on
    // it stays listed and can fill again, so Stop has to come before Clear to end a system.
    if (state->emissionStopped) {
        state->playing = false;
        RemoveFromManager();
    }
    if (withBounds) {
        UpdateBounds(*this, particles, *state);
        Update2(*this, *readOnlyState);
    }
}

void RParticleSystem::DoCull(RParticleSystem& system) {
    system.particles.array_resize(0);
    system.stagingParticles.array_resize(0);
    system.state->emitReplays.clear();
    system.RemoveFromManager();
}

void RParticleSystem::Cull() {
    state->culled = true;
    Clear(false);
    // Clear leaves a system that still emits on the list, so it is taken off here; if Clear has
    // done so already, the call does nothing.
    RemoveFromManager();
}

void RParticleSystem::AwakeFromLoad() {
    initial.AwakeFromLoad(this, *readOnlyState);
    shape.AwakeFromLoad(this, *readOnlyState);
    state->localToWorld = Transform::GetLocalToWorldMatrixNoScale(*this);
    // The two matrices change as a pair, and before Play, so that a system starts with the node's
    // present transform.
    state->worldToLocal = glm::inverse(state->localToWorld);
    // Play may call CheckSupportsProcedural, which reads this flag, so the reset comes first.
    state->proceduralBlocked = false;
    if (readOnlyState->playOnAwake) Play(false);
    // Brings back a system that left the list while playing or with live particles, even when
    // playOnAwake is off.
    if (particles.array_size() != 0 || state->playing) AddToManager();
}

void RParticleSystem::GetNumTiles(int& x, int& y) const {
    if (!uvModule->enabled) {
        x = y = 1;
        return;
    }
    uvModule->GetNumTiles(x, y);
}

// A negative cap is raised to 0 before the cast, since it would otherwise become a huge unsigned
// number. A cap of 100 turns 130 into 100; a cap of -5 gives 0.
size_t RParticleSystem::LimitParticleCount(size_t count) const {
    return std::min(count, static_cast<size_t>(std::max(initial.maxNumParticles, 0)));
}

// Returns the index of the first new particle. With a cap of 100, 95 alive and 10 asked for, the
// store grows to 100 and 95 is returned, so five are new. If the cap has dropped to 50, the store
// is cut to 50 and 50 is returned: an empty range.
size_t RParticleSystem::AddNewParticles(ParticleSystemParticles& ps, size_t count) const {
    const size_t old = ps.array_size();
    const size_t grown = LimitParticleCount(old + count);
    ps.array_resize(grown);
    return std::min(old, grown);
}

void RParticleSystem::SetUsesRotationalSpeed() {
    if (!particles.usesRotationalSpeed) particles.SetUsesRotationalSpeed();
    if (!stagingParticles.usesRotationalSpeed) stagingParticles.SetUsesRotationalSpeed();
}

void RParticleSystem::SetUsesEmitAccumulator(int n) {
    particles.SetUsesEmitAccumulator(n);
    stagingParticles.SetUsesEmitAccumulator(n);
}

bool RParticleSystem::CheckSupportsProcedural(const RParticleSystem& system) {
    if (!system.state->proceduralAllowed || system.state->proceduralBlocked) return false;
    // The closed forms hold at most eight segments per curve; a longer curve keeps its system on the measured path.
    const auto fits = [](const MinMaxCurve& c) { return CurvesSupportProcedural(c.editorCurves, c.minMaxState); };
    const VelocityModule& velocity = *system.velocityModule;
    const ForceModule& force = *system.forceModule;
    // A disabled module's curves are not tested, so a long velocity curve counts only while its
    // module is enabled.
    return fits(system.initial.startLifetime) && fits(system.initial.startSpeed) &&
           (!system.rotationModule->enabled || fits(system.rotationModule->curve)) &&
           (!velocity.enabled || (fits(velocity.x) && fits(velocity.y) && fits(velocity.z))) &&
           (!force.enabled || (fits(force.x) && fits(force.y) && fits(force.z)));
}

// --- trees and groups ---

template <class F>
void RParticleSystem::forEachInTree(F&& f) {
    // A false from f skips the nodes below this one but not its siblings, because the recursive
    // call's result is not used.
    if (!f(*this)) return;
    const Children children = getChildren();  // a step may change the children
    for (const engine::RefPtr<engine::Node>& child : children) {
        // A plain node is not looked into, so particle nodes below it are not reached.
        // FindGroupRoot stops climbing at a plain node in the same way.
        if (auto* system = dynamic_cast<RParticleSystem*>(child.get())) system->forEachInTree(f);
    }
}

RParticleSystem* RParticleSystem::FindGroupRoot() {
    RParticleSystem* root = this;
    while (auto* parent = dynamic_cast<RParticleSystem*>(root->getParent())) root = parent;
    return root;
}

void RParticleSystem::AwakeFromLoadTree() {
    forEachInTree([](RParticleSystem& s) {
        if (!s.isVisible()) return false;
        s.AwakeFromLoad();
        return true;
    });
}

void RParticleSystem::PlayTree() {
    forEachInTree([](RParticleSystem& s) {
        s.Play(false);
        return true;
    });
}

void RParticleSystem::StopTree() {
    forEachInTree([](RParticleSystem& s) {
        s.Stop();
        return true;
    });
}

void RParticleSystem::ClearTree() {
    forEachInTree([](RParticleSystem& s) {
        s.Clear(true);
        return true;
    });
}

void RParticleSystem::StopAndClearTree() {
    forEachInTree([](RParticleSystem& s) {
        s.Stop();
        s.Clear(true);
        return true;
    });
}

void RParticleSystem::ClearAndPlayTree() {
    forEachInTree([](RParticleSystem& s) {
        s.Clear(true);
        const bool stored = s.readOnlyState->playOnAwake;
        // AwakeFromLoad plays only with playOnAwake set, so the setting is forced for one call and
        // then put back. The clock returns to 0 only where restartPending is set.
        s.readOnlyState->playOnAwake = true;
        s.AwakeFromLoad();
        s.readOnlyState->playOnAwake = stored;
        return true;
    });
}

void RParticleSystem::PauseTree() {
    forEachInTree([](RParticleSystem& s) {
        // Pausing is just leaving the list: playing stays true, and draw still shows the particles
        // where they stopped.
        s.RemoveFromManager();
        return true;
    });
}

void RParticleSystem::ResumeTree() {
    forEachInTree([](RParticleSystem& s) {
        s.AddToManager();
        return true;
    });
}

void RParticleSystem::triggerSandoveTimelineEvent(int code) {
    RParticleSystem* root = FindGroupRoot();
    switch (code) {
        case kTimelineClearAndPlay: root->ClearAndPlayTree(); break;
        case kTimelineClear: root->ClearTree(); break;
        case kTimelinePause: root->PauseTree(); break;
        case kTimelineResume: root->ResumeTree(); break;
        default: break;
    }
}

// --- texture, blending and drawing ---

void RParticleSystem::setTexture(engine::Texture* newTexture) {
    if (newTexture == nullptr) {
        texture = nullptr;
        return;
    }
    const engine::Size size = newTexture->getContentSize();
    setTextureWithRect(newTexture, engine::Rect(0, 0, size.width, size.height), false, {0, 0}, size);
}

void RParticleSystem::setTextureWithRect(engine::Texture* newTexture, const engine::Rect& rect, bool rotated,
                                         const engine::Vec2& offset, const engine::Size& untrimmedSize) {
    if (texture.get() != newTexture) {
        texture = newTexture;
        // This reads the alpha kind of the new texture, so it has to follow the assignment.
        updateBlendFunc();
        uvModule->framesDirty = true;
    }
    // A material draws its own geometry; its vertex info stays the whole texture.
    if (useMaterialFile) return;
    // Only an untrimmed, unrotated square picture at the origin can do without its own measures. A
    // whole 64 x 64 texture passes; a whole 128 x 64 one does not, since its sides differ.
    const bool square = !rotated && rect.origin.x == 0 && rect.origin.y == 0 && offset.x == 0 && offset.y == 0 &&
                        std::fabs(untrimmedSize.width - untrimmedSize.height) < kSquareTolerance &&
                        std::fabs(rect.size.width - untrimmedSize.width) < kSquareTolerance &&
                        std::fabs(rect.size.height - untrimmedSize.height) < kSquareTolerance;
    useQuadVertexInfo = !square;
    quadVertexInfo = KPS_PARTICLEQUAD_VERTEX_INFO::Create(texture.get(), rect, rotated, offset, untrimmedSize);
}

void RParticleSystem::initTexCoordsWithRect(const engine::Rect& rect, bool rotated, const engine::Vec2& offset,
                                            const engine::Size& untrimmedSize) {
    quadVertexInfo = KPS_PARTICLEQUAD_VERTEX_INFO::Create(texture.get(), rect, rotated, offset, untrimmedSize);
}

void RParticleSystem::setBlendFunc(const engine::BlendFunc& blend) {
    if (blend == blendFunc) return;
    blendFunc = blend;
    updateBlendFunc();
}

void RParticleSystem::updateBlendFunc() {
    if (!texture) return;
    premultiplied = false;
    if (blendFunc == engine::BlendFunc::kAlphaPremultiplied) {
        if (texture->hasPremultipliedAlpha()) {
            premultiplied = true;
        } else {
            // The fallback replaces the stored blend, so getBlendFunc reports the blend in use and
            // not the one that was asked for.
            blendFunc = engine::BlendFunc::kAlphaNonPremultiplied;
        }
    }
}

void RParticleSystem::allocMemory(int n) {
    if (n <= 0 || quads.size() >= static_cast<size_t>(n)) return;
    try {
        quads.resize(static_cast<size_t>(n), engine::Quad{});
    } catch (const std::bad_alloc&) {
        // Swapping with an empty vector gives the memory back, which clear() would not do. The
        // count goes to 0 with it, so getQuads does not span a buffer that is gone.
        std::vector<engine::Quad>().swap(quads);  // no room: nothing is drawn until a later frame finds some
        quadCount = 0;
    }
}

void RParticleSystem::setMaterialFile(const std::string& name) {
    materialFile = name;
    material = engine::Material::createWithFilename(name);
    // setUseMaterialFile(true) has to come before this call; otherwise the material is loaded but
    // the texture coordinates stay as they were.
    if (material && useMaterialFile) {
        useQuadVertexInfo = false;
        quadVertexInfo = KPS_PARTICLEQUAD_VERTEX_INFO();
        quadVertexInfo.texCoords[0] = {0, 1};
        quadVertexInfo.texCoords[1] = {1, 1};
        quadVertexInfo.texCoords[2] = {0, 0};
        quadVertexInfo.texCoords[3] = {1, 0};
    }
}

void RParticleSystem::onDraw() {
    // The quads are built in world coordinates, as on the quad path.
    if (!material || !material->bind(engine::Mat4(1))) return;
    renderer->Render(*this, nullptr, getModelViewTransform());
}

void RParticleSystem::draw(engine::Renderer* engineRenderer, const engine::Mat4& transform, uint32_t /*flags*/) {
    if (useMaterialFile) {
        customCommand.init(getGlobalZOrder());
        // The body runs later, when the renderer reaches the command, so it sees the particles as
        // they are then.
        customCommand.func = [this] { onDraw(); };
        engineRenderer->addCommand(&customCommand);
        return;
    }
    const size_t n = particles.array_size();
    if (!texture || n == 0) return;
    allocMemory(static_cast<int>(n));
    // After a failed allocation the buffer is too small, and the frame is skipped rather than
    // written past its end.
    if (quads.size() < n) return;
    quadCount = renderer->Render(*this, quads.data(), transform);
    if (quadCount == 0) return;  // render modes without geometry draw nothing
    // The command points into quads, so the buffer must not be resized until the command has run.
    quadCommand.init(getGlobalZOrder(), texture.get(), getProgramState(), blendFunc, {quads.data(), quadCount},
                     engine::Mat4(1));
    engineRenderer->addCommand(&quadCommand);
}

}  // namespace KPS
