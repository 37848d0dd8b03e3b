/*
 * Keeps a key-value document in permanent storage: the text is read from the settings store, or
 * from a JSON file when useFile is set, parsed into the items inherited from Json11Utils, and
 * dumped back as one string. The inherited changed flag links the two halves: the base setters
 * raise it, and flush writes and then lowers it. Flushing happens on request, on the background
 * event and in the destructor. The free functions at the end turn JSON into containers and back,
 * and keep no state.
 */
#include "texmerge/DataDefault.h"

#include <cstdlib>

#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"

namespace mtp {
namespace {

/// Runs before every other listener, so that the state is saved before anyone else reacts to the event.
constexpr int kBackEventPriority = 2147483647;

int jsonInt(const base::Json& value) {
    return jsonToInt(value);
}

}  // namespace

DataDefault::~DataDefault() {
    // The listener captures this, so it has to go before the object does; otherwise a later event
    // would call into freed memory.
    if (backListener) engine::EventDispatcher::getInstance()->removeListener(backListener);
    flush();
}

std::string DataDefault::_filePath() const {
    return engine::FileUtils::getInstance()->getInsyncPath() + "mergeTexture/" + mainKey + ".json";
}

bool DataDefault::flush() {
    // Nothing pending counts as success, and the document is not even dumped.
    if (!changed) return true;
    const std::string text = dumpString();
    bool written = true;
    if (useFile) {
        auto* files = engine::FileUtils::getInstance();
        files->createDirectory(files->getInsyncPath() + "mergeTexture/");
        written = files->writeStringToFile(text, _filePath());
    } else {
        auto* store = engine::UserDefault::getInstance();
        store->setStringForKey(mainKey, text);
        store->flush();
    }
    // A write that failed stays pending, so that a later flush tries again.
    if (written) changed = false;
    return written;
}

void DataDefault::readJsonData() {
    const std::string text = useFile ? engine::FileUtils::getInstance()->getStringFromFile(_filePath())
                                     : engine::UserDefault::getInstance()->getStringForKey(mainKey);
    // initWithString parses before it clears, so a damaged text leaves the values in memory as
    // they were.
    if (!text.empty() && !initWithString(text))
        base::logWarning("Stored document {} is damaged; it is left out", mainKey);
}

void DataDefault::clearData() {
    items.clear();
    // Lowering the flag keeps the next flush from writing the emptied document over the stored
    // one.
    changed = false;
}

void DataDefault::setMainDataKey(const std::string& key, bool /*flag*/) {
    // Switching to the key in use must not forget unsaved values.
    if (key == mainKey) return;
    // Pending changes under the old key are not written here; a caller who needs them calls flush
    // before switching.
    changed = false;
    mainKey = key;
    readJsonData();
}

void DataDefault::setDataEncrypt(bool /*flag*/) {}

void DataDefault::setBackEvent(const std::string& eventName) {
    // One listener per object: after the first successful call, later event names are ignored.
    if (backListener) return;
    backListener = engine::EventDispatcher::getInstance()->addListener(
        eventName, [this](engine::CustomEvent&) { toBackground(); }, kBackEventPriority);
}

void DataDefault::toBackground() {
    flush();
}

base::Json readJsonFile(const std::string& path) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) return {};
    return base::Json::parse(text);
}

base::Json::Object readJsonFile2Object(const std::string& path) {
    return readJsonFile(path).asObject();
}

std::vector<int> jsonToIntArray(const base::Json& value) {
    std::vector<int> ints;
    for (const auto& item : value.asArray()) ints.push_back(jsonInt(item));
    return ints;
}

std::vector<std::vector<int>> jsonToIntArray2(const base::Json& value) {
    std::vector<std::vector<int>> lists;
    for (const auto& item : value.asArray()) lists.push_back(jsonToIntArray(item));
    return lists;
}

std::vector<std::string> jsonToStrArray(const base::Json& value) {
    std::vector<std::string> strings;
    for (const auto& item : value.asArray()) strings.push_back(item.asString());
    return strings;
}

std::vector<std::vector<std::string>> jsonToStrArray2(const base::Json& value) {
    std::vector<std::vector<std::string>> lists;
    for (const auto& item : value.asArray()) {
        // Entries that are not lists are dropped, so positions can shift: [["a"], 5, ["b"]] gives
        // two lists, with "b" at index 1.
        if (item.isArray()) lists.push_back(jsonToStrArray(item));
    }
    return lists;
}

// Adds to the set without clearing it, so several values can be gathered into one set.
bool json2SetString(const base::Json& value, std::set<std::string>& set) {
    if (!value.isArray()) return false;
    for (const auto& item : value.asArray()) set.insert(item.asString());
    return true;
}

base::Json mapIIToJson(const std::map<int, int>& map) {
    base::Json::Object object;
    // JSON member names are strings, so {3: 7} becomes {"3": 7}; jsonToMapII turns the names back
    // into numbers.
    for (const auto& [key, value] : map) object.emplace(std::to_string(key), base::Json(value));
    return base::Json(std::move(object));
}

std::map<int, int> jsonToMapII(const base::Json& value) {
    std::map<int, int> map;
    for (const auto& [name, member] : value.asObject()) map[base::toInt(name)] = jsonInt(member);
    return map;
}

}  // namespace mtp
