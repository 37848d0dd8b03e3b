/*
 * Implements a typed document over a map from string keys to JSON values. Setters convert their
 * argument to JSON and end in _store, which also marks the document as changed; getters look the
 * value up through _slot, check or convert its type, and give back a default or leave the output
 * alone when it does not fit. Loading fills the map directly and so does not count as a change.
 * The static functions at the end form a radix-64 codec that packs lists of 64-bit numbers into
 * one string, either with a fixed width or with a length header before each number.
 */
#include "texmerge/Json11Utils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/Base64.h"
#include "base/Strings.h"

namespace mtp {
namespace {

// A digit's value is its index here, and charToUInt8 computes the reverse from the same order, so
// the two must change together. Stored texts depend on it as well.
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
constexpr int kRadix = 64;
/// 64^11 overflows 64 bits, so a wider fixed form only adds leading zeros.
constexpr int kMaxDigits = 11;

void printDigitError(unsigned value) {
    // Just the low byte is printed, so a value of 256 shows as 0.
    std::printf("============error======{num = %d}====\n", value & 0xFF);
}

int jsonInt(const base::Json& value) {
    return jsonToInt(value);
}

// Entries that are not numbers become 0 rather than being skipped, which keeps positions: [1, "x",
// 3] gives 1, 0, 3.
std::vector<int> intsOf(const base::Json& value) {
    std::vector<int> ints;
    for (const auto& item : value.asArray()) ints.push_back(jsonInt(item));
    return ints;
}

base::Json arrayOfInts(const std::vector<int>& list) {
    base::Json::Array items;
    items.reserve(list.size());
    for (int v : list) items.emplace_back(v);
    return base::Json(std::move(items));
}

int keyToInt(const std::string& name) {
    return base::toInt(name);
}

// Shared by the setters of maps with int keys: keys become decimal member names, and convert
// builds the value. Different ints give different names, so emplace loses no entry.
template <typename T, typename Convert>
base::Json::Object mapIntKeys(const std::map<int, T>& map, Convert convert) {
    base::Json::Object object;
    for (const auto& [key, value] : map) object.emplace(std::to_string(key), convert(value));
    return object;
}

}  // namespace

int jsonToInt(const base::Json& value) {
    if (!value.isNumber()) return 0;
    const double number = value.asDouble();
    if (std::isnan(number)) return 0;
    // The limits are tested before the cast, because converting a double outside the range of int
    // is undefined in C++. So 3e9 gives 2147483647, while -2.7 passes both tests and is truncated
    // to -2.
    if (number >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (number <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

bool Json11Utils::initWithString(const std::string& text) {
    std::string error;
    base::Json value = base::Json::parse(text, &error);
    // Returning before the clear is what preserves the old values on a bad text.
    if (!error.empty()) return false;
    items.clear();
    for (const auto& [key, member] : value.asObject()) items.emplace(key, member);
    return true;
}

bool Json11Utils::initWithJson(const base::Json& value) {
    if (!value.isObject()) return false;
    items.clear();
    for (const auto& [key, member] : value.asObject()) items.emplace(key, member);
    return true;
}

// Keys that were merely read are in items too, with null values, and go into the dumped object
// with the rest.
std::string Json11Utils::dumpString() const {
    return base::Json(base::Json::Object(items.begin(), items.end())).dump();
}

// The changed flag is raised even when the new value equals the old one.
void Json11Utils::_store(const std::string& key, base::Json value) {
    items[key] = std::move(value);
    changed = true;
}

void Json11Utils::setBoolForKey(const std::string& key, bool value) {
    _store(key, value);
}
// A value of another type counts as absent: a stored number 1 gives the fallback, not true.
bool Json11Utils::getBoolForKey(const std::string& key, bool fallback) {
    const auto& v = _slot(key);
    return v.isBool() ? v.asBool() : fallback;
}
void Json11Utils::setIntegerForKey(const std::string& key, int value) {
    _store(key, value);
}
int Json11Utils::getIntegerForKey(const std::string& key, int fallback) {
    const auto& v = _slot(key);
    // The type is tested here because jsonToInt alone would turn a wrong type into 0 instead of
    // the fallback.
    return v.isNumber() ? jsonToInt(v) : fallback;
}
void Json11Utils::setFloatForKey(const std::string& key, float value) {
    // Widening a float to double is exact, so getFloatForKey casts the kept value back to the same
    // float.
    _store(key, static_cast<double>(value));
}
float Json11Utils::getFloatForKey(const std::string& key, float fallback) {
    const auto& v = _slot(key);
    return v.isNumber() ? static_cast<float>(v.asDouble()) : fallback;
}
void Json11Utils::setDoubleForKey(const std::string& key, double value) {
    _store(key, value);
}
double Json11Utils::getDoubleForKey(const std::string& key, double fallback) {
    const auto& v = _slot(key);
    return v.isNumber() ? v.asDouble() : fallback;
}
void Json11Utils::setStringForKey(const std::string& key, const std::string& value) {
    _store(key, value);
}
std::string Json11Utils::getStringForKey(const std::string& key, const std::string& fallback) {
    const auto& v = _slot(key);
    return v.isString() ? v.asString() : fallback;
}

void Json11Utils::setIntArrayForKey(const std::string& key, const std::vector<int>& list) {
    _store(key, arrayOfInts(list));
}
std::vector<int> Json11Utils::getIntArrayForKey(const std::string& key) {
    const auto& v = _slot(key);
    return v.isArray() ? intsOf(v) : std::vector<int>{};
}
void Json11Utils::getIntArrayForKey(const std::string& key, std::vector<int>& out) {
    const auto& v = _slot(key);
    // Replaces the caller's list, but just when an array is stored; otherwise out keeps its
    // content and can serve as the default.
    if (v.isArray()) out = intsOf(v);
}
void Json11Utils::setMultIntArrayForKey(const std::string& key, const std::vector<std::vector<int>>& lists) {
    base::Json::Array items;
    for (const auto& list : lists) items.push_back(arrayOfInts(list));
    _store(key, base::Json(std::move(items)));
}
void Json11Utils::getMultIntArrayForKey(const std::string& key, std::vector<std::vector<int>>& out) {
    const auto& v = _slot(key);
    if (!v.isArray()) return;
    // Appends to out without clearing it, unlike getIntArrayForKey.
    for (const auto& item : v.asArray()) out.push_back(intsOf(item));
}
void Json11Utils::setStringArrayForKey(const std::string& key, const std::vector<std::string>& list) {
    _store(key, base::Json(list));
}
std::vector<std::string> Json11Utils::getStringArrayForKey(const std::string& key) {
    std::vector<std::string> out;
    getStringArrayForKey(key, out);
    return out;
}
void Json11Utils::getStringArrayForKey(const std::string& key, std::vector<std::string>& out) {
    const auto& v = _slot(key);
    if (!v.isArray()) return;
    // Cleared after the type test, so a missing or mistyped value leaves the caller's list whole.
    out.clear();
    for (const auto& item : v.asArray()) out.push_back(item.asString());
}
void Json11Utils::setArrayForKey(const std::string& key, const base::Json::Array& list) {
    _store(key, base::Json(list));
}
void Json11Utils::getArrayForKey(const std::string& key, base::Json::Array& out) {
    const auto& v = _slot(key);
    if (v.isArray()) out = v.asArray();
}

// Joins the numbers without separators, so the reader must pass the same width. With width 2, the
// list 100, 0 becomes "1a00".
void Json11Utils::setUInt64ListForKey(const std::string& key, const std::vector<uint64_t>& list, int width) {
    std::string text;
    for (uint64_t v : list) text += uint64ToStr(v, width);
    _store(key, text);
}
void Json11Utils::getUInt64ListForKey(const std::string& key, std::vector<uint64_t>& out, int width) {
    const auto& v = _slot(key);
    if (!v.isString() || width <= 0) return;
    const std::string& text = v.asString();
    const auto step = static_cast<size_t>(width);
    // A length that is no multiple of the width cannot be split evenly, and nothing is read:
    // "1a00" with width 3 adds no number. With width 2 it adds 100 and 0 to what out already
    // holds.
    if (text.empty() || text.size() % step != 0) return;
    for (size_t p = 0; p < text.size(); p += step)
        out.push_back(stringToUInt64(std::string_view(text).substr(p, step)));
}
void Json11Utils::setHeaderLengthUInt64ListForKey(const std::string& key, const std::vector<uint64_t>& list) {
    _store(key, vectorUint64ToString(list));
}
void Json11Utils::getHeaderLengthUInt64ListForKey(const std::string& key, std::vector<uint64_t>& out) {
    const auto& v = _slot(key);
    if (v.isString()) stringToVectorUint64(v.asString(), out);
}
// Points are flattened to x, y, x, y. With asInt the fractions are cut off, so (1.5, 2) is kept as
// 1, 2.
void Json11Utils::setVec2ListForKey(const std::string& key, const std::vector<engine::Vec2>& points, bool asInt) {
    base::Json::Array items;
    for (const auto& p : points) {
        if (asInt) {
            items.emplace_back(static_cast<int>(p.x));
            items.emplace_back(static_cast<int>(p.y));
        } else {
            items.emplace_back(static_cast<double>(p.x));
            items.emplace_back(static_cast<double>(p.y));
        }
    }
    _store(key, base::Json(std::move(items)));
}
void Json11Utils::getVec2ListForKey(const std::string& key, std::vector<engine::Vec2>& out) {
    const auto& v = _slot(key);
    // An odd count leaves an x without its y, so the whole list is ignored; this also keeps a[i +
    // 1] in bounds below.
    if (!v.isArray() || v.asArray().size() % 2 != 0) return;
    const auto& a = v.asArray();
    auto number = [](const base::Json& j) { return j.isNumber() ? static_cast<float>(j.asDouble()) : 0.0f; };
    for (size_t i = 0; i < a.size(); i += 2) out.emplace_back(number(a[i]), number(a[i + 1]));
}

void Json11Utils::setMapForKey(const std::string& key, const base::Json::Object& map) {
    _store(key, base::Json(map));
}
void Json11Utils::getMapForKey(const std::string& key, base::Json::Object& out) {
    const auto& v = _slot(key);
    if (v.isObject()) out = v.asObject();
}

void Json11Utils::setMap_IntIntForKey(const std::string& key, const std::map<int, int>& map) {
    setMapForKey(key, mapIntKeys(map, [](int v) { return base::Json(v); }));
}
void Json11Utils::getMap_IntIntForKey(const std::string& key, std::map<int, int>& out) {
    // Stored entries overwrite those with the same key in out, and other entries of out stay. The
    // other typed map getters merge in the same way.
    for (const auto& [name, member] : _slot(key).asObject()) out[keyToInt(name)] = jsonInt(member);
}
void Json11Utils::setMap_IntStrForKey(const std::string& key, const std::map<int, std::string>& map) {
    setMapForKey(key, mapIntKeys(map, [](const std::string& v) { return base::Json(v); }));
}
void Json11Utils::getMap_IntStrForKey(const std::string& key, std::map<int, std::string>& out) {
    for (const auto& [name, member] : _slot(key).asObject()) out[keyToInt(name)] = member.asString();
}
void Json11Utils::setMap_IntArrForKey(const std::string& key, const std::map<int, std::vector<int>>& map) {
    setMapForKey(key, mapIntKeys(map, [](const std::vector<int>& v) { return arrayOfInts(v); }));
}
void Json11Utils::getMap_IntArrForKey(const std::string& key, std::map<int, std::vector<int>>& out) {
    for (const auto& [name, member] : _slot(key).asObject()) {
        // A member that is not a list is skipped, so no empty list is created for its key.
        if (member.isArray()) out[keyToInt(name)] = intsOf(member);
    }
}
void Json11Utils::setMap_StrStrForKey(const std::string& key, const std::map<std::string, std::string>& map) {
    setMapForKey(key, base::Json::Object(map.begin(), map.end()));
}
void Json11Utils::getMap_StrStrForKey(const std::string& key, std::map<std::string, std::string>& out) {
    for (const auto& [name, member] : _slot(key).asObject()) out[name] = member.asString();
}
void Json11Utils::setMap_StrIntForKey(const std::string& key, const std::map<std::string, int>& map) {
    setMapForKey(key, base::Json::Object(map.begin(), map.end()));
}
void Json11Utils::getMap_StrIntForKey(const std::string& key, std::map<std::string, int>& out) {
    for (const auto& [name, member] : _slot(key).asObject()) out[name] = jsonInt(member);
}

void Json11Utils::setDataForKey(const std::string& key, const std::string& bytes) {
    _store(key, base::base64Encode(bytes));
}
std::string Json11Utils::getDataForKey(const std::string& key, const std::string& fallback) {
    const auto& v = _slot(key);
    if (!v.isString()) return fallback;
    auto bytes = base::base64Decode(v.asString());
    // Text that fails to decode and text that decodes to no bytes both give the fallback, so
    // stored empty data reads like absent data.
    return bytes && !bytes->empty() ? *bytes : fallback;
}

void Json11Utils::setIntSetForKey(const std::string& key, const std::set<int>& set) {
    setIntArrayForKey(key, std::vector<int>(set.begin(), set.end()));
}
void Json11Utils::getIntSetForKey(const std::string& key, std::set<int>& out) {
    const auto& v = _slot(key);
    for (const auto& item : v.asArray()) {
        // Skipping other types matters here: jsonInt would turn them into 0 and put a 0 into the
        // set that was never stored.
        if (item.isNumber()) out.insert(jsonInt(item));
    }
}
void Json11Utils::setJsonForKey(const std::string& key, const base::Json& value) {
    _store(key, value);
}
base::Json Json11Utils::getJsonForKey(const std::string& key) {
    return _slot(key);
}
// The reference points into the map. It survives the adding of other keys, shows later writes to
// this key, and dangles once the document is cleared or loaded anew.
const base::Json& Json11Utils::getRefJsonForKey(const std::string& key) {
    return _slot(key);
}

std::string Json11Utils::uint64ToStr(uint64_t value, int width) {
    std::string text;
    for (int k = width - 1; k >= 0; --k) {
        if (k >= kMaxDigits) {
            text += '0';
            continue;
        }
        // The highest power computed is 64^10, which is 2^60 and fits into 64 bits.
        uint64_t power = 1;
        for (int i = 0; i < k; ++i) power *= kRadix;
        const uint64_t quotient = value / power;
        value %= power;
        // Happens just at the first computed digit, when the value needs more digits than width:
        // 4096 with width 2 gives quotient 64 and the text ".0". After that the remainder keeps
        // every quotient below 64.
        if (quotient >= kRadix) {
            printDigitError(static_cast<unsigned>(quotient));
            text += '.';
        } else {
            text += kDigits[quotient];
        }
    }
    return text;
}

std::string Json11Utils::uint64ToStr(uint64_t value) {
    std::string text;
    while (value > 0) {
        // Digits come out lowest first, so each is put in front: 100 gives "a" for 36, then "1",
        // making "1a".
        text.insert(text.begin(), kDigits[value % kRadix]);
        value /= kRadix;
    }
    return text;
}

std::string Json11Utils::to64StrWith2HeaderLength(uint64_t value) {
    const std::string digits = uint64ToStr(value);
    // A 64-bit value has at most 11 digits, so the length always fits the header. 100 becomes
    // "021a", and 0, which has no digits, becomes "00".
    const auto length = static_cast<uint8_t>(digits.size());
    return std::string{uint8ToChar(length / kRadix), uint8ToChar(length % kRadix)} + digits;
}

std::string Json11Utils::vectorUint64ToString(const std::vector<uint64_t>& list) {
    std::string text;
    for (uint64_t v : list) text += to64StrWith2HeaderLength(v);
    return text;
}

// Reads header and digits in turn and appends to out. For "021a00" the header "02" takes "1a" as
// 100, then the header "00" stands for 0 and has no digits after it.
void Json11Utils::stringToVectorUint64(std::string_view text, std::vector<uint64_t>& out) {
    size_t p = 0;
    while (p < text.size()) {
        size_t length = 0;
        // A single character left at the end is taken as the whole length, since reading a second
        // one would go past the text.
        if (p + 1 == text.size()) {
            length = charToUInt8(text[p]);
        } else {
            length = static_cast<size_t>(charToUInt8(text[p])) * kRadix + charToUInt8(text[p + 1]);
        }
        p += 2;
        if (length == 0) {
            out.push_back(0);
        } else {
            // The test on p comes first because substr throws when its start lies beyond the end.
            // Zero has its own header form, so a 0 found here is not added.
            const uint64_t value = p < text.size() ? stringToUInt64(text.substr(p, length)) : 0;
            if (value != 0) out.push_back(value);
        }
        p += length;
    }
}

uint64_t Json11Utils::stringToUInt64(std::string_view text) {
    uint64_t value = 0;
    // Each step shifts the value by one digit: "1a" gives 1, then 1 * 64 + 36 = 100. Beyond 64
    // bits the highest digits are lost by unsigned wrap-around.
    for (char c : text) value = value * kRadix + charToUInt8(c);
    return value;
}

uint8_t Json11Utils::charToUInt8(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 36);
    // Both common Base64 endings are accepted on reading, though writing uses '-' and '_'.
    if (c == '-' || c == '+') return 62;
    if (c == '_' || c == '/') return 63;
    return 0;
}

char Json11Utils::uint8ToChar(uint8_t value) {
    if (value < kRadix) return kDigits[value];
    printDigitError(value);
    // The dot is no digit of the alphabet, and charToUInt8 reads it as 0.
    return '.';
}

}  // namespace mtp
