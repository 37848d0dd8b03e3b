// The life of the app, of the user and of each level, as analytics events.
#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

namespace vuzAnalytics {

namespace {

constexpr const char* kRegisteredKey = "ana20201231_k1reg";
constexpr const char* kAppStartsKey = "kAppStartTimesKey";
constexpr const char* kCountryKey = "ana20201231_k2cou";
constexpr const char* kIpKey = "onGotIPAndServerTime_VuzANAEventLog";
constexpr const char* kSavedIdfaKey = "vuzAnalytics_saveUserIdfa";
constexpr const char* kLoginDayWorthEvent = "ANA_AdWorth001_kLoginDays_230601";
constexpr float kLoginDayWorth = 0.01f;

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

}  // namespace

void VuzGoogleAnalytics::_registUser() {
    if (settings()->getBoolForKey(kRegisteredKey, false)) return;
    const int firstVersion = TarvennUserData::getFirstAppVersion();
    const bool newUser = firstVersion == TarvennUserData::getAppVersion();
    Properties properties{{"first_ver", firstVersion}, {"device_memory", TarvennPlatform::getTotalMemory()}};
    addOtherEventInfoAndSend(newUser ? ANA_kRegistUser : ANA_kUpdateUser, properties);
    settings()->setBoolForKey(kRegisteredKey, true);
    // Only an install that began in this version is worth a value event.
    if (newUser) onVuzAnalyticsEventPurchase(kLoginDayWorthEvent, kLoginDayWorth);
}

void VuzGoogleAnalytics::onAppStart() {
    const int starts = base::addedToCount(
        base::storedCount(settings()->getIntegerForKey(kAppStartsKey, 0), "app starts"), 1, "app starts");
    settings()->setIntegerForKey(kAppStartsKey, starts);
    Properties properties{{"app_start_time", starts}};
    addOtherEventInfoAndSend(ANA_kAppStart, properties);
}

void VuzGoogleAnalytics::onAppResume() {
    _resumeTimeMs = base::WallClock::nowMs();
    Properties properties;
    addOtherEventInfoAndSend(ANA_kAppOnResume, properties);
}

void VuzGoogleAnalytics::onAppPause() {
    const int64_t sessionSeconds = (base::WallClock::nowMs() - _resumeTimeMs) / 1000;
    Properties properties{{"session_time", base::saturate<int32_t>(sessionSeconds)}};
    _resumeTimeMs = base::WallClock::nowMs();
    addOtherEventInfoAndSend(ANA_kAppOnPause, properties);
}

void VuzGoogleAnalytics::onAdWorthCountryGot(const std::string& country) {
    const std::string kept = settings()->getStringForKey(kCountryKey, "");
    // An empty memory always reports, even an empty country.
    if (!kept.empty() && kept == country) return;
    Properties properties{{"country", country}};
    addOtherEventInfoAndSend(ANA_kUpdateCountry, properties);
    settings()->setStringForKey(kCountryKey, country);
}

void VuzGoogleAnalytics::onGotIPAndServerTime(const std::string& ip, int64_t /*serverTime*/) {
    if (settings()->getStringForKey(kIpKey, "") == ip) return;
    Properties properties{{"ip", ip}};
    addOtherEventInfoAndSend(ANA_kGotIP, properties);
    settings()->setStringForKey(kIpKey, ip);
}

void VuzGoogleAnalytics::onGotUserIDFA(const std::string& idfa) {
    if (idfa == _savedUserIdfa) return;
    _savedUserIdfa = idfa;
    settings()->setStringForKey(kSavedIdfaKey, idfa);
    Properties properties{{"user_idfa", idfa}};
    addOtherEventInfoAndSend(ANA_kGotUserIDFA, properties);
}

void VuzGoogleAnalytics::onLevelStart(int level) {
    Properties properties{{"level_id", level}};
    addOtherEventInfoAndSend(ANA_kLevelStart, properties);
}

void VuzGoogleAnalytics::onLevelEnd(int level, ANA_LEVEL_END_TYPE endType, int levelTime, int moves,
                                    const Properties& extra) {
    Properties properties{{"level_id", level}, {"end_type", static_cast<int>(endType)}, {"level_time", levelTime}};
    if (endType == kLevelWon) properties["moves"] = moves;
    for (const auto& [key, value] : extra) {
        TRASSERT(!properties.contains(key), "错误： 存在重复的key");
        properties.insert_or_assign(key, value);
    }
    addOtherEventInfoAndSend(ANA_kLevelEnd, properties);
}

void VuzGoogleAnalytics::onVuzAnalyticsEventPurchase(const std::string& name, float value) {
    Properties properties;
    _addAdWorthEventArgs(value, properties);
    addOtherEventInfoAndSend(name, ANA_kAdWorthEvent, properties, false);
}

void VuzGoogleAnalytics::_addAdWorthEventArgs(float value, Properties& properties) const {
    properties.insert_or_assign("vuz_ad_purchase", static_cast<double>(value));
    properties.insert_or_assign("currency", "USD");
    properties.insert_or_assign("value", static_cast<double>(value));
}

void VuzGoogleAnalytics::_sendTestLoginDayWeightWorthEvent() {
    onVuzAnalyticsEventPurchase(kLoginDayWorthEvent, kLoginDayWorth);
}

}  // namespace vuzAnalytics
