#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace btree {

/// What a step of a tree, or a whole tick, comes to. The numbers are stored in tree files and passed to game code.
enum class Status : int32_t { Invalid = 0, Success = 1, Failure = 2, Running = 3 };

/// The types that members of agents take and give, in the order of Value's alternatives.
enum class ValueType : uint8_t { Void, Bool, Int, Float, String, Status };

/// An argument or result of a member. Its index is its ValueType.
using Value = std::variant<std::monostate, bool, int32_t, float, std::string, Status>;

inline ValueType typeOf(const Value& value) {
    return static_cast<ValueType>(value.index());
}

/// How tree files and error texts spell a type.
std::string_view nameOf(ValueType type);

/// The 32-bit id under which types and members are registered: FNV-1a of the name's bytes, case included.
constexpr uint32_t nameId(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace btree
