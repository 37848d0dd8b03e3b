/*
 * Checks the pixels and the property list made from a finished layout, without running the packer.
 * The pixel tests place sprites by hand with placed(), hand over decoded sources under the same
 * key as the sprite's path, and read the atlas back through at(). A whole image and a frame of a
 * source atlas get different rings, so each has its own test.
 */
#include <gtest/gtest.h>

#include "texmerge/pack/AtlasImage.h"

namespace {

using Px = std::array<uint8_t, 4>;

// Rows are tightly packed, four bytes a pixel. Nothing checks the bounds, so x and y must lie
// inside p.
Px at(const pkr::Pixels& p, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * p.width + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

// Alpha is halved along with the colours, rounding down: 255 becomes 127.
Px half(Px p) {
    for (auto& b : p) b = static_cast<uint8_t>(b >> 1);
    return p;
}

// Gives an untrimmed sprite that is not turned, its source size equal to its own; tests change the
// other fields afterwards.
pkr::Sprite placed(std::string path, int w, int h, int ax, int ay) {
    pkr::Sprite s;
    s.name = "s";
    s.path = std::move(path);
    s.width = w;
    s.height = h;
    s.atlas_x = ax;
    s.atlas_y = ay;
    s.source_width = w;
    s.source_height = h;
    return s;
}

TEST(AtlasImage, AWholeImageGetsAHalvedRingOfItsEdge) {
    const Px p00{200, 100, 50, 255}, p01{10, 20, 30, 40}, p10{2, 4, 6, 8}, p11{100, 100, 100, 100};
    std::vector<uint8_t> bytes;
    for (const Px& p : {p00, p01, p10, p11}) bytes.insert(bytes.end(), p.begin(), p.end());
    pkr::DecodedSources sources;
    sources.emplace("img", engine::Image(2, 2, engine::PixelFormat::RGBA8888, bytes));
    // The sprite covers pixels 4 and 5 both ways, so its ring of one pixel reaches from 3 to 6 and
    // (2, 2) stays empty.
    pkr::Result atlas{10, 10, {placed("img", 2, 2, 4, 4)}};
    const auto pixels = pkr::create_png_data(sources, atlas, 1);
    const Px rows[4][4] = {{half(p00), half(p00), half(p01), half(p01)},
                           {half(p00), p00, p01, half(p01)},
                           {half(p10), p10, p11, half(p11)},
                           {half(p10), half(p10), half(p11), half(p11)}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(pixels, 3 + x, 3 + y), rows[y][x]) << x << "," << y;
    }
    EXPECT_EQ(at(pixels, 2, 2), (Px{0, 0, 0, 0}));
}

// A frame at its texture's edge reads only inside the decoded pixels; beyond them the ring is transparent.
TEST(AtlasImage, AFrameTakesItsSourceRingAndTurns) {
    // A 3 x 2 RGB texture: the frame is its right 2 x 2, stored upright, placed turned.
    std::vector<uint8_t> rgb;
    // Texel (x, y) has i = 3 * y + x and a red of 10 * i, so a colour tells where it came from:
    // red 40 is texel (1, 1).
    for (int i = 0; i < 6; ++i) rgb.insert(rgb.end(), {uint8_t(10 * i), uint8_t(10 * i + 1), uint8_t(10 * i + 2)});
    pkr::DecodedSources sources;
    sources.emplace("tex", engine::Image(3, 2, engine::PixelFormat::RGB888, rgb));
    pkr::Sprite s = placed("tex", 2, 2, 2, 2);
    s.from_plist = true;
    s.src_x = 1;
    s.atlas_rotated = true;
    const auto pixels = pkr::create_png_data(sources, pkr::Result{8, 8, {s}}, 1);
    // Pixel (x, y) of the frame goes to (ax + h - 1 - y, ay + x).
    EXPECT_EQ(at(pixels, 3, 2), (Px{10, 11, 12, 255}));  // frame (0, 0) = texture (1, 0)
    EXPECT_EQ(at(pixels, 2, 2), (Px{40, 41, 42, 255}));  // frame (0, 1) = texture (1, 1)
    EXPECT_EQ(at(pixels, 3, 1), (Px{0, 1, 2, 255}));     // ring: texture (0, 0)
    // Working back, (4, 4) is frame (2, -1), which is texture (3, -1).
    EXPECT_EQ(at(pixels, 4, 4), (Px{0, 0, 0, 0}));       // ring past the texture's right edge
}

// A sprite turned both in its source and in the atlas counts as not turned, but its sides are
// listed swapped: 10 x 20 at scale 0.5 gives {10,5}.
TEST(AtlasImage, PropertyListListsTurnsAndScales) {
    pkr::Sprite both = placed("a", 10, 20, 4, 4);
    both.name = "both";
    both.src_rotated = both.atlas_rotated = true;
    pkr::Sprite packer = placed("a", 10, 20, 40, 8);
    packer.name = "packer";
    packer.atlas_rotated = true;
    packer.scale = 0.5f;
    const auto plist = pkr::create_plist_data(pkr::Result{512, 256, {both, packer}}, "m.png", 0.5f);
    const auto& frames = plist.at("frames").asMap();
    EXPECT_FALSE(frames.at("both")["textureRotated"].asBool());
    EXPECT_EQ(frames.at("both")["spriteSize"].asString(), "{10,5}");
    EXPECT_TRUE(frames.at("packer")["textureRotated"].asBool());
    EXPECT_EQ(frames.at("packer")["spriteSize"].asString(), "{5,10}");
    EXPECT_EQ(frames.at("packer")["textureRect"].asString(), "{{20,4},{5,10}}");
    // The sprite's own ratio is listed, not its product with the output scale, which would be
    // 0.25.
    EXPECT_FLOAT_EQ(frames.at("packer")["scaleRatio"].asFloat(), 0.5f);
    const auto& meta = plist.at("metadata").asMap();
    EXPECT_EQ(meta.at("size").asString(), "{256,128}");
    EXPECT_EQ(meta.at("textureFileName").asString(), "m.png");
    EXPECT_EQ(meta.at("smartupdate").asString(), "$merged$");
    EXPECT_EQ(meta.at("format").asInt(), 3);

    pkr::DecodedSources none;
    // The scale applies to the canvas even when it holds no sprites: 512 x 256 becomes 256 x 128.
    EXPECT_EQ(pkr::create_png_data(none, pkr::Result{512, 256, {}}, 0.5f).width, 256);
    EXPECT_EQ(pkr::create_png_data(none, pkr::Result{512, 256, {}}, 0.5f).rgba.size(), 256u * 128 * 4);
}

TEST(AtlasImage, Rotate270TurnsCounterClockwise) {
    // 3 x 2:  a b c / d e f  becomes  c f / b e / a d
    uint8_t pixels[] = {'a', 'b', 'c', 'd', 'e', 'f'};
    // The turn happens in place: the same six bytes are read as rows of two afterwards.
    pkr::rotate270<uint8_t, 1>(pixels, 3, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pixels), 6), "cfbead");
}

}  // namespace
