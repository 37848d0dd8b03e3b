#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr ptrdiff_t kCacheLine = 64;

/// Asks for the cache lines from `first` to `last`, counted from the one of `object` (below it when negative).
/// Addresses are worked out as numbers, since those lines may lie outside the object; a prefetch never faults.
///
/// The walks of a frame (visiting, actions, timers) chase pointers to objects that lie wherever they were made; once
/// there are more than a core's cache holds, each waits for memory. Asking a few steps ahead keeps them linear.
inline void prefetchLines(const void* object, ptrdiff_t first = 0, ptrdiff_t last = 0) {
    if (!object) return;
    const auto address = reinterpret_cast<intptr_t>(object);
    for (ptrdiff_t line = first; line <= last; ++line)
        __builtin_prefetch(reinterpret_cast<const void*>(address + line * kCacheLine));
}

}  // namespace engine
