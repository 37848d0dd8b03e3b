#pragma once

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <span>

#include "particles/io/TransferTraits.h"

namespace KPS {

/// Reads what StreamedBinaryWrite stored. It never reads past its bytes: a read that would gives zeros, and from then
/// on `failed()` tells that the stream was cut short.
class StreamedBinaryRead {
public:
    static constexpr bool kReading = true;

    /// The position is a signed 32-bit count, so a stream holds at most 2^31 - 1 bytes.
    explicit StreamedBinaryRead(std::span<const uint8_t> bytes)
        : bytes_(bytes.first(std::min<size_t>(bytes.size(), INT32_MAX))) {}

    template <class T>
    void Transfer(T& value, const char* /*name*/ = nullptr, int /*flags*/ = 0) {
        if constexpr (BasicTransferValue<T>) {
            if constexpr (std::is_same_v<T, bool>) {
                uint8_t byte = 0;
                readBytes(&byte, 1);
                value = byte != 0;
            } else {
                readBytes(&value, sizeof(T));
            }
        } else {
            value.Transfer(*this);
        }
    }

    /// Fills `count` bytes, with zeros past the end.
    void readBytes(void* out, size_t count) {
        if (count > remaining()) {
            std::memset(out, 0, count);
            position_ = static_cast<int32_t>(bytes_.size());
            failed_ = true;
            return;
        }
        std::memcpy(out, bytes_.data() + position_, count);
        position_ += static_cast<int32_t>(count);
    }
    /// Marks the stream as cut short, for a count that promises more than its bytes hold.
    void fail() {
        position_ = static_cast<int32_t>(bytes_.size());
        failed_ = true;
    }

    size_t remaining() const { return bytes_.size() - static_cast<size_t>(position_); }
    int32_t position() const { return position_; }
    bool failed() const { return failed_; }

private:
    std::span<const uint8_t> bytes_;
    int32_t position_ = 0;
    bool failed_ = false;
};

}  // namespace KPS
