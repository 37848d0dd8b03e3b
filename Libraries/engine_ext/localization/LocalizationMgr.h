#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Value.h"
#include "engine_ext/localization/LocalizationTypes.h"

/// Looks texts up in the global string table, or in one that the text names: property lists of key -> language code
/// -> text. It tries the current code, its first two characters and "en"; what it cannot find comes back as the key.
class LocalizationMgr {
public:
    static LocalizationMgr* getInstance();

    /// Takes the language from the device, as it reports it.
    bool init();

    std::string getString(const LocalizationModel& model) { return getString(model.key, model); }
    std::string getString(const std::string& key, const LocalizationModel& model);
    std::string getString(const std::string& key, const std::string& file);

    std::string getCurrentLanguageCode() const { return _languageCode; }
    /// "zh-Hans" becomes "zh-cn", and "zh-Hant" "zh-tw".
    void setCurrentLanguageCode(const std::string& code);

private:
    LocalizationMgr() { init(); }

    const engine::Value& _getFileFromCache(const std::string& fullPath);

    std::unordered_map<std::string, engine::Value> _files;
    std::string _languageCode;
};
