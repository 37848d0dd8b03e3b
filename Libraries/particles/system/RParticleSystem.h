#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"
#include "particles/modules/EmissionModule.h"
#include "particles/modules/InitialModule.h"
#include "particles/modules/ShapeModule.h"
#include "particles/render/ParticleQuadVertexInfo.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/IEditorNodeLoadListener.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"

namespace KPS {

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

enum ParticleSystemEmitMode : int32_t { kEmitIntoMain = 0, kEmitIntoStaging = 1 };

/// Timeline event codes that a scene timeline sends to a particle group.
enum ParticleTimelineEvent : int32_t {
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
    static RParticleSystem* create();
    ~RParticleSystem() override;

    bool init() override;
    void onEditorNodeLoaded() override { AwakeFromLoad(); }
    void onEnter() override;
    void onExit() override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    void triggerSandoveTimelineEvent(int code) override;
    bool getSandoveTimelineEvent() const override { return true; }

    // Manager membership.
    void AddToManager();
    void RemoveFromManager();
    int32_t GetManagerIndex() const { return managerIndex; }
    void SetManagerIndex(int32_t index) { managerIndex = index; }

    // Playback.
    void Play(bool unused = false);
    void Stop();
    void KeepUpdating();
    void Clear(bool withBounds = true);
    void Cull();
    void AwakeFromLoad();
    bool IsPlaying() const { return state->playing; }
    size_t GetParticleCount() const { return particles.array_size(); }
    ParticleSystemParticles& GetParticles(int = 0) { return particles; }
    const ParticleSystemParticles& GetParticles(int = 0) const { return particles; }
    float GetLengthInSec() const { return readOnlyState->lengthInSec; }
    bool GetLoop() const { return readOnlyState->looping; }
    bool GetIsDistanceEmitter() const { return emission.GetEmissionData().m_Type == kEmissionTypeDistance; }
    void GetNumTiles(int& x, int& y) const;
    int getUVModuleMode() const;
    /// The cap, never below 0.
    size_t LimitParticleCount(size_t count) const;
    size_t AddNewParticles(ParticleSystemParticles& ps, size_t count) const;
    void SetUsesRotationalSpeed();
    void SetUsesEmitAccumulator(int n);
    /// Nothing gives particles an axis of rotation.
    void SetUsesAxisOfRotation() {}
    static bool CheckSupportsProcedural(const RParticleSystem& system);

    // Trees and groups: the node and every particle node below it, in child order.
    RParticleSystem* FindGroupRoot();
    void AwakeFromLoadTree();
    void PlayTree();
    void StopTree();
    void ClearTree();
    void StopAndClearTree();
    void ClearAndPlayTree();
    void PauseTree();
    void ResumeTree();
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
    engine::Texture* getTexture() const override { return texture.get(); }
    void setTextureWithRect(engine::Texture* texture, const engine::Rect& rect, bool rotated,
                            const engine::Vec2& offset, const engine::Size& untrimmedSize);
    void initTexCoordsWithRect(const engine::Rect& rect, bool rotated, const engine::Vec2& offset,
                               const engine::Size& untrimmedSize);
    void setBlendFunc(const engine::BlendFunc& blend) override;
    const engine::BlendFunc& getBlendFunc() const override { return blendFunc; }
    virtual void updateBlendFunc();
    bool isPremultiplied() const { return premultiplied; }
    const KPS_PARTICLEQUAD_VERTEX_INFO& getQuadVertexInfo() const { return quadVertexInfo; }
    bool getUseQuadVertexInfo() const { return useQuadVertexInfo; }
    std::span<const engine::Quad> getQuads() const { return {quads.data(), quadCount}; }
    void allocMemory(int n);

    // The simulation passes (RParticleSystem_Update.cpp).
    static void BeginUpdateAll(float dt);
    static void EndUpdateAll(float dt);
    static void SyncJobs();
    static void Update0(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                        ParticleSystemState& state, float dt);
    static void Update1(RParticleSystem& system, ParticleSystemParticles& ps, float dt, bool useFrameDelta,
                        bool procedural);
    static void Update2(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState);
    static void Update1Incremental(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                                   ParticleSystemState& state, ParticleSystemParticles& ps, size_t from, float step,
                                   bool procedural);
    static void SetupSubEmitters(RParticleSystem& system, ParticleSystemState& state);
    static void UpdateBounds(const RParticleSystem& system, const ParticleSystemParticles& ps,
                             ParticleSystemState& state);
    static void AddStagingBuffer(RParticleSystem& system);
    static unsigned long EmitFromModules(const RParticleSystem& system,
                                         const ParticleSystemReadOnlyState& readOnlyState,
                                         ParticleSystemEmissionState& emissionState, unsigned long& continuousCount,
                                         engine::Vec3 emitterVelocity, float fromTime, float toTime, float dt);
    static unsigned long EmitFromData(const ParticleSystemReadOnlyState& readOnlyState,
                                      ParticleSystemEmissionState& emissionState, unsigned long& continuousCount,
                                      const ParticleSystemEmissionData& data, engine::Vec3 emitterVelocity,
                                      float fromTime, float toTime, float dt, float duration);
    static void StartParticles(RParticleSystem& system, ParticleSystemParticles& ps, float time, float dt,
                               unsigned long continuousCount, unsigned long count, float frameOffset);
    static void StartModules(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                             ParticleSystemState& state, const ParticleSystemEmissionState& emissionState,
                             engine::Vec3 emitterVelocity, const engine::Mat4& emitMatrix, ParticleSystemParticles& ps,
                             size_t from, float dt, float time, unsigned long continuousCount, float frameOffset);
    static void Emit(RParticleSystem& child, const SubEmitterEmitCommand& command, ParticleSystemEmitMode mode);
    static void UpdateModulesIncremental(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                                         ParticleSystemState& state, ParticleSystemParticles& ps, size_t from,
                                         float dt);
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
    static void UpdateModulesNonIncremental(RParticleSystem& system, const ParticleSystemParticles& ps,
                                            ParticleSystemParticlesTempData& temp, size_t from, size_t to);
    static void StartParticlesProcedural(RParticleSystem& system, ParticleSystemParticles& ps, float time, float dt,
                                         unsigned long continuousCount, unsigned long count);
    static void UpdateProcedural(RParticleSystem& system, const ParticleSystemReadOnlyState& readOnlyState,
                                 ParticleSystemState& state, ParticleSystemParticles& ps);

    // The parts, for the passes, the property interface and the tests.
    ParticleSystemReadOnlyState& GetReadOnlyState() { return *readOnlyState; }
    const ParticleSystemReadOnlyState& GetReadOnlyState() const { return *readOnlyState; }
    ParticleSystemState& GetState() { return *state; }
    const ParticleSystemState& GetState() const { return *state; }
    ParticleSystemParticles& GetStagingParticles() { return stagingParticles; }
    InitialModule& GetInitialModule() { return initial; }
    EmissionModule& GetEmissionModule() { return emission; }
    ShapeModule& GetShapeModule() { return shape; }
    RotationModule& GetRotationModule() { return *rotationModule; }
    CollisionModule& GetCollisionModule() { return *collisionModule; }
    SubModule& GetSubModule() { return *subModule; }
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

protected:
    RParticleSystem();

private:
    template <class F>
    void forEachInTree(F&& f);
    static void DoCull(RParticleSystem& system);

    engine::QuadCommand quadCommand;
    int32_t managerIndex = -1;
    ParticleSystemParticles stagingParticles;
    ParticleSystemParticles particles;
    std::unique_ptr<ParticleSystemReadOnlyState> readOnlyState;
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
    /// Grows only: one quad per particle, rewritten every draw.
    std::vector<engine::Quad> quads;
    size_t quadCount = 0;
    bool premultiplied = false;
    KPS_PARTICLEQUAD_VERTEX_INFO quadVertexInfo;
    bool useQuadVertexInfo = false;
};

}  // namespace KPS
