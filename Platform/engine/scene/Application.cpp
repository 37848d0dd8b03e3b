#include "engine/scene/Application.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/TaskPool.h"
#include "engine/scene/InputDispatcher.h"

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

struct Device {
    Application::DeviceHooks hooks;
    std::string language = "en";
    PlatformCode platform = PlatformCode::Linux;
    Application* application = nullptr;
};

Device& device() {
    static auto* instance = new Device;
    return *instance;
}

std::string languagePart(const std::string& code) {
    return code.substr(0, code.find('-'));
}

}  // namespace

Application* Application::getInstance() {
    return device().application;
}

Application::Application() {
    device().application = this;
}

Application::~Application() {
    if (device().application == this) device().application = nullptr;
}

bool Application::launch() {
    if (_state != State::New) return false;
    _state = applicationDidFinishLaunching() ? State::Foreground : State::Ended;
    return _state == State::Foreground;
}

void Application::enterBackground() {
    if (_state != State::Foreground) return;
    _state = State::Background;
    InputDispatcher::getInstance()->cancelAllTouches();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (_state != State::Background) return;
    _state = State::Foreground;
    applicationWillEnterForeground();
}

void Application::terminate() {
    enterBackground();
    if (std::exchange(_state, State::Ended) != State::Background) return;
    applicationWillTerminate();
    TaskPool::getInstance()->finishPendingWork();
}

Application::DeviceHooks& Application::deviceHooks() {
    return device().hooks;
}

void Application::setSystemLanguage(const std::string& locale) {
    std::string code = locale.substr(0, locale.find_first_of(".@"));
    std::ranges::replace(code, '_', '-');
    for (const auto& [name, spelling] : kLocaleAliases) {
        if (name == code || name == languagePart(code)) code = spelling;
    }
    device().language = code;
}

const std::string& Application::getSystemLanguage() {
    return device().language;
}

std::string Application::getCurrentLanguageFullCode() {
    const auto& ask = device().hooks.getCurrentLanguageFullCode;
    const std::string code = ask ? ask() : "";
    return code.empty() ? device().language : code;
}

std::string Application::getCurrentLanguageCode() {
    return languagePart(getCurrentLanguageFullCode());
}

LanguageType Application::getCurrentLanguage() {
    const auto found = std::ranges::find(kLanguageCodes, getCurrentLanguageCode());
    return found == kLanguageCodes.end() ? LanguageType::English
                                         : static_cast<LanguageType>(found - kLanguageCodes.begin());
}

PlatformCode Application::getTargetPlatform() {
    return device().platform;
}

void Application::setTargetPlatform(PlatformCode platform) {
    device().platform = platform;
}

bool Application::openURL(const std::string& url) {
    return device().hooks.openURL && device().hooks.openURL(url);
}

}  // namespace engine
