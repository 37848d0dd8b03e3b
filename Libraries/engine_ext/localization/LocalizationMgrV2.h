#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Value.h"
#include "engine_ext/localization/LocalizationTypes.h"

/// Looks texts up in one string table per module, and picks per-language fonts and pictures. It tries the current
/// code, the part before its hyphen, the first code that begins with that part, and "en"; what it cannot find comes
/// back as the key.
class LocalizationMgrV2 {
public:
    static LocalizationMgrV2* getInstance();

    /// Takes the language from the device.
    bool init();
    std::string getCurrentLanguageCode() const { return _languageCode; }
    void setCurrentLanguageCode(const std::string& code) { _languageCode = code; }
    /// The languages in which labels use their FontOptConfig in place of a bitmap font.
    void setOptLans(std::set<std::string> languages) { _optionalLanguages = std::move(languages); }
    void clearAllCache() { _files.clear(); }

    std::string getString(const LocalizationModelV2& model) { return getString(model.lanKey, model); }
    std::string getString(const std::string& key, const std::string& lanFile);
    std::string getString(const std::string& key, const LocalizationModelV2& model);
    /// The value for the current language out of a map by language code; null when there is none.
    static engine::Value getLocalizationContent(const engine::ValueMap& languages);

    /// A language without both a text and a font of its own gets the English ones. False, with the key for the text,
    /// when localisation is off or the table lacks the key.
    bool getStringAndFont(const std::string& key, const LocalizationModelV2& model, const LocalizationModel& modelV1,
                          const LocalizationFonts& fonts, std::string& text, std::string& font);
    /// The font for the current language, or else `path`.
    std::string getBMFontPath(const std::string& path, const LocalizationFonts& fonts, const LocalizationModelV2& model,
                              const LocalizationModel& modelV1) const;
    bool getIsUseOptiomizationFont(const LocalizationModelV2& model, const LocalizationModel& modelV1) const;
    std::string transormArabic(const std::string& text) const;

    /// In file order. Only tables in the ordered form have these two.
    std::vector<std::string> getLocalizationKeys(const LocalizationModelV2& model);
    std::vector<std::string> getLanguageCodes(const LocalizationModelV2& model);
    /// Every text in the current language.
    std::vector<std::string> getLocalizationValues(const LocalizationModelV2& model);

private:
    LocalizationMgrV2() { init(); }

    /// In the keyed form; null when there is no such file.
    const engine::Value& getTable(const LocalizationModelV2& model);

    std::unordered_map<std::string, engine::Value> _files;
    std::set<std::string> _optionalLanguages;
    std::string _languageCode;
};
