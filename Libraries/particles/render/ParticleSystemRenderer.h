#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Vertex.h"
#include "particles/render/ParticleQuadVertexInfo.h"
#include "particles/storage/ParticleSystemParticles.h"

namespace KPS {

class RParticleSystem;

/// The quad shapes, the values of `m_RenderMode`.
enum class ParticleSystemRenderMode : int32_t {
    Billboard = 0,            // a square in the x-y plane, turned by the particle's rotation
    Stretched = 1,            // from the particle back along its velocity
    HorizontalBillboard = 2,  // a square in the plane of (-1, 0, 0) and (0, 0, 1)
    VerticalBillboard = 3,    // a square in the plane of (1, 0, 0) and (0, 1, 0)
    NoGeometry = 4,           // no quads at all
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
    int32_t m_RenderMode = static_cast<int32_t>(ParticleSystemRenderMode::Billboard);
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

    /// The draw itself, for `count` particles of the node: sorted, coloured and sized, then written as quads into
    /// `quads`, or drawn directly without them. Returns the number of quads written.
    static size_t RenderInternal(RParticleSystem& system, ParticleSystemRenderer& renderer, engine::Quad* quads,
                                 uint32_t count, const engine::Mat4& transform);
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

/// The per-draw constants that the geometry functions share.
struct ParticleSystemGeomConstInputData {
    /// At least one each, whatever the texture sheet says.
    int32_t numTilesX = 1;
    int32_t numTilesY = 1;
    float totalTiles = 1;
    float invNumTilesX = 1;
    float invNumTilesY = 1;
    /// The plane of the horizontal and vertical billboards.
    engine::Vec3 xSpan{-1, 0, 0};
    engine::Vec3 ySpan{0, 0, 1};
    bool hasSheetIndices = false;
    int32_t uvMode = 0;
    /// The node's frame-shape flag and frame record.
    bool useQuadVertexInfo = false;
    const KPS_PARTICLEQUAD_VERTEX_INFO* quadVertexInfo = nullptr;
    /// The texture sheet's named frames, in the order of the sheet positions.
    const std::vector<KPS_PARTICLEQUAD_VERTEX_INFO>* frames = nullptr;
    /// The global scale over the render scale, per axis.
    engine::Vec3 cornerScale{1};
};

/// Writes the quads of particles [first, end) in one render mode, the first at `quads`. No vertex depends on the
/// inverse view.
template <ParticleSystemRenderMode kMode>
void GenerateParticleGeometry(engine::Quad* quads, const ParticleSystemGeomConstInputData& in,
                              const ParticleSystemRendererData& data, const ParticleSystemParticles& ps,
                              const ParticleSystemParticlesTempData& temp, size_t first, size_t end,
                              const engine::Mat4& particleToWorld, const engine::Mat4& inverseView);
/// The same for [first, first + count) in the given mode; nothing for a mode without quads.
void GenerateParticleGeometryForMode(const ParticleSystemGeomConstInputData& in, const ParticleSystemRendererData& data,
                                     const engine::Mat4& particleToWorld, const engine::Mat4& inverseView,
                                     const ParticleSystemParticles& ps, const ParticleSystemParticlesTempData& temp,
                                     engine::Quad* quads, size_t first, size_t count, int32_t mode);

/// Aligned memory for the render pass's temporary arrays; released with std::free.
void* malloc_internal(uint64_t size, int alignment);

/// One sort entry: a particle and its key.
struct ParticleSort {
    int32_t index;
    int32_t key;

    static bool CompareValue(const ParticleSort& left, const ParticleSort& right) { return left.key < right.key; }
};

/// One entry per particle, keyed by the sort mode: the distance along `axis`, or the age one way or the other.
void GenerateSortIndices(ParticleSort* entries, const engine::Vec3& axis, const ParticleSystemParticles& ps,
                         int32_t sortMode);
/// Orders the store for drawing by the sort mode, the first drawn first; an unknown mode keeps array order.
void Sort(const engine::Mat4& matrix, ParticleSystemParticles& ps, int32_t sortMode,
          ParticleSystemParticlesTempData* temp, bool withTemp);

}  // namespace KPS
