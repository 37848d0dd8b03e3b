#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "particles/io/TransferTraits.h"

namespace KPS {

/// Stores values as their little-endian bytes, one after the other, with no names, tags or padding.
class StreamedBinaryWrite {
public:
    static constexpr bool kReading = false;
    static_assert(std::endian::native == std::endian::little, "the stream is written as the machine holds values");

    template <class T>
    void Transfer(T& value, const char* /*name*/ = nullptr, int /*flags*/ = 0) {
        if constexpr (BasicTransferValue<T>) {
            writeBytes(&value, sizeof(T));
        } else {
            value.Transfer(*this);
        }
    }

    void writeBytes(const void* bytes, size_t count) {
        const auto* first = static_cast<const uint8_t*>(bytes);
        bytes_.insert(bytes_.end(), first, first + count);
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace KPS
