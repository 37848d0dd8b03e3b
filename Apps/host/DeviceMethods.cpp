/*
 * Answers the questions the game asks about its device, locale and package, with real figures of
 * the machine where they exist and fixed values elsewhere. Facts that hold for the whole run are
 * worked out once and stored as constants, while those that can change, such as free memory, the
 * network or the time zone, are looked up on each call. Calls that mean nothing on a desktop are
 * accepted and ignored. Some questions are asked through two Java classes, and both get their
 * answer from the same source here.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <fstream>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Application.h"
#include "host/Desktop.h"
#include "host/Methods.h"

namespace host {
namespace {

using java::kEngineHelper;
using java::kNativeUtils;
using java::kPlatform;

/// The phone that the desktop passes for.
constexpr int kApiLevel = 33;
constexpr int kNormalFontScale = 100;
constexpr int kSecondsPerHour = 3600;

/// A figure of the kernel's memory report, in megabytes; 0 when it has none.
int memoryMegabytes(std::string_view label) {
    // Opened anew on each call, so the figures are current. If the file cannot be opened, the loop
    // never runs and the result is 0.
    std::ifstream report("/proc/meminfo");
    for (std::string line; std::getline(report, line);) {
        // The label includes its colon and must start the line. The kernel reports kilobytes:
        // "MemTotal: 16384000 kB" leaves "16384000 kB" after trimming, and 16384000 / 1024 gives
        // 16000.
        if (line.starts_with(label))
            return static_cast<int>(base::toInt64(base::trim(line.substr(label.size()))) / 1024);
    }
    return 0;
}

/// Whether any interface but the loopback one is up and has an address. Nothing is sent to find out.
bool hasNetwork() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool found = false;
    for (const ifaddrs* item = interfaces; item && !found; item = item->ifa_next) {
        // An interface may be listed without an address, so the pointer is checked before its
        // family is read; AF_UNSPEC then fails the test below.
        const int family = item->ifa_addr ? item->ifa_addr->sa_family : AF_UNSPEC;
        // The list has one entry per address and may include link-level ones, so only IPv4 and
        // IPv6 entries count. A cable plugged in without an address is therefore not a network.
        found = (family == AF_INET || family == AF_INET6) && (item->ifa_flags & IFF_RUNNING) &&
                !(item->ifa_flags & IFF_LOOPBACK);
    }
    // The list belongs to the caller. The loop ends by its condition rather than by a return, so
    // this is reached whatever was found.
    freeifaddrs(interfaces);
    return found;
}

/// "BR" for the locale "pt_BR.UTF-8"; empty for one that names no country.
std::string localeCountry() {
    // The first variable that is set and not empty decides, even when it names no country:
    // LC_ALL=C gives an empty result although LANG may be pt_BR.UTF-8.
    for (const char* variable : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string locale = value;
        const size_t separator = locale.find('_');
        return separator == std::string::npos ? "" : locale.substr(separator + 1, 2);
    }
    return {};
}

void defineMachine(JavaTable& table) {
    // Zeroed first, so the fields are empty strings if uname fails.
    utsname system{};
    uname(&system);
    // For example "Linux x86_64", which also goes into the user agent as "Bubble (Linux x86_64)".
    const std::string name = fmt::format("{} {}", system.sysname, system.machine);
    table.defineConstant(kPlatform, "getDeviceName", name);
    table.defineConstant(kPlatform, "getAndroidVersion", std::string(system.release));
    table.defineConstant(kPlatform, "getAndroidAPIVersion", kApiLevel);
    for (const char* method : {"getHttpUserAgent", "getGoogleS2SAgent"})
        table.defineConstant(kPlatform, method, fmt::format("Bubble ({})", name));

    table.define(kPlatform, "getDeviceResolution", desktop::resolution);
    table.defineConstant(kPlatform, "getScreenOrientation", "portrait");
    table.defineConstant(kNativeUtils, "getSystemFontScale", kNormalFontScale);

    // Read once, since the total stays the same during a run; the available memory below is read
    // again for each call.
    const int totalMemory = memoryMegabytes("MemTotal:");
    table.defineConstant(kPlatform, "getTotalMemory", totalMemory);
    table.defineConstant(kNativeUtils, "getTotalMemorySize", totalMemory);
    table.define(kPlatform, "getAvailableMemory", [] { return memoryMegabytes("MemAvailable:"); });

    table.define(kPlatform, "isNetworkAvailable", hasNetwork);
    table.define(kNativeUtils, "IsNetwork", hasNetwork);
    table.defineConstant(kPlatform, "is3rdAppMusicPlaying", false);
    table.defineIgnored<int, int>(kEngineHelper, "vibrate");
    table.defineIgnored<std::string>(kEngineHelper, "playVibrationSequence");
    table.defineIgnored<bool>(kPlatform, "setMultipleTouchEnabled");
}

void defineLocale(JavaTable& table) {
    for (const char* method : {"getCountryCode", "getDeviceCountryCode"})
        table.defineConstant(kPlatform, method, localeCountry());
    // The offset is in seconds east of UTC, and the division drops part hours towards zero: 19800
    // (+5:30) gives 5, and -12600 (-3:30) gives -3.
    table.define(kPlatform, "getLocalTimeZoneHour",
                 [] { return static_cast<int>(base::WallClock::local().tm_gmtoff / kSecondsPerHour); });
    table.define(kEngineHelper, "getCurrentLanguageFullCode", [] { return engine::Application::getSystemLanguage(); });
}

void defineApp(JavaTable& table, const DesktopOptions& options) {
    table.defineConstant(kPlatform, "getPackageName", options.packageName);
    table.defineConstant(kEngineHelper, "getPackageName", options.packageName);
    table.defineConstant(kPlatform, "getAppVersion", options.versionCode);
    // Only the game's own package counts as installed. The name is copied into the handler, which
    // may run after the options are gone.
    table.define(kPlatform, "isInstalledApp",
                 [own = options.packageName](const std::string& package) { return package == own; });
    table.define(kEngineHelper, "getWritablePath",
                 [] { return engine::FileUtils::getInstance()->getOriginWritablePath(); });

    // No store and no campaign led to this install.
    for (const char* method : {"getUserChannel", "getUserSubChannel", "getSubChannel", "getInstallReferrer"})
        table.defineConstant(kPlatform, method, "");
    table.defineConstant(kPlatform, "getReferrerMaxLevel", 0);

    for (const char* method : {"setLoadingFinished", "setGameLaunchFinished", "setCanShowAdXall"})
        table.defineIgnored(kPlatform, method);
    table.defineIgnored<int>(kPlatform, "setReturnUserGroup");
    table.defineIgnored<bool>(kPlatform, "setLogMode");
    // The line is passed as an argument and not as the format, so braces in it are logged as they
    // are.
    table.define(kNativeUtils, "buglyLog", [](const std::string& line) { base::logDebug("{}", line); });
}

}  // namespace

void defineDeviceMethods(JavaTable& table, const DesktopOptions& options) {
    defineMachine(table);
    defineLocale(table);
    defineApp(table, options);
}

}  // namespace host
