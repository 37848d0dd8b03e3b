/*
 * Evaluates a colour gradient mostly in integer arithmetic. Colour and alpha are separate key
 * tracks that share the slots of one key array, each with its own 16-bit times and count. The
 * setters quantise a track, sort it by time and then repair it, and evaluation relies on that
 * ascending order to find the interval around a time. For particle loops both tracks are merged
 * into one table of distinct times with finished colours, where a stored reciprocal replaces the
 * division. The table is a snapshot, so a change to the keys reaches it only when it is built
 * again.
 */
#include "particles/gradients/GradientNEW.h"

#include <algorithm>

namespace KPS {

namespace {

constexpr float kTimeScale = 65535.0f;
constexpr ColorRGBA32 kWhite{255, 255, 255, 255};

/// The value within 0 to 1, where a value that is no number counts as 0.
float unitOf(float v) {
    return v > 0 ? std::min(v, 1.0f) : 0.0f;
}
uint32_t quantiseTime(float t) {
    return static_cast<uint32_t>(unitOf(t) * kTimeScale + 0.5f);
}
uint8_t quantiseChannel(float v) {
    return static_cast<uint8_t>(unitOf(v) * 255.0f + 0.5f);
}

// The exchange sort of the key setters: back one step after each exchange.
template <class Times, class Swap>
void exchangeSort(Times& times, int n, Swap swap) {
    // Equal times are not exchanged, so keys at one time keep their input order. The callback must
    // exchange the times themselves, or the same pair would compare as out of order again and the
    // loop would not end. 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3.
    int j = 0;
    while (j + 1 < n) {
        if (times[j] > times[j + 1]) {
            swap(j, j + 1);
            j = j == 0 ? 1 : j - 1;
        } else {
            ++j;
        }
    }
}

// The index i (1 .. n - 1) of the first key time at or after q, and the 8-bit weight of q between keys i - 1 and i.
uint32_t blendWeight(const uint16_t* times, int n, uint32_t q, int& i) {
    const uint32_t c = std::min<uint32_t>(std::max<uint32_t>(q, times[0]), times[n - 1]);
    i = 1;
    while (i < n - 1 && c > times[i]) ++i;
    const uint32_t span = times[i] == times[i - 1] ? 1u : uint32_t(times[i]) - times[i - 1];
    const int64_t offset = int64_t(c) - times[i - 1];
    // Reaches 256 at the right key, so a blend that shifts by 8 lands on that key exactly. With
    // times 0 and 65535, q = 32768 gives 32768 * 65536 / 65535 = 32768, and 32768 / 256 = 128.
    return static_cast<uint32_t>(std::max<int64_t>(offset, 0) * 65536 / span / 256);
}

}  // namespace

GradientNEW::GradientNEW() {
    keys[0] = keys[1] = kWhite;
    ctime[1] = atime[1] = kEnd;
}

ColorRGBA32 GradientNEW::Evaluate(float t) const {
    ColorRGBA32 result = kWhite;
    const uint32_t q = quantiseTime(t);
    if (m_NumColorKeys >= 2) {
        int i = 0;
        const uint32_t f = blendWeight(ctime, m_NumColorKeys, q, i);
        result = Blend(keys[i - 1], keys[i], f);
    }
    // Alpha has its own times, so the interval is searched again and the alpha left by the colour
    // blend is replaced.
    if (m_NumAlphaKeys >= 2) {
        int i = 0;
        const uint32_t f = blendWeight(atime, m_NumAlphaKeys, q, i);
        const int a0 = keys[i - 1].a;
        const int a1 = keys[i].a;
        // Floors toward minus infinity, as the packed blend does.
        result.a = static_cast<uint8_t>(a0 + ((a1 - a0) * static_cast<int>(f) >> 8));
    }
    return result;
}

void GradientNEW::SetKeys(const ColorKey* colorKeys, unsigned colorCount, const AlphaKey* alphaKeys,
                          unsigned alphaCount) {
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

void GradientNEW::SetColorKeys(const ColorKey* source, unsigned count) {
    // Keys past the eighth are dropped before the sort, so input order, not time, decides which
    // ones stay.
    const int n = static_cast<int>(std::min<unsigned>(count, kMaxKeys));
    for (int i = 0; i < n; ++i) {
        keys[i].r = quantiseChannel(source[i].r);
        keys[i].g = quantiseChannel(source[i].g);
        keys[i].b = quantiseChannel(source[i].b);
        ctime[i] = static_cast<uint16_t>(quantiseTime(source[i].time));
    }
    m_NumColorKeys = static_cast<uint8_t>(n);
    if (count != 1) exchangeSort(ctime, n, [this](int i, int j) { SwapColorKeys(i, j); });
    ValidateColorKeys();
}

void GradientNEW::SetAlphaKeys(const AlphaKey* source, unsigned count) {
    const int n = static_cast<int>(std::min<unsigned>(count, kMaxKeys));
    for (int i = 0; i < n; ++i) {
        keys[i].a = quantiseChannel(source[i].alpha);
        atime[i] = static_cast<uint16_t>(quantiseTime(source[i].time));
    }
    m_NumAlphaKeys = static_cast<uint8_t>(n);
    if (count != 1) exchangeSort(atime, n, [this](int i, int j) { SwapAlphaKeys(i, j); });
    ValidateAlphaKeys();
}

void GradientNEW::ValidateColorKeys() {
    // A single key becomes a constant track over the whole life. An empty set does too, with the
    // colour that key 0 already held.
    if (m_NumColorKeys >= 2) return;
    m_NumColorKeys = 2;
    keys[1].r = keys[0].r;
    keys[1].g = keys[0].g;
    keys[1].b = keys[0].b;
    ctime[0] = 0;
    ctime[1] = kEnd;
}

void GradientNEW::ValidateAlphaKeys() {
    if (m_NumAlphaKeys >= 2) return;
    m_NumAlphaKeys = 2;
    keys[1].a = keys[0].a;
    atime[0] = 0;
    atime[1] = kEnd;
}

// Leaves alpha in place, because the alpha at the same index belongs to a key of the other track.
void GradientNEW::SwapColorKeys(int i, int j) {
    std::swap(keys[i].r, keys[j].r);
    std::swap(keys[i].g, keys[j].g);
    std::swap(keys[i].b, keys[j].b);
    std::swap(ctime[i], ctime[j]);
}

void GradientNEW::SwapAlphaKeys(int i, int j) {
    std::swap(keys[i].a, keys[j].a);
    std::swap(atime[i], atime[j]);
}

void GradientNEW::SetConstantColor(ColorRGBA32 color) {
    keys[0] = color;
    m_NumColorKeys = 1;
    m_NumAlphaKeys = 1;
}

void GradientNEW::InitializeOptimized(OptimizedGradient& out) const {
    uint32_t count = 0;
    for (int i = 0; i < m_NumColorKeys && i < kMaxKeys; ++i) out.times[count++] = ctime[i];
    for (int i = 0; i < m_NumAlphaKeys && i < kMaxKeys; ++i) out.times[count++] = atime[i];
    if (count >= 2) {
        for (uint32_t i = 0; i < count; ++i) {
            for (uint32_t j = i + 1; j < count;) {
                if (out.times[j] == out.times[i]) {
                    out.times[j] = out.times[count - 1];
                    --count;  // the moved time is compared again
                } else {
                    ++j;
                }
            }
        }
    }
    if (count >= 2) {
        exchangeSort(out.times, static_cast<int>(count),
                     [&out](int i, int j) { std::swap(out.times[i], out.times[j]); });
    }
    // Dividing by the scale and quantising again returns the same 16-bit time, so each colour is
    // taken exactly at its key.
    for (uint32_t i = 0; i < count; ++i) out.colors[i] = Evaluate(static_cast<float>(out.times[i]) / kTimeScale);
    out.keyCount = count;
    for (uint32_t k = 1; k < count; ++k) {
        const uint32_t span = std::max<uint32_t>(out.times[k] - out.times[k - 1], 1u);
        // The + 1 makes up for the truncated division, so that the weight at the right key is 256.
        // For a span of 3, 5592406 * 3 >> 16 is 256, while 5592405 * 3 >> 16 would be 255.
        out.reciprocals[k] = 16777216u / span + 1;
    }
}

ColorRGBA32 OptimizedGradient::Evaluate(float t) const {
    if (keyCount < 2) return kWhite;
    const uint32_t q = std::clamp(quantiseTime(t), times[0], times[keyCount - 1]);
    uint32_t k = 1;
    while (k < keyCount - 1 && times[k] < q) ++k;
    const uint32_t f = ((q - times[k - 1]) * reciprocals[k]) >> 16;
    return Blend(colors[k - 1], colors[k], f);
}

}  // namespace KPS
