/*
 * Picks weighted indices, integers in a range and numbered strings from `std::rand`. A weighted
 * pick sums the weights in 64 bits, draws a number below the sum and has `placeOf` walk the
 * weights until their running total passes it.
 */
#include "bubble_sdk/Utils/CoreFunc_Random.h"

#include <cstdlib>
#include <numeric>
#include <span>

namespace CoreFunc {
namespace {

/// The first place at which the running total passes `draw`, or -1.
template <class Iterator>
int placeOf(int64_t draw, Iterator begin, Iterator end) {
    // With weights 2, 3, 5 a draw of 4 leaves 2, then -1, so the place is 1.
    for (Iterator weight = begin; weight != end; ++weight) {
        draw -= *weight;
        if (draw < 0) return static_cast<int>(weight - begin);
    }
    return -1;
}

}  // namespace

float randomUnit() {
    return static_cast<float>(std::rand()) / 2147483648.0f;
}

int getRandomIndexForRatioArray(const int* weights, int count) {
    const std::span<const int> all(weights, std::max(count, 0));
    const int64_t sum = std::accumulate(all.begin(), all.end(), int64_t{0});
    if (sum <= 0) return -1;
    const int64_t draw = std::rand() % sum;
    // Walked from the back, the same draw of 4 falls on the 5: place 0 from the end, index 2.
    const bool backwards = std::rand() % 2 != 0;
    return backwards ? count - 1 - placeOf(draw, all.rbegin(), all.rend()) : placeOf(draw, all.begin(), all.end());
}

int getRandomIndexForRatioArray(const std::vector<int>& weights) {
    return getRandomIndexForRatioArray(weights.data(), static_cast<int>(weights.size()));
}

int randomIndex(const std::vector<int>& weights) {
    if (weights.empty()) return -1;
    const int64_t sum = std::accumulate(weights.begin(), weights.end(), int64_t{0});
    const int64_t draw = std::rand();
    // A sum of 0 must not reach the modulo. Weights that are all 0 give -1 here, which becomes 0.
    return std::max(placeOf(sum == 0 ? draw : draw % sum, weights.begin(), weights.end()), 0);
}

int randomInt(int a, int b) {
    if (a == b) return a;
    // Widened first, as `b - a` may overflow an int.
    const int offset = static_cast<int>(std::rand() % (std::abs(int64_t{b} - a) + 1));
    return a < b ? a + offset : a - offset;
}

std::string randomString(const std::string& prefix, int a, int b) {
    return prefix + std::to_string(randomInt(a, b));
}

std::string randomString(const std::string& prefix, const std::vector<int>& values, const std::vector<int>& weights) {
    if (values.empty() || values.size() != weights.size()) return prefix;
    return prefix + std::to_string(values[randomIndex(weights)]);
}

}  // namespace CoreFunc
