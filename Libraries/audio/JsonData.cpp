/*
 * Keeps a map of slots in memory and mirrors it as JSON text to a file or a setting. `setup` must
 * come first, as it decides where the text goes. Load before the first `set`, because each `set`
 * writes the whole map and would replace stored slots that were not loaded.
 */
#include "audio/JsonData.h"

#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"

using engine::FileUtils;
using engine::UserDefault;

namespace vw {

void JsonData::setup(const std::string& storageKey, bool useFile) {
    _storageKey = storageKey;
    _useFile = useFile;
}

void JsonData::set(int slot, int value) {
    // JSON object keys are texts, so slot 7 is kept under "7".
    _slots[std::to_string(slot)] = value;
    saveData();
}

int JsonData::get(int slot, int fallback) const {
    const auto found = _slots.find(std::to_string(slot));
    // The fallback covers a missing slot only; a present value goes through `asInt` whatever its
    // type.
    return found == _slots.end() ? fallback : found->second.asInt();
}

void JsonData::saveData() const {
    const std::string text = base::Json(_slots).dump(base::Json::Style::Spaced);
    if (_useFile) {
        FileUtils::getInstance()->writeStringToFile(text, _filePath());
    } else {
        _storeSetting(text);
    }
}

std::string JsonData::loadData() {
    const std::string text = _useFile ? FileUtils::getInstance()->getStringFromFile(_filePath())
                                      : UserDefault::getInstance()->getStringForKey(_storageKey);
    std::string error;
    _slots = base::Json::parse(text, &error).asObject();
    return error;
}

// Since the map in memory is untouched, a later `set` writes all of its slots back.
void JsonData::deleteData() const {
    if (_useFile) {
        FileUtils::getInstance()->removeFile(_filePath());
    } else {
        _storeSetting("");
    }
}

std::string JsonData::_filePath() const {
    return FileUtils::getInstance()->getWritablePath() + _storageKey;
}

void JsonData::_storeSetting(const std::string& text) const {
    UserDefault::getInstance()->setStringForKey(_storageKey, text);
    UserDefault::getInstance()->flush();
}

}  // namespace vw
