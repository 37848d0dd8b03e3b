#pragma once

#include <set>
#include <string>

/// The list of developed countries that the ad rules ask about, read from an asset on first use. Main thread only.
class CountryUtils {
public:
    static constexpr const char* CONFIG_FILE_NAME = "developed_countries.json";

    static CountryUtils* getInstance();

    void init();
    /// A missing or broken file keeps what was loaded before.
    void reloadConfig() { _loadConfig(); }

    /// Codes are compared exactly.
    bool isDevelopedCountry(const std::string& countryCode) { return getDevelopedCountries().contains(countryCode); }
    const std::set<std::string>& getDevelopedCountries();
    const std::string& getVersion() const { return _version; }

private:
    CountryUtils() = default;

    void _loadConfig();

    std::set<std::string> _countries;
    std::string _version = "unknown";
    bool _isLoaded = false;
};
