#pragma once

#include <map>
#include <string>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

/// Per show type, two price tables keyed by country: the country price ("v1") and the real 75th-percentile eCPM,
/// read from one JSON file per show type. A lookup that finds no table or no country answers 10. Main thread only.
class CountryPriceUtils {
public:
    static constexpr float kFallbackPrice = 10;

    /// Loads the files on first use.
    static CountryPriceUtils* getInstance();

    float getCountryPrice(const std::string& country, ad::AdShowType showType) const;
    float getCountryRealP75Ecpm(const std::string& country, ad::AdShowType showType) const;
    /// A file that has vanished or no longer parses as an array keeps its show type's tables.
    void reloadConfig() { _loadConfig(); }

    /// Empty for a show type without a file.
    static std::string _getConfigFileName(ad::AdShowType showType);

private:
    using Table = std::map<std::string, float>;

    CountryPriceUtils() = default;
    void _loadConfig();
    void _loadConfigForAdShowType(ad::AdShowType showType);
    static float _lookUp(const std::map<ad::AdShowType, Table>& tables, const std::string& country,
                         ad::AdShowType showType);

    std::map<ad::AdShowType, Table> _countryPrices;
    std::map<ad::AdShowType, Table> _realP75Ecpms;
};
