#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "particles/io/TransferTraits.h"

namespace KPS {

/// Writes values as compact JSON text. Members are written in the order they are transferred; an object-valued
/// member opens an object, transfers the value into it and closes it. Infinite values, such as the slope of a stepped
/// key, are written as `Infinity` and `-Infinity`, which JsonRead takes back.
class JsonWrite {
public:
    static constexpr bool kReading = false;

    JsonWrite();
    ~JsonWrite();

    template <class T>
    void Transfer(T& value, const char* name, int /*flags*/ = 0) {
        key(name);
        if constexpr (BasicTransferValue<T>) {
            write(value);
        } else {
            beginObject();
            value.Transfer(*this);
            endObject();
        }
    }

    void key(const char* name);
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void write(bool value);
    void write(double value);
    void write(float value) { write(static_cast<double>(value)); }
    void write(int64_t value);
    void write(uint64_t value);
    void write(int32_t value) { write(static_cast<int64_t>(value)); }
    void write(int16_t value) { write(static_cast<int64_t>(value)); }
    void write(uint32_t value) { write(static_cast<uint64_t>(value)); }
    void write(uint16_t value) { write(static_cast<uint64_t>(value)); }
    void write(uint8_t value) { write(static_cast<uint64_t>(value)); }

    /// The text written so far.
    std::string text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace KPS
