/*
 * Draws a compiled scene as a strip of pictures side by side and checks where the red lies in
 * each, then checks the errors for unknown names.
 */
#include "preview/ScenePreview.h"

#include <gmock/gmock.h>

namespace {

/// The left, top, right and bottom of what is red in one picture of the strip.
std::array<int, 4> redBox(const engine::Image& strip, int picture, int side) {
    // Starts inside out, so that the first red pixel sets all four sides; without one, side 100
    // gives {100, 100, 0, 0}.
    std::array box{side, side, 0, 0};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Looks at the first channel alone, so white would count too.
            if (strip.getPixel(picture * side + x, y)[0] < 200) continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
        }
    }
    return box;
}

TEST(ScenePreview, ShowsACompiledSceneAtEachTime) {
    const auto strip = preview::drawScene({BUBBLE_FIXTURE_DIR, "slide", "go", {0.5f, 0, 2}, 100, 100});
    // Fatal, as redBox goes on to read up to column 299.
    ASSERT_EQ(strip.getWidth(), 300);
    EXPECT_EQ(redBox(strip, 0, 100), (std::array{50, 30, 60, 40}));
    // Pictures keep the order of the times given, so 0 comes second.
    EXPECT_EQ(redBox(strip, 1, 100), (std::array{40, 30, 50, 40}));
    EXPECT_EQ(redBox(strip, 2, 100), (std::array{10, 30, 20, 40}));
}

TEST(ScenePreview, SaysWhatItCannotFind) {
    const auto failsWith = [](const char* text) {
        return testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(text));
    };
    EXPECT_THAT([] { preview::drawScene({BUBBLE_FIXTURE_DIR, "glide"}); }, failsWith("scene glide"));
    EXPECT_THAT([] { preview::drawScene({BUBBLE_FIXTURE_DIR, "slide", "stop"}); }, failsWith("has: go"));
}

}  // namespace
