/*
 * Holds colours as bytes, with or without alpha, and as floats. The byte types convert to floats
 * by dividing by 255, and toBytes goes back with clamping and rounding. Conversions that add alpha
 * or change the scale are explicit, so neither happens unnoticed.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;

    bool operator==(const Color3B&) const = default;

    // Only declared here, because the type is still incomplete inside its own body; the constexpr
    // definitions follow it.
    static const Color3B kWhite, kBlack, kGray, kRed, kGreen, kBlue, kYellow;
};

inline constexpr Color3B Color3B::kWhite{255, 255, 255};
inline constexpr Color3B Color3B::kBlack{0, 0, 0};
inline constexpr Color3B Color3B::kGray{166, 166, 166};
inline constexpr Color3B Color3B::kRed{255, 0, 0};
inline constexpr Color3B Color3B::kGreen{0, 255, 0};
inline constexpr Color3B Color3B::kBlue{0, 0, 255};
inline constexpr Color3B Color3B::kYellow{255, 255, 0};

struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Opaque unless told otherwise, whereas a default-made Color4B is fully transparent black.
    constexpr explicit Color4B(Color3B rgb, uint8_t alpha = 255) : Color4B(rgb.r, rgb.g, rgb.b, alpha) {}

    constexpr Color3B rgb() const { return {r, g, b}; }
    bool operator==(const Color4B&) const = default;
};

/// Channels from 0 to 1.
struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color4F(Color4B c) : Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f) {}
    constexpr explicit Color4F(Color3B c) : Color4F(Color4B(c)) {}

    /// Clamps and rounds each channel.
    constexpr Color4B toBytes() const {
        // The test v > 0 also sends NaN to 0, so the cast never sees a value outside a byte's
        // range. Adding 0.5 makes the cut round to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1
        // gives 255.5, cut to 255.
        constexpr auto byte = [](float v) { return static_cast<uint8_t>(v > 0 ? std::min(v, 1.0f) * 255 + 0.5f : 0); };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
    bool operator==(const Color4F&) const = default;
};

}  // namespace engine
