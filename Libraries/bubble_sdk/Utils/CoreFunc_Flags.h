#pragma once

/// Thirty-two switches kept in an int. Bit numbers wrap round.
namespace CoreFunc {

constexpr bool isUnlock(int bit, int flags) {
    return (flags >> (bit & 31)) & 1;
}

constexpr void setIsUnlock(int bit, int& flags, bool on) {
    const int mask = 1 << (bit & 31);
    flags = on ? flags | mask : flags & ~mask;
}

}  // namespace CoreFunc
