#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value, std::less<>>;

/// A value of one of a few kinds, as property lists and scene files hold them. Numbers, bools and texts can be read as
/// each other; any other mismatch reads as zero or empty.
class Value {
public:
    enum class Type { None, Byte, Int, Float, Double, Bool, String, Vector, Map };

    Value() = default;
    Value(uint8_t value) : _value(value) {}
    Value(int value) : _value(value) {}
    Value(float value) : _value(value) {}
    Value(double value) : _value(value) {}
    Value(bool value) : _value(value) {}
    Value(const char* text) : _value(std::string(text)) {}
    Value(std::string text) : _value(std::move(text)) {}
    Value(ValueVector items) : _value(std::move(items)) {}
    Value(ValueMap members) : _value(std::move(members)) {}
    /// Keeps other pointers from turning into bools.
    Value(const void*) = delete;

    Type getType() const { return static_cast<Type>(_value.index()); }
    bool isNull() const { return getType() == Type::None; }

    uint8_t asByte() const { return static_cast<uint8_t>(asInt()); }
    int asInt() const;
    /// The nearest float: a number beyond a float's range gives the largest float of its sign.
    float asFloat() const;
    double asDouble() const;
    /// A text is true unless it is empty, "0" or "false".
    bool asBool() const;
    /// Numbers take the shortest form that reads back the same; bools are "true" and "false".
    std::string asString() const;
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;

    /// The container to change. A value of another kind becomes an empty one first.
    ValueVector& editVector();
    ValueMap& editMap();

    /// A member of a map, or a null value.
    const Value& operator[](std::string_view key) const;

    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, uint8_t, int, float, double, bool, std::string, ValueVector, ValueMap> _value;
};

/// The member, or a null value.
const Value& lookup(const ValueMap& map, std::string_view key);

}  // namespace engine
