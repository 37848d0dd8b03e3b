#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace base {

/// An immutable JSON value that is cheap to copy. Reading never fails: a missing or mistyped member reads as null, 0,
/// false, "" or an empty container. To change a value, copy its Object or Array, edit that, and wrap it again.
class Json {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    /// Compact has no blanks; Spaced separates with ", " and ": ".
    enum class Style { Compact, Spaced };

    using Array = std::vector<Json>;
    /// Keys are in byte order.
    using Object = std::map<std::string, Json, std::less<>>;

    static constexpr int kMaxDepth = 200;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : _value(value) {}
    template <typename T>
    requires std::is_integral_v<T> Json(T value) : _value(static_cast<int64_t>(value)) {}
    Json(double value) : _value(value) {}
    Json(const char* text) : Json(std::string(text)) {}
    Json(std::string_view text) : Json(std::string(text)) {}
    Json(std::string text);
    Json(Array items);
    Json(Object members);
    template <typename T>
    Json(const std::vector<T>& items) : Json(Array(items.begin(), items.end())) {}
    template <typename T>
    Json(const std::map<std::string, T>& members) : Json(Object(members.begin(), members.end())) {}
    /// Keeps other pointers from turning into bools.
    Json(const void*) = delete;

    /// Null when the text is not JSON, nests deeper than kMaxDepth or holds a number beyond the largest double (one
    /// too close to 0 reads as 0). `error` then says why, and is cleared otherwise.
    static Json parse(std::string_view text, std::string* error = nullptr);

    /// Integers are written in full, other numbers as "%.17g", non-finite ones as null.
    std::string dump(Style style = Style::Compact) const;

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    /// Whether the number was given as an integer, with no fraction or exponent.
    bool isInteger() const { return std::holds_alternative<int64_t>(_value); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    /// The nearest float: a number beyond a float's range gives the largest float of its sign.
    float asFloat() const;
    double asDouble() const;
    const std::string& asString() const;
    const Array& asArray() const;
    const Object& asObject() const;

    bool has(std::string_view key) const { return asObject().contains(key); }
    const Json& operator[](std::string_view key) const;
    const Json& operator[](size_t index) const;

    /// Numbers compare by value, so 1 equals 1.0.
    bool operator==(const Json& other) const;

private:
    template <typename T>
    using Shared = std::shared_ptr<const T>;

    template <typename T>
    const T& _sharedOrEmpty() const;
    void _write(std::string& out, Style style) const;

    std::variant<std::monostate, bool, int64_t, double, Shared<std::string>, Shared<Array>, Shared<Object>> _value;
};

}  // namespace base
