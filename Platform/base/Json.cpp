/*
 * Turns JSON text into Json values and back. RapidJSON reads the text and calls Builder for each
 * value, key and bracket; Builder keeps a stack of the containers still open and hands each
 * finished one to its parent, until the outermost value lands in `root`. Writing is a recursive
 * walk that appends to one string. The accessors read the variant and fall back to a zero or a
 * shared empty value, so look-ups can be chained through members that are missing.
 */
#include "base/Json.h"

#include <fmt/format.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "base/Numbers.h"
#include "base/Strings.h"

namespace base {
namespace {

/// Builds a Json from the parser's events.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    // May be set although the parse fails, as by the 1 in "1 2", so it counts only once the parser
    // reports success.
    Json root;

    bool Null() { return _add({}); }
    bool Bool(bool value) { return _add(value); }
    bool String(const char* text, size_t length, bool) { return _add(std::string(text, length)); }
    bool Key(const char* text, size_t length, bool) {
        // The key waits here for its value. A nested object has its own entry on the stack, so its
        // keys leave this one untouched.
        _open.back().key.assign(text, length);
        return true;
    }
    bool StartObject() { return _start(true); }
    bool StartArray() { return _start(false); }
    bool EndObject(size_t) { return _end(); }
    bool EndArray(size_t) { return _end(); }

    /// Set when the text stopped at a number beyond the largest double.
    bool numberTooBig = false;

    /// Numbers come as text, because the standard library rounds them correctly and RapidJSON does not always.
    bool RawNumber(const char* text, size_t length, bool) {
        const char* end = text + length;
        int64_t integer = 0;
        const auto asInteger = std::from_chars(text, end, integer);
        // Only a number consumed to its end is an integer: "12" is, "1.5" stops at the dot, and
        // one beyond 64 bits is out of range. The last two are read as doubles.
        if (asInteger.ec == std::errc() && asInteger.ptr == end) return _add(integer);
        double real = 0;
        // Out of range leaves `real` at 0, which is right for a number too close to 0; one beyond the largest double
        // is refused instead, as the parser itself refuses one whose exponent alone is too large.
        if (std::from_chars(text, end, real).ec == std::errc::result_out_of_range &&
            isAtLeastOne({text, length}, false)) {
            // Returning false stops the parser with a termination error, as nesting too deeply
            // does; the flag tells the two apart.
            numberTooBig = true;
            return false;
        }
        return _add(real);
    }

private:
    struct Container {
        bool isObject;
        std::string key;
        Json::Array items;
        Json::Object members;
    };

    bool _start(bool isObject) {
        _open.push_back({isObject});
        // Counted after the push, so the 200th nested container passes and the 201st stops the
        // parse.
        return _open.size() <= Json::kMaxDepth;
    }

    bool _end() {
        // Taken off the stack first, so that _add sees the parent: at the "]" of {"a":[1]} the
        // array goes under "a" of the object.
        Container done = std::move(_open.back());
        _open.pop_back();
        return _add(done.isObject ? Json(std::move(done.members)) : Json(std::move(done.items)));
    }

    bool _add(Json value) {
        if (_open.empty()) {
            root = std::move(value);
        } else if (Container& parent = _open.back(); parent.isObject) {
            // A repeated key overwrites, so its last value wins.
            parent.members[parent.key] = std::move(value);
        } else {
            parent.items.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Container> _open;
};

// The two tables run in parallel: a newline, at index 4 of the first, becomes a backslash and the
// "n" at index 4 of the second.
void writeString(std::string& out, std::string_view text) {
    constexpr std::string_view kEscaped = "\"\\\b\f\n\r\t";
    constexpr std::string_view kLetters = "\"\\bfnrt";
    out += '"';
    for (const char c : text) {
        if (const size_t at = kEscaped.find(c); at != kEscaped.npos) {
            out += {'\\', kLetters[at]};
        } else if (static_cast<unsigned char>(c) < ' ') {
            out += fmt::format("\\u{:04x}", static_cast<int>(c));
        } else {
            out += c;
        }
    }
    out += '"';
}

// Never deleted, so a reference handed out for a missing member holds until the process ends.
const Json& null() {
    static const auto* instance = new Json;
    return *instance;
}

}  // namespace

Json::Json(std::string text) : _value(std::make_shared<const std::string>(std::move(text))) {}

Json::Json(Array items) : _value(std::make_shared<const Array>(std::move(items))) {}

Json::Json(Object members) : _value(std::make_shared<const Object>(std::move(members))) {}

Json Json::parse(std::string_view text, std::string* error) {
    rapidjson::MemoryStream stream(text.data(), text.size());
    Builder builder;
    rapidjson::ParseResult result = rapidjson::Reader().Parse<rapidjson::kParseNumbersAsStringsFlag>(stream, builder);
    // The reader takes a zero byte for the end of the text.
    if (result && stream.Tell() != text.size())
        result.Set(rapidjson::kParseErrorDocumentRootNotSingular, stream.Tell());
    if (error) error->clear();
    if (result) return builder.root;

    const bool stopped = result.Code() == rapidjson::kParseErrorTermination;
    const char* why = !stopped               ? rapidjson::GetParseError_En(result.Code())
                      : builder.numberTooBig ? rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig)
                                             : "Nested too deeply.";
    if (error) *error = fmt::format("{} (at byte {})", why, result.Offset());
    return {};
}

std::string Json::dump(Style style) const {
    std::string out;
    _write(out, style);
    return out;
}

void Json::_write(std::string& out, Style style) const {
    const bool spaced = style == Style::Spaced;
    bool first = true;
    const auto separate = [&] {
        if (!std::exchange(first, false)) out += spaced ? ", " : ",";
    };
    switch (type()) {
        case Type::Null: out += "null"; break;
        case Type::Bool: out += asBool() ? "true" : "false"; break;
        case Type::Number:
            if (isInteger()) {
                out += std::to_string(asInt64());
            } else {
                // 17 digits bring back the same double. 1.0 is written as "1" and reads back as an
                // integer, which still compares equal.
                out += std::isfinite(asDouble()) ? fmt::format("{:.17g}", asDouble()) : "null";
            }
            break;
        case Type::String: writeString(out, asString()); break;
        case Type::Array:
            out += '[';
            for (const Json& item : asArray()) {
                separate();
                item._write(out, style);
            }
            out += ']';
            break;
        case Type::Object:
            out += '{';
            for (const auto& [key, member] : asObject()) {
                separate();
                writeString(out, key);
                out += spaced ? ": " : ":";
                member._write(out, style);
            }
            out += '}';
            break;
    }
}

Json::Type Json::type() const {
    // Must follow the order of the variant's alternatives, where integers and doubles are separate
    // but both are numbers.
    constexpr Type kByIndex[] = {Type::Null,   Type::Bool,  Type::Number, Type::Number,
                                 Type::String, Type::Array, Type::Object};
    return kByIndex[_value.index()];
}

bool Json::asBool() const {
    return isBool() && std::get<bool>(_value);
}

int Json::asInt() const {
    return truncate(asDouble());
}

float Json::asFloat() const {
    return narrowToFloat(asDouble());
}

int64_t Json::asInt64() const {
    // An integer skips the double, which is exact only up to 2^53: 9007199254740993 would come
    // back as 9007199254740992.
    return isInteger() ? std::get<int64_t>(_value) : truncate<int64_t>(asDouble());
}

double Json::asDouble() const {
    if (isInteger()) return static_cast<double>(std::get<int64_t>(_value));
    return isNumber() ? std::get<double>(_value) : 0;
}

template <typename T>
const T& Json::_sharedOrEmpty() const {
    static const auto* empty = new T;
    const auto* shared = std::get_if<Shared<T>>(&_value);
    // The pointer itself is null in a Json that was moved from, which therefore reads as empty
    // too.
    return shared && *shared ? **shared : *empty;
}

const std::string& Json::asString() const {
    return _sharedOrEmpty<std::string>();
}

const Json::Array& Json::asArray() const {
    return _sharedOrEmpty<Array>();
}

const Json::Object& Json::asObject() const {
    return _sharedOrEmpty<Object>();
}

const Json& Json::operator[](std::string_view key) const {
    const auto found = asObject().find(key);
    // Comparing with a second asObject() works for other types as well, since both calls return
    // the same empty map.
    return found == asObject().end() ? null() : found->second;
}

const Json& Json::operator[](size_t index) const {
    return index < asArray().size() ? asArray()[index] : null();
}

bool Json::operator==(const Json& other) const {
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::Number:
            return isInteger() && other.isInteger() ? asInt64() == other.asInt64() : asDouble() == other.asDouble();
        case Type::String: return asString() == other.asString();
        case Type::Array: return asArray() == other.asArray();
        case Type::Object: return asObject() == other.asObject();
        // Null and Bool end here; two nulls both read as false and so are equal.
        default: return asBool() == other.asBool();
    }
}

}  // namespace base
