#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Numbers.h"
#include "particles/io/TransferTraits.h"

namespace KPS {

/// Reads values from a JSON document by member name. A member that is missing, or is of an unexpected kind, reads
/// as zero (false, 0, 0.0); an object-valued member that is missing makes everything inside it read as missing.
class JsonRead {
public:
    static constexpr bool kReading = true;

    /// Parses the text; `parsed()` is false when it is not a whole JSON object (a cut-off text, for one), and then
    /// every member reads as missing.
    explicit JsonRead(std::string_view text);
    ~JsonRead();

    bool parsed() const;

    template <class T>
    void Transfer(T& value, const char* name, int /*flags*/ = 0) {
        if constexpr (std::is_same_v<T, bool>) {
            value = readBool(name);
        } else if constexpr (std::is_floating_point_v<T>) {
            currentKey_ = name;
            TransferBasicData(value);
        } else if constexpr (std::is_integral_v<T>) {
            // 32-bit members keep the low 32 bits of the stored integer; narrower ones cut that further.
            value = static_cast<T>(static_cast<uint32_t>(readInteger(name)));
        } else {
            TransferDeepData(value, name);
        }
    }

    /// Reads the member named by the current key as a number (0 when it is missing or no number).
    template <class T>
    requires std::is_floating_point_v<T>
    void TransferBasicData(T& value) {
        // A float takes the largest float of its sign for a number beyond it, and keeps the infinities of stepped keys.
        if constexpr (std::is_same_v<T, float>) {
            value = base::narrowToFloat(readNumber());
        } else {
            value = static_cast<T>(readNumber());
        }
    }

    /// Enters the member `name` of the current object, transfers the value from it and leaves it.
    template <class T>
    void TransferDeepData(T& value, const char* name) {
        enterMember(name);
        value.Transfer(*this);
        leave();
    }

    /// Enters the member `name` and returns its element count (0 when it is no array).
    size_t enterArray(const char* name);
    /// Enters element i of the array entered last.
    void enterElement(size_t i);
    void enterMember(const char* name);
    void leave();

private:
    bool readBool(const char* name);
    double readNumber() const;
    int64_t readInteger(const char* name);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string currentKey_;
};

}  // namespace KPS
