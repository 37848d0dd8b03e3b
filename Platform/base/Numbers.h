#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <string_view>
#include <utility>

#include "base/Log.h"

namespace base {

/// Cuts off the fraction like a cast, but is defined for every value: NaN gives 0 and the rest saturates.
template <std::integral Int = int>
Int truncate(double value) {
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<Int>(value);
}

/// The value, or the nearest one that `To` holds when it is beyond it.
template <std::integral To, std::integral From>
To saturate(From value) {
    if (std::in_range<To>(value)) return static_cast<To>(value);
    return value < 0 ? std::numeric_limits<To>::min() : std::numeric_limits<To>::max();
}

/// The float nearest to the value, where the bare cast is undefined beyond a float's range: such a value gives the
/// largest float of its sign. NaN and the infinities stay as they are.
inline float narrowToFloat(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value > kLargest && value != HUGE_VAL) return std::numeric_limits<float>::max();
    if (value < -kLargest && value != -HUGE_VAL) return std::numeric_limits<float>::lowest();
    return static_cast<float>(value);
}

/// The sum, or the nearest value the type holds when the sum is beyond it.
template <std::integral Int>
Int addSaturated(Int a, Int b) {
    using Limits = std::numeric_limits<Int>;
    Int sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? Limits::max() : Limits::min();
}

namespace detail {
/// True the first time in this run that the count `what` stops at an end, or is read as one. Safe on any thread.
bool isFirstStop(std::string_view what);
}  // namespace detail

/// Adds `amount` to a stored count, which stops at the ends of its type rather than wrap: only a damaged save brings
/// one there. A line names the count `what` the first time it stops, and only then, as a count at its end stays there
/// and may be counted every second.
template <std::integral Int>
void addToCount(Int& count, Int amount, std::string_view what) {
    Int sum{};
    if (!__builtin_add_overflow(count, amount, &sum)) {
        count = sum;
        return;
    }
    const Int end = addSaturated(count, amount);
    if (detail::isFirstStop(what)) {
        logWarning("The count of {}, {}, cannot take {} more, and stays at {}", what, count, amount, end);
    }
    count = end;
}

/// A count as a store holds it, to be counted on. No count falls below zero, so one stored there is damage: it reads
/// as 0, the nearest count there can be, with a line naming the count `what` the first time in a run, and the next
/// write replaces it.
template <std::integral Int>
Int storedCount(Int stored, std::string_view what) {
    if (stored >= 0) return stored;
    if (detail::isFirstStop(fmt::format("{} below zero", what))) {
        logWarning("The count of {} is stored as {}, below zero, which no count reaches; it reads as 0", what, stored);
    }
    return 0;
}

/// `count` with `amount` added as `addToCount` adds it, for a count that is read and written through calls.
template <std::integral Int>
Int addedToCount(Int count, Int amount, std::string_view what) {
    addToCount(count, amount, what);
    return count;
}

/// Adds `amount` to a stored total of reals, which stops at the largest float rather than become infinite, as a sum
/// of two large values would, and then stay so in the store for good. An amount that is no finite number is not
/// added. A line names the total `what` the first time in a run that either happens.
inline void addToTotal(float& total, float amount, std::string_view what) {
    const double sum = static_cast<double>(total) + amount;
    if (std::isfinite(amount) && std::abs(sum) <= std::numeric_limits<float>::max()) {
        total = static_cast<float>(sum);
        return;
    }
    const float end = std::isfinite(amount) ? narrowToFloat(sum) : total;
    if (detail::isFirstStop(what)) {
        logWarning("The total of {}, {}, cannot take {} more, and stays at {}", what, total, amount, end);
    }
    total = end;
}

}  // namespace base
