#pragma once

#include <array>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

/// The one vertex record of quads and triangles. Texture coordinates start at the picture's top left corner.
struct Vertex {
    Vec3 position;
    Color4B color;
    Vec2 texCoord;
};

/// Four vertices, drawn as two triangles.
struct Quad {
    Vertex tl, bl, tr, br;
};

/// What a vertex may carry for a custom shader. It is kept in an array of its own, so that other vertices stay small.
using VertexExtras = std::array<Vec4, 3>;

}  // namespace engine
