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

    void setColor(const Color4B& color) { tl.color = bl.color = tr.color = br.color = color; }
};

/// The colour times its alpha, as vertices need it for the usual blend function.
inline Color4B premultiplied(const Color4B& color) {
    const auto scale = [&color](uint8_t channel) { return static_cast<uint8_t>((channel * color.a + 127) / 255); };
    return color.a == 255 ? color : Color4B(scale(color.r), scale(color.g), scale(color.b), color.a);
}

/// What a vertex may carry for a custom shader. It is kept in an array of its own, so that other vertices stay small.
using VertexExtras = std::array<Vec4, 3>;

}  // namespace engine
