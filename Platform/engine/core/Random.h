#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The shared 32-bit Mersenne Twister. The same seed gives the same draws on every build. Main thread only.
class Random {
public:
    static void seed(uint32_t value);

    /// From `low` to `high`, both included; `low` when the range is empty.
    static int range(int low, int high);
    /// From `low` up to, but short of, `high`.
    static float real(float low = 0, float high = 1);

    static std::mt19937& generator();
};

}  // namespace engine
