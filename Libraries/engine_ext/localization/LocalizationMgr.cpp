/*
 * Finds a text by resolving the table's path, loading the table on first use and trying the
 * language codes from the most specific to English. Tables stay in memory for the life of the
 * single instance, so a file that changes on disk is not read again.
 */
#include "engine_ext/localization/LocalizationMgr.h"

#include "engine/core/FileUtils.h"
#include "engine/scene/Application.h"
#include "engine_ext/localization/StringTable.h"

namespace {

const std::string kDefaultTable = "VuzLocalization.plist";

}  // namespace

LocalizationMgr* LocalizationMgr::getInstance() {
    static auto* instance = new LocalizationMgr;
    return instance;
}

bool LocalizationMgr::init() {
    _languageCode = engine::Application::getCurrentLanguageFullCode();
    return true;
}

std::string LocalizationMgr::getString(const std::string& key, const LocalizationModel& model) {
    if (!model.enabled) return key;
    return getString(key, model.useCustomFile ? model.customFilePath : kDefaultTable);
}

std::string LocalizationMgr::getString(const std::string& key, const std::string& file) {
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) return key;

    const engine::ValueMap& texts = _getFileFromCache(fullPath)[key].asMap();
    // With "pt-br" the order is "pt-br", "pt", "en". A two-letter code is simply tried twice.
    for (const std::string& code : {_languageCode, _languageCode.substr(0, 2), std::string("en")}) {
        if (const auto found = texts.find(code); found != texts.end()) return found->second.asString();
    }
    return key;
}

void LocalizationMgr::setCurrentLanguageCode(const std::string& code) {
    _languageCode = code == "zh-Hans" ? "zh-cn" : code == "zh-Hant" ? "zh-tw" : code;
}

const engine::Value& LocalizationMgr::_getFileFromCache(const std::string& fullPath) {
    const auto [entry, isNew] = _files.try_emplace(fullPath);
    // A damaged table is stored too, as an empty one, so it is read and logged once and not at
    // every lookup.
    if (isNew) entry->second = readStringTable(fullPath);
    return entry->second;
}
