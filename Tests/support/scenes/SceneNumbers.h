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
///
/// Beyond the numbers that the file holds come those that it leaves out, numbered from `size()` on: each number field
/// of a message of the file that the format gives its type and the file does not hold (a proto3 writer leaves out a
/// number of 0), and each number field of a message that such a message could hold and does not, to a few messages
/// deep (a keyframe's absent easing, its options and their timing curve). A member of a choice of which the file holds
/// another member is left out: setting it would take the other's place, not add a number. The types come from the
/// format's description of its messages, which the build writes.
class SceneNumbers {
public:
    /// Throws std::invalid_argument for bytes that do not read as a message.
    explicit SceneNumbers(std::string_view message);
    // The fields look into the copy of the message that it holds.
    SceneNumbers(const SceneNumbers&) = delete;
    SceneNumbers& operator=(const SceneNumbers&) = delete;

    /// The numbers that the file holds.
    size_t size() const { return _count; }
    /// The numbers that it leaves out, which follow them: a left-out number reads as 0.
    size_t absentCount() const { return _absent.size(); }
    bool isFloat(size_t number) const;
    float floatAt(size_t number) const;
    int64_t intAt(size_t number) const;
    /// The field numbers that lead to it, such as "3/4/2/3/14/1"; those of the fields left out are marked, as in
    /// "3/4/2/3/+2/+2/+2/+2".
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

    /// A number that the file leaves out: the message that would hold it, and the field numbers from there to it,
    /// through the messages left out on the way.
    struct Absent {
        const std::vector<Field>* parent = nullptr;
        std::vector<uint32_t> fields;
        bool isFloat = false;
        std::string path;
    };

private:
    std::string write(size_t target, uint64_t value) const;

    std::string _message;
    std::vector<Field> _fields;
    size_t _count = 0;
    std::vector<bool> _floats;
    std::vector<Absent> _absent;
};

}  // namespace support
