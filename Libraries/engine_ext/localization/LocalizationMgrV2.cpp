/*
 * Resolves a model to its table, a key to its map of languages, and that map to one value. Tables
 * are loaded on first use, brought into one keyed form and kept until clearAllCache. There are two
 * ways to choose a language: pick falls back through related codes to English, while
 * getStringAndFont and getIsUseOptiomizationFont compare the exact code. The single instance holds
 * the current code, which the static getLocalizationContent reads from there.
 */
#include "engine_ext/localization/LocalizationMgrV2.h"

#include "engine/core/FileUtils.h"
#include "engine/scene/Application.h"
#include "engine_ext/localization/CArabicTransformer.h"
#include "engine_ext/localization/StringTable.h"

using engine::Value;

namespace {

constexpr const char* kTexts = "localization";
constexpr const char* kKeys = "localizationKeys";
constexpr const char* kLanguages = "lans";
constexpr const char* kEnglish = "en";

/// `byLanguage` is ordered, so the codes that begin with a prefix follow that prefix itself.
template <class Map>
const typename Map::mapped_type* pick(const Map& byLanguage, const std::string& code) {
    auto found = byLanguage.find(code);
    if (found == byLanguage.end()) {
        // A code without a hyphen is its own prefix, so "pt" can still find "pt-BR".
        const std::string prefix = code.substr(0, code.find('-'));
        // For "pt-AO" in a map with "en", "pt-BR" and "pt-PT", this lands on "pt-BR". With "en"
        // and "ru" alone it lands on "ru", which fails the prefix test, and English is taken.
        found = byLanguage.lower_bound(prefix);
        if (found == byLanguage.end() || !found->first.starts_with(prefix)) found = byLanguage.find(kEnglish);
    }
    return found == byLanguage.end() ? nullptr : &found->second;
}

bool isActive(const LocalizationModelV2& model, const LocalizationModel& modelV1) {
    // The newer model counts only if it names a file; for the older one its flag is enough.
    return (model.enabled && !model.lanFile.empty()) || modelV1.enabled;
}

// Turns a list of one-entry maps into a map by key, and saves the order of the list separately. A
// list with the items a and b becomes a map of both plus the key list a, b. If a key occurs twice,
// the later texts win and the key is listed twice.
void convertOrderedForm(Value& table) {
    // Tables that are already keyed, or that list no languages, stay as they are.
    if (table[kLanguages].isNull() || table[kTexts].getType() != Value::Type::Vector) return;
    engine::ValueMap texts;
    engine::ValueVector keys;
    for (const Value& item : table[kTexts].asVector()) {
        if (item.asMap().empty()) continue;
        const auto& [key, languages] = *item.asMap().begin();
        texts[key] = languages;
        keys.emplace_back(key);
    }
    // The loop reads the list that this line replaces, so both results are gathered before either
    // is stored.
    table.editMap()[kTexts] = std::move(texts);
    table.editMap()[kKeys] = std::move(keys);
}

std::vector<std::string> toStrings(const Value& list) {
    std::vector<std::string> strings;
    for (const Value& item : list.asVector()) strings.push_back(item.asString());
    return strings;
}

}  // namespace

LocalizationMgrV2* LocalizationMgrV2::getInstance() {
    static auto* instance = new LocalizationMgrV2;
    return instance;
}

bool LocalizationMgrV2::init() {
    _languageCode = engine::Application::getCurrentLanguageFullCode();
    return true;
}

std::string LocalizationMgrV2::getString(const std::string& key, const std::string& lanFile) {
    return getString(key, LocalizationModelV2{true, lanFile, key});
}

std::string LocalizationMgrV2::getString(const std::string& key, const LocalizationModelV2& model) {
    if (!model.enabled) return key;
    const Value text = getLocalizationContent(getTable(model)[kTexts][key].asMap());
    // A key or language that is missing ends up as null here, and the key is shown in its place.
    return text.isNull() ? key : text.asString();
}

Value LocalizationMgrV2::getLocalizationContent(const engine::ValueMap& languages) {
    const Value* found = pick(languages, getInstance()->_languageCode);
    return found ? *found : Value();
}

bool LocalizationMgrV2::getStringAndFont(const std::string& key, const LocalizationModelV2& model,
                                         const LocalizationModel& modelV1, const LocalizationFonts& fonts,
                                         std::string& text, std::string& font) {
    // Set first, so that each early return leaves the key as the text. `font` is not touched in
    // those cases.
    text = key;
    if (!model.enabled && !modelV1.enabled) return false;
    // The table comes from `model` even when only modelV1 is enabled.
    const Value& texts = getTable(model)[kTexts][key];
    if (texts.isNull()) return false;

    const auto fontOf = [&fonts](const std::string& code) {
        const auto found = fonts.fonts.find(code);
        return found == fonts.fonts.end() ? std::string() : found->second;
    };
    // Both must exist under the exact code. With "de-AT" current and entries for "de" alone, text
    // and font both come from English, so they never belong to different languages.
    const bool hasBoth = !texts[_languageCode].isNull() && !fontOf(_languageCode).empty();
    const std::string code = hasBoth ? _languageCode : kEnglish;
    // If English has no text either, the key remains, yet the result is still true and the font
    // may be empty.
    if (!texts[code].isNull()) text = texts[code].asString();
    font = fontOf(code);
    return true;
}

std::string LocalizationMgrV2::getBMFontPath(const std::string& path, const LocalizationFonts& fonts,
                                             const LocalizationModelV2& model, const LocalizationModel& modelV1) const {
    // The fallback of pick includes English, so an English font takes precedence over `path`.
    const std::string* found = isActive(model, modelV1) ? pick(fonts.fonts, _languageCode) : nullptr;
    return found ? *found : path;
}

bool LocalizationMgrV2::getIsUseOptiomizationFont(const LocalizationModelV2& model,
                                                  const LocalizationModel& modelV1) const {
    // The code must be in the set exactly: "ar" there does not cover "ar-EG".
    return isActive(model, modelV1) && _optionalLanguages.contains(_languageCode);
}

std::string LocalizationMgrV2::transormArabic(const std::string& text) const {
    return CArabicTransformer::TransformToString(text);
}

std::vector<std::string> LocalizationMgrV2::getLocalizationKeys(const LocalizationModelV2& model) {
    return toStrings(getTable(model)[kKeys]);
}

std::vector<std::string> LocalizationMgrV2::getLanguageCodes(const LocalizationModelV2& model) {
    return toStrings(getTable(model)[kLanguages]);
}

std::vector<std::string> LocalizationMgrV2::getLocalizationValues(const LocalizationModelV2& model) {
    std::vector<std::string> values;
    // The values come in the map's order, not the file's, so they can't be paired by index with
    // getLocalizationKeys.
    for (const auto& [key, languages] : getTable(model)[kTexts].asMap()) {
        values.push_back(getLocalizationContent(languages.asMap()).asString());
    }
    return values;
}

// The reference stays valid while other tables are loaded, but not after clearAllCache.
const Value& LocalizationMgrV2::getTable(const LocalizationModelV2& model) {
    static const Value kNoTable;
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(model.lanFile);
    // A missing file is not cached, so the next call looks for it again. Callers index this null
    // value without a check.
    if (fullPath.empty()) return kNoTable;

    const auto [entry, isNew] = _files.try_emplace(fullPath);
    if (isNew) {
        entry->second = readStringTable(fullPath);
        // Done once, before anyone reads the table, so lookups need to know the keyed form only.
        convertOrderedForm(entry->second);
    }
    return entry->second;
}
