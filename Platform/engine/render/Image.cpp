/*
 * Holds the parts of Image that need no codec: sizing the buffer, reading files and working on
 * bytes in place. Pixel positions go through offsetOf, which relies on rows without padding. The
 * loaders find the full path, read the whole file and pass its bytes to the decoders.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cassert>

#include "base/Log.h"
#include "engine/core/FileUtils.h"

namespace engine {

Image::Image(int width, int height, PixelFormat format, std::vector<uint8_t> pixels, bool premultiplied)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _format(format),
      _premultiplied(premultiplied),
      _pixels(std::move(pixels)) {
    // Relies on the members set above: 2 by 2 in RGB888 gives 12 bytes. Negative sides have become
    // 0, which leaves the buffer empty.
    _pixels.resize(offsetOf(0, _height));
}

std::optional<Image> Image::load(const std::string& file) {
    const FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(file);
    const auto bytes = files->getContents(fullPath);
    if (!bytes) return std::nullopt;

    auto image = decode({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
    if (image) {
        image->setFilePath(fullPath);
    } else {
        base::logError("{} is not a picture that can be decoded", fullPath);
    }
    return image;
}

std::optional<Image::Shape> Image::loadShape(const std::string& file) {
    const FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(file);
    const auto bytes = files->getContents(fullPath);
    if (!bytes) return std::nullopt;

    auto shape = decodeShape({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
    if (!shape) base::logError("{} is not a picture that can be decoded", fullPath);
    return shape;
}

bool Image::isOpaque() const {
    if (_format == PixelFormat::RGB888) return true;
    const size_t step = getBytesPerPixel();
    // Alpha is the last byte of a pixel: indices 1, 3, 5 in LA88, and every byte in A8. An image
    // without pixels counts as opaque.
    for (size_t alpha = step - 1; alpha < _pixels.size(); alpha += step) {
        if (_pixels[alpha] != 255) return false;
    }
    return true;
}

std::span<const uint8_t> Image::getPixel(int x, int y) const {
    return getData().subspan(offsetOf(x, y), getBytesPerPixel());
}

void Image::paste(const Image& source, int x, int y) {
    assert(source._format == _format && x >= 0 && y >= 0);
    assert(x + source._width <= _width && y + source._height <= _height);
    for (int row = 0; row < source._height; ++row) {
        // Copied row by row because the two widths may differ; offsetOf(0, 1) is the length of one
        // source row in bytes.
        std::copy_n(source._pixels.data() + source.offsetOf(0, row), source.offsetOf(0, 1),
                    _pixels.data() + offsetOf(x, y + row));
    }
}

void Image::flipVertically() {
    const auto row = [this](int y) { return _pixels.data() + offsetOf(0, y); };
    // Stops at half the height, or the rows would be swapped back. With 5 rows, 0 and 4 change
    // places, then 1 and 3, and row 2 stays.
    for (int y = 0; y < _height / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(_height - 1 - y));
}

}  // namespace engine
