#include <SDL_image.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/encode.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

#include "base/Files.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

using Bytes = std::span<const uint8_t>;
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// SDL_image would otherwise set its codecs up on first use, which is not safe from two threads.
void initCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool hasAt(Bytes bytes, size_t offset, std::string_view magic) {
    return bytes.size() >= offset + magic.size() && std::memcmp(&bytes[offset], magic.data(), magic.size()) == 0;
}

uint32_t bigEndianAt(Bytes bytes, size_t offset, size_t length) {
    if (bytes.size() < offset + length) return 0;
    uint32_t value = 0;
    for (uint8_t byte : bytes.subspan(offset, length)) value = value << 8 | byte;
    return value;
}

bool isAcceptedSize(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= Image::kMaxSide && height <= Image::kMaxSide;
}

/// Checked here because libpng reports a cut or corrupted file on stderr, without naming it.
bool hasSoundPngChunks(Bytes bytes) {
    constexpr size_t kSignature = 8, kField = 4;
    for (size_t at = kSignature; at + 3 * kField <= bytes.size();) {
        const size_t length = bigEndianAt(bytes, at, kField), type = at + kField, sum = type + kField + length;
        if (sum + kField > bytes.size()) return false;
        if (crc32_z(0, &bytes[type], kField + length) != bigEndianAt(bytes, sum, kField)) return false;
        if (hasAt(bytes, type, "IEND")) return true;
        at = sum + kField;
    }
    return false;
}

// The sizes are checked before decoding, so that a few damaged bytes cannot ask for gigabytes.
bool isAcceptedPng(Bytes bytes) {
    return hasAt(bytes, 0, "\x89PNG") && isAcceptedSize(bigEndianAt(bytes, 16, 4), bigEndianAt(bytes, 20, 4)) &&
           hasSoundPngChunks(bytes);
}

/// The format that the codec gives: RGB only for true colour without a transparent colour. Grey comes with a
/// palette, and a palette or a transparent colour asks for alpha.
PixelFormat pngFormat(Bytes bytes) {
    constexpr size_t kSignature = 8, kField = 4, kColourType = 25;
    constexpr uint8_t kTrueColour = 2;
    if (bytes[kColourType] != kTrueColour) return PixelFormat::RGBA8888;
    for (size_t at = kSignature; at + 2 * kField <= bytes.size() && !hasAt(bytes, at + kField, "IDAT");) {
        if (hasAt(bytes, at + kField, "tRNS")) return PixelFormat::RGBA8888;
        at += 3 * kField + bigEndianAt(bytes, at, kField);
    }
    return PixelFormat::RGB888;
}

/// Whether libpng can decode the file straight into a picture's own pixels with nothing to convert: 8-bit RGB or
/// RGBA, with no transparent colour and no colour space of its own. SDL_image reads the others.
bool isPlainPng(Bytes bytes) {
    constexpr size_t kSignature = 8, kField = 4, kBitDepth = 24, kColourType = 25;
    constexpr uint8_t kTrueColour = 2, kTrueColourWithAlpha = 6;
    if (bytes[kBitDepth] != 8 || (bytes[kColourType] != kTrueColour && bytes[kColourType] != kTrueColourWithAlpha)) {
        return false;
    }
    for (size_t at = kSignature; at + 2 * kField <= bytes.size() && !hasAt(bytes, at + kField, "IDAT");) {
        const bool neutral = hasAt(bytes, at + kField, "IHDR") || hasAt(bytes, at + kField, "pHYs") ||
                             hasAt(bytes, at + kField, "tEXt") || hasAt(bytes, at + kField, "zTXt") ||
                             hasAt(bytes, at + kField, "iTXt") || hasAt(bytes, at + kField, "tIME");
        if (!neutral) return false;
        at += 3 * kField + bigEndianAt(bytes, at, kField);
    }
    return true;
}

// One buffer, where going through a surface needs two: for a large sheet, the second is a peak of its own.
std::optional<Image> decodePlainPng(Bytes bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
    const PixelFormat format = png.format & PNG_FORMAT_FLAG_ALPHA ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    png.format = format == PixelFormat::RGBA8888 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height), format);
    const bool read = png_image_finish_read(&png, nullptr, image.getData().data(), 0, nullptr);
    png_image_free(&png);
    if (!read) return std::nullopt;
    return image;
}

/// The size of the first frame, or nothing.
std::optional<Image::Shape> jpegShape(Bytes bytes) {
    constexpr uint8_t kMarker = 0xFF, kBaselineFrame = 0xC0, kProgressiveFrame = 0xC2;
    if (!hasAt(bytes, 0, "\xFF\xD8")) return std::nullopt;
    for (size_t at = 2; at + 1 < bytes.size() && bytes[at] == kMarker;) {
        const uint8_t kind = bytes[at + 1];
        if (kind >= kBaselineFrame && kind <= kProgressiveFrame) {
            const uint32_t width = bigEndianAt(bytes, at + 7, 2), height = bigEndianAt(bytes, at + 5, 2);
            if (!isAcceptedSize(width, height)) return std::nullopt;
            return Image::Shape{static_cast<int>(width), static_cast<int>(height), PixelFormat::RGB888};
        }
        at += kind == kMarker ? 1 : 2 + bigEndianAt(bytes, at + 2, 2);
    }
    return std::nullopt;
}

bool isAcceptedJpeg(Bytes bytes) {
    return jpegShape(bytes).has_value();
}

void premultiply(std::span<uint8_t> rgba) {
    for (uint8_t *pixel = rgba.data(), *end = pixel + rgba.size(); pixel != end; pixel += 4) {
        const int alpha = pixel[3];
        if (alpha == 255) continue;
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>((pixel[c] * alpha + 127) / 255);
    }
}

/// The header of the container counts the bytes that follow its first eight; a file cut short has fewer. Only the
/// header is read for the shape, so a cut would otherwise show only once the picture is drawn.
bool isWholeRiff(Bytes bytes) {
    constexpr size_t kCountAt = 4, kCountedFrom = 8;
    if (!hasAt(bytes, 0, "RIFF") || bytes.size() < kCountedFrom) return false;
    uint32_t counted = 0;
    for (size_t i = kCountedFrom; i-- > kCountAt;) counted = counted << 8 | bytes[i];
    return bytes.size() - kCountedFrom >= counted;
}

std::optional<Image::Shape> webpShape(Bytes bytes) {
    if (!isWholeRiff(bytes)) return std::nullopt;
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
    if (!isAcceptedSize(features.width, features.height)) return std::nullopt;
    return Image::Shape{features.width, features.height,
                        features.has_alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888};
}

std::optional<Image> decodeWebp(Bytes bytes) {
    const auto shape = webpShape(bytes);
    if (!shape) return std::nullopt;

    Image image(shape->width, shape->height, shape->format);
    const auto decodeInto = shape->format == PixelFormat::RGBA8888 ? WebPDecodeRGBAInto : WebPDecodeRGBInto;
    const auto pixels = image.getData();
    if (!decodeInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(),
                    image.getWidth() * image.getBytesPerPixel())) {
        return std::nullopt;
    }
    return image;
}

std::optional<Image> decodeWithSdl(Bytes bytes, SDL_Surface* (*load)(SDL_RWops*)) {
    initCodecs();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const Surface decoded(load(stream), SDL_FreeSurface);
    SDL_RWclose(stream);
    if (!decoded) return std::nullopt;

    const bool hasAlpha = decoded->format->Amask || decoded->format->palette || SDL_HasColorKey(decoded.get());
    const Uint32 wanted = hasAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    // Most files decode to the wanted layout already, and a third copy of a large picture is a peak of its own.
    Surface converted(nullptr, SDL_FreeSurface);
    if (decoded->format->format != wanted) {
        converted.reset(SDL_ConvertSurfaceFormat(decoded.get(), wanted, 0));
        if (!converted) return std::nullopt;
    }
    const SDL_Surface* pixels = converted ? converted.get() : decoded.get();

    Image image(pixels->w, pixels->h, hasAlpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888);
    const size_t rowBytes = image.getWidth() * image.getBytesPerPixel();
    const auto* rows = static_cast<const uint8_t*>(pixels->pixels);
    for (int y = 0; y < pixels->h; ++y) {
        std::memcpy(&image.getData()[y * rowBytes], rows + y * pixels->pitch, rowBytes);
    }
    return image;
}

/// RGBA with the colours as files hold them: not multiplied by alpha.
std::vector<uint8_t> toStraightRgba(const Image& image) {
    const PixelFormat format = image.getPixelFormat();
    const size_t step = image.getBytesPerPixel();
    std::vector<uint8_t> rgba(image.getData().size() / step * 4);
    const uint8_t* in = image.getData().data();
    for (uint8_t *out = rgba.data(), *end = out + rgba.size(); out != end; out += 4, in += step) {
        const int alpha = format == PixelFormat::RGB888 ? 255 : in[step - 1];
        const bool divide = image.hasPremultipliedAlpha() && alpha != 0 && alpha != 255;
        for (int c = 0; c < 3; ++c) {
            const int value = format == PixelFormat::A8 ? 255 : in[format == PixelFormat::LA88 ? 0 : c];
            out[c] = static_cast<uint8_t>(divide ? std::min((value * 255 + alpha / 2) / alpha, 255) : value);
        }
        out[3] = static_cast<uint8_t>(alpha);
    }
    return rgba;
}

std::string encodeWebp(const std::vector<uint8_t>& rgba, int width, int height, std::optional<float> quality) {
    uint8_t* encoded = nullptr;
    const size_t size = quality ? WebPEncodeRGBA(rgba.data(), width, height, width * 4, *quality, &encoded)
                                : WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &encoded);
    std::string bytes(encoded, encoded + size);
    WebPFree(encoded);
    return bytes;
}

std::string encodePng(std::vector<uint8_t>& rgba, int width, int height) {
    initCodecs();
    const Surface surface(
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    std::string bytes;
    SDL_RWops stream{};
    stream.hidden.unknown.data1 = &bytes;
    stream.write = [](SDL_RWops* self, const void* data, size_t size, size_t count) {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    if (!surface || IMG_SavePNG_RW(surface.get(), &stream, 0) != 0) return {};
    return bytes;
}

}  // namespace

std::optional<Image> Image::decode(Bytes bytes) {
    if (bytes.size() > INT_MAX) return std::nullopt;
    std::optional<Image> image;
    if (hasAt(bytes, 8, "WEBP")) {
        image = decodeWebp(bytes);
    } else if (isAcceptedPng(bytes)) {
        image = isPlainPng(bytes) ? decodePlainPng(bytes) : decodeWithSdl(bytes, IMG_LoadPNG_RW);
    } else if (isAcceptedJpeg(bytes)) {
        image = decodeWithSdl(bytes, IMG_LoadJPG_RW);
    }
    if (image && image->_format == PixelFormat::RGBA8888) premultiply(image->_pixels);
    return image;
}

std::optional<Image::Shape> Image::decodeShape(Bytes bytes) {
    if (bytes.size() > INT_MAX) return std::nullopt;
    if (hasAt(bytes, 8, "WEBP")) return webpShape(bytes);
    if (isAcceptedPng(bytes)) {
        return Shape{static_cast<int>(bigEndianAt(bytes, 16, 4)), static_cast<int>(bigEndianAt(bytes, 20, 4)),
                     pngFormat(bytes)};
    }
    return jpegShape(bytes);
}

bool Image::saveToFile(const std::string& path, std::optional<float> webpQuality) const {
    if (_pixels.empty()) return false;
    std::vector<uint8_t> rgba = toStraightRgba(*this);
    const std::string bytes =
        path.ends_with(".webp") ? encodeWebp(rgba, _width, _height, webpQuality) : encodePng(rgba, _width, _height);
    return !bytes.empty() && base::saveFile(path, bytes);
}

}  // namespace engine
