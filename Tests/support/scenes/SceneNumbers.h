#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace support {

/// Every number of a scene file's message, found by its wire format, so that each can be set in turn to what no scene
/// should give: a float of a 32-bit field, and a whole number of a varint (an int32, a bool, an enumeration, an index
/// into the string table). A length-delimited field is taken as a message where it reads whole as one, as every
/// message of the format does; the string table is left alone, and a text that happens to read as a message gives a
/// damaged text, which may not parse.
class SceneNumbers {
public:
    /// Throws std::invalid_argument for bytes that do not read as a message.
    explicit SceneNumbers(std::string_view message);
    // The fields look into the copy of the message that it holds.
    SceneNumbers(const SceneNumbers&) = delete;
    SceneNumbers& operator=(const SceneNumbers&) = delete;

    size_t size() const { return _count; }
    bool isFloat(size_t number) const { return _floats[number]; }
    float floatAt(size_t number) const;
    int64_t intAt(size_t number) const;
    /// The field numbers that lead to it, such as "3/4/2/3/14/1".
    std::string pathOf(size_t number) const;

    /// The message with that number set to `value`: for a float field its float, for a varint `value` as an int32.
    std::string withFloat(size_t number, float value) const;
    std::string withInt(size_t number, int32_t value) const;

    struct Field {
        uint32_t number = 0;
        uint8_t wire = 0;
        /// A varint's value, or a fixed field's bits.
        uint64_t value = 0;
        std::string_view bytes;
        bool isMessage = false;
        std::vector<Field> children;
    };

private:
    std::string write(size_t target, uint64_t value) const;

    std::string _message;
    std::vector<Field> _fields;
    size_t _count = 0;
    std::vector<bool> _floats;
};

}  // namespace support
