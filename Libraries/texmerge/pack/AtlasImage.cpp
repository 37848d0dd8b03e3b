/*
 * Paints the pictures of a packed atlas into one RGBA buffer and describes the same atlas as a
 * property list of frames. Both start from the packer's result and share no state. They have to be
 * given the same result and scale, since the rectangles in the list are reckoned separately from
 * the pixels. Pictures are painted at full size and the finished atlas is resampled once, while
 * the list scales its numbers one by one.
 */
#include "texmerge/pack/AtlasImage.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "base/Log.h"
#include "base/Numbers.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

namespace pkr {
namespace {

constexpr double kScaleEpsilon = 1.1920929e-07;

using Rgba = std::array<uint8_t, 4>;

/// Reads pixels of one source; what lies outside the decoded picture is transparent.
class SourceReader {
public:
    // Keeps a reference only, so the image must outlive the reader.
    explicit SourceReader(const engine::Image& image) : _image(image) {}

    Rgba at(int x, int y) const {
        if (x < 0 || y < 0 || x >= _image.getWidth() || y >= _image.getHeight()) return {0, 0, 0, 0};
        const auto pixel = _image.getPixel(x, y);
        // A pixel without alpha becomes opaque. Anything else is read as four bytes, so pictures
        // in other formats must be kept out beforehand.
        if (_image.getBytesPerPixel() == 3) return {pixel[0], pixel[1], pixel[2], 255};
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

private:
    const engine::Image& _image;
};

void put(Pixels& atlas, int x, int y, const Rgba& c) {
    // A picture at the atlas's edge has part of its ring outside, at -1 or at the full width or
    // height, and that part is dropped here.
    if (x < 0 || y < 0 || x >= atlas.width || y >= atlas.height) return;
    const size_t at = (static_cast<size_t>(y) * atlas.width + x) * 4;
    std::copy(c.begin(), c.end(), atlas.rgba.begin() + static_cast<long>(at));
}

/// Where pixel (x, y) of the picture goes, after the turns of its source and of the packer.
std::pair<int, int> placeOf(const Sprite& s, int x, int y) {
    const int w = s.width;
    const int h = s.height;
    // Width and height are those the picture has in its source, before the packer's turn. The
    // examples below take one 4 wide and 2 high, placed at (10, 20).
    if (!s.atlas_rotated) return {s.atlas_x + x, s.atlas_y + y};
    // A clockwise turn: the top left pixel goes to (11, 20) and the bottom right one to (10, 23),
    // so the picture covers 2 by 4.
    if (!s.src_rotated) return {s.atlas_x + h - 1 - y, s.atlas_y + x};
    // The source already held the picture turned, so this turn goes counter-clockwise and sets it
    // upright: the top left pixel goes to (10, 23) and the bottom right one to (11, 20).
    return {s.atlas_x + y, s.atlas_y + w - 1 - x};
}

void copySprite(Pixels& atlas, const SourceReader& source, const Sprite& s) {
    // Without an area there is no edge to repeat, and the clamps below would get an upper bound
    // under their lower one, which std::clamp does not allow.
    if (s.width <= 0 || s.height <= 0) return;
    // Runs one pixel past the picture on all sides, so 4 by 2 writes 6 by 4. The ring gives a
    // filter something related to mix in at the edges.
    for (int y = -1; y <= s.height; ++y) {
        for (int x = -1; x <= s.width; ++x) {
            const bool ring = x < 0 || y < 0 || x == s.width || y == s.height;
            Rgba c;
            if (s.from_plist || !ring) {
                // A frame's ring is its source texture's own pixels around it.
                c = source.at(s.src_x + x, s.src_y + y);
            } else {
                // A whole image's ring repeats its edge at half strength.
                c = source.at(s.src_x + std::clamp(x, 0, s.width - 1), s.src_y + std::clamp(y, 0, s.height - 1));
                // Halves alpha along with the colours, so that no colour ends up above its alpha:
                // 200 at 255 becomes 100 at 127.
                for (auto& byte : c) byte = static_cast<uint8_t>(byte >> 1);
            }
            const auto [ax, ay] = placeOf(s, x, y);
            // Pixels replace what was there and are not blended, so where two rings meet, the
            // later picture wins.
            put(atlas, ax, ay, c);
        }
    }
}

std::string pointText(int x, int y) {
    // Doubled braces print as single ones: 3 and 4 give "{3,4}".
    return fmt::format("{{{},{}}}", x, y);
}

int scaled(int v, float scale) {
    // Drops the fraction: 7 at a scale of 0.5 gives 3.
    return base::truncate(static_cast<float>(v) * scale);
}

/// Whether an atlas of these sides can be a picture: the packer makes none larger, and a scale may.
bool isPictureSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= engine::Image::kMaxSide && height <= engine::Image::kMaxSide;
}

}  // namespace

std::optional<engine::Image> getspritedata(const std::string& path) {
    return engine::Image::load(path);
}

Pixels scaleImgByData(const Pixels& source, float s) {
    Pixels out;
    out.width = scaled(source.width, s);
    out.height = scaled(source.height, s);
    // A small scale can also bring a side down to 0, as 1 pixel at 0.5 does. The caller then gets
    // an empty picture of 0 by 0.
    if (!isPictureSize(out.width, out.height)) {
        base::logWarning("An atlas of {} x {} scaled by {} is no picture", source.width, source.height, s);
        return {};
    }
    out.rgba.assign(static_cast<size_t>(std::max(out.width, 0)) * std::max(out.height, 0) * 4, 0);
    if (out.width > 0 && out.height > 0 && source.width > 0 && source.height > 0) {
        // The resize treats the four channels alike and does not weight colour by alpha, which
        // suits premultiplied pixels: transparent ones add no colour of their own.
        stbir_resize_uint8(source.rgba.data(), source.width, source.height, source.width * 4, out.rgba.data(),
                           out.width, out.height, out.width * 4, 4);
    }
    return out;
}

Pixels create_png_data(const DecodedSources& sources, const Result& atlas, float scale) {
    Pixels pixels;
    if (!isPictureSize(atlas.width, atlas.height)) {
        base::logWarning("An atlas of {} x {} is no picture", atlas.width, atlas.height);
        return pixels;
    }
    pixels.width = atlas.width;
    pixels.height = atlas.height;
    // Widened before the multiplication, so that the byte count is not reckoned in int.
    pixels.rgba.assign(static_cast<size_t>(atlas.width) * atlas.height * 4, 0);
    for (const Sprite& s : atlas.sprites) {
        auto it = sources.find(s.path);
        if (it == sources.end()) continue;
        copySprite(pixels, SourceReader(it->second), s);
    }
    if (std::abs(static_cast<double>(scale) - 1.0) > kScaleEpsilon) return scaleImgByData(pixels, scale);
    return pixels;
}

engine::ValueMap create_plist_data(const Result& atlas, const std::string& textureName, float scale,
                                   bool perFrameRatio) {
    engine::ValueMap frames;
    for (const Sprite& s : atlas.sprites) {
        // Frame sizes are those of the upright picture, so a picture that lies turned in its
        // source has its sides swapped.
        const int w = s.src_rotated ? s.height : s.width;
        const int h = s.src_rotated ? s.width : s.height;
        engine::ValueMap frame;
        frame["aliases"] = engine::ValueVector{};
        frame["spriteOffset"] = pointText(scaled(s.offset_x, scale), scaled(s.offset_y, scale));
        // Two turns cancel out, since the packer's then undoes the source's. A picture turned in
        // its source and not by the packer is copied as it lies and still counts as rotated.
        frame["textureRotated"] = s.src_rotated != s.atlas_rotated;
        frame["spriteSize"] = pointText(scaled(w, scale), scaled(h, scale));
        frame["spriteSourceSize"] = pointText(scaled(s.source_width, scale), scaled(s.source_height, scale));
        frame["textureRect"] = fmt::format("{{{},{}}}", pointText(scaled(s.atlas_x, scale), scaled(s.atlas_y, scale)),
                                           pointText(scaled(w, scale), scaled(h, scale)));
        if (perFrameRatio) frame["scaleRatio"] = s.scale;
        // Frames are keyed by name, so a second picture of the same name replaces the first.
        frames[s.name] = std::move(frame);
    }
    engine::ValueMap metadata;
    metadata["format"] = 3;
    metadata["pixelFormat"] = "RGBA8888";
    metadata["premultiplyAlpha"] = false;
    metadata["realTextureFileName"] = textureName;
    // Cut off the same way as the sides in scaleImgByData, so this matches the scaled picture:
    // 1023 at 0.5 is 511 in both.
    metadata["size"] = pointText(scaled(atlas.width, scale), scaled(atlas.height, scale));
    metadata["smartupdate"] = "$merged$";
    metadata["textureFileName"] = textureName;
    engine::ValueMap root;
    root["frames"] = std::move(frames);
    root["metadata"] = std::move(metadata);
    return root;
}

}  // namespace pkr
