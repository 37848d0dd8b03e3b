/*
 * Builds the atlas in code, a gradient backdrop with one round bubble to its right, and lists
 * where each piece is drawn.
 */
#include "support/reference/ReferenceScene.h"

#include <algorithm>

namespace bench {
namespace {

constexpr int kBubbleSide = 58;
constexpr int kBubbles = 150;
constexpr int kColumns = 10;

}  // namespace

ReferenceScene::ReferenceScene() : atlas(kWidth + kBubbleSide, kHeight, engine::PixelFormat::RGBA8888) {
    const engine::Rect bubble(kWidth, 0, kBubbleSide, kBubbleSide);
    auto out = atlas.getData().begin();
    for (int y = 0; y < atlas.getHeight(); ++y) {
        for (int x = 0; x < atlas.getWidth(); ++x) {
            const bool solid = x < kWidth || glm::distance(engine::Vec2(x, y), bubble.center()) < kBubbleSide / 2.0f;
            // Pixels outside the disc are zero in colour as well as in alpha, as blending with
            // premultiplied alpha needs.
            for (int channel : {x, y, x + y, 255}) *out++ = static_cast<uint8_t>(solid ? channel : 0);
        }
    }

    pieces.push_back({{0, 0, kWidth, kHeight}, {}});
    for (int i = 0; i < kBubbles; ++i) {
        const int row = i / kColumns;
        // Odd rows shift by half a bubble: bubble 10 is in row 1, at x = 29 and y = 1020.
        const int x = i % kColumns * kBubbleSide + row % 2 * kBubbleSide / 2;
        pieces.push_back({bubble, {x, kHeight - (row + 1) * kBubbleSide}});
    }
}

}  // namespace bench
