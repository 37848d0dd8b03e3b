#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace bench {

/// What the reference frame shows, so that it can also be drawn by other means.
struct ReferenceScene {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 1136;

    /// A part of the atlas, and the bottom left corner at which it is drawn, pixel for pixel.
    struct Piece {
        engine::Rect source;
        engine::Vec2 position;
    };

    ReferenceScene();

    engine::Image atlas;
    /// The backdrop, then the bubbles.
    std::vector<Piece> pieces;
};

}  // namespace bench
