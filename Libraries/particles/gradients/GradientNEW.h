#pragma once

#include <algorithm>
#include <cstdint>

#include "particles/core/ColorRGBA32.h"
#include "particles/io/JsonRead.h"

namespace KPS {

/// A gradient's colours precomputed at every key time, with fixed-point reciprocals of the intervals: one search and
/// one blend per particle.
struct OptimizedGradient {
    static constexpr int kMaxTimes = 16;

    ColorRGBA32 colors[kMaxTimes];
    uint32_t times[kMaxTimes] = {};
    uint32_t reciprocals[kMaxTimes] = {};
    uint32_t keyCount = 0;

    ColorRGBA32 Evaluate(float t) const;
};

/// Up to eight colour keys and eight alpha keys over a particle's life, with 16-bit times and byte colours, so that
/// evaluating it is integer arithmetic.
class GradientNEW {
public:
    static constexpr int kMaxKeys = 8;
    static constexpr uint16_t kEnd = 65535;

    struct ColorKey {
        float r = 0, g = 0, b = 0, a = 0;
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 0;
        float time = 0;
    };

    GradientNEW();

    ColorRGBA32 Evaluate(float t) const;
    void SetKeys(const ColorKey* colorKeys, unsigned colorCount, const AlphaKey* alphaKeys, unsigned alphaCount);
    void SetColorKeys(const ColorKey* keys, unsigned count);
    void SetAlphaKeys(const AlphaKey* keys, unsigned count);
    void ValidateColorKeys();
    void ValidateAlphaKeys();
    void SwapColorKeys(int i, int j);
    void SwapAlphaKeys(int i, int j);
    uint32_t GetConstantColor() const { return keys[0].Packed(); }
    void SetConstantColor(ColorRGBA32 color);
    void InitializeOptimized(OptimizedGradient& out) const;

    /// "key0".."key7", "ctime0".., "atime0"..,"m_NumColorKeys", "m_NumAlphaKeys"; 66 bytes in the binary stream.
    /// A JSON read repairs gradients of fewer than two keys; the binary stream keeps what it reads.
    template <class Stream>
    void Transfer(Stream& stream);

    ColorRGBA32 keys[kMaxKeys];
    uint16_t ctime[kMaxKeys] = {};
    uint16_t atime[kMaxKeys] = {};
    uint8_t m_NumColorKeys = 2;
    uint8_t m_NumAlphaKeys = 2;
};

template <class Stream>
void GradientNEW::Transfer(Stream& stream) {
    static const char* const kKeyNames[] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                  "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[] = {"atime0", "atime1", "atime2", "atime3",
                                                  "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxKeys; ++i) stream.Transfer(keys[i], kKeyNames[i]);
    for (int i = 0; i < kMaxKeys; ++i) stream.Transfer(ctime[i], kColorTimeNames[i]);
    for (int i = 0; i < kMaxKeys; ++i) stream.Transfer(atime[i], kAlphaTimeNames[i]);
    stream.Transfer(m_NumColorKeys, "m_NumColorKeys");
    stream.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys");
    if constexpr (Stream::kReading) {
        // Counts above eight would index past the keys.
        m_NumColorKeys = std::min<uint8_t>(m_NumColorKeys, kMaxKeys);
        m_NumAlphaKeys = std::min<uint8_t>(m_NumAlphaKeys, kMaxKeys);
        if constexpr (std::is_same_v<Stream, JsonRead>) {
            ValidateColorKeys();
            ValidateAlphaKeys();
        }
    }
}

}  // namespace KPS
