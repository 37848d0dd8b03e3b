/*
 * Answers questions about language and platform from one process-wide state, which holds the
 * platform's hooks and a language setting. A locale name is normalised once, when it is set; the
 * getters then prefer the hook's answer, fall back to the setting, and narrow the full code to its
 * language part and to an enum value.
 */
#include "engine/core/Device.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace engine {
namespace {

/// In the order of LanguageType.
constexpr std::array<std::string_view, 25> kLanguageCodes = {"en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko",
                                                             "ja", "hu", "pt", "ar", "nb", "pl", "tr", "uk", "ro",
                                                             "bg", "th", "hi", "ms", "in", "vi", "tl"};

/// Locale names, or their language parts, that phones spell differently.
constexpr std::pair<std::string_view, std::string_view> kLocaleAliases[] = {
    {"", "en"},   {"C", "en"},          {"POSIX", "en"},      {"id", "in"},         {"fil", "tl"},
    {"no", "nb"}, {"zh-CN", "zh-Hans"}, {"zh-SG", "zh-Hans"}, {"zh-TW", "zh-Hant"}, {"zh-HK", "zh-Hant"},
};

struct State {
    Device::DeviceHooks hooks;
    std::string language = "en";
};

// Never destroyed, so it can still be used while other statics are torn down at exit.
State& device() {
    static auto* instance = new State;
    return *instance;
}

std::string languagePart(const std::string& code) {
    // Without a "-", find gives npos and the whole code is returned.
    return code.substr(0, code.find('-'));
}

}  // namespace

Device::DeviceHooks& Device::deviceHooks() {
    return device().hooks;
}

// Drops the encoding or modifier, then joins the parts with "-": "zh_TW.UTF-8" becomes "zh-TW"
// and, by its alias, "zh-Hant". An alias that matches only the language part replaces the whole
// code, so "id_ID" ends as "in". No alias yields a name that another one matches, so the order of
// the table does not matter.
void Device::setSystemLanguage(const std::string& locale) {
    std::string code = locale.substr(0, locale.find_first_of(".@"));
    std::ranges::replace(code, '_', '-');
    for (const auto& [name, spelling] : kLocaleAliases) {
        if (name == code || name == languagePart(code)) code = spelling;
    }
    device().language = code;
}

const std::string& Device::getSystemLanguage() {
    return device().language;
}

std::string Device::getCurrentLanguageFullCode() {
    const auto& ask = device().hooks.getCurrentLanguageFullCode;
    // The hook's answer is taken as it stands; aliases are applied only to the language that is
    // set.
    const std::string code = ask ? ask() : "";
    return code.empty() ? device().language : code;
}

std::string Device::getCurrentLanguageCode() {
    return languagePart(getCurrentLanguageFullCode());
}

LanguageType Device::getCurrentLanguage() {
    // The position in the table is the enum value, so both lists must change together: "nb" at 13
    // is Norwegian.
    const auto found = std::ranges::find(kLanguageCodes, getCurrentLanguageCode());
    return found == kLanguageCodes.end() ? LanguageType::English
                                         : static_cast<LanguageType>(found - kLanguageCodes.begin());
}

PlatformCode Device::getTargetPlatform() {
    return PlatformCode::Linux;
}

bool Device::openURL(const std::string& url) {
    return device().hooks.openURL && device().hooks.openURL(url);
}

}  // namespace engine
