#pragma once

#include <string>

#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "support/stage/Stage.h"

/// Pictures as text: rows from the top, between slashes, with a letter a pixel. r, g, b, y, w and k are red, green,
/// blue, yellow, white and black; a dot is transparent.
namespace engine::pictures {

Image image(const std::string& rows);
/// Sampled without smoothing.
Texture* texture(const std::string& rows);
/// With its corner at the origin, and stretched to `size`.
Sprite* sprite(const std::string& rows, Size size);
LayerColor* box(Color3B color, Rect rect, uint8_t opacity = 255);
void writeAsset(const std::string& name, const std::string& rows);

/// The colour at the centre of each cell of a grid over the picture; ? for any other colour.
std::string describe(const Image& picture, int columns, int rows);

/// A stage of 40 by 40 pixels.
class SmallStage : public ::testing::Test {
protected:
    static constexpr Size kSize{40, 40};

    std::string screen(int columns, int rows) { return describe(stage.screenshot(), columns, rows); }

    support::Stage stage{support::Stage::kOffscreenGL, kSize};
};

}  // namespace engine::pictures
