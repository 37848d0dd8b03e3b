#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "engine/core/Math.h"

namespace mtp {

/// The int of a JSON number, truncated, and held to the range of int; 0 for anything else. Stored documents come from
/// the disk, where a number may be of any size.
int jsonToInt(const base::Json& value);

/// A typed key-value document over one JSON object: scalars, lists, maps, raw bytes and compact radix-64 number lists
/// under string keys, read back with defaults. Main thread only.
class Json11Utils {
public:
    Json11Utils() = default;
    virtual ~Json11Utils() = default;

    /// False, leaving the document alone, when the text is no JSON. A value that is not an object empties it.
    bool initWithString(const std::string& text);
    bool initWithJson(const base::Json& value);
    std::string dumpString() const;

    bool isChanged() const { return changed; }
    const std::map<std::string, base::Json>& getItems() const { return items; }

    // Every read adds an absent key with a null value, which does not count as a change.
    void setBoolForKey(const std::string& key, bool value);
    bool getBoolForKey(const std::string& key, bool fallback = false);
    void setIntegerForKey(const std::string& key, int value);
    int getIntegerForKey(const std::string& key, int fallback = 0);
    void setFloatForKey(const std::string& key, float value);
    float getFloatForKey(const std::string& key, float fallback = 0);
    void setDoubleForKey(const std::string& key, double value);
    double getDoubleForKey(const std::string& key, double fallback = 0);
    void setStringForKey(const std::string& key, const std::string& value);
    std::string getStringForKey(const std::string& key, const std::string& fallback = {});

    void setIntArrayForKey(const std::string& key, const std::vector<int>& list);
    std::vector<int> getIntArrayForKey(const std::string& key);
    void getIntArrayForKey(const std::string& key, std::vector<int>& out);
    void setMultIntArrayForKey(const std::string& key, const std::vector<std::vector<int>>& lists);
    void getMultIntArrayForKey(const std::string& key, std::vector<std::vector<int>>& out);
    void setStringArrayForKey(const std::string& key, const std::vector<std::string>& list);
    std::vector<std::string> getStringArrayForKey(const std::string& key);
    void getStringArrayForKey(const std::string& key, std::vector<std::string>& out);
    void setArrayForKey(const std::string& key, const base::Json::Array& list);
    void getArrayForKey(const std::string& key, base::Json::Array& out);

    void setUInt64ListForKey(const std::string& key, const std::vector<uint64_t>& list, int width);
    void getUInt64ListForKey(const std::string& key, std::vector<uint64_t>& out, int width);
    void setHeaderLengthUInt64ListForKey(const std::string& key, const std::vector<uint64_t>& list);
    void getHeaderLengthUInt64ListForKey(const std::string& key, std::vector<uint64_t>& out);
    void setVec2ListForKey(const std::string& key, const std::vector<engine::Vec2>& points, bool asInt);
    void getVec2ListForKey(const std::string& key, std::vector<engine::Vec2>& out);

    void setMapForKey(const std::string& key, const base::Json::Object& map);
    void getMapForKey(const std::string& key, base::Json::Object& out);
    void setMap_IntIntForKey(const std::string& key, const std::map<int, int>& map);
    void getMap_IntIntForKey(const std::string& key, std::map<int, int>& out);
    void setMap_IntStrForKey(const std::string& key, const std::map<int, std::string>& map);
    void getMap_IntStrForKey(const std::string& key, std::map<int, std::string>& out);
    void setMap_IntArrForKey(const std::string& key, const std::map<int, std::vector<int>>& map);
    void getMap_IntArrForKey(const std::string& key, std::map<int, std::vector<int>>& out);
    void setMap_StrStrForKey(const std::string& key, const std::map<std::string, std::string>& map);
    void getMap_StrStrForKey(const std::string& key, std::map<std::string, std::string>& out);
    void setMap_StrIntForKey(const std::string& key, const std::map<std::string, int>& map);
    void getMap_StrIntForKey(const std::string& key, std::map<std::string, int>& out);

    /// Raw bytes, kept as Base64 text.
    void setDataForKey(const std::string& key, const std::string& bytes);
    virtual std::string getDataForKey(const std::string& key, const std::string& fallback = {});

    void setIntSetForKey(const std::string& key, const std::set<int>& set);
    void getIntSetForKey(const std::string& key, std::set<int>& out);
    void setJsonForKey(const std::string& key, const base::Json& value);
    base::Json getJsonForKey(const std::string& key);
    const base::Json& getRefJsonForKey(const std::string& key);

    // Radix-64 number texts: digits "0-9A-Za-z-_", most significant first.
    /// Exactly `width` digits.
    static std::string uint64ToStr(uint64_t value, int width);
    /// No leading zeros; 0 is the empty text.
    static std::string uint64ToStr(uint64_t value);
    /// Two digits of length, then the minimal form.
    static std::string to64StrWith2HeaderLength(uint64_t value);
    static std::string vectorUint64ToString(const std::vector<uint64_t>& list);
    static void stringToVectorUint64(std::string_view text, std::vector<uint64_t>& out);
    static uint64_t stringToUInt64(std::string_view text);
    static uint8_t charToUInt8(char character);
    static char uint8ToChar(uint8_t value);

protected:
    base::Json& _slot(const std::string& key) { return items[key]; }
    void _store(const std::string& key, base::Json value);

    std::map<std::string, base::Json> items;
    bool changed = false;
};

}  // namespace mtp
