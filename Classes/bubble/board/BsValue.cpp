/*
 * Implements a tagged union whose scalars sit in the payload itself, while text and containers
 * live on the heap and belong to one value. The type tag decides which payload member may be read
 * or deleted, so both change together. Writing accessors turn the value into the requested
 * container, whereas const accessors and lookups leave it alone and fall back on shared empty
 * objects. Assignment goes through the move constructor and a swap, which leaves the freeing of
 * old content to the destructor of a temporary.
 */
#include "bubble/board/BsValue.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "base/Numbers.h"
#include "base/Strings.h"

// Const accessors and optional lookups return references, so a miss needs an object that outlives
// the call; these serve as that object.
const BsValue BsValue::Null;
const BsValueArray BsValueArrayNull;
const BsValueMap BsValueMapNull;
const BsValueMapIntKey BsValueMapIntKeyNull;

namespace {

template <class Real>
bool nearlyEqual(Real a, Real b) {
    // Two infinities of one sign are equal too, though their difference is no number.
    return a == b || std::abs(a - b) <= std::numeric_limits<Real>::epsilon();
}

/// Every entry of `left` is found, equal, in `right`; the sizes are not compared, so a map equals any larger one that
/// holds it, while the larger one does not equal it.
template <class Map>
bool containedIn(const Map& left, const Map& right) {
    return std::ranges::all_of(left, [&](const auto& entry) {
        const auto found = right.find(entry.first);
        return found != right.end() && entry.second == found->second;
    });
}

void describe(const BsValue& value, size_t depth, std::string& out) {
    const std::string indent(depth, '\t');
    // A nested container comes right after its key, so it first breaks the line; the outermost one
    // has no key before it.
    const auto open = [&](char bracket) { out += fmt::format("{}{}{}\n", depth > 0 ? "\n" : "", indent, bracket); };
    const auto entry = [&](const auto& key, const BsValue& item) {
        out += fmt::format("{}\t{}: ", indent, key);
        describe(item, depth + 1, out);
    };
    switch (value.getType()) {
        case BsValue::Type::Array:
            open('[');
            for (int index = 0; const BsValue& item : value.asValueArray()) entry(index++, item);
            out += indent + "]\n";
            break;
        case BsValue::Type::Map:
        case BsValue::Type::IntKeyMap:
            open('{');
            // One of these two loops runs over an empty map, because the const accessor for the
            // type not held yields the shared empty one.
            for (const auto& [key, item] : value.asValueMap()) entry(key, item);
            for (const auto& [key, item] : value.asIntKeyMap()) entry(key, item);
            out += indent + "}\n";
            break;
        default: out += value.asString() + "\n";
    }
}

}  // namespace

// A null pointer becomes empty text, since std::string must not be built from null.
BsValue::BsValue(const char* text) : BsValue(std::string(text ? text : "")) {}
BsValue::BsValue(std::string text) : _type(Type::String), _payload{.text = new std::string(std::move(text))} {}
BsValue::BsValue(BsValueArray array) : _type(Type::Array), _payload{.array = new BsValueArray(std::move(array))} {}
BsValue::BsValue(BsValueMap map) : _type(Type::Map), _payload{.map = new BsValueMap(std::move(map))} {}
BsValue::BsValue(BsValueMapIntKey map)
    : _type(Type::IntKeyMap), _payload{.intKeyMap = new BsValueMapIntKey(std::move(map))} {}

// Copying the payload settles the scalars. For heap types the copied pointer must then be replaced
// by a new object, or two destructors would delete the same one.
BsValue::BsValue(const BsValue& other) : _type(other._type), _payload(other._payload) {
    switch (_type) {
        case Type::String: _payload.text = new std::string(*other._payload.text); break;
        case Type::Array: _payload.array = new BsValueArray(*other._payload.array); break;
        case Type::Map: _payload.map = new BsValueMap(*other._payload.map); break;
        case Type::IntKeyMap: _payload.intKeyMap = new BsValueMapIntKey(*other._payload.intKeyMap); break;
        default: break;
    }
}

// The source is left as None with an empty payload, so its destructor frees nothing.
BsValue::BsValue(BsValue&& other) noexcept
    : _type(std::exchange(other._type, Type::None)), _payload(std::exchange(other._payload, {})) {}

BsValue& BsValue::operator=(const BsValue& other) {
    // The copy is complete before this value changes, so an exception while copying leaves the old
    // content in place, and assigning a value to itself works.
    return *this = BsValue(other);
}

BsValue& BsValue::operator=(BsValue&& other) noexcept {
    // Taken first, because `other` may be this value or live inside it.
    BsValue taken(std::move(other));
    // After the swap `taken` holds the old content and frees it on return. Assigning an array's
    // own first element to it thus works: the element is moved out before the array that held it
    // is deleted.
    std::swap(_type, taken._type);
    std::swap(_payload, taken._payload);
    return *this;
}

void BsValue::clear() {
    switch (_type) {
        case Type::String: delete _payload.text; break;
        case Type::Array: delete _payload.array; break;
        case Type::Map: delete _payload.map; break;
        case Type::IntKeyMap: delete _payload.intKeyMap; break;
        default: break;
    }
    _type = Type::None;
    _payload = {};
}

void BsValue::reset(Type type) {
    if (type == _type) return;
    switch (type) {
        case Type::None: clear(); break;
        // The literal's type picks the constructor, and so the tag: 0 gives Int, 0.0f Float, 0.0
        // Double and false Bool.
        case Type::Int: *this = 0; break;
        case Type::Float: *this = 0.0f; break;
        case Type::Double: *this = 0.0; break;
        case Type::Bool: *this = false; break;
        case Type::String: *this = std::string(); break;
        case Type::Array: *this = BsValueArray(); break;
        case Type::Map: *this = BsValueMap(); break;
        case Type::IntKeyMap: *this = BsValueMapIntKey(); break;
    }
}

int BsValue::asInt() const {
    if (_type == Type::Int) return _payload.integer;
    if (_type == Type::String) return base::toInt(*_payload.text);
    // None and the containers arrive here as 0.0 and give 0.
    return base::truncate(asDouble());
}

float BsValue::asFloat() const {
    return base::narrowToFloat(asDouble());
}

double BsValue::asDouble() const {
    switch (_type) {
        case Type::Int: return _payload.integer;
        case Type::Float: return _payload.single;
        case Type::Double: return _payload.real;
        case Type::Bool: return _payload.flag ? 1.0 : 0.0;
        case Type::String: return base::toDouble(*_payload.text);
        default: return 0.0;
    }
}

bool BsValue::asBool() const {
    // Text is true unless it is exactly "false" or "0", so "", "False" and "0.0" all count as
    // true.
    if (_type == Type::String) return *_payload.text != "false" && *_payload.text != "0";
    return asDouble() != 0.0;
}

std::string BsValue::asString() const {
    switch (_type) {
        case Type::Int: return std::to_string(_payload.integer);
        // The number of decimals is fixed: 0.5f reads as "0.5000000", and a Double 3 as "3."
        // followed by sixteen zeros. Numbers that came from JSON are Doubles and take the longer
        // form.
        case Type::Float: return fmt::format("{:.7f}", _payload.single);
        case Type::Double: return fmt::format("{:.16f}", _payload.real);
        case Type::Bool: return _payload.flag ? "true" : "false";
        case Type::String: return *_payload.text;
        default: return {};
    }
}

BsValueArray& BsValue::asValueArray() {
    // A value of another type loses its content here: an Int 5 becomes an empty array. The two map
    // types replace each other in the same way.
    reset(Type::Array);
    return *_payload.array;
}

BsValueMap& BsValue::asValueMap() {
    reset(Type::Map);
    return *_payload.map;
}

BsValueMapIntKey& BsValue::asIntKeyMap() {
    reset(Type::IntKeyMap);
    return *_payload.intKeyMap;
}

const BsValueArray& BsValue::asValueArray() const {
    return _type == Type::Array ? *_payload.array : BsValueArrayNull;
}
const BsValueMap& BsValue::asValueMap() const {
    return _type == Type::Map ? *_payload.map : BsValueMapNull;
}
const BsValueMapIntKey& BsValue::asIntKeyMap() const {
    return _type == Type::IntKeyMap ? *_payload.intKeyMap : BsValueMapIntKeyNull;
}

const BsValue& BsValue::at(int key) const {
    const BsValueMapIntKey& map = asIntKeyMap();
    const auto entry = map.find(key);
    // A value that is not an IntKeyMap reads as an empty map, so it throws here as well.
    if (entry == map.end()) throwKeyNotFound();
    return entry->second;
}

const BsValue& BsValue::at(std::string_view key) const {
    return requiredValue(asValueMap(), key);
}
const BsValue& BsValue::get(std::string_view key) const {
    return optionalValue(asValueMap(), key);
}

bool BsValue::operator==(const BsValue& other) const {
    if (this == &other) return true;
    // There is no conversion before comparing, so Int 1 and Double 1.0 differ.
    if (_type != other._type) return false;
    switch (_type) {
        case Type::None: break;
        case Type::Int: return _payload.integer == other._payload.integer;
        case Type::Float: return nearlyEqual(_payload.single, other._payload.single);
        case Type::Double: return nearlyEqual(_payload.real, other._payload.real);
        case Type::Bool: return _payload.flag == other._payload.flag;
        case Type::String: return *_payload.text == *other._payload.text;
        // Arrays need equal length and equal elements in order. The elements are compared by this
        // same operator, so maps inside them follow the one-way rule too.
        case Type::Array: return *_payload.array == *other._payload.array;
        case Type::Map: return containedIn(*_payload.map, *other._payload.map);
        case Type::IntKeyMap: return containedIn(*_payload.intKeyMap, *other._payload.intKeyMap);
    }
    return true;
}

std::string BsValue::getDescription() const {
    // The leading line break puts the dump below a log prefix. An array of 1 and 2 gives "[", then
    // "0: 1" and "1: 2" indented by one tab, then "]".
    std::string text = "\n";
    describe(*this, 0, text);
    return text;
}

const BsValue& requiredValue(const BsValueMap& map, std::string_view key) {
    const auto entry = map.find(key);
    if (entry == map.end()) throwKeyNotFound();
    return entry->second;
}

const BsValue& optionalValue(const BsValueMap& map, std::string_view key) {
    const auto entry = map.find(key);
    // The result refers into `map` or to the shared Null, so it must not be used after its entry
    // is erased.
    return entry == map.end() ? BsValue::Null : entry->second;
}

void throwKeyNotFound() {
    throw std::out_of_range("unordered_map::at: key not found");
}
