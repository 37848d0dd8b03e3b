/*
 * Turns a system's particles into coloured, textured quads, written to the caller's array or drawn
 * at once in chunks. A pass first sorts the particle storage if asked, then lets the system's
 * modules fill per-particle colours, sizes and sheet positions, and then builds geometry for the
 * render mode. Sorting has to come first, because the temporary arrays are matched to particles by
 * index alone. The scratch buffers belong to the renderer and are reused from pass to pass.
 * Separate helpers append several systems' particles to one combined buffer.
 */
#include "particles/render/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "particles/modules/UVModule.h"
#include "particles/system/RParticleSystem.h"
#include "particles/system/Transform.h"

namespace KPS {

namespace {

// Sort keys are integers, so this sets their resolution: values less than 1/40000 apart may tie,
// and those beyond about 53687 either way are clamped to the same end key.
constexpr float kSortKeyScale = 40000.0f;
constexpr float kDegreesToRadians = 0.017453292f;
// Compared with the squared speed, so stretching starts above a speed of about 0.0032.
constexpr float kMinStretchSpeedSquared = 1e-5f;

int32_t toKey(float value) {
    // Only NaN differs from itself. It gets key 0, since converting it to an integer is undefined.
    if (!(value == value)) return 0;
    const float lo = static_cast<float>(std::numeric_limits<int32_t>::min());
    // The largest int32 rounds up to 2^31 as a float, which no longer fits. The test below
    // therefore has to include equality, or the cast would be undefined at that value.
    const float hi = static_cast<float>(std::numeric_limits<int32_t>::max());
    if (value <= lo) return std::numeric_limits<int32_t>::min();
    if (value >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// Red sits in the lowest byte and alpha in the highest, so 0x80FF0000 is half-transparent blue.
engine::Color4B toColor(uint32_t packed) {
    return {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed >> 16),
            static_cast<uint8_t>(packed >> 24)};
}

// Sets positions only; dressQuad fills in the texture coordinates and the colour.
void writeQuad(engine::Quad& q, const engine::Vec3& tl, const engine::Vec3& tr, const engine::Vec3& br,
               const engine::Vec3& bl) {
    q.tl.position = tl;
    q.tr.position = tr;
    q.br.position = br;
    q.bl.position = bl;
}

engine::Vec3 defaultCameraPosition() {
    const engine::Camera* c = engine::Camera::getDefaultCamera();
    // Column 3 of the node-to-world matrix holds the translation, which is the camera's position.
    // Without a default camera the world origin stands in.
    return c != nullptr ? engine::Vec3(c->getNodeToWorldTransform()[3]) : engine::Vec3(0);
}

// The entry that a sheet position picks among n: trunc(position x n), limited to the last one, which also stands
// for a position of 1 or more and for NaN.
size_t sheetEntry(float position, size_t n) {
    const float at = position * static_cast<float>(n);
    // The negated comparison is what sends NaN to the last entry; written as `>=` it would let NaN
    // through to the lines below. With n = 4, position 0.6 gives 2.4 and so entry 2, while a
    // negative position gives entry 0.
    if (!(at < static_cast<float>(n - 1))) return n - 1;
    return at > 0 ? static_cast<size_t>(at) : 0;
}

// How the particles of one pass pick their frame and texture coordinates, decided once for the pass.
struct SheetPick {
    // The two flags exclude each other, as they need different modes. With neither set, each
    // particle uses the single `quadVertexInfo`. The pick keeps a reference to `in`, which must
    // outlive it.
    explicit SheetPick(const ParticleSystemGeomConstInputData& in)
        : in(in),
          byFrame(in.uvMode == kUVModeFrameList && in.hasSheetIndices && !in.frames->empty()),
          byTile(in.uvMode == kUVModeGrid && in.hasSheetIndices && !in.useQuadVertexInfo) {}

    const ParticleSystemGeomConstInputData& in;
    const bool byFrame;
    const bool byTile;
};

// The particle's frame record, its texture coordinates and colour; what the shapes share.
[[gnu::always_inline]] inline const KPS_PARTICLEQUAD_VERTEX_INFO& dressQuad(engine::Quad& q, const SheetPick& pick,
                                                                            const ParticleSystemParticlesTempData& temp,
                                                                            size_t k) {
    const ParticleSystemGeomConstInputData& in = pick.in;
    // Stays the returned record in the tile case as well, where its extents go unread because
    // `byTile` requires `useQuadVertexInfo` to be off.
    const KPS_PARTICLEQUAD_VERTEX_INFO* r = in.quadVertexInfo;
    if (pick.byFrame) r = &(*in.frames)[sheetEntry(temp.sheetIndices[k], in.frames->size())];
    if (pick.byTile) {
        // Tiles are numbered along rows from the top left. On a 4 by 2 sheet, position 0.7 gives
        // 5.6 and so tile 5, which is column 1 of row 1, with its corner at u = 0.25 and v = 0.5.
        const auto n = static_cast<unsigned>(sheetEntry(temp.sheetIndices[k], static_cast<size_t>(in.totalTiles)));
        const auto tilesX = static_cast<unsigned>(in.numTilesX);
        const float uLeft = static_cast<float>(n % tilesX) / static_cast<float>(in.numTilesX);
        const float vTop = static_cast<float>(n / tilesX) / static_cast<float>(in.numTilesY);
        const float uRight = uLeft + in.invNumTilesX;
        const float vBottom = vTop + in.invNumTilesY;
        q.tl.texCoord = {uLeft, vTop};
        q.bl.texCoord = {uLeft, vBottom};
        q.tr.texCoord = {uRight, vTop};
        q.br.texCoord = {uRight, vBottom};
    } else {
        // The record lists its corners as bottom-left, bottom-right, top-left, top-right, hence
        // the crossed indices.
        q.tl.texCoord = r->texCoords[2];
        q.tr.texCoord = r->texCoords[3];
        q.br.texCoord = r->texCoords[1];
        q.bl.texCoord = r->texCoords[0];
    }
    q.setColor(toColor(temp.colors[k]));
    return *r;
}

// Draws the particles in runs through one reused vertex buffer. `first` indexes the particle and
// temporary arrays, while the chunk is filled from 0 each time.
void drawDirect(const ParticleSystemGeomConstInputData& in, const ParticleSystemRendererData& data,
                const ParticleSystemParticles& ps, const ParticleSystemParticlesTempData& temp, size_t count,
                const engine::Mat4& m, std::vector<engine::Quad>& chunk, std::vector<uint16_t>& indices) {
    engine::Renderer* engineRenderer = engine::Renderer::getInstance();
    for (size_t first = 0; first < count; first += ParticleSystemRenderer::kMaxChunkParticles) {
        const size_t n = std::min(ParticleSystemRenderer::kMaxChunkParticles, count - first);
        chunk.resize(n);
        GenerateParticleGeometryForMode(in, data, m, engine::Mat4(1), ps, temp, chunk.data(), first, n,
                                        data.m_RenderMode);
        if (data.orthographic) {
            // Flattened only after the corners are built, so the particles' depth has no effect on
            // an orthographic draw.
            for (engine::Quad& q : chunk) q.tl.position.z = q.bl.position.z = q.tr.position.z = q.br.position.z = 0;
        }
        indices.resize(n * 6);
        for (size_t i = 0; i < n; ++i) {
            // Indices are 16 bits wide and restart at 0 for each chunk. The last one is 4n - 1, so
            // a chunk may hold at most 16384 particles before they wrap.
            const auto v = static_cast<uint16_t>(4 * i);
            // Two triangles that share the edge between the second and third vertex. The order
            // relies on how the quad lays out its four corners in memory.
            const uint16_t quad[6] = {
                v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 3), uint16_t(v + 2), uint16_t(v + 1)};
            std::copy(std::begin(quad), std::end(quad), indices.begin() + static_cast<std::ptrdiff_t>(6 * i));
        }
        static_assert(sizeof(engine::Quad) == 4 * sizeof(engine::Vertex), "a quad is four vertices in a row");
        const auto* vertices = reinterpret_cast<const engine::Vertex*>(chunk.data());
        engineRenderer->drawWithCurrentState(GL_TRIANGLES, {vertices, n * 4}, indices);
    }
}

}  // namespace

// Restores the settings and bounds only; the frame list and the scratch buffers stay as they are.
void ParticleSystemRenderer::Reset() {
    data = ParticleSystemRendererData();
    bounds = {engine::Vec3(0), engine::Vec3(0)};
}

// Grows but never shrinks. A later call with a larger capacity may move the storage, so the
// pointer should not be kept across calls.
float* ParticleSystemRenderer::SheetIndexBuffer(size_t capacity) {
    if (sheetIndices.size() < capacity) sheetIndices.resize(capacity);
    return sheetIndices.data();
}

size_t ParticleSystemRenderer::Render(RParticleSystem& system, engine::Quad* quads, const engine::Mat4& transform) {
    // Comes before the count is read, so that the count and everything after it are taken once the
    // sync has returned.
    RParticleSystem::SyncJobs();
    const size_t count = system.GetParticles().array_size();
    if (count == 0) return 0;
    return RenderInternal(system, *this, quads, static_cast<uint32_t>(count), transform);
}

// Returns the number of quads written to `quads`, which must have room for `count`. With a null
// `quads` the particles are drawn here and the result is 0, so 0 does not mean that nothing was
// shown.
size_t ParticleSystemRenderer::RenderInternal(RParticleSystem& system, ParticleSystemRenderer& renderer,
                                              engine::Quad* quads, uint32_t count, const engine::Mat4& /*transform*/) {
    ParticleSystemParticles& ps = system.GetParticles();
    if (ps.array_size() == 0) return 0;
    const ParticleSystemRendererData& data = renderer.data;
    if (data.m_RenderMode == static_cast<int32_t>(ParticleSystemRenderMode::NoGeometry)) system.SetUsesAxisOfRotation();
    const ParticleSystemReadOnlyState& settings = system.GetReadOnlyState();
    // Particles that move with the transform are stored in local space and need this matrix; the
    // others are already in world space.
    const engine::Mat4 m =
        settings.moveWithTransform ? Transform::GetLocalToWorldMatrixNoScale(system) : engine::Mat4(1);

    // The three buffers are resized together, so testing one size is enough. Growing just one of
    // them elsewhere would break that.
    if (renderer.colors.size() < count) {
        renderer.colors.resize(count);
        renderer.sizes.resize(count);
        renderer.emitterPositions.resize(count);
    }
    ParticleSystemParticlesTempData temp;
    temp.colors = renderer.colors.data();
    temp.sizes = renderer.sizes.data();
    temp.emitterPositions = renderer.emitterPositions.data();
    temp.capacity = count;
    // Set only while the texture sheet is enabled; further down, the pointer itself tells the
    // geometry whether there are sheet positions.
    if (system.GetUVModule().enabled) temp.sheetIndices = renderer.SheetIndexBuffer(count);

    // Reorders the stored particles themselves. The temporary arrays are not filled yet, so none
    // are passed to be swapped along; after the next call their entries would no longer match.
    if (data.m_SortMode != kSortNone) Sort(m, ps, data.m_SortMode, nullptr, false);
    RParticleSystem::UpdateModulesNonIncremental(system, ps, temp, 0, count);
    if (system.isPremultiplied()) {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t c = temp.colors[i];
            // Alpha scales the three colour channels and is itself kept. The result is truncated:
            // a channel of 200 at alpha 128 becomes 100.39 and so 100.
            const float a = static_cast<float>(c >> 24) / 255.0f;
            uint32_t out = c & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                out |= static_cast<uint32_t>(static_cast<float>((c >> shift) & 0xFFu) * a) << shift;
            }
            temp.colors[i] = out;
        }
    }

    // Render modes past the known four write nothing, and nothing is drawn.
    if (data.m_RenderMode < static_cast<int32_t>(ParticleSystemRenderMode::Billboard) ||
        data.m_RenderMode > static_cast<int32_t>(ParticleSystemRenderMode::VerticalBillboard)) {
        return 0;
    }
    ParticleSystemGeomConstInputData in;
    // Bounded by the texture sheet, so that their product is an int.
    system.GetNumTiles(in.numTilesX, in.numTilesY);
    in.totalTiles = static_cast<float>(in.numTilesX * in.numTilesY);
    in.invNumTilesX = 1.0f / static_cast<float>(in.numTilesX);
    in.invNumTilesY = 1.0f / static_cast<float>(in.numTilesY);
    if (data.m_RenderMode == static_cast<int32_t>(ParticleSystemRenderMode::VerticalBillboard)) {
        // Spans the upright plane. The horizontal billboard keeps the spans that the structure
        // starts with.
        in.xSpan = {1, 0, 0};
        in.ySpan = {0, 1, 0};
    }
    in.hasSheetIndices = temp.sheetIndices != nullptr;
    in.uvMode = system.getUVModuleMode();
    in.useQuadVertexInfo = system.getUseQuadVertexInfo();
    in.quadVertexInfo = &system.getQuadVertexInfo();
    in.frames = &renderer.frames;
    // Applied to corner offsets only, not to particle positions, which go through the matrix `m`.
    in.cornerScale = settings.globalScale / settings.GetRenderScale();
    if (quads != nullptr) {
        GenerateParticleGeometryForMode(in, data, m, engine::Mat4(1), ps, temp, quads, 0, count, data.m_RenderMode);
        return count;
    }
    drawDirect(in, data, ps, temp, count, m, renderer.chunk, renderer.chunkIndices);
    return 0;
}

// Adds to `total`, so the caller sets its starting value and can sum over several systems.
void ParticleSystemRenderer::CalculateTotalParticleCount(uint32_t& total, const RParticleSystem& system, bool) {
    total += static_cast<uint32_t>(system.GetParticleCount());
}

// Copies this system's particles into `combined` from `offset` on and moves the offset past them,
// ready for the next system. With an offset of 10 and 5 particles, entries 10 to 14 are filled and
// the offset becomes 15. `combined` and `temp` must already have the room. Without `merge` nothing
// changes, not even the offset.
void ParticleSystemRenderer::CombineParticleBuffersRec(int32_t& offset, ParticleSystemParticles& combined,
                                                       ParticleSystemParticlesTempData& temp, RParticleSystem& system,
                                                       bool merge, bool withAxisOfRotation) {
    if (!merge) return;
    const ParticleSystemParticles& own = system.GetParticles();
    const size_t from = static_cast<size_t>(offset);
    const size_t n = own.array_size();
    combined.array_merge_preallocated(own, offset, withAxisOfRotation, false);
    if (system.GetReadOnlyState().moveWithTransform) {
        const engine::Mat4 toWorld = system.getNodeToWorldTransform();
        // Velocities and axes are directions, so they take the matrix without its translation;
        // positions take all of it.
        const glm::mat3 linear{toWorld};
        for (size_t i = from; i < from + n; ++i) {
            combined.position[i] = engine::Vec3(toWorld * engine::Vec4(combined.position[i], 1));
            combined.velocity[i] = linear * combined.velocity[i];
            combined.animatedVelocity[i] = linear * combined.animatedVelocity[i];
            if (withAxisOfRotation && combined.usesAxisOfRotation) {
                combined.axisOfRotation[i] = linear * combined.axisOfRotation[i];
            }
        }
    }
    // Runs on the combined buffer with this system's modules, limited to the range just appended,
    // so that colours and sizes land at the same indices as the particles.
    RParticleSystem::UpdateModulesNonIncremental(system, combined, temp, from, from + n);
    offset += static_cast<int32_t>(n);
}

// Can only switch the axis on; passing false leaves the system as it is.
void ParticleSystemRenderer::SetUsesAxisOfRotationRec(RParticleSystem& system, bool uses) {
    if (uses) system.SetUsesAxisOfRotation();
}

// Rounds the size up because aligned_alloc expects a multiple of the alignment: 40 bytes at
// alignment 32 become 64. A size of 0 still asks for one full unit. The alignment must be a power
// of two, and the block is released with free.
void* malloc_internal(uint64_t size, int alignment) {
    const auto align = static_cast<size_t>(std::max(alignment, static_cast<int>(alignof(std::max_align_t))));
    const size_t rounded = (static_cast<size_t>(size) + align - 1) / align * align;
    return std::aligned_alloc(align, std::max(rounded, align));
}

// Builds one quad for each particle in [first, end). Particles and temporary values are read at k
// but quads written at k - first, so `quads` points at the output for `first`. The mode is a
// template argument, which keeps the choice of shape out of the loop.
template <ParticleSystemRenderMode kMode>
void GenerateParticleGeometry(engine::Quad* quads, const ParticleSystemGeomConstInputData& in,
                              const ParticleSystemRendererData& data, const ParticleSystemParticles& ps,
                              const ParticleSystemParticlesTempData& temp, size_t first, size_t end,
                              const engine::Mat4& particleToWorld, const engine::Mat4& /*inverseView*/) {
    const engine::Vec3 camera =
        kMode == ParticleSystemRenderMode::Stretched ? defaultCameraPosition() : engine::Vec3(0);
    const engine::Vec3& S = in.cornerScale;
    const glm::mat3 linear{particleToWorld};
    const SheetPick pick(in);
    for (size_t k = first; k < end; ++k) {
        engine::Quad& q = quads[k - first];
        const KPS_PARTICLEQUAD_VERTEX_INFO& r = dressQuad(q, pick, temp, k);
        const engine::Vec3 P{particleToWorld * engine::Vec4(ps.position[k], 1)};
        const float hs = temp.sizes[k] * 0.5f;
        const float theta = ps.rotation[k] * kDegreesToRadians;
        const float left = r.extents[0];
        const float right = r.extents[1];
        const float bottom = r.extents[2];
        const float top = r.extents[3];
        if constexpr (kMode == ParticleSystemRenderMode::Billboard) {
            const float c = std::cos(theta);
            const float s = std::sin(theta);
            if (in.useQuadVertexInfo) {
                // Turns the corner clockwise for a positive angle and only then scales it, so an
                // uneven scale acts along the world axes, not the picture's. At 90 degrees a
                // corner at (1, 0) goes to (0, -1).
                const auto corner = [&](float x, float y) {
                    return P + engine::Vec3(x * c + y * s, y * c - x * s, 0) * S;
                };
                writeQuad(q, corner(-hs * left, hs * top), corner(hs * right, hs * top),
                          corner(hs * right, -hs * bottom), corner(-hs * left, -hs * bottom));
            } else {
                // The same turn with all extents at 1. At angle 0, `a` is (-hs, hs) and `b` is
                // (hs, hs); opposite corners mirror each other through the centre, so two offsets
                // give all four.
                const engine::Vec3 a = engine::Vec3(hs * (s - c), hs * (s + c), 0) * S;
                const engine::Vec3 b = engine::Vec3(hs * (s + c), hs * (c - s), 0) * S;
                writeQuad(q, P + a, P + b, P - a, P - b);
            }
        } else if constexpr (kMode == ParticleSystemRenderMode::Stretched) {
            const engine::Vec3 V = linear * (ps.velocity[k] + ps.animatedVelocity[k]);
            const engine::Vec3 D = P - camera;
            // Starting values for a particle too slow to have a direction: head and tail coincide,
            // so its quad has no length and covers no area.
            engine::Vec3 E = D;
            engine::Vec2 X{1, 0};
            const float speedSquared = glm::dot(V, V);
            if (speedSquared > kMinStretchSpeedSquared) {
                // Makes the length of T the speed times the velocity scale plus the size times the
                // length scale. At speed 2, scales 0.5 and 3, size 1 and unit corner scale, f is
                // 0.5 + 3 / 2 = 2 and the length is 4.
                const float f = data.m_VelocityScale +
                                data.m_LengthScale * temp.sizes[k] * ((S.x + S.y) / 2) / std::sqrt(speedSquared);
                const engine::Vec3 T = V * f;
                E = D - T;
                // The cross product is at right angles to both the line of sight and the stretch,
                // so the quad's width turns towards the camera. Just its x and y parts are used.
                const engine::Vec3 cross = glm::cross(D, T);
                const engine::Vec2 across{cross.x, cross.y};
                const float length = glm::length(across);
                // A particle flying straight along the line of sight has no sideways direction.
                // Zero width avoids a division by zero, which would put NaN into the corners.
                X = length > 0 ? across / length : engine::Vec2(0);
            }
            const engine::Vec3 W = S * engine::Vec3(hs * X.x, hs * X.y, 0);
            engine::Vec3 wTop = W;
            engine::Vec3 wBottom = W;
            engine::Vec3 head = D;
            engine::Vec3 tail = E;
            if (in.useQuadVertexInfo) {
                wTop *= top;
                wBottom *= bottom;
                // Maps extents onto the stretch: 1 keeps the full end, while a left extent of 0.5
                // puts the head 0.75 of the way from tail to particle. The tail is measured from
                // the other end in the same way.
                head = E + (D - E) * (left / 2 + 0.5f);
                tail = D + (E - D) * (right / 2 + 0.5f);
            }
            const engine::Vec3 H = camera + head;
            const engine::Vec3 Q = camera + tail;
            // The picture's left edge sits at the particle and its right edge at the trailing end,
            // behind the motion when f is positive.
            writeQuad(q, H + wTop, Q + wTop, Q - wBottom, H - wBottom);
        } else {
            // The horizontal and the vertical billboard differ only in their plane.
            const float phi = theta + engine::kPi / 4;
            // A and B are at right angles, and each reaches from the centre to a corner. With unit
            // spans and scale, `hs` is thus half the diagonal: size 2 gives edges of about 1.41.
            const engine::Vec3 A = S * hs * (in.xSpan * std::cos(phi) + in.ySpan * std::sin(phi));
            const engine::Vec3 B = S * hs * (in.ySpan * std::cos(phi) - in.xSpan * std::sin(phi));
            writeQuad(q, P + A, P + B, P - A, P - B);
        }
    }
}

// The template's body is in this source file, so callers elsewhere can link only to the
// instantiations made here. A new mode needs a line below as well as a case in
// GenerateParticleGeometryForMode.
#define KPS_GEOMETRY_FOR(mode)                                                                                       \
    template void GenerateParticleGeometry<ParticleSystemRenderMode::mode>(                                          \
        engine::Quad*, const ParticleSystemGeomConstInputData&, const ParticleSystemRendererData&,                   \
        const ParticleSystemParticles&, const ParticleSystemParticlesTempData&, size_t, size_t, const engine::Mat4&, \
        const engine::Mat4&);
KPS_GEOMETRY_FOR(Billboard)
KPS_GEOMETRY_FOR(Stretched)
KPS_GEOMETRY_FOR(HorizontalBillboard)
KPS_GEOMETRY_FOR(VerticalBillboard)
#undef KPS_GEOMETRY_FOR

void GenerateParticleGeometryForMode(const ParticleSystemGeomConstInputData& in, const ParticleSystemRendererData& data,
                                     const engine::Mat4& particleToWorld, const engine::Mat4& inverseView,
                                     const ParticleSystemParticles& ps, const ParticleSystemParticlesTempData& temp,
                                     engine::Quad* quads, size_t first, size_t count, int32_t mode) {
    using enum ParticleSystemRenderMode;
    const size_t end = first + count;
    // Turns the stored integer mode into the matching template instance, once per call and not per
    // particle.
    switch (static_cast<ParticleSystemRenderMode>(mode)) {
        case Billboard:
            GenerateParticleGeometry<Billboard>(quads, in, data, ps, temp, first, end, particleToWorld, inverseView);
            break;
        case Stretched:
            GenerateParticleGeometry<Stretched>(quads, in, data, ps, temp, first, end, particleToWorld, inverseView);
            break;
        case HorizontalBillboard:
            GenerateParticleGeometry<HorizontalBillboard>(quads, in, data, ps, temp, first, end, particleToWorld,
                                                          inverseView);
            break;
        case VerticalBillboard:
            GenerateParticleGeometry<VerticalBillboard>(quads, in, data, ps, temp, first, end, particleToWorld,
                                                        inverseView);
            break;
        // An unknown mode leaves `quads` untouched. RenderInternal returns before it gets here
        // with such a mode, so it never reports unwritten quads as filled.
        default: break;
    }
}

// Writes one entry per particle, so `entries` must hold at least `array_size()` of them.
void GenerateSortIndices(ParticleSort* entries, const engine::Vec3& axis, const ParticleSystemParticles& ps,
                         int32_t sortMode) {
    for (size_t i = 0; i < ps.array_size(); ++i) {
        float key = 0;
        // The remaining lifetime counts down, so this is the time lived. A start of 5 with 3 left
        // gives 2, and a key of 80000 or, in the default case, -80000.
        const float age = ps.startLifetime[i] - ps.lifetime[i];
        switch (sortMode) {
            case kSortDistance: key = glm::dot(axis, ps.position[i]) * kSortKeyScale; break;
            case kSortOldestInFront: key = age * kSortKeyScale; break;
            default: key = age * -kSortKeyScale; break;
        }
        entries[i] = {static_cast<int32_t>(i), toKey(key)};
    }
}

// Reorders the particles in place by the chosen key. Pass `temp` with `withTemp` set once its
// arrays are filled, so that they follow the same swaps. A mode outside the sorted range leaves
// the order alone.
void Sort(const engine::Mat4& matrix, ParticleSystemParticles& ps, int32_t sortMode,
          ParticleSystemParticlesTempData* temp, bool withTemp) {
    if (sortMode < kSortDistance || sortMode > kSortYoungestInFront) return;
    const size_t n = ps.array_size();
    // The third row of the matrix: its dot product with a position is the world z without translation.
    const engine::Vec3 axis{matrix[0][2], matrix[1][2], matrix[2][2]};
    // Keeps its memory between calls, and each thread has its own, so sorts on different threads
    // do not share entries.
    thread_local std::vector<ParticleSort> entries;
    entries.resize(n);
    GenerateSortIndices(entries.data(), axis, ps, sortMode);
    std::sort(entries.begin(), entries.end(), ParticleSort::CompareValue);
    // Each particle's target position, then the permutation applied in place by cycles of swaps.
    for (size_t j = 0; j < n; ++j) entries[static_cast<size_t>(entries[j].index)].key = static_cast<int32_t>(j);
    // Each swap puts one particle in its final place, so at most n - 1 are needed. If the sorted
    // order is old particles 2, 0, 1, the targets are 1, 2, 0: swapping 0 with 1 and then 0 with 2
    // turns A B C into B A C and then C A B.
    for (size_t i = 0; i < n; ++i) {
        while (static_cast<size_t>(entries[i].key) != i) {
            const size_t t = static_cast<size_t>(entries[i].key);
            // The entries must be swapped together with the particles, or the targets would no
            // longer belong to the particles beside them and the loop would not end.
            std::swap(entries[i], entries[t]);
            ps.element_swap(i, t);
            if (withTemp && temp != nullptr) temp->element_swap(i, t);
        }
    }
}

}  // namespace KPS
