/*
 * Collects triangles and quads into shared vertex and index arrays, so that neighbouring commands
 * with the same paint cost one draw call. Both kinds go through append, which moves vertices to
 * world space and flushes first if the command cannot join the batch. Whatever is gathered last
 * stays undrawn until flush is called.
 */
#include "engine/render/Batcher.h"

#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

/// What 16-bit indices can reach.
constexpr size_t kMaxVertices = 65536;
constexpr size_t kQuadVertices = 4;
constexpr uint16_t kQuadIndices[] = {0, 1, 2, 3, 2, 1};
static_assert(sizeof(Quad) == kQuadVertices * sizeof(Vertex));

bool isSameShading(const ProgramState* a, const ProgramState* b) {
    // Different states can share a batch only if neither has uniforms, since one draw call can
    // carry only one set of values.
    return a == b || (a && b && a->getProgram() == b->getProgram() && !a->hasUniforms() && !b->hasUniforms());
}

bool isSamePaint(const Paint& a, const Paint& b) {
    return a.texture == b.texture && a.blendFunc == b.blendFunc && isSameShading(a.programState, b.programState);
}

}  // namespace

void Batcher::add(const TrianglesCommand& command) {
    if (!command.quads.empty()) return addQuads(command);
    if (command.indices.empty() || command.vertices.size() > kMaxVertices) return;

    // append may flush and so restart the numbering, so the indices are shifted only afterwards:
    // with first at 100, index 2 becomes 102.
    const size_t first = append(command, command.vertices, 0);
    for (uint16_t index : command.indices) _indices.push_back(static_cast<uint16_t>(first + index));
}

void Batcher::addQuads(const TrianglesCommand& command) {
    const std::span all(reinterpret_cast<const Vertex*>(command.quads.data()), command.quads.size() * kQuadVertices);
    // The limit is a multiple of four, so no quad is split: 20000 quads have 80000 vertices, drawn
    // as 65536 and 14464.
    for (size_t done = 0; done < all.size(); done += kMaxVertices) {
        const auto vertices = all.subspan(done, std::min(kMaxVertices, all.size() - done));
        for (size_t first = append(command, vertices, done); first < _vertices.size(); first += kQuadVertices) {
            for (uint16_t index : kQuadIndices) _indices.push_back(static_cast<uint16_t>(first + index));
        }
    }
}

size_t Batcher::append(const TrianglesCommand& command, std::span<const Vertex> vertices, size_t firstExtra) {
    const bool hasExtras = command.extras.size() >= firstExtra + vertices.size();
    // A batch has extras for all of its vertices or for none, so a command that differs in this
    // starts a new one.
    if (!isSamePaint(_paint, command.paint) || hasExtras == _extras.empty() ||
        _vertices.size() + vertices.size() > kMaxVertices) {
        flush();
        _paint = command.paint;
    }

    const size_t first = _vertices.size();
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    for (Vertex& vertex : std::span(_vertices).subspan(first)) {
        vertex.position = transformPoint(command.transform, vertex.position);
    }
    if (hasExtras) {
        const auto extras = command.extras.subspan(firstExtra, vertices.size());
        _extras.insert(_extras.end(), extras.begin(), extras.end());
    }
    return first;
}

void Batcher::flush() {
    // The identity matrix is enough, as the vertices are already transformed. If the paint cannot
    // be applied, the batch is dropped.
    if (!_indices.empty() && _renderer.applyPaint(_paint, Mat4(1))) {
        _renderer.drawWithCurrentState(GL_TRIANGLES, _vertices, _indices, _extras);
    }
    _paint = {};
    _vertices.clear();
    _indices.clear();
    _extras.clear();
}

}  // namespace engine
