#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzSdkEventConfig.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLog.h"
#include "tarvenn_sdk/TarVennClass/Retained/DeviceIdUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace vuzAnalytics {

namespace {

constexpr const char* kLogIndexKey = "ana20201231_logindex";
constexpr const char* kAdLogIndexKey = "ana20201231_adlogindex";
constexpr const char* kSavedIdfaKey = "vuzAnalytics_saveUserIdfa";
constexpr const char* kFiveMinutesAdShows = "ANA_kVuzGeneralEvent_5Mins_Ad_Shows";
constexpr const char* kCustomPrefix = "vuzctm_";

// The event names by kind; every kind without a row is named like ANA_kUnknown.
constexpr std::pair<ANA_LOG_EVENT_TYPE, const char*> kEventNameRows[] = {
    {ANA_kUnknown, "ANA_kUnknown"},
    {ANA_kRegistUser, "ANA_kRegistUser"},
    {ANA_kUpdateCountry, "ANA_kUpdateCountry"},
    {ANA_kLevelStart, "ANA_kLevelStart"},
    {ANA_kLevelEnd, "ANA_kLevelEnd"},
    {ANA_kAdShow, "ANA_kAdShow"},
    {ANA_kAdClick, "ANA_kAdClick"},
    {ANA_kAdSourceGot, "ANA_kAdSourceGot"},
    {ANA_kAdShouldShow, "ANA_kAdShouldShow"},
    {ANA_kAppOnResume, "ANA_kAppOnResume"},
    {ANA_kAppOnPause, "ANA_kAppOnPause"},
    {ANA_kGotIP, "ANA_kGotIP"},
    {ANA_kUpdateUser, "ANA_kUpdateUser"},
    {ANA_kInternalAdConfig, "ANA_kInternalAdConfig"},
    {ANA_kInternalAdDownload, "ANA_kInternalAdDownload"},
    {ANA_kMapIconShow, "ANA_kMapIconShow"},
    {ANA_kLevelOverIconTableShow, "ANA_kLevelOverIconTableShow"},
    {ANA_kInternalAdInterstitialShow, "ANA_kInternalAdInterstitialShow"},
    {ANA_kCustomEvent, "ANA_kCustomEvent"},
    {ANA_kAdShouldShowNetOk, "ANA_kAdShouldShowNetOk"},
    {ANA_kUnityEventTest, "ANA_kUnityEventTest"},
    {ANA_kGotUserIDFA, "ANA_kGotUserIDFA"},
    {ANA_kVuzGeneralEvent_Purchase, "ANA_kVuzGeneralEvent_Purchase"},
    {ANA_kVuzGeneralEvent_LV, "ANA_kVuzGeneralEvent_LV"},
    {ANA_kVuzGeneralEvent_MV, "ANA_kVuzGeneralEvent_MV"},
    {ANA_kVuzGeneralEvent_HV, "ANA_kVuzGeneralEvent_HV"},
    {ANA_kVuzGeneralEvent_LP, "ANA_kVuzGeneralEvent_LP"},
    {ANA_kVuzGeneralEvent_HP, "ANA_kVuzGeneralEvent_HP"},
    {ANA_kVuzGeneralEvent_BaseValue, "ANA_kVuzGeneralEvent_BaseValue"},
    {ANA_kVuzGeneralEvent_5Mins, "ANA_kVuzGeneralEvent_5Mins"},
    {ANA_kVuzGeneralEvent_God, "ANA_kVuzGeneralEvent_God"},
    {ANA_kVuzGeneralEvent_AdWorth001, "ANA_kVuzGeneralEvent_AdWorth001"},
    {ANA_kVuzGeneralEvent_AdWorth01, "ANA_kVuzGeneralEvent_AdWorth01"},
    {ANA_kVuzGeneralEvent_AdWorth0005_1D, "ANA_kVuzGeneralEvent_AdWorth0005_1D"},
    {ANA_kOnBannerShowOrRefresh, "ANA_kOnBannerShowOrRefresh"},
    {ANA_kOnFacebookBannerBid, "ANA_kOnFacebookBannerBid"},
    {ANA_kVuzGeneralEvent_Bubble_LV, "ANA_kVuzGeneralEvent_Bubble_LV"},
    {ANA_kVuzGeneralEvent_Login5Day, "ANA_kVuzGeneralEvent_Login5Day"},
    {ANA_kVuzAdRequestEnd, "ANA_kVuzAdRequestEnd"},
    {ANA_kGBidVuzServerRequest, "ANA_kGBidVuzServerRequest"},
    {ANA_kGBidVuzServerResponse, "ANA_kGBidVuzServerResponse"},
    {ANA_kAdWorthEvent, "ANA_kAdWorthEvent"},
    {ANA_GetRvReward, "ANA_GetRvReward"},
    {ANA_InitPurchase, "ANA_InitPurchase"},
    {ANA_InAppPurchase, "ANA_InAppPurchase"},
    {ANA_Consume, "ANA_Consume"},
    {ANA_PaymentAction, "ANA_PaymentAction"},
    {ANA_kVuzGeneralEvent_5Mins_Ad_Shows, "ANA_kVuzGeneralEvent_5Mins_Ad_Shows"},
    {ANA_kVuzGeneralEvent_230227_plan_1, "ANA_kVuzGeneralEvent_230227_plan_1"},
    {ANA_kVuzGeneralEvent_230227_plan_2, "ANA_kVuzGeneralEvent_230227_plan_2"},
    {ANA_kVuzGeneralEvent_230227_plan_3, "ANA_kVuzGeneralEvent_230227_plan_3"},
    {ANA_kVuzGeneralEvent_230227_plan_4, "ANA_kVuzGeneralEvent_230227_plan_4"},
    {ANA_kVuzGeneralEvent_AdWorth001_230227, "ANA_kVuzGeneralEvent_AdWorth001_230227"},
    {ANA_AdWorth001_kLoginDays_230601, "ANA_AdWorth001_kLoginDays_230601"},
    {ANA_AdWorth001_kLoginDays_230601_CMP, "ANA_AdWorth001_kLoginDays_230601_CMP"},
    {ANA_AdWorth001_kLoginDays_230706_LV, "ANA_AdWorth001_kLoginDays_230706_LV"},
    {ANA_AdWorth001_kLoginDays_230706_Time, "ANA_AdWorth001_kLoginDays_230706_Time"},
    {ANA_AdWorth001_Weighted_230726_V28, "ANA_AdWorth001_Weighted_230726_V28"},
    {ANA_AdWorth001_Weighted_230726_V28_CMP, "ANA_AdWorth001_Weighted_230726_V28_CMP"},
    {ANA_kVuzGeneralEvent_5Mins_CMP, "ANA_kVuzGeneralEvent_5Mins_CMP"},
    {ANA_AdWorth001_kLoginDays_230601_Time2, "ANA_AdWorth001_kLoginDays_230601_Time2"},
    {ANA_AdWorth001_kLoginDays_230601_Time3, "ANA_AdWorth001_kLoginDays_230601_Time3"},
    {ANA_AdWorth001_Weighted_230726_V28_V2, "ANA_AdWorth001_Weighted_230726_V28_V2"},
    {ANA_AdWorth001_Weighted_230726_V28_CMP2, "ANA_AdWorth001_Weighted_230726_V28_CMP2"},
    {ANA_AdWorth001_kLoginDays_Time_Expert, "ANA_AdWorth001_kLoginDays_Time_Expert"},
    {ANA_AdWorth001_kLoginDays_Time_14Day, "ANA_AdWorth001_kLoginDays_Time_14Day"},
    {ANA_AdWorth001_RFc, "ANA_AdWorth001_RFc"},
    {ANA_AdWorth001_RFc_D13, "ANA_AdWorth001_RFc_D13"},
    {ANA_AdWorth001_RFc_D14, "ANA_AdWorth001_RFc_D14"},
    {ANA_kAppStart, "ANA_kAppStart"},
};

const std::unordered_map<int, std::string>& _eventTypeNames() {
    static const auto* names = [] {
        auto* table = new std::unordered_map<int, std::string>;
        for (const auto& [type, name] : kEventNameRows) table->emplace(type, name);
        return table;
    }();
    return *names;
}

VuzGoogleAnalytics* _myVuzGoogleAnalytics = nullptr;
std::vector<std::string> _analyticsBlackList;

bool isBlacklisted(const std::string& deviceId) {
    return !deviceId.empty() && std::ranges::find(_analyticsBlackList, deviceId) != _analyticsBlackList.end();
}

}  // namespace

VuzGoogleAnalytics* VuzGoogleAnalytics::getInstance() {
    if (_myVuzGoogleAnalytics) return _myVuzGoogleAnalytics;
    // Published before the start-up, whose events come back here.
    _myVuzGoogleAnalytics = new VuzGoogleAnalytics;
    _myVuzGoogleAnalytics->_init();
    return _myVuzGoogleAnalytics;
}

void VuzGoogleAnalytics::addAnalyticsBlacklist(const std::string& deviceId) {
    _analyticsBlackList.push_back(deviceId);
}

void VuzGoogleAnalytics::_init() {
    auto* settings = engine::UserDefault::getInstance();
    _logIndex = base::storedCount(settings->getIntegerForKey(kLogIndexKey, 0), "analytics events sent");
    _adLogIndex = base::storedCount(settings->getIntegerForKey(kAdLogIndexKey, 0), "analytics ad shows");
    // The registration goes out before the blacklist check, so it is never held back by it.
    _registUser();
    _resumeTimeMs = base::WallClock::nowMs();
    _savedUserIdfa = settings->getStringForKey(kSavedIdfaKey, "");
    // The platform's analytics knows the player by the install's random id, not by the device's.
    TarvennPlatform::SetGoogleAnalyticsUserID(TarvennFile::getInstance()->getRandomUUID());
    if (isBlacklisted(DeviceIdUtils::getDeviceId())) _isInBlacklist = true;
    onAppStart();
}

void VuzGoogleAnalytics::isInAnalyticsBlacklist(const std::string& deviceId) {
    if (isBlacklisted(deviceId)) _isInBlacklist = true;
}

std::string VuzGoogleAnalytics::_getEventNameWithEventType(ANA_LOG_EVENT_TYPE type) const {
    const auto& names = _eventTypeNames();
    const auto found = names.find(type);
    return found != names.end() ? found->second : names.at(ANA_kUnknown);
}

void VuzGoogleAnalytics::addOtherEventInfoAndSend(ANA_LOG_EVENT_TYPE type, Properties& properties) {
    addOtherEventInfoAndSend(_getEventNameWithEventType(type), type, properties, true);
}

void VuzGoogleAnalytics::addOtherEventInfoAndSend(const std::string& name, ANA_LOG_EVENT_TYPE type,
                                                  Properties& properties, bool checkConfig) {
    if (_isInBlacklist) return;
    if (checkConfig && !VuzSdkEventConfig::isSendEvent(name)) return;

    base::addToCount(_logIndex, 1, "analytics events sent");
    auto* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kLogIndexKey, _logIndex);
    settings->setIntegerForKey(kAdLogIndexKey, _adLogIndex);

    VuzSdkEventConfig::checkBaseEventProperties(name, properties);
    VuzSdkEventConfig::addBaseEventProperties(properties, _logIndex);
    // While the cloud log uploads, custom events go there alone.
    const bool uploading = vuzlog::isLoggingOpen();
    if (type != ANA_kCustomEvent || !uploading) {
        TarvennPlatform::SendGoogleAnalyticsEventLog(name, base::Json(properties).dump());
    }
    vuzlog::sendFirebaseEvent(name, type, properties);
}

void VuzGoogleAnalytics::onVuzAnalyticsEventNoParam(const std::string& name) {
    Properties properties{{"event_type_int", static_cast<int>(ANA_kAdWorthEvent)}};
    if (name == kFiveMinutesAdShows) {
        for (auto& [key, list] : ad::event::AdWorthEventDataUtils::getInstance()->getAdShowInfoInMins()) {
            properties.insert_or_assign(key, std::move(list));
        }
    }
    addOtherEventInfoAndSend(name, ANA_kAdWorthEvent, properties, false);
}

VuzGoogleAnalytics::Properties VuzGoogleAnalytics::_perprocessCustomEventProperties(
    const std::string& name, const StringProperties& properties) const {
    Properties values(properties.begin(), properties.end());
    return _perprocessCustomEventProperties(name, std::move(values));
}

VuzGoogleAnalytics::Properties VuzGoogleAnalytics::_perprocessCustomEventProperties(const std::string& name,
                                                                                    Properties properties) const {
    Properties result{
        {"vuzctm_firstver", std::to_string(TarvennUserData::getFirstAppVersion())},
        {"vuzctm_event_name", "ANA_kce_" + name},
    };
    // The caller's "firstver" or "event_name" replaces the two above.
    for (auto& [key, value] : properties) result.insert_or_assign(kCustomPrefix + key, std::move(value));
    return result;
}

void VuzGoogleAnalytics::onVuzANACustomEvent(const std::string& name, const StringProperties& properties) {
    Properties values = _perprocessCustomEventProperties(name, properties);
    addOtherEventInfoAndSend(name, ANA_kCustomEvent, values, false);
}

void VuzGoogleAnalytics::onVuzANACustomEvent(const std::string& name, Properties properties) {
    Properties values = _perprocessCustomEventProperties(name, std::move(properties));
    addOtherEventInfoAndSend(name, ANA_kCustomEvent, values, false);
}

void VuzGoogleAnalytics::_onVuzANACustomEvent(const std::string& name, const StringProperties& properties) {
    Properties values = _perprocessCustomEventProperties(name, properties);
    addOtherEventInfoAndSend(name, ANA_kCustomEvent, values, true);
}

void VuzGoogleAnalytics::_onVuzANACustomEvent(const std::string& name, Properties properties) {
    Properties values = _perprocessCustomEventProperties(name, std::move(properties));
    addOtherEventInfoAndSend(name, ANA_kCustomEvent, values, true);
}

void VuzGoogleAnalytics::sendRFcEvent(const std::string& name, Properties properties) {
    addOtherEventInfoAndSend(name, ANA_kRFcEvent, properties, false);
}

}  // namespace vuzAnalytics
