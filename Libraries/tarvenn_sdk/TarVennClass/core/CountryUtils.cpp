/*
 * Loads the country list once, on the first query, and keeps it in a single instance that is never
 * destroyed.
 */
#include "tarvenn_sdk/TarVennClass/core/CountryUtils.h"

#include <utility>

#include "base/Json.h"
#include "engine/core/FileUtils.h"

CountryUtils* CountryUtils::getInstance() {
    static auto* instance = new CountryUtils;
    return instance;
}

void CountryUtils::init() {
    // The flag is set before loading, so a failed load is not tried again here; only reloadConfig
    // reads the file again.
    if (!std::exchange(_isLoaded, true)) _loadConfig();
}

const std::set<std::string>& CountryUtils::getDevelopedCountries() {
    init();
    return _countries;
}

void CountryUtils::_loadConfig() {
    const auto document = base::Json::parse(engine::FileUtils::getInstance()->getStringFromFile(CONFIG_FILE_NAME));
    if (document["version"].isString()) _version = document["version"].asString();

    const base::Json& list = document["developed_countries"];
    if (!list.isArray()) return;
    // Cleared only once the new list is known to be an array; an empty array therefore empties the
    // set.
    _countries.clear();
    for (const base::Json& code : list.asArray()) {
        if (code.isString()) _countries.insert(code.asString());
    }
}
