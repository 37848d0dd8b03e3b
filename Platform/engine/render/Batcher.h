#pragma once

#include <vector>

#include "engine/render/RenderCommand.h"

namespace engine {

class Renderer;

/// Gathers triangles of one paint in world space, and draws them in one call when the paint changes.
class Batcher {
public:
    explicit Batcher(Renderer& renderer) : _renderer(renderer) {}

    void add(const TrianglesCommand& command);
    void flush();

private:
    /// Makes room for vertices of `command`, copies them, and gives the index of the first.
    size_t append(const TrianglesCommand& command, std::span<const Vertex> vertices, size_t firstExtra);
    void addQuads(const TrianglesCommand& command);

    Renderer& _renderer;
    Paint _paint;
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
    /// Empty, or as long as `_vertices`.
    std::vector<VertexExtras> _extras;
};

}  // namespace engine
