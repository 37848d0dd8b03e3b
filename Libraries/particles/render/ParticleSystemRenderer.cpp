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

constexpr float kSortKeyScale = 40000.0f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kMinStretchSpeedSquared = 1e-5f;

struct SortEntry {
    int32_t index;
    int32_t key;
};

int32_t toKey(float value) {
    if (!(value == value)) return 0;
    const float lo = static_cast<float>(std::numeric_limits<int32_t>::min());
    const float hi = static_cast<float>(std::numeric_limits<int32_t>::max());
    if (value <= lo) return std::numeric_limits<int32_t>::min();
    if (value >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The per-draw constants of the geometry.
struct GeometryInput {
    int tilesX = 1;
    int tilesY = 1;
    float tiles = 1;
    engine::Vec3 xSpan{-1, 0, 0};
    engine::Vec3 ySpan{0, 0, 1};
    bool hasSheetIndices = false;
    int uvMode = kUVModeGrid;
    bool useQuadVertexInfo = false;
    const KPS_PARTICLEQUAD_VERTEX_INFO* frame = nullptr;
    const std::vector<KPS_PARTICLEQUAD_VERTEX_INFO>* frames = nullptr;
    engine::Vec3 cornerScale{1};
};

engine::Color4B toColor(uint32_t packed) {
    return {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed >> 16),
            static_cast<uint8_t>(packed >> 24)};
}

void writeQuad(engine::Quad& q, const engine::Vec3& tl, const engine::Vec3& tr, const engine::Vec3& br,
               const engine::Vec3& bl) {
    q.tl.position = tl;
    q.tr.position = tr;
    q.br.position = br;
    q.bl.position = bl;
}

// Writes the quads of particles [first, first + count), the first at quads[0].
void generateGeometry(int32_t mode, const GeometryInput& in, const ParticleSystemRendererData& data,
                      const ParticleSystemParticles& ps, const ParticleSystemParticlesTempData& temp, size_t first,
                      size_t count, const engine::Mat4& m, engine::Quad* quads) {
    const engine::Vec3 camera = [] {
        const engine::Camera* c = engine::Camera::getDefaultCamera();
        return c != nullptr ? engine::Vec3(c->getNodeToWorldTransform()[3]) : engine::Vec3(0);
    }();
    const engine::Vec3& S = in.cornerScale;
    const glm::mat3 linear{m};
    for (size_t j = 0; j < count; ++j) {
        const size_t k = first + j;
        engine::Quad& q = quads[j];
        const engine::Vec3 P{m * engine::Vec4(ps.position[k], 1)};
        const float hs = temp.sizes[k] * 0.5f;
        const float theta = ps.rotation[k] * kDegreesToRadians;
        const KPS_PARTICLEQUAD_VERTEX_INFO* r = in.frame;
        if (in.uvMode == kUVModeFrameList && in.hasSheetIndices && !in.frames->empty()) {
            // A sheet position of 1 or NaN would index past the list: the last frame stands for it.
            const float at = temp.sheetIndices[k] * static_cast<float>(in.frames->size());
            const size_t last = in.frames->size() - 1;
            const size_t i = at >= 0 ? std::min(static_cast<size_t>(std::min(at, static_cast<float>(last))), last) : 0;
            r = &(*in.frames)[i];
        }
        q.tl.texCoord = r->texCoords[2];
        q.tr.texCoord = r->texCoords[3];
        q.br.texCoord = r->texCoords[1];
        q.bl.texCoord = r->texCoords[0];
        if (in.uvMode == kUVModeGrid && in.hasSheetIndices && !in.useQuadVertexInfo) {
            const float at = in.tiles * temp.sheetIndices[k];
            const unsigned lastTile = static_cast<unsigned>(in.tilesX * in.tilesY - 1);
            const unsigned n = at >= 0 ? std::min(static_cast<unsigned>(std::min(at, in.tiles)), lastTile) : 0u;
            const float uLeft =
                static_cast<float>(n % static_cast<unsigned>(in.tilesX)) / static_cast<float>(in.tilesX);
            const float vTop = static_cast<float>(n / static_cast<unsigned>(in.tilesX)) / static_cast<float>(in.tilesY);
            const float uRight = uLeft + 1.0f / static_cast<float>(in.tilesX);
            const float vBottom = vTop + 1.0f / static_cast<float>(in.tilesY);
            q.tl.texCoord = {uLeft, vTop};
            q.bl.texCoord = {uLeft, vBottom};
            q.tr.texCoord = {uRight, vTop};
            q.br.texCoord = {uRight, vBottom};
        }
        q.setColor(toColor(temp.colors[k]));

        const float left = r->extents[0];
        const float right = r->extents[1];
        const float bottom = r->extents[2];
        const float top = r->extents[3];
        switch (mode) {
            case kRenderBillboard: {
                const float c = std::cos(theta);
                const float s = std::sin(theta);
                if (in.useQuadVertexInfo) {
                    const auto corner = [&](float x, float y) {
                        return P + engine::Vec3(x * c + y * s, y * c - x * s, 0) * S;
                    };
                    writeQuad(q, corner(-hs * left, hs * top), corner(hs * right, hs * top),
                              corner(hs * right, -hs * bottom), corner(-hs * left, -hs * bottom));
                } else {
                    const engine::Vec3 a = engine::Vec3(hs * (s - c), hs * (s + c), 0) * S;
                    const engine::Vec3 b = engine::Vec3(hs * (s + c), hs * (c - s), 0) * S;
                    writeQuad(q, P + a, P + b, P - a, P - b);
                }
                break;
            }
            case kRenderHorizontalBillboard:
            case kRenderVerticalBillboard: {
                const float phi = theta + engine::kPi / 4;
                const engine::Vec3 A = S * hs * (in.xSpan * std::cos(phi) + in.ySpan * std::sin(phi));
                const engine::Vec3 B = S * hs * (in.ySpan * std::cos(phi) - in.xSpan * std::sin(phi));
                writeQuad(q, P + A, P + B, P - A, P - B);
                break;
            }
            case kRenderStretched: {
                const engine::Vec3 V = linear * (ps.velocity[k] + ps.animatedVelocity[k]);
                const engine::Vec3 D = P - camera;
                engine::Vec3 E = D;
                engine::Vec2 X{1, 0};
                const float speedSquared = glm::dot(V, V);
                if (speedSquared > kMinStretchSpeedSquared) {
                    const float f = data.m_VelocityScale +
                                    data.m_LengthScale * temp.sizes[k] * ((S.x + S.y) / 2) / std::sqrt(speedSquared);
                    const engine::Vec3 T = V * f;
                    E = D - T;
                    const engine::Vec3 cross = glm::cross(D, T);
                    const engine::Vec2 across{cross.x, cross.y};
                    const float length = glm::length(across);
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
                    head = E + (D - E) * (left / 2 + 0.5f);
                    tail = D + (E - D) * (right / 2 + 0.5f);
                }
                const engine::Vec3 H = camera + head;
                const engine::Vec3 Q = camera + tail;
                writeQuad(q, H + wTop, Q + wTop, Q - wBottom, H - wBottom);
                break;
            }
            default: break;
        }
    }
}

void drawDirect(const GeometryInput& in, const ParticleSystemRendererData& data, const ParticleSystemParticles& ps,
                const ParticleSystemParticlesTempData& temp, size_t count, const engine::Mat4& m,
                std::vector<engine::Quad>& chunk, std::vector<uint16_t>& indices) {
    engine::Renderer* engineRenderer = engine::Renderer::getInstance();
    for (size_t first = 0; first < count; first += ParticleSystemRenderer::kMaxChunkParticles) {
        const size_t n = std::min(ParticleSystemRenderer::kMaxChunkParticles, count - first);
        chunk.resize(n);
        generateGeometry(data.m_RenderMode, in, data, ps, temp, first, n, m, chunk.data());
        if (data.orthographic) {
            for (engine::Quad& q : chunk) q.tl.position.z = q.bl.position.z = q.tr.position.z = q.br.position.z = 0;
        }
        indices.resize(n * 6);
        for (size_t i = 0; i < n; ++i) {
            const auto v = static_cast<uint16_t>(4 * i);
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

void ParticleSystemRenderer::Reset() {
    data = ParticleSystemRendererData();
    bounds = {engine::Vec3(0), engine::Vec3(0)};
}

float* ParticleSystemRenderer::SheetIndexBuffer(size_t capacity) {
    if (sheetIndices.size() < capacity) sheetIndices.resize(capacity);
    return sheetIndices.data();
}

size_t ParticleSystemRenderer::Render(RParticleSystem& system, engine::Quad* quads, const engine::Mat4& /*transform*/) {
    RParticleSystem::SyncJobs();
    ParticleSystemParticles& ps = system.GetParticles();
    const size_t count = ps.array_size();
    if (count == 0) return 0;
    if (data.m_RenderMode == kRenderNoGeometry) system.SetUsesAxisOfRotation();
    const ParticleSystemReadOnlyState& settings = system.GetReadOnlyState();
    const engine::Mat4 m =
        settings.moveWithTransform ? Transform::GetLocalToWorldMatrixNoScale(system) : engine::Mat4(1);

    if (colors.size() < count) {
        colors.resize(count);
        sizes.resize(count);
        emitterPositions.resize(count);
    }
    ParticleSystemParticlesTempData temp;
    temp.colors = colors.data();
    temp.sizes = sizes.data();
    temp.emitterPositions = emitterPositions.data();
    temp.capacity = count;
    if (system.GetUVModule().enabled) temp.sheetIndices = SheetIndexBuffer(count);

    if (data.m_SortMode != kSortNone) Sort(m, ps, data.m_SortMode, nullptr, false);
    RParticleSystem::UpdateModulesNonIncremental(system, ps, temp, 0, count);
    if (system.isPremultiplied()) {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t c = temp.colors[i];
            const float a = static_cast<float>(c >> 24) / 255.0f;
            uint32_t out = c & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                out |= static_cast<uint32_t>(static_cast<float>((c >> shift) & 0xFFu) * a) << shift;
            }
            temp.colors[i] = out;
        }
    }

    // Render modes past the known four write nothing, and nothing is drawn.
    if (data.m_RenderMode < kRenderBillboard || data.m_RenderMode > kRenderVerticalBillboard) return 0;
    GeometryInput in;
    system.GetNumTiles(in.tilesX, in.tilesY);
    in.tilesX = std::max(in.tilesX, 1);
    in.tilesY = std::max(in.tilesY, 1);
    in.tiles = static_cast<float>(in.tilesX * in.tilesY);
    if (data.m_RenderMode == kRenderVerticalBillboard) {
        in.xSpan = {1, 0, 0};
        in.ySpan = {0, 1, 0};
    }
    in.hasSheetIndices = temp.sheetIndices != nullptr;
    in.uvMode = system.getUVModuleMode();
    in.useQuadVertexInfo = system.getUseQuadVertexInfo();
    in.frame = &system.getQuadVertexInfo();
    in.frames = &frames;
    in.cornerScale = settings.globalScale / settings.GetRenderScale();
    if (quads != nullptr) {
        generateGeometry(data.m_RenderMode, in, data, ps, temp, 0, count, m, quads);
        return count;
    }
    drawDirect(in, data, ps, temp, count, m, chunk, chunkIndices);
    return 0;
}

void ParticleSystemRenderer::CalculateTotalParticleCount(uint32_t& total, const RParticleSystem& system, bool) {
    total += static_cast<uint32_t>(system.GetParticleCount());
}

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
    RParticleSystem::UpdateModulesNonIncremental(system, combined, temp, from, from + n);
    offset += static_cast<int32_t>(n);
}

void ParticleSystemRenderer::SetUsesAxisOfRotationRec(RParticleSystem& system, bool uses) {
    if (uses) system.SetUsesAxisOfRotation();
}

void* malloc_internal(uint64_t size, int alignment) {
    const auto align = static_cast<size_t>(std::max(alignment, static_cast<int>(alignof(std::max_align_t))));
    const size_t rounded = (static_cast<size_t>(size) + align - 1) / align * align;
    return std::aligned_alloc(align, std::max(rounded, align));
}

void Sort(const engine::Mat4& matrix, ParticleSystemParticles& ps, int32_t sortMode,
          ParticleSystemParticlesTempData* temp, bool withTemp) {
    if (sortMode < kSortDistance || sortMode > kSortYoungestInFront) return;
    const size_t n = ps.array_size();
    const engine::Vec3 axis{matrix[0][2], matrix[1][2], matrix[2][2]};
    thread_local std::vector<SortEntry> entries;
    entries.resize(n);
    for (size_t i = 0; i < n; ++i) {
        float key = 0;
        const float age = ps.startLifetime[i] - ps.lifetime[i];
        switch (sortMode) {
            case kSortDistance: key = glm::dot(axis, ps.position[i]) * kSortKeyScale; break;
            case kSortOldestInFront: key = age * kSortKeyScale; break;
            default: key = age * -kSortKeyScale; break;
        }
        entries[i] = {static_cast<int32_t>(i), toKey(key)};
    }
    std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
    for (size_t j = 0; j < n; ++j) entries[static_cast<size_t>(entries[j].index)].key = static_cast<int32_t>(j);
    for (size_t i = 0; i < n; ++i) {
        while (static_cast<size_t>(entries[i].key) != i) {
            const size_t t = static_cast<size_t>(entries[i].key);
            std::swap(entries[i], entries[t]);
            ps.element_swap(i, t);
            if (withTemp && temp != nullptr) temp->element_swap(i, t);
        }
    }
}

}  // namespace KPS
