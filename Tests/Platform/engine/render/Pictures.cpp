/*
 * Turns short strings into pictures, textures, sprites and image files, and turns rendered
 * pictures back into strings. Both directions share kPalette, so a picture drawn unchanged reads
 * back as the letters it was made from. Everything on the way has to keep colours exact, which is
 * why textures are sampled without smoothing.
 */
#include "Pictures.h"

#include "base/Files.h"
#include "base/Strings.h"
#include "support/Sandbox.h"

namespace engine::pictures {
namespace {

// No two letters share a colour, so the reverse lookup has one answer. k and the dot differ only
// in alpha.
const std::map<char, Color4B> kPalette = {
    {'r', {255, 0, 0, 255}},     {'g', {0, 255, 0, 255}}, {'b', {0, 0, 255, 255}}, {'y', {255, 255, 0, 255}},
    {'w', {255, 255, 255, 255}}, {'k', {0, 0, 0, 255}},   {'.', {0, 0, 0, 0}}};

// The match is exact in all four channels: a colour off by one step gives '?'.
char letterOf(std::span<const uint8_t> pixel) {
    for (const auto& [letter, color] : kPalette) {
        if (color == Color4B(pixel[0], pixel[1], pixel[2], pixel[3])) return letter;
    }
    return '?';
}

}  // namespace

Image image(const std::string& rows) {
    // The first row sets the width, so all rows must be equally long: "rg/by" gives 2 by 2 pixels
    // and 16 bytes. An unknown letter throws from at().
    const auto lines = base::split(rows, "/");
    std::vector<uint8_t> pixels;
    for (char letter : base::join(lines, "")) {
        const Color4B color = kPalette.at(letter);
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return {static_cast<int>(lines[0].size()), static_cast<int>(lines.size()), PixelFormat::RGBA8888, pixels};
}

Texture* texture(const std::string& rows) {
    Texture* result = Texture::create(image(rows));
    // Smoothing would mix neighbouring pixels when a sprite is stretched, and describe would
    // answer '?'.
    result->setTexParameters({GL_NEAREST, GL_NEAREST});
    return result;
}

Sprite* sprite(const std::string& rows, Size size) {
    Sprite* result = Sprite::createWithTexture(texture(rows));
    result->setAnchorPoint({});
    result->setContentSize(size);
    return result;
}

LayerColor* box(Color3B color, Rect rect, uint8_t opacity) {
    LayerColor* layer = LayerColor::create(Color4B(color, opacity), rect.size.width, rect.size.height);
    layer->setPosition(rect.origin);
    return layer;
}

void writeAsset(const std::string& name, const std::string& rows) {
    // The picture is first encoded into a scratch file, under its bare file name, and its bytes
    // are then stored as the asset. A failed ASSERT_TRUE leaves only this function; the calling
    // test goes on.
    const auto path = support::scratchFolder() / std::filesystem::path(name).filename();
    ASSERT_TRUE(image(rows).saveToFile(path));
    support::writeAsset(name, *base::readFile(path));
}

std::string describe(const Image& picture, int columns, int rows) {
    std::string text;
    for (int row = 0; row < rows; ++row) {
        if (row > 0) text += '/';
        for (int column = 0; column < columns; ++column) {
            // Multiplying before dividing keeps the cell centres in whole numbers: 4 columns over
            // 40 pixels read x = 5, 15, 25 and 35.
            text += letterOf(picture.getPixel(picture.getWidth() * (2 * column + 1) / (2 * columns),
                                              picture.getHeight() * (2 * row + 1) / (2 * rows)));
        }
    }
    return text;
}

}  // namespace engine::pictures
