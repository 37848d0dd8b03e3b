#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class BsValue;
using BsValueArray = std::vector<BsValue>;
using BsValueMap = std::map<std::string, BsValue, std::less<>>;
using BsValueMapIntKey = std::map<int, BsValue>;

/// The variant value of the board: event payloads, results, attributes and parameters. Scalars convert leniently into
/// each other, and copies are deep.
class BsValue {
public:
    enum class Type { None, Int, Float, Double, Bool, String, Array, Map, IntKeyMap };

    static const BsValue Null;

    BsValue() = default;
    BsValue(int value) : _type(Type::Int), _payload{.integer = value} {}
    BsValue(float value) : _type(Type::Float), _payload{.single = value} {}
    BsValue(double value) : _type(Type::Double), _payload{.real = value} {}
    BsValue(bool value) : _type(Type::Bool), _payload{.flag = value} {}
    BsValue(const char* text);
    BsValue(std::string text);
    BsValue(BsValueArray array);
    BsValue(BsValueMap map);
    BsValue(BsValueMapIntKey map);
    /// Other pointers would turn into a bool without a word.
    BsValue(const void*) = delete;

    BsValue(const BsValue& other);
    BsValue(BsValue&& other) noexcept;
    BsValue& operator=(const BsValue& other);
    BsValue& operator=(BsValue&& other) noexcept;
    ~BsValue() { clear(); }

    void clear();
    /// Becomes the empty value of `type`; a value that already has that type keeps its content.
    void reset(Type type);

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::None; }

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    /// The held container. A value of another type reads as an empty one, and becomes one when asked for writing.
    BsValueArray& asValueArray();
    BsValueMap& asValueMap();
    BsValueMapIntKey& asIntKeyMap();
    const BsValueArray& asValueArray() const;
    const BsValueMap& asValueMap() const;
    const BsValueMapIntKey& asIntKeyMap() const;

    /// An entry that must exist; throws std::out_of_range.
    const BsValue& at(int key) const;
    const BsValue& at(std::string_view key) const;
    /// An entry that may be missing, and then reads as Null.
    const BsValue& get(std::string_view key) const;

    /// The record that was serialized into this value: `data.as<BSE_Timer_Data>()`.
    template <class Record>
    Record as() const {
        Record record;
        record.deserialize(*this);
        return record;
    }

    /// Values of different types are unequal; floating-point values may differ by their type's epsilon. A map equals
    /// another that holds each of its entries, whatever else that one holds: of `{0: 1}` and `{0: 1, 1: 2}` the first
    /// equals the second, and not the other way round.
    bool operator==(const BsValue& other) const;

    /// An indented dump for logs.
    std::string getDescription() const;

private:
    union Payload {
        void* none;
        int integer;
        float single;
        double real;
        bool flag;
        std::string* text;
        BsValueArray* array;
        BsValueMap* map;
        BsValueMapIntKey* intKeyMap;
    };

    Type _type = Type::None;
    Payload _payload{};
};

extern const BsValueArray BsValueArrayNull;
extern const BsValueMap BsValueMapNull;
extern const BsValueMapIntKey BsValueMapIntKeyNull;

/// An entry that must exist; throws std::out_of_range.
const BsValue& requiredValue(const BsValueMap& map, std::string_view key);
/// An entry that may be missing, and then reads as `BsValue::Null`.
const BsValue& optionalValue(const BsValueMap& map, std::string_view key);
/// The error of every checked lookup on the board.
[[noreturn]] void throwKeyNotFound();
