/*
 * Draws whole and real numbers from one generator, so each draw moves the sequence on for all
 * callers.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Random::seed(uint32_t value) {
    generator().seed(value);
}

// The standard distributions differ between libraries, so these map the draws themselves.
int Random::range(int low, int high) {
    if (high < low) return low;
    constexpr uint64_t kDraws = uint64_t{1} << 32;
    const uint64_t count = int64_t{high} - low + 1;
    uint64_t draw;
    // Redraws the uneven tail that would favour low results: for a count of 6, draws from
    // 4294967292 up are rejected.
    do {
        draw = generator()();
    } while (draw >= kDraws - kDraws % count);
    return static_cast<int>(low + static_cast<int64_t>(draw % count));
}

float Random::real(float low, float high) {
    const float unit = static_cast<float>(generator()() >> 8) * 0x1p-24f;
    const float value = low + (high - low) * unit;
    // Rounding can land on `high`, so step back one float towards `low`.
    return value == high ? std::nextafter(high, low) : value;
}

std::mt19937& Random::generator() {
    static std::mt19937 instance;
    return instance;
}

}  // namespace engine
