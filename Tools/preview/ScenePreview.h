#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace preview {

/// Which scene to draw, and when.
struct Request {
    std::string contentFolder;
    std::string scene;
    /// Empty for the scene as it loads, with its autoplay timeline if it has one.
    std::string timeline;
    /// Seconds from the start.
    std::vector<float> times{0};
    int width = 640;
    int height = 1136;
    /// Pixels per point.
    float zoom = 1;
};

/// Draws a scene off screen, without the game: one picture for each time, earliest on the left. The game's own layer
/// classes load as plain layers. Throws std::runtime_error, saying why, when it cannot.
engine::Image drawScene(const Request& request);

}  // namespace preview
