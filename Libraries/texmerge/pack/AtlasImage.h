#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/render/Image.h"
#include "texmerge/pack/Packer.h"

/// Composes the pixels and the property list of one packed atlas from its source files.
namespace pkr {

/// RGBA, 4 bytes a pixel, rows top to bottom, treated as alpha-premultiplied.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// The decoded source files of a job, by path. Only RGB888 and RGBA8888 pictures are kept.
using DecodedSources = std::map<std::string, engine::Image>;

/// Nothing when the file cannot be decoded.
std::optional<engine::Image> getspritedata(const std::string& path);

/// The atlas with every picture at its place and its one-pixel ring, then scaled. A picture whose source is not
/// among `sources` stays transparent.
Pixels create_png_data(const DecodedSources& sources, const Result& atlas, float scale);

/// Frames in the engine's format 3, under "frames", and "metadata".
engine::ValueMap create_plist_data(const Result& atlas, const std::string& textureName, float scale,
                                   bool perFrameRatio = true);

/// Turns a w x h picture of N-byte pixels 90 degrees counter-clockwise in place; it becomes h wide and w tall.
template <typename T, size_t N>
void rotate270(T* pixels, int w, int h) {
    static_assert(N == sizeof(T) || (N == 3 && sizeof(T) == 1));
    const size_t per = N == 3 ? 3 : 1;  // a 3-byte pixel moves as three single bytes
    std::vector<T> copy(pixels, pixels + static_cast<size_t>(w) * h * per);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t from = (static_cast<size_t>(y) * w + x) * per;
            const size_t to = (static_cast<size_t>(w - 1 - x) * h + y) * per;
            for (size_t b = 0; b < per; ++b) pixels[to + b] = copy[from + b];
        }
    }
}

/// Scales RGBA pixels with one resampling pass.
Pixels scaleImgByData(const Pixels& source, float s);

}  // namespace pkr
