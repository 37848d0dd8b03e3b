/*
 * Declares the node that ties a particle system together: its settings, its changing state, two
 * particle stores, the modules and the renderer. Playback calls change flags in the state and the
 * node's place on the manager's list, while the static passes take a system, or just its parts,
 * and move the particles on. New particles can go into the main store or the staging store, and
 * draw reads only the main one. The loader fills the settings through the property setters or a
 * whole transfer, and AwakeFromLoad then prepares the node and may start it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"
#include "particles/ParticleData.h"
#include "particles/core/ColorRGBA32.h"
#include "particles/modules/EmissionModule.h"
#include "particles/modules/InitialModule.h"
#include "particles/modules/ShapeModule.h"
#include "particles/render/ParticleQuadVertexInfo.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/IEditorNodeLoadListener.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"

namespace engine {
class SpriteFrame;
}

namespace KPS {

// Forward declarations are enough because these parts are held by unique_ptr. The constructor and
// destructor must therefore stay in the source file, where the types are complete. The initial,
// emission and shape modules are held by value, so their headers are included above.
class ClampVelocityModule;
class CollisionModule;
class ColorBySpeedModule;
class ColorModule;
class ExternalForcesModule;
class ForceModule;
class ParticleSystemRenderer;
class RotationBySpeedModule;
class RotationModule;
class SizeBySpeedModule;
class SizeModule;
class SubEmitterModule;
class SubModule;
class UVModule;
class VelocityModule;

// Tells Emit which of the two stores of the child system receives the new particles.
enum ParticleSystemEmitMode : int32_t { kEmitIntoMain = 0, kEmitIntoStaging = 1 };

/// Timeline event codes that a scene timeline sends to a particle group.
enum ParticleTimelineEvent : int32_t {
    // Starts even systems whose playOnAwake is off. Like the other codes it acts on the whole
    // group, whichever member receives it; unknown codes are ignored.
    kTimelineClearAndPlay = 1,
    kTimelineClear = 2,
    kTimelinePause = 3,
    kTimelineResume = 4,
};

/// The engine node of one module-based particle system: settings and state, two particle stores, the modules and the
/// renderer. Scene files make them; the manager steps every playing one once per frame, and the node draws its live
/// particles as one batch of quads. Particle nodes nest into groups, and child systems with an enabled sub-emitter
/// module are fed by their parent's particles.
class RParticleSystem : public engine::Node, public engine::TextureProtocol, public IEditorNodeLoadListener {
public:
    // Gives null when init fails. The result is autoreleased, so it must be retained or added to a
    // parent to live on.
    static RParticleSystem* create();
    ~RParticleSystem() override;

    bool init() override;
    // Takes the same path as onEnter, so a node may wake twice. That does not list it twice, since
    // AddToManager ignores a node that is already listed.
    void onEditorNodeLoaded() override { AwakeFromLoad(); }
    void onEnter() override;
    void onExit() override;
    // Queues a command and draws nothing itself. With a material file in use the command calls
    // onDraw; otherwise the quads are built here and handed over as one batch.
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    void triggerSandoveTimelineEvent(int code) override;
    bool getSandoveTimelineEvent() const override { return true; }

    // Manager membership.
    void AddToManager();
    // Does nothing for a node that is not listed. The last system on the list moves into the freed
    // slot, so code that removes systems while walking forward has to look at the same slot again.
    void RemoveFromManager();
    // -1 while the node is off the list. The number can change when another system leaves, so it
    // must not be kept.
    int32_t GetManagerIndex() const { return managerIndex; }

    // Playback.
    void Play(bool unused = false);
    // Ends emission only: live particles go on and the node stays on the list. The next Play then
    // starts the clock anew.
    void Stop();
    // Lists the system so that its live particles are stepped on without new emission. Unlike Stop
    // it does not ask for a restart, so a later Play can go on from the present time.
    void KeepUpdating();
    // Empties both stores and the pending replays, and ends the system if emission was stopped
    // before. Passing false skips the new bounds and the last update pass, as Cull does.
    void Clear(bool withBounds = true);
    // Marks the system as culled, drops its particles and takes it off the list. Play reads the
    // mark and leaves the system off the list if its motion has a closed form.
    void Cull();
    // Has to run after the settings and the node's transform are in place, because it prepares the
    // initial and shape modules from the settings and stores the matrices before it plays.
    void AwakeFromLoad();
    // Stays true while the system is paused, and after Stop until a Clear, so it does not tell
    // whether particles are being emitted or stepped.
    bool IsPlaying() const { return state->playing; }
    // Counts the main store only; particles still waiting in the staging store are left out.
    size_t GetParticleCount() const { return particles.array_size(); }
    // The number is ignored: whatever is passed, the main store comes back.
    ParticleSystemParticles& GetParticles(int = 0) { return particles; }
    const ParticleSystemParticles& GetParticles(int = 0) const { return particles; }
    float GetLengthInSec() const { return readOnlyState->lengthInSec; }
    bool GetLoop() const { return readOnlyState->looping; }
    bool GetIsDistanceEmitter() const { return emission.GetEmissionData().m_Type == kEmissionTypeDistance; }
    // Gives 1 x 1 while the UV module is disabled, so the whole picture counts as one tile.
    void GetNumTiles(int& x, int& y) const;
    /// The cap, never below 0.
    size_t LimitParticleCount(size_t count) const;
    // Grows the store by up to count particles and returns where they begin; they run from there
    // to the store's new size. Fewer than count, or none, may fit under the cap, so callers must
    // use that range and not count.
    size_t AddNewParticles(ParticleSystemParticles& ps, size_t count) const;
    // Switches both stores, because particles can be emitted into either and both need the same
    // data.
    void SetUsesRotationalSpeed();
    void SetUsesEmitAccumulator(int n);
    /// Nothing gives particles an axis of rotation.
    void SetUsesAxisOfRotation() {}
    // Tells whether lifetime, speed and the enabled rotation, velocity and force curves can all be
    // worked out in closed form. Play uses the answer to decide whether a culled system may stay
    // off the list.
    static bool CheckSupportsProcedural(const RParticleSystem& system);

    // Trees and groups: the node and every particle node below it, in child order.
    RParticleSystem* FindGroupRoot();
    // An invisible node is skipped together with everything below it, unlike in the other tree
    // calls, which do not look at visibility.
    void AwakeFromLoadTree();
    void PlayTree();
    void StopTree();
    void ClearTree();
    // Stops each node before clearing it, so that the clear also ends it and takes it off the
    // list.
    void StopAndClearTree();
    void ClearAndPlayTree();
    // Takes the nodes off the manager's list and changes no playback flag, so time, particles and
    // pending restarts are kept for ResumeTree.
    void PauseTree();
    void ResumeTree();
    // The group calls climb to the topmost particle node first, so any member can be used to
    // control all of them. The climb ends at the first parent that is no particle node; a node
    // without such a parent is its own root.
    void AwakeFromLoadGroup() { FindGroupRoot()->AwakeFromLoadTree(); }
    void PlayGroup() { FindGroupRoot()->PlayTree(); }
    void StopGroup() { FindGroupRoot()->StopTree(); }
    void ClearGroup() { FindGroupRoot()->ClearTree(); }
    void StopAndClearGroup() { FindGroupRoot()->StopAndClearTree(); }
    void ClearAndPlayGroup() { FindGroupRoot()->ClearAndPlayTree(); }
    void PauseGroup() { FindGroupRoot()->PauseTree(); }
    void ResumeGroup() { FindGroupRoot()->ResumeTree(); }

    // Texture and blending.
    void setTexture(engine::Texture* texture) override;
    // The node keeps its own reference. Callers that need the texture for longer than the node
    // holds it must retain it.
    engine::Texture* getTexture() const override { return texture.get(); }
    // Takes a part of a texture, such as an atlas frame. The blend is worked out again only when
    // the texture itself changes, while the quad measures are renewed on each call, unless a
    // material file is in use.
    void setTextureWithRect(engine::Texture* texture, const engine::Rect& rect, bool rotated,
                            const engine::Vec2& offset, const engine::Size& untrimmedSize);
    // Renews the quad measures from the present texture only; the texture, the blend and the
    // choice to use those measures stay as they are.
    void initTexCoordsWithRect(const engine::Rect& rect, bool rotated, const engine::Vec2& offset,
                               const engine::Size& untrimmedSize);
    void setBlendFunc(const engine::BlendFunc& blend) override;
    const engine::BlendFunc& getBlendFunc() const override { return blendFunc; }
    // Works out whether blend and texture agree. Premultiplied blending with a texture that lacks
    // premultiplied alpha falls back to the other alpha blend. Without a texture nothing is
    // decided until one is set.
    virtual void updateBlendFunc();
    // True only if the blend is the premultiplied one and the texture's alpha is premultiplied
    // too.
    bool isPremultiplied() const { return premultiplied; }
    const KPS_PARTICLEQUAD_VERTEX_INFO& getQuadVertexInfo() const { return quadVertexInfo; }
    bool getUseQuadVertexInfo() const { return useQuadVertexInfo; }
    // The quads of the last batch draw. The span points into the node's own buffer, so it must be
    // fetched again after a draw or an allocMemory call.
    std::span<const engine::Quad> getQuads() const { return {quads.data(), quadCount}; }
    // Makes room for n quads and never shrinks the buffer while memory lasts; n of 0 or less does
    // nothing. When memory runs out the buffer is emptied, so callers have to check its size
    // before writing.
    void allocMemory(int n);

    // The property interface, through which the scene loader sets everything (RParticleSystem_Properties.cpp). No
    // setter clamps its value or restarts the system; the consistency passes run only after a transfer.
    void setRotationModuleEnabled(bool value);
    bool getRotationModuleEnabled() const;
    void setRotationModuleRate(const MinMaxCurveData& value);
    // Curves and gradients come back by value: changing the returned record leaves the module as
    // it was until the record is passed to the setter.
    MinMaxCurveData getRotationModuleRate() const;
    void setSubEmitterModuleEnabled(bool value);
    bool getSubEmitterModuleEnabled() const;
    void setSubEmitterModuleSubEmitterType(int32_t value);
    int32_t getSubEmitterModuleSubEmitterType() const;
    void setSubEmitterModuleInheritColor(bool value);
    bool getSubEmitterModuleInheritColor() const;
    void setSubEmitterModuleInheritSize(bool value);
    bool getSubEmitterModuleInheritSize() const;
    void setSubEmitterModuleInheritRotation(bool value);
    bool getSubEmitterModuleInheritRotation() const;
    void setSubEmitterModuleInheritLifetime(bool value);
    bool getSubEmitterModuleInheritLifetime() const;
    void setSubEmitterModuleInheritDuration(bool value);
    bool getSubEmitterModuleInheritDuration() const;
    void setExternalForcesModuleEnabled(bool value);
    bool getExternalForcesModuleEnabled() const;
    void setExternalForcesModuleMultiplier(float value);
    float getExternalForcesModuleMultiplier() const;
    void setRotationBySpeedModuleEnabled(bool value);
    bool getRotationBySpeedModuleEnabled() const;
    void setRotationBySpeedModuleCurve(const MinMaxCurveData& value);
    MinMaxCurveData getRotationBySpeedModuleCurve() const;
    void setRotationBySpeedModuleRange(const Vector2f& value);
    // Ranges come back by reference, unlike curves; copy the value if it has to outlast the node.
    const Vector2f& getRotationBySpeedModuleRange() const;
    // Enabling the velocity or force module also makes its three curves count in
    // CheckSupportsProcedural, so a long curve can take the system off the closed-form path.
    void setVelocityModuleEnabled(bool value);
    bool getVelocityModuleEnabled() const;
    void setVelocityModuleXCurve(const MinMaxCurveData& value);
    MinMaxCurveData getVelocityModuleXCurve() const;
    void setVelocityModuleYCurve(const MinMaxCurveData& value);
    MinMaxCurveData getVelocityModuleYCurve() const;
    void setVelocityModuleZCurve(const MinMaxCurveData& value);
    MinMaxCurveData getVelocityModuleZCurve() const;
    void setVelocityModuleInWorldSpace(bool value);
    bool getVelocityModuleInWorldSpace() const;
    void setForceModuleEnabled(bool value);
    bool getForceModuleEnabled() const;
    void setForceModuleXCurve(const MinMaxCurveData& value);
    MinMaxCurveData getForceModuleXCurve() const;
    void setForceModuleYCurve(const MinMaxCurveData& value);
    MinMaxCurveData getForceModuleYCurve() const;
    void setForceModuleZCurve(const MinMaxCurveData& value);
    MinMaxCurveData getForceModuleZCurve() const;
    void setForceModuleInWorldSpace(bool value);
    bool getForceModuleInWorldSpace() const;
    void setForceModuleRandomizePerFrame(bool value);
    bool getForceModuleRandomizePerFrame() const;
    void setClampVelocityModuleEnabled(bool value);
    bool getClampVelocityModuleEnabled() const;
    void setClampVelocityModuleXCurve(const MinMaxCurveData& value);
    MinMaxCurveData getClampVelocityModuleXCurve() const;
    void setClampVelocityModuleYCurve(const MinMaxCurveData& value);
    MinMaxCurveData getClampVelocityModuleYCurve() const;
    void setClampVelocityModuleZCurve(const MinMaxCurveData& value);
    MinMaxCurveData getClampVelocityModuleZCurve() const;
    void setClampVelocityModuleMagnitude(const MinMaxCurveData& value);
    MinMaxCurveData getClampVelocityModuleMagnitude() const;
    void setClampVelocityModuleDrag(const MinMaxCurveData& value);
    MinMaxCurveData getClampVelocityModuleDrag() const;
    void setClampVelocityModuleInWorldSpace(bool value);
    bool getClampVelocityModuleInWorldSpace() const;
    void setClampVelocityModuleSeparateAxis(bool value);
    bool getClampVelocityModuleSeparateAxis() const;
    void setClampVelocityModuleMultiplyDragByParticleSize(bool value);
    bool getClampVelocityModuleMultiplyDragByParticleSize() const;
    void setClampVelocityModuleMultiplyDragByParticleVelocity(bool value);
    bool getClampVelocityModuleMultiplyDragByParticleVelocity() const;
    void setClampVelocityModuleDampen(float value);
    float getClampVelocityModuleDampen() const;
    void setSizeModuleEnabled(bool value);
    bool getSizeModuleEnabled() const;
    void setSizeModuleCurve(const MinMaxCurveData& value);
    MinMaxCurveData getSizeModuleCurve() const;
    void setColorModuleEnabled(bool value);
    bool getColorModuleEnabled() const;
    void setColorModuleGradient(const MinMaxGradientData& value);
    MinMaxGradientData getColorModuleGradient() const;
    void setUVModuleEnabled(bool value);
    bool getUVModuleEnabled() const;
    void setUVModuleCurve(const MinMaxCurveData& value);
    MinMaxCurveData getUVModuleCurve() const;
    void setUVModuleTilesX(int32_t value);
    int32_t getUVModuleTilesX() const;
    void setUVModuleTilesY(int32_t value);
    int32_t getUVModuleTilesY() const;
    void setUVModuleAnimationType(int32_t value);
    int32_t getUVModuleAnimationType() const;
    void setUVModuleRowIndex(int32_t value);
    int32_t getUVModuleRowIndex() const;
    void setUVModuleCycles(float value);
    float getUVModuleCycles() const;
    void setUVModuleRandomRow(bool value);
    bool getUVModuleRandomRow() const;
    void setUVModuleMode(int32_t value);
    int32_t getUVModuleMode() const;
    void setUVModuleFrameNamePrefix(const std::string& value);
    const std::string& getUVModuleFrameNamePrefix() const;
    void setUVModuleFrameStartIndex(int32_t value);
    int32_t getUVModuleFrameStartIndex() const;
    void setUVModuleFrameEndIndex(int32_t value);
    int32_t getUVModuleFrameEndIndex() const;
    void setSizeBySpeedModuleEnabled(bool value);
    bool getSizeBySpeedModuleEnabled() const;
    void setSizeBySpeedModuleCurve(const MinMaxCurveData& value);
    MinMaxCurveData getSizeBySpeedModuleCurve() const;
    void setSizeBySpeedModuleRange(const Vector2f& value);
    const Vector2f& getSizeBySpeedModuleRange() const;
    void setColorBySpeedModuleEnabled(bool value);
    bool getColorBySpeedModuleEnabled() const;
    void setColorBySpeedModuleGradient(const MinMaxGradientData& value);
    MinMaxGradientData getColorBySpeedModuleGradient() const;
    void setColorBySpeedModuleRange(const Vector2f& value);
    const Vector2f& getColorBySpeedModuleRange() const;
    void setRendererOrthographic(bool value);
    bool getRendererOrthographic() const;
    void setRendererRenderMode(int32_t value);
    int32_t getRendererRenderMode() const;
    void setRendererSortMode(int32_t value);
    int32_t getRendererSortMode() const;
    void setRendererMaxParticleSize(float value);
    float getRendererMaxParticleSize() const;
    void setRendererCameraVelocityScale(float value);
    float getRendererCameraVelocityScale() const;
    void setRendererVelocityScale(float value);
    float getRendererVelocityScale() const;
    void setRendererLengthScale(float value);
    float getRendererLengthScale() const;
    void setRendererNormalDirection(float value);
    float getRendererNormalDirection() const;
    void setLengthInSec(float value);
    void setStartDelay(float value);
    void setSpeed(float value);
    void setRandomSeed(uint32_t value);
    void setLooping(bool value);
    // On a restart, Play does not load the start delay of a prewarmed system.
    void setPrewarm(bool value);
    void setScalingMode(int32_t value);
    // Read by AwakeFromLoad, so a change has no effect on a running node until it wakes again.
    // ClearAndPlayTree sets it for a moment and restores it.
    void setPlayOnAwake(bool value);
    void setUseLocalSpace(bool value);
    void setInitialModuleLifetime(const MinMaxCurveData& value);
    void setInitialModuleSpeed(const MinMaxCurveData& value);
    void setInitialModuleSize(const MinMaxCurveData& value);
    void setInitialModuleRotation(const MinMaxCurveData& value);
    void setInitialModuleColor(const MinMaxGradientData& value);
    void setInitialModuleGravityModifier(float value);
    void setInitialModuleInheritVelocity(float value);
    // A negative cap acts as 0. When AddNewParticles next runs, a cap below the live count also
    // cuts the store, and not just the new particles.
    void setInitialModuleMaxNumParticles(int32_t value);
    void setEmissionModuleEnabled(bool value);
    void setEmissionModuleType(int32_t value);
    void setEmissionModuleRate(const MinMaxCurveData& value);
    void setShapeModuleEnabled(bool value);
    void setShapeModuleType(int32_t value);
    void setShapeModuleRadius(float value);
    void setShapeModuleRadiusThickness(float value);
    void setShapeModuleSpreadSpaceThickness(float value);
    void setShapeModuleAngle(float value);
    void setShapeModuleLength(float value);
    void setShapeModuleArc(float value);
    void setShapeModuleBoxX(float value);
    void setShapeModuleBoxY(float value);
    void setShapeModuleBoxZ(float value);
    void setShapeModuleBurstSpread(bool value);
    void setShapeModuleRandomDirection(bool value);
    /// Writes the renderer's scale and its copy in the settings.
    void setRendererScale(float value);
    float getRendererScale() const;
    void setRendererSortingFudge(float value);
    float getRendererSortingFudge() const;
    /// The frame count follows from the two indices: the setter does nothing, the getter gives 0.
    void setUVModuleFrameCount(int32_t) {}
    int32_t getUVModuleFrameCount() const { return 0; }
    /// The bursts, and room in the quad buffer for the particles they and the rate are expected to make.
    void setEmissionModuleBurstData(const EmissionData& bursts);

    // The scene value records of curves, gradients and bursts, in and out of the module types; they use no member.
    void TransferMinMaxCurveToData(const MinMaxCurve& curve, MinMaxCurveData& out) const;
    // The argument order differs by direction: the module's type comes first in both, so it is the
    // source when writing a record and the target when reading one.
    void TransferMinMaxCurveFromData(MinMaxCurve& curve, const MinMaxCurveData& in);
    void TransferMinMaxGradientToData(const MinMaxGradient& gradient, MinMaxGradientData& out) const;
    void TransferMinMaxGradientFromData(MinMaxGradient& gradient, const MinMaxGradientData& in);
    void TransferEmissionToData(const ParticleSystemEmissionData& data, EmissionData& out) const;
    void TransferEmissionFromData(ParticleSystemEmissionData& data, const EmissionData& in);
    /// A frame's texture and measures; none removes the texture.
    void setDisplayFrame(const engine::SpriteFrame* frame);
    /// Draw through a material file in place of the quad batch.
    void setUseMaterialFile(bool use) { useMaterialFile = use; }
    /// Loads the material. When it loads and the material is already in use, the quads take the whole texture.
    void setMaterialFile(const std::string& name);
    // Null until a material has loaded, and again after a failed load, because setMaterialFile
    // replaces the old one in either case.
    engine::Material* getMaterial() const { return material.get(); }
    /// The custom command's body: draws the particles with the material's first pass.
    void onDraw();

    // The simulation passes (RParticleSystem_Update.cpp).
    static void BeginUpdateAll(float dt);
    static void EndUpdateAll(float dt);
    static void SyncJobs();
    static void Update0(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                        ParticleSystemState& state, float dt);
    static void Update1(RParticleSystem& system, ParticleSystemParticles& ps, float dt, bool useFrameDelta,
                        bool procedural);
    // Clear calls this right after UpdateBounds, with no particles left, so it has to cope with an
    // empty store.
    static void Update2(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState);
    // The argument from limits the pass to the end of the store, so newly added particles can be
    // brought up to date without moving the older ones again. AddNewParticles returns such an
    // index.
    static void Update1Incremental(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                                   ParticleSystemState& state, ParticleSystemParticles& ps, size_t from, float step,
                                   bool procedural);
    static void SetupSubEmitters(RParticleSystem& system, ParticleSystemState& state);
    // Writes its result into the state and leaves the system and the particles alone. It also runs
    // on an empty store, when Clear asks for new bounds.
    static void UpdateBounds(const RParticleSystem& system, const ParticleSystemParticles& ps,
                             ParticleSystemState& state);
    static void AddStagingBuffer(RParticleSystem& system);
    // Gives two numbers: the total is returned, and continuousCount is written through the
    // reference. The system is const, so progress is kept in the emission state that the caller
    // passes.
    static unsigned long EmitFromModules(const RParticleSystem& system,
                                         const ParticleSystemReadOnlyState& readOnlyState,
                                         ParticleSystemEmissionState& emissionState, unsigned long& continuousCount,
                                         engine::Vec3 emitterVelocity, float fromTime, float toTime, float dt);
    // Takes no system, so the result rests on the settings, the burst and rate data and the passed
    // emission state alone.
    static unsigned long EmitFromData(const ParticleSystemReadOnlyState& readOnlyState,
                                      ParticleSystemEmissionState& emissionState, unsigned long& continuousCount,
                                      const ParticleSystemEmissionData& data, engine::Vec3 emitterVelocity,
                                      float fromTime, float toTime, float dt, float duration);
    // The store is passed beside the system because it may be either of the two; do not assume
    // that it is the main one.
    static void StartParticles(RParticleSystem& system, ParticleSystemParticles& ps, float time, float dt,
                               unsigned long continuousCount, unsigned long count, float frameOffset);
    static void StartModules(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                             ParticleSystemState& state, const ParticleSystemEmissionState& emissionState,
                             engine::Vec3 emitterVelocity, const engine::Mat4& emitMatrix, ParticleSystemParticles& ps,
                             size_t from, float dt, float time, unsigned long continuousCount, float frameOffset);
    // The first argument is the system that receives the particles, and mode picks its store.
    static void Emit(RParticleSystem& child, const SubEmitterEmitCommand& command, ParticleSystemEmitMode mode);
    static void UpdateModulesIncremental(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                                         ParticleSystemState& state, ParticleSystemParticles& ps, size_t from,
                                         float dt);
    // Unlike the other incremental passes this one takes an end index as well, so a part in the
    // middle of the store can be handled.
    static void UpdateModulesPreSimulationIncremental(RParticleSystem& system,
                                                      const ParticleSystemReadOnlyState& readOnlyState,
                                                      ParticleSystemState& state, ParticleSystemParticles& ps,
                                                      size_t from, size_t to, float dt);
    static void UpdateModulesPostSimulationIncremental(RParticleSystem& system,
                                                       const ParticleSystemReadOnlyState& readOnlyState,
                                                       ParticleSystemState& state, ParticleSystemParticles& ps,
                                                       size_t from, float dt);
    static void SimulateParticles(const ParticleSystemReadOnlyState& readOnlyState, ParticleSystemState& state,
                                  ParticleSystemParticles& ps, size_t from, float dt);
    // The particles are const here and the results go into temp, so the stored values stay as the
    // simulation left them.
    static void UpdateModulesNonIncremental(RParticleSystem& system, const ParticleSystemParticles& ps,
                                            ParticleSystemParticlesTempData& temp, size_t from, size_t to);
    static void StartParticlesProcedural(RParticleSystem& system, ParticleSystemParticles& ps, float time, float dt,
                                         unsigned long continuousCount, unsigned long count);
    // Gets no time step, because closed-form motion is worked out from the state and the
    // particles' own data and not added up frame by frame.
    static void UpdateProcedural(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                                 ParticleSystemState& state, ParticleSystemParticles& ps);

    // The parts, for the passes, the property interface and the tests.
    ParticleSystemReadOnlyState& GetReadOnlyState() { return *readOnlyState; }
    // A const unique_ptr still gives a mutable target, so only this overload's return type keeps a
    // const system's settings from being changed.
    const ParticleSystemReadOnlyState& GetReadOnlyState() const { return *readOnlyState; }
    ParticleSystemState& GetState() { return *state; }
    const ParticleSystemState& GetState() const { return *state; }
    ParticleSystemParticles& GetStagingParticles() { return stagingParticles; }
    InitialModule& GetInitialModule() { return initial; }
    EmissionModule& GetEmissionModule() { return emission; }
    ShapeModule& GetShapeModule() { return shape; }
    // The module types are only declared in this header; a caller that uses the returned reference
    // has to include the module's own header.
    RotationModule& GetRotationModule() { return *rotationModule; }
    CollisionModule& GetCollisionModule() { return *collisionModule; }
    SubEmitterModule& GetSubEmitterModule() { return *subEmitterModule; }
    const SubEmitterModule& GetSubEmitterModule() const { return *subEmitterModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *externalForcesModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *rotationBySpeedModule; }
    VelocityModule& GetVelocityModule() { return *velocityModule; }
    ForceModule& GetForceModule() { return *forceModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *clampVelocityModule; }
    SizeModule& GetSizeModule() { return *sizeModule; }
    ColorModule& GetColorModule() { return *colorModule; }
    UVModule& GetUVModule() { return *uvModule; }
    const UVModule& GetUVModule() const { return *uvModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *sizeBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *colorBySpeedModule; }
    ParticleSystemRenderer& GetRenderer() { return *renderer; }

    /// The whole configuration, for each of the four stream classes (RParticleSystem_Transfer.cpp).
    template <class Stream>
    void Transfer(Stream& stream);
    /// The configuration as one JSON object, or as the binary stream.
    std::string WriteJson();
    std::vector<uint8_t> WriteBinary();
    /// Reads a configuration; false, changing nothing, for a text that is no whole JSON object or a stream that ends
    /// before the configuration does.
    bool ReadJson(std::string_view text);
    // A false result leaves the old configuration in force, so the caller has to check it.
    bool ReadBinary(std::span<const uint8_t> bytes);

protected:
    // Protected so that nodes are made through create, which also runs init and hands the object
    // to the autorelease pool.
    RParticleSystem();

private:
    // The body is in the source file, so only code there can use this template. The callback
    // returns false to leave out the nodes below the current one.
    template <class F>
    void forEachInTree(F&& f);
    // Empties a system and takes it off the list without touching its flags or bounds. Clear, in
    // contrast, may set playing to false.
    static void DoCull(RParticleSystem& system);

    // Both commands are members because the renderer is given their addresses and runs them after
    // draw has returned.
    engine::CustomCommand customCommand;
    engine::QuadCommand quadCommand;
    // Either -1 or the slot in the manager's list that holds this node. AddToManager and
    // RemoveFromManager keep the two in step, and the latter also corrects the index of the system
    // it moves.
    int32_t managerIndex = -1;
    // New particles can wait here apart from the main store. Clear and culling empty both stores
    // together, so that none are left over.
    ParticleSystemParticles stagingParticles;
    ParticleSystemParticles particles;
    std::unique_ptr<ParticleSystemReadOnlyState> readOnlyState;
    // Built with a pointer to this node while the modules below do not exist yet, since members
    // are made in the order of declaration. On destruction the modules go first and the state
    // after them.
    std::unique_ptr<ParticleSystemState> state;
    InitialModule initial;
    EmissionModule emission;
    ShapeModule shape;
    std::unique_ptr<RotationModule> rotationModule;
    std::unique_ptr<CollisionModule> collisionModule;
    std::unique_ptr<SubModule> subModule;
    std::unique_ptr<SubEmitterModule> subEmitterModule;
    std::unique_ptr<ExternalForcesModule> externalForcesModule;
    std::unique_ptr<RotationBySpeedModule> rotationBySpeedModule;
    std::unique_ptr<VelocityModule> velocityModule;
    std::unique_ptr<ForceModule> forceModule;
    std::unique_ptr<ClampVelocityModule> clampVelocityModule;
    std::unique_ptr<SizeModule> sizeModule;
    std::unique_ptr<ColorModule> colorModule;
    std::unique_ptr<UVModule> uvModule;
    std::unique_ptr<SizeBySpeedModule> sizeBySpeedModule;
    std::unique_ptr<ColorBySpeedModule> colorBySpeedModule;
    std::unique_ptr<ParticleSystemRenderer> renderer;
    /// Set by the scene; until then the blend of premultiplied pictures.
    engine::BlendFunc blendFunc = engine::BlendFunc::kAlphaPremultiplied;
    engine::RefPtr<engine::Texture> texture;
    // Chooses the path in draw, and keeps setTextureWithRect from changing the quad measures while
    // a material is in use.
    bool useMaterialFile = false;
    std::string materialFile;
    engine::RefPtr<engine::Material> material;
    /// Grows only: one quad per particle, rewritten every draw.
    std::vector<engine::Quad> quads;
    // How many quads at the front of the buffer the last batch filled. It can be smaller than the
    // buffer, which keeps its largest size.
    size_t quadCount = 0;
    bool premultiplied = false;
    KPS_PARTICLEQUAD_VERTEX_INFO quadVertexInfo;
    // False for a whole square picture, which needs no measures of its own, and true for trimmed,
    // rotated, offset or non-square ones.
    bool useQuadVertexInfo = false;
};

}  // namespace KPS
