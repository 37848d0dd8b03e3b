#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The value of each format is its number of bytes per pixel.
enum class PixelFormat { A8 = 1, LA88 = 2, RGB888 = 3, RGBA8888 = 4 };

/// Pixels in memory, top row first, with no padding. A plain value that needs no GL and may be used on any thread.
class Image {
public:
    /// The longest side of a picture that will be decoded.
    static constexpr int kMaxSide = 8192;

    /// What a picture file tells before it is decoded: its size, and the format that decoding gives.
    struct Shape {
        int width = 0;
        int height = 0;
        PixelFormat format = PixelFormat::RGBA8888;

        bool operator==(const Shape&) const = default;
    };

    Image() = default;
    /// `pixels` is cut, or filled up with zeros, to the size.
    Image(int width, int height, PixelFormat format, std::vector<uint8_t> pixels = {}, bool premultiplied = true);

    /// Decodes PNG, JPEG or WebP into RGB888 or premultiplied RGBA8888.
    static std::optional<Image> decode(std::span<const uint8_t> bytes);
    /// Reads and decodes a file found through the search paths. A damaged file is logged, a missing one is not.
    static std::optional<Image> load(const std::string& file);
    /// The shape that `decode` gives, read from the header, or nothing for bytes that `decode` refuses at sight. A
    /// picture whose data is damaged past its header still gets a shape (PNG data is checked whole).
    static std::optional<Shape> decodeShape(std::span<const uint8_t> bytes);
    /// Reads a file's shape with the same reports as `load`.
    static std::optional<Shape> loadShape(const std::string& file);

    /// Writes WebP when `path` ends in ".webp", else PNG. Premultiplied colours are divided by their alpha first.
    /// WebP is lossless, or lossy at `webpQuality` (0 to 100) when one is given.
    bool saveToFile(const std::string& path, std::optional<float> webpQuality = std::nullopt) const;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    PixelFormat getPixelFormat() const { return _format; }
    int getBytesPerPixel() const { return static_cast<int>(_format); }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    /// Whether no pixel lets anything through.
    bool isOpaque() const;

    std::span<const uint8_t> getData() const { return _pixels; }
    std::span<uint8_t> getData() { return _pixels; }
    /// The bytes of one pixel; y counts down from the top.
    std::span<const uint8_t> getPixel(int x, int y) const;
    /// Copies `source`, of the same format, to (x, y). It must fit.
    void paste(const Image& source, int x, int y);
    void flipVertically();

    const std::string& getFilePath() const { return _filePath; }
    void setFilePath(std::string path) { _filePath = std::move(path); }

private:
    size_t offsetOf(int x, int y) const { return (static_cast<size_t>(y) * _width + x) * getBytesPerPixel(); }

    int _width = 0;
    int _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _premultiplied = true;
    std::vector<uint8_t> _pixels;
    std::string _filePath;
};

}  // namespace engine
