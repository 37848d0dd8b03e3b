#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

namespace engine {

class ProgramState;
class Texture;

/// What decides how triangles are painted. Neighbouring commands of equal paint become one draw call.
struct Paint {
    /// Null draws the plain vertex colours.
    Texture* texture = nullptr;
    /// Null stands for the built-in program that suits the texture.
    ProgramState* programState = nullptr;
    BlendFunc blendFunc;

    bool operator==(const Paint&) const = default;
};

/// Triangles for the renderer to batch. The command only borrows: it, and all it points at, must stay as they are until
/// the frame is drawn. The renderer transforms a copy of the vertices.
struct TrianglesCommand {
    void init(float globalZOrder, Texture* texture, ProgramState* programState, const BlendFunc& blendFunc,
              std::span<const Vertex> newVertices, std::span<const uint16_t> newIndices, const Mat4& newTransform) {
        *this = {globalZOrder, {texture, programState, blendFunc}, newVertices, newIndices, {}, {}, newTransform};
    }

    float globalZ = 0;
    Paint paint;
    std::span<const Vertex> vertices;
    std::span<const uint16_t> indices;
    /// Drawn in place of `vertices` and `indices` when there are any.
    std::span<const Quad> quads;
    /// Empty, or one for each vertex. Set it after init().
    std::span<const VertexExtras> extras;
    Mat4 transform{1};
};

/// The same for any number of quads.
struct QuadCommand : TrianglesCommand {
    void init(float globalZOrder, Texture* texture, ProgramState* programState, const BlendFunc& blendFunc,
              std::span<const Quad> newQuads, const Mat4& newTransform) {
        TrianglesCommand::init(globalZOrder, texture, programState, blendFunc, {}, {}, newTransform);
        quads = newQuads;
    }
};

/// Calls back when its turn comes, to draw with Renderer::drawArrays or with GL itself.
struct CustomCommand {
    void init(float globalZOrder) { globalZ = globalZOrder; }

    float globalZ = 0;
    std::function<void()> func;
};

}  // namespace engine
