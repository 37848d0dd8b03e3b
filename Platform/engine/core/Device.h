#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Norwegian,
    Polish,
    Turkish,
    Ukrainian,
    Romanian,
    Bulgarian,
    Thai,
    Hindi,
    Malay,
    Indonesian,
    Vietnamese,
    Tagalog,
};

/// The game turns its debug log on where it finds itself on a Mac.
enum class PlatformCode { Windows = 0, Linux = 1, Mac = 2, Android = 3 };

/// What the game may ask of the device. It needs no display and no application.
class Device {
public:
    /// Filled by the platform. An empty one is passed over.
    struct DeviceHooks {
        std::function<std::string()> getCurrentLanguageFullCode;
        std::function<bool(const std::string& url)> openURL;
    };

    static DeviceHooks& deviceHooks();

    /// The language that the user chose for this run, as a full code or a locale name ("zh-Hans", "pt_BR.UTF-8").
    static void setSystemLanguage(const std::string& locale);
    /// That language as a full code; "en" until one is set.
    static const std::string& getSystemLanguage();
    /// What the device hook says, or else the system language: "en", "pt-BR", "zh-Hans".
    static std::string getCurrentLanguageFullCode();
    /// The part before the first "-".
    static std::string getCurrentLanguageCode();
    /// English for a code that is not known.
    static LanguageType getCurrentLanguage();

    /// Always Linux here.
    static PlatformCode getTargetPlatform();
    /// False when nothing opened it.
    static bool openURL(const std::string& url);
};

}  // namespace engine
