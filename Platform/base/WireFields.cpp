#include "base/WireFields.h"

#include <cstdint>
#include <optional>

namespace base {
namespace {

enum WireType : uint64_t { Varint = 0, Fixed64 = 1, Delimited = 2, Fixed32 = 5 };
constexpr int kTypeBits = 3;
constexpr int kMaxVarintBits = 64;

/// Takes a varint from the front; nothing when the bytes end inside it or it is longer than ten bytes.
std::optional<uint64_t> takeVarint(std::string_view& bytes) {
    uint64_t value = 0;
    for (int shift = 0; shift < kMaxVarintBits && !bytes.empty(); shift += 7) {
        const auto byte = static_cast<uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        value |= uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) return value;
    }
    return std::nullopt;
}

bool take(std::string_view& bytes, std::optional<uint64_t> count) {
    if (!count || *count > bytes.size()) return false;
    bytes.remove_prefix(*count);
    return true;
}

/// Takes the value of a field, and says whether it was whole. Groups, long given up, count as no field.
bool takeValue(std::string_view& bytes, uint64_t wireType) {
    switch (wireType) {
        case Varint: return takeVarint(bytes).has_value();
        case Fixed64: return take(bytes, 8);
        case Delimited: return take(bytes, takeVarint(bytes));
        case Fixed32: return take(bytes, 4);
        default: return false;
    }
}

}  // namespace

size_t wholeFieldsPrefix(std::string_view bytes, const std::function<bool(std::string_view field)>& decodes) {
    const std::string_view all = bytes;
    size_t end = 0;
    while (!bytes.empty()) {
        const auto tag = takeVarint(bytes);
        // Field number 0 is no field.
        if (!tag || (*tag >> kTypeBits) == 0 || !takeValue(bytes, *tag & ((1u << kTypeBits) - 1))) break;
        const size_t next = all.size() - bytes.size();
        if (!decodes(all.substr(end, next - end))) break;
        end = next;
    }
    return end;
}

}  // namespace base
