/*
 * Fills two maps, from show type to country to number, out of JSON arrays, and answers price
 * lookups from them. The first `getInstance` loads the files before it returns, so callers need no
 * separate load step. A reload goes through the same path and replaces both tables of a show type
 * together.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/CountryPriceUtils.h"

#include "base/Json.h"
#include "engine/core/FileUtils.h"

CountryPriceUtils* CountryPriceUtils::getInstance() {
    static CountryPriceUtils* instance = [] {
        auto* made = new CountryPriceUtils();
        made->_loadConfig();
        return made;
    }();
    // The instance is never deleted, so it stays usable while other statics are torn down at exit.
    return instance;
}

std::string CountryPriceUtils::_getConfigFileName(ad::AdShowType showType) {
    switch (showType) {
        case ad::BANNER: return "Country_75ecpm_banner.json";
        case ad::INTERSTITIAL: return "Country_75ecpm_Interstitial.json";
        case ad::VIDEO: return "Country_75ecpm_video.json";
        default: return {};
    }
}

void CountryPriceUtils::_loadConfig() {
    for (const ad::AdShowType type : {ad::INTERSTITIAL, ad::VIDEO, ad::BANNER}) _loadConfigForAdShowType(type);
}

void CountryPriceUtils::_loadConfigForAdShowType(ad::AdShowType showType) {
    const std::string file = _getConfigFileName(showType);
    auto* files = engine::FileUtils::getInstance();
    if (file.empty() || !files->isFileExist(file)) return;
    std::string error;
    const base::Json document = base::Json::parse(files->getStringFromFile(file), &error);
    // These checks must stay ahead of the two `clear` calls, or a broken file would wipe the
    // values in use. An empty array does pass, and leaves both tables empty.
    if (!error.empty() || !document.isArray()) return;

    Table& prices = _countryPrices[showType];
    Table& p75s = _realP75Ecpms[showType];
    prices.clear();
    p75s.clear();
    for (const base::Json& entry : document.asArray()) {
        if (!entry.isObject()) continue;
        // A missing key or a value that is no number becomes 0 and is stored. An entry with "v1"
        // given as the text "3" thus makes the lookup answer 0, not the fallback of 10.
        const auto number = [&entry](const char* key) {
            return entry.has(key) && entry[key].isNumber() ? entry[key].asFloat() : 0.0f;
        };
        const std::string country = entry.has("system_country") && entry["system_country"].isString()
                                        ? entry["system_country"].asString()
                                        : std::string();
        if (country.empty()) continue;
        // A country listed twice keeps its later values.
        prices[country] = number("v1");
        p75s[country] = number("真实p75_ecpm");
    }
}

float CountryPriceUtils::_lookUp(const std::map<ad::AdShowType, Table>& tables, const std::string& country,
                                 ad::AdShowType showType) {
    const auto table = tables.find(showType);
    if (table == tables.end()) return kFallbackPrice;
    const auto found = table->second.find(country);
    return found == table->second.end() ? kFallbackPrice : found->second;
}

float CountryPriceUtils::getCountryPrice(const std::string& country, ad::AdShowType showType) const {
    return _lookUp(_countryPrices, country, showType);
}

float CountryPriceUtils::getCountryRealP75Ecpm(const std::string& country, ad::AdShowType showType) const {
    return _lookUp(_realP75Ecpms, country, showType);
}
