#pragma once

#include <string>

#include "engine/core/EventDispatcher.h"
#include "texmerge/Json11Utils.h"

namespace mtp {

/// A document with a place to live: a string of the settings store under its main key (or a file of the merge
/// folder). It remembers unsaved changes and writes them on `flush`, on its background event and when destroyed.
class DataDefault : public Json11Utils {
public:
    DataDefault() = default;
    ~DataDefault() override;
    DataDefault(const DataDefault&) = delete;
    DataDefault& operator=(const DataDefault&) = delete;

    /// Writes the document when it has changed. A failed write leaves it counted as changed.
    bool flush();
    /// Replaces the document with the stored text when there is one that parses.
    void readJsonData();
    /// Forgets every value; writes nothing.
    void clearData();
    /// Switches to another key and reads what it holds; values stay when it holds nothing.
    virtual void setMainDataKey(const std::string& key, bool flag = false);
    /// Stored texts are never enciphered; kept for callers.
    void setDataEncrypt(bool flag);
    void setBackEvent(const std::string& eventName);
    virtual void toBackground();

    const std::string& getMainDataKey() const { return mainKey; }

protected:
    std::string _filePath() const;

    /// A file instead of the settings store. Nothing sets it, so documents live in the settings store.
    bool useFile = false;
    std::string mainKey = "dat";
    engine::ListenerId backListener = 0;
};

// Conversions between JSON values and containers.
base::Json readJsonFile(const std::string& path);
base::Json::Object readJsonFile2Object(const std::string& path);
std::vector<int> jsonToIntArray(const base::Json& value);
std::vector<std::vector<int>> jsonToIntArray2(const base::Json& value);
std::vector<std::string> jsonToStrArray(const base::Json& value);
std::vector<std::vector<std::string>> jsonToStrArray2(const base::Json& value);
bool json2SetString(const base::Json& value, std::set<std::string>& set);
base::Json mapIIToJson(const std::map<int, int>& map);
std::map<int, int> jsonToMapII(const base::Json& value);

}  // namespace mtp
