#pragma once

#include <cstdint>
#include <cstring>

namespace KPS {

/// Four bytes red, green, blue, alpha. Packed, they are one little-endian word with red in the lowest byte.
struct ColorRGBA32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr ColorRGBA32 FromPacked(uint32_t packed) {
        return {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed >> 16),
                static_cast<uint8_t>(packed >> 24)};
    }
    constexpr uint32_t Packed() const {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }
    bool operator==(const ColorRGBA32&) const = default;

    /// {"r", "g", "b", "a"}, or four bytes.
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(r, "r");
        stream.Transfer(g, "g");
        stream.Transfer(b, "b");
        stream.Transfer(a, "a");
    }
};

inline constexpr uint32_t kWhitePacked = 0xFFFFFFFFu;

/// Each channel of a + floor((b - a) x weight / 256), weight 0 to 256, on packed colours in one pass.
constexpr uint32_t BlendPacked(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t low = ((a & 0x00FF00FFu) + ((((b & 0x00FF00FFu) - (a & 0x00FF00FFu)) * weight) >> 8)) & 0x00FF00FFu;
    const uint32_t high =
        ((a & 0xFF00FF00u) + (((b >> 8) & 0x00FF00FFu) - ((a >> 8) & 0x00FF00FFu)) * weight) & 0xFF00FF00u;
    return high | low;
}

inline ColorRGBA32 Blend(ColorRGBA32 a, ColorRGBA32 b, uint32_t weight) {
    return ColorRGBA32::FromPacked(BlendPacked(a.Packed(), b.Packed(), weight));
}

/// Two floats, {"x", "y"} or eight bytes.
struct Vector2f {
    float x = 0, y = 0;

    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(x, "x");
        stream.Transfer(y, "y");
    }
    bool operator==(const Vector2f&) const = default;
};

}  // namespace KPS
