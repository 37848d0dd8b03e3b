#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Vertex.h"
#include "particles/render/ParticleQuadVertexInfo.h"
#include "particles/storage/ParticleSystemParticles.h"

namespace KPS {

class RParticleSystem;

enum ParticleSystemRenderMode : int32_t {
    kRenderBillboard = 0,
    kRenderStretched = 1,
    kRenderHorizontalBillboard = 2,
    kRenderVerticalBillboard = 3,
    kRenderNoGeometry = 4,
};

enum ParticleSystemSortMode : int32_t {
    kSortNone = 0,
    kSortDistance = 1,
    kSortOldestInFront = 2,
    kSortYoungestInFront = 3
};

/// The settings of a renderer, as the geometry functions read them.
struct ParticleSystemRendererData {
    bool orthographic = false;
    float m_Scale = 1.0f;
    int32_t m_RenderMode = kRenderBillboard;
    int32_t m_SortMode = kSortNone;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    /// Stretched: length added per unit of speed.
    float m_VelocityScale = 0.0f;
    /// Stretched: length added per unit of particle size.
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
};

/// Turns a node's live particles into one textured quad each, in world coordinates: sorted when asked, coloured and
/// sized by the node's render-time modules, as billboards, stretched along their velocity or laid in a fixed plane.
class ParticleSystemRenderer {
public:
    virtual ~ParticleSystemRenderer() = default;

    /// Writes the node's quads into `quads`, which has room for every particle, and returns how many it wrote: none
    /// for a render mode without geometry. Without a quad buffer it draws them itself with the current program, in
    /// chunks whose indices fit 16 bits, and returns 0.
    virtual size_t Render(RParticleSystem& system, engine::Quad* quads, const engine::Mat4& transform);
    virtual float GetSortingFudge() const { return data.m_SortingFudge; }
    virtual void Reset();
    virtual void RendererBecameVisible() {}
    virtual void RendererBecameInvisible() {}

    /// The render pass's sheet indices, with room for `capacity` particles.
    float* SheetIndexBuffer(size_t capacity);
    /// The quads of the texture sheet's named frames.
    std::vector<KPS_PARTICLEQUAD_VERTEX_INFO>& Frames() { return frames; }

    /// Adds the node's particle count to the total.
    static void CalculateTotalParticleCount(uint32_t& total, const RParticleSystem& system, bool unused);
    /// Copies the node's particles behind `offset` in a combined store, in world space, with their render-time values
    /// in `temp`, and advances the offset. Nothing when `merge` is false.
    static void CombineParticleBuffersRec(int32_t& offset, ParticleSystemParticles& combined,
                                          ParticleSystemParticlesTempData& temp, RParticleSystem& system, bool merge,
                                          bool withAxisOfRotation);
    static void SetUsesAxisOfRotationRec(RParticleSystem& system, bool uses);

    /// Particles in one chunk of the direct path: four vertices each, so that 16-bit indices reach them all.
    static constexpr size_t kMaxChunkParticles = 5333;

    /// "m_Scale", "m_RenderMode", "m_MaxParticleSize", "m_CameraVelocityScale", "m_VelocityScale", "m_LengthScale",
    /// "m_SortingFudge", "m_NormalDirection", "m_SortMode".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(data.m_Scale, "m_Scale");
        stream.Transfer(data.m_RenderMode, "m_RenderMode");
        stream.Transfer(data.m_MaxParticleSize, "m_MaxParticleSize");
        stream.Transfer(data.m_CameraVelocityScale, "m_CameraVelocityScale");
        stream.Transfer(data.m_VelocityScale, "m_VelocityScale");
        stream.Transfer(data.m_LengthScale, "m_LengthScale");
        stream.Transfer(data.m_SortingFudge, "m_SortingFudge");
        stream.Transfer(data.m_NormalDirection, "m_NormalDirection");
        stream.Transfer(data.m_SortMode, "m_SortMode");
    }

    ParticleSystemRendererData data;
    engine::Box3 bounds{engine::Vec3(0), engine::Vec3(0)};

private:
    std::vector<KPS_PARTICLEQUAD_VERTEX_INFO> frames;
    // The render pass's temporary arrays, kept from draw to draw so that a steady system allocates nothing.
    std::vector<uint32_t> colors;
    std::vector<float> sizes;
    std::vector<float> sheetIndices;
    std::vector<engine::Vec3> emitterPositions;
    std::vector<engine::Quad> chunk;
    std::vector<uint16_t> chunkIndices;
};

/// Aligned memory for the render pass's temporary arrays; released with std::free.
void* malloc_internal(uint64_t size, int alignment);

/// Orders the store for drawing by the sort mode, the first drawn first; an unknown mode keeps array order.
void Sort(const engine::Mat4& matrix, ParticleSystemParticles& ps, int32_t sortMode,
          ParticleSystemParticlesTempData* temp, bool withTemp);

}  // namespace KPS
