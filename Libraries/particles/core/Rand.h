#pragma once

#include <bit>
#include <cstdint>

namespace KPS {

/// Marsaglia's xorshift128, seeded from one word.
class Rand {
public:
    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed) {
        x = seed;
        y = x * 1812433253u + 1;
        z = y * 1812433253u + 1;
        w = z * 1812433253u + 1;
    }
    uint32_t Get() {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    /// [0, 1]: the largest draw gives exactly 1.
    static float GetFloatFromInt(uint32_t r) { return static_cast<float>(r & 0x7FFFFFu) * kUnit; }
    static uint32_t GetByteFromInt(uint32_t r) { return (r >> 15) & 0xFFu; }
    float GetFloat() { return GetFloatFromInt(Get()); }
    /// a u + b (1 - u) for a draw u.
    float Range(float a, float b) {
        const float u = GetFloat();
        return a * u + b * (1 - u);
    }

    uint32_t x = 0, y = 0, z = 0, w = 0;

private:
    static inline const float kUnit = std::bit_cast<float>(0x34000001u);
};

/// The first draw of a Rand seeded with seed + offset, in closed form: how a module derives a particle's random
/// value from its seed, the same in every frame.
constexpr uint32_t GetParticleRandomInt(uint32_t seed, uint32_t offset) {
    const uint32_t x = seed + offset;
    const uint32_t y = x * 0x6AB51B9Du + 0x714ACB3Fu;
    const uint32_t t = x ^ (x << 11);
    return t ^ (t >> 8) ^ y ^ (y >> 19);
}

inline float GetParticleRandom(uint32_t seed, uint32_t offset) {
    return Rand::GetFloatFromInt(GetParticleRandomInt(seed, offset));
}
inline uint32_t GetParticleRandomByte(uint32_t seed, uint32_t offset) {
    return Rand::GetByteFromInt(GetParticleRandomInt(seed, offset));
}

/// The global seed counter: 4919 at start; each call adds 1 and returns the new value.
uint32_t GetGlobalRandomSeed();
void ResetGlobalRandomSeed();

}  // namespace KPS
