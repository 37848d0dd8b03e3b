#include "support/scenes/SceneNumbers.h"

#include <bit>
#include <cstring>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace support {

namespace {

using Field = SceneNumbers::Field;

enum Wire : uint8_t { kVarint = 0, kFixed64 = 1, kBytes = 2, kFixed32 = 5 };
/// Beyond the field numbers of the format, so that few texts read as messages.
constexpr uint32_t kHighestField = 128;
/// The string table of the file's message.
constexpr uint32_t kStringTable = 2;

bool readVarint(std::string_view& data, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (data.empty()) return false;
        const auto byte = static_cast<uint8_t>(data.front());
        data.remove_prefix(1);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

uint64_t readFixed(std::string_view& data, size_t size) {
    uint64_t value = 0;
    std::memcpy(&value, data.data(), size);  // little-endian, as the machine
    data.remove_prefix(size);
    return value;
}

/// False when the bytes do not read whole as a message.
bool readMessage(std::string_view data, std::vector<Field>& fields, bool top) {
    while (!data.empty()) {
        uint64_t tag = 0;
        if (!readVarint(data, tag)) return false;
        Field field;
        field.number = static_cast<uint32_t>(tag >> 3);
        field.wire = static_cast<uint8_t>(tag & 7);
        if (field.number == 0 || field.number > kHighestField) return false;
        switch (field.wire) {
            case kVarint:
                if (!readVarint(data, field.value)) return false;
                break;
            case kFixed64:
            case kFixed32: {
                const size_t size = field.wire == kFixed32 ? 4 : 8;
                if (data.size() < size) return false;
                field.value = readFixed(data, size);
                break;
            }
            case kBytes: {
                uint64_t length = 0;
                if (!readVarint(data, length) || length > data.size()) return false;
                field.bytes = data.substr(0, length);
                data.remove_prefix(length);
                if (!(top && field.number == kStringTable) && !field.bytes.empty()) {
                    field.isMessage = readMessage(field.bytes, field.children, false);
                    if (!field.isMessage) field.children.clear();
                }
                break;
            }
            default: return false;
        }
        fields.push_back(std::move(field));
    }
    return true;
}

void writeVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

/// Visits the numbers in order, each with its field, and the path of field numbers to it.
void visitNumbers(const std::vector<Field>& fields, std::vector<uint32_t>& path,
                  const std::function<void(const Field&, const std::vector<uint32_t>&)>& visit) {
    for (const Field& field : fields) {
        path.push_back(field.number);
        if (field.wire == kVarint || field.wire == kFixed32) visit(field, path);
        if (field.isMessage) visitNumbers(field.children, path, visit);
        path.pop_back();
    }
}

/// The message again, with the number counted `target` given `value`; `count` counts the numbers written.
void writeMessage(const std::vector<Field>& fields, size_t target, uint64_t value, size_t& count, std::string& out) {
    for (const Field& field : fields) {
        writeVarint(out, (static_cast<uint64_t>(field.number) << 3) | field.wire);
        switch (field.wire) {
            case kVarint: writeVarint(out, count++ == target ? value : field.value); break;
            case kFixed32: {
                const auto bits = static_cast<uint32_t>(count++ == target ? value : field.value);
                out.append(reinterpret_cast<const char*>(&bits), 4);
                break;
            }
            case kFixed64: out.append(reinterpret_cast<const char*>(&field.value), 8); break;
            default: {
                if (!field.isMessage) {
                    writeVarint(out, field.bytes.size());
                    out.append(field.bytes);
                    break;
                }
                std::string inner;
                writeMessage(field.children, target, value, count, inner);
                writeVarint(out, inner.size());
                out.append(inner);
            }
        }
    }
}

}  // namespace

SceneNumbers::SceneNumbers(std::string_view message) : _message(message) {
    if (!readMessage(_message, _fields, true)) throw std::invalid_argument("no message");
    std::vector<uint32_t> path;
    visitNumbers(_fields, path, [this](const Field& field, const auto&) { _floats.push_back(field.wire == kFixed32); });
    _count = _floats.size();
}

float SceneNumbers::floatAt(size_t number) const {
    float found = 0;
    size_t index = 0;
    std::vector<uint32_t> path;
    visitNumbers(_fields, path, [&](const Field& field, const auto&) {
        if (index++ == number) found = std::bit_cast<float>(static_cast<uint32_t>(field.value));
    });
    return found;
}

int64_t SceneNumbers::intAt(size_t number) const {
    int64_t found = 0;
    size_t index = 0;
    std::vector<uint32_t> path;
    visitNumbers(_fields, path, [&](const Field& field, const auto&) {
        if (index++ == number) found = static_cast<int64_t>(field.value);
    });
    return found;
}

std::string SceneNumbers::pathOf(size_t number) const {
    std::string found;
    size_t index = 0;
    std::vector<uint32_t> path;
    visitNumbers(_fields, path, [&](const Field&, const std::vector<uint32_t>& at) {
        if (index++ == number) found = fmt::format("{}", fmt::join(at, "/"));
    });
    return found;
}

std::string SceneNumbers::withFloat(size_t number, float value) const {
    return write(number, std::bit_cast<uint32_t>(value));
}

std::string SceneNumbers::withInt(size_t number, int32_t value) const {
    // A negative int32 is written as its 64-bit extension, as the format's writers do.
    return write(number, static_cast<uint64_t>(static_cast<int64_t>(value)));
}

std::string SceneNumbers::write(size_t target, uint64_t value) const {
    std::string out;
    size_t count = 0;
    writeMessage(_fields, target, value, count, out);
    return out;
}

}  // namespace support
