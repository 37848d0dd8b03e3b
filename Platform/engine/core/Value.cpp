/*
 * Reads a variant as whichever kind the caller asks for, without changing what is stored. The
 * numeric readings meet in `asDouble`, except that a text read as an integer or a bool is handled
 * directly. Containers are handed out by reference, and only the edit methods change the kind.
 */
#include "engine/core/Value.h"

#include <fmt/format.h>

#include "base/Numbers.h"
#include "base/Strings.h"

namespace engine {
namespace {

template <typename T>
const T& orEmpty(const T* value) {
    // One empty object for each type, never destroyed, so the reference outlives any caller. It
    // lets lookups chain: `value["a"]["b"]` on a number finds an empty map twice and ends in a
    // null value.
    static const auto* empty = new T;
    return value ? *value : *empty;
}

}  // namespace

int Value::asInt() const {
    const auto* text = std::get_if<std::string>(&_value);
    return text ? base::toInt(*text) : base::truncate(asDouble());
}

float Value::asFloat() const {
    return base::narrowToFloat(asDouble());
}

double Value::asDouble() const {
    return std::visit(
        []<typename T>(const T& value) -> double {
            // A bool is arithmetic too and reads as 1 or 0. Null and containers reach the last
            // return.
            if constexpr (std::is_arithmetic_v<T>) return value;
            if constexpr (std::is_same_v<T, std::string>) return base::toDouble(value);
            return 0;
        },
        _value);
}

bool Value::asBool() const {
    const auto* text = std::get_if<std::string>(&_value);
    return text ? !text->empty() && *text != "0" && *text != "false" : asDouble() != 0;
}

std::string Value::asString() const {
    return std::visit(
        []<typename T>(const T& value) -> std::string {
            if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) return fmt::format("{}", value);
            return {};
        },
        _value);
}

const ValueVector& Value::asVector() const {
    return orEmpty(std::get_if<ValueVector>(&_value));
}

const ValueMap& Value::asMap() const {
    return orEmpty(std::get_if<ValueMap>(&_value));
}

ValueVector& Value::editVector() {
    // The test needs `Type` to list the kinds in the variant's order. Replacing another kind
    // destroys its content, and references into it dangle.
    return getType() == Type::Vector ? std::get<ValueVector>(_value) : _value.emplace<ValueVector>();
}

ValueMap& Value::editMap() {
    return getType() == Type::Map ? std::get<ValueMap>(_value) : _value.emplace<ValueMap>();
}

const Value& Value::operator[](std::string_view key) const {
    return lookup(asMap(), key);
}

bool Value::operator==(const Value& other) const {
    return _value == other._value;
}

const Value& lookup(const ValueMap& map, std::string_view key) {
    const auto found = map.find(key);
    return orEmpty(found == map.end() ? nullptr : &found->second);
}

}  // namespace engine
