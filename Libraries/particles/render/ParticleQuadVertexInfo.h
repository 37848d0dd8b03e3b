#pragma once

#include "engine/core/Math.h"

namespace engine {
class Texture;
}

namespace KPS {

/// One picture as a particle's quad: its extents from the particle's centre, in units of half the untrimmed frame
/// width, and its corners' texture coordinates.
struct KPS_PARTICLEQUAD_VERTEX_INFO {
    /// Left, right, bottom, top: a particle of size s spans -s left to s right and -s bottom to s top.
    float extents[4] = {1, 1, 1, 1};
    /// Bottom-left, bottom-right, top-left, top-right.
    engine::Vec2 texCoords[4] = {};

    /// From a sprite frame's measures: its rectangle in the texture (from the top-left), whether it is stored turned
    /// by a quarter, its offset from the untrimmed centre and its untrimmed size. Without a texture the rectangle's own
    /// size stands for the texture's.
    static KPS_PARTICLEQUAD_VERTEX_INFO Create(const engine::Texture* texture, const engine::Rect& rect, bool rotated,
                                               const engine::Vec2& offset, const engine::Size& untrimmedSize);
};

}  // namespace KPS
