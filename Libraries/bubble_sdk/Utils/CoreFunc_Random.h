#pragma once

#include <string>
#include <vector>

/// Random choices from the C library's generator. A replay does not repeat them, so nothing that changes the board
/// may use them.
namespace CoreFunc {

/// An index with a chance in proportion to its weight; -1 when the weights sum to 0 or less.
int getRandomIndexForRatioArray(const int* weights, int count);
int getRandomIndexForRatioArray(const std::vector<int>& weights);
/// The same from one draw; -1 when there are no weights, and 0 when none is positive.
int randomIndex(const std::vector<int>& weights);

/// From 0 up to, but short of, 1: one draw divided by 2^31.
float randomUnit();

/// From `a` to `b`, both included, in either order.
int randomInt(int a, int b);
inline int randomRange(int a, int b) {
    return randomInt(a, b);
}

/// The prefix followed by a number from `a` to `b`.
std::string randomString(const std::string& prefix, int a, int b);
/// The prefix followed by one of the values. Only the prefix when there are none, or not a weight for each.
std::string randomString(const std::string& prefix, const std::vector<int>& values, const std::vector<int>& weights);

}  // namespace CoreFunc

namespace BsUtils {
using CoreFunc::getRandomIndexForRatioArray;
}
