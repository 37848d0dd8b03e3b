#include "tarvenn_sdk/TarVennClass/Conversion/UnityEventManager.h"

#include <algorithm>
#include <cstdint>

#include "base/Clock.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "engine_ext/util/UrlEncodeHelper.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/Conversion/IDFATool.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

constexpr const char* kCampaignIdKey = "UnityEventsSaveKey_CampaignId";
constexpr const char* kGamerIdKey = "UnityEventsSaveKey_GameRid";
constexpr const char* kGameIdKey = "UnityEventsSaveKey_GameId";
constexpr const char* kInstallTimeKey = "UnityEventsSaveKey_InstallTime";
constexpr const char* kRevenueSumKey = "UnityEventsSaveKey_AdRevenueEcmpCount";
constexpr const char* kRollUpKey = "UnityEventsSaveKey_AdRevenueOldTime";
constexpr const char* kSessionLogKey = "UnityEventsSaveKey_SessionTsLog";
constexpr const char* kRevenueLogKey = "UnityEventsSaveKey_AdRevenueTsLog";
constexpr const char* kRevenueTimer = "UnityEventManager_ScheduleCountTimeForAdRevenueEvent";

constexpr const char* kUnityChannel = "unityads";
constexpr const char* kPlatform = "android";
constexpr const char* kCurrency = "USD";
constexpr float kRevenueTickSeconds = 3.0f;
constexpr int kRollUpSeconds = 300;
/// A stored revenue log longer than this is dropped at start: it is the log's size cap.
constexpr size_t kMaxRevenueLog = 2999;
constexpr int kRevenuePrecision = 6;

UnityEventManager* s_instance = nullptr;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

/// The engine clock's second.
long engineSecond() {
    return static_cast<long>(static_cast<double>(base::WallClock::nowMs()) / 1000.0);
}

std::string logLine(const char* prefix) {
    return std::string(prefix) + TarvennFile::getInstance()->getRandomUUID() + "_" + std::to_string(engineSecond());
}

bool isUnityInstall() {
    return adsource::AdSourceUtils::getInstance()->getCurrentChannel() == kUnityChannel;
}

bool isGood(const engine::HttpResponse& response) {
    return response.succeeded && response.status == 200;
}

}  // namespace

UnityEventManager* UnityEventManager::GetUnityEventManager() {
    if (!s_instance) s_instance = new UnityEventManager;
    return s_instance;
}

UnityEventManager::UnityEventManager() {
    const std::string host = TarvennAppConfig::getInstance()->getServiceAddress("unity_ads");
    _baseUrl = host.empty() ? std::string() : host + "/v1/events?";
    _campaignId = settings().getStringForKey(kCampaignIdKey);
    _gamerId = settings().getStringForKey(kGamerIdKey);
    _gameId = settings().getStringForKey(kGameIdKey);
    _revenueSum = settings().getFloatForKey(kRevenueSumKey, 0);
    _rollUpSecond = settings().getSecondsForKey(kRollUpKey);
    readUnityEventRecordSession();
    readUnityEventRecordAdRevenue();
}

void UnityEventManager::UnityS2SSendLog(const std::string& /*text*/) {}

void UnityEventManager::SaveActData(const std::string& campaignId, const std::string& gamerId,
                                    const std::string& gameId) {
    _campaignId = campaignId;
    _gamerId = gamerId;
    _gameId = gameId;
    settings().setStringForKey(kCampaignIdKey, campaignId);
    settings().setStringForKey(kGamerIdKey, gamerId);
    settings().setStringForKey(kGameIdKey, gameId);
}

SessionEvent_st UnityEventManager::_sessionEvent(long second) const {
    return {.advertisingId = IDFATool::getInstance()->getIDFAForUnity(),
            .platform = kPlatform,
            .storeId = TarvennPlatform::getPackageName(),
            .eventSecond = second,
            .installSecond = settings().getSecondsForKey(kInstallTimeKey)};
}

void UnityEventManager::SendSessionEventByAuto() {
    if (IDFATool::getInstance()->getIDFAForUnity().empty()) {
        UnityS2SSendLog(logLine("SendSessionEvent_ParaIDFAError_"));
        return;
    }
    const SessionEvent_st event = _sessionEvent(engineSecond());
    setNewEventRecordSession(std::to_string(event.eventSecond));
    SendSessionEvent(&event, nullptr);
}

void UnityEventManager::setNewEventRecordSession(const std::string& second) {
    if (second.empty() || !isUnityInstall()) return;
    _sessionRecords.push_back(second);
    saveUnityEventRecordSession();
}

void UnityEventManager::setNewEventRecordAdRevenue(long second, float revenue) {
    if (second < 1 || !isUnityInstall()) return;
    _revenueRecords[second] = revenue;
    saveUnityEventRecordAdRevenue();
}

std::string UnityEventManager::_head(const std::string& advertisingId, int trackingEnabled, const std::string& platform,
                                     const std::string& storeId) const {
    std::string query;
    // Every value is encoded, so that none can end or extend the query: the three ids come from a server, the
    // advertising id and the store id from the platform.
    if (!advertisingId.empty()) {
        query += (platform == kPlatform ? "aid=" : "ifa=") + UrlEncodeHelper::url_encode(advertisingId) + "&";
    }
    query += "tracking_enabled=" + to_string_unityonly(trackingEnabled) + "&";
    query += "campaign_id=" + UrlEncodeHelper::url_encode(_campaignId) + "&";
    query += "game_id=" + UrlEncodeHelper::url_encode(_gameId) + "&";
    query += "platform=" + UrlEncodeHelper::url_encode(platform) + "&";
    query += "store_id=" + UrlEncodeHelper::url_encode(storeId) + "&";
    return query;
}

std::string UnityEventManager::_tail(long eventSecond, long installSecond, int conversionAttributed) const {
    return "ts=" + to_string_unityonly(eventSecond) + "&install_ts=" + to_string_unityonly(installSecond) +
           "&was_conversion_attributed=" + to_string_unityonly(conversionAttributed) +
           "&gamer_id=" + UrlEncodeHelper::url_encode(_gamerId);
}

std::string UnityEventManager::FormatSessionUrl(const SessionEvent_st* event) const {
    return _baseUrl + _head(event->advertisingId, event->trackingEnabled, event->platform, event->storeId) +
           "event=session&" + _tail(event->eventSecond, event->installSecond, event->conversionAttributed);
}

std::string UnityEventManager::FormatAdRevenueUrl(const PurchaseEvent_st* event) const {
    return _baseUrl + _head(event->advertisingId, event->trackingEnabled, event->platform, event->storeId) +
           "event=ad_revenue&value=" + to_string_with_precision(event->revenue, kRevenuePrecision) +
           "&currency=" + UrlEncodeHelper::url_encode(event->currency) + "&" +
           _tail(event->eventSecond, event->installSecond, event->conversionAttributed);
}

void UnityEventManager::SendSessionEvent(const SessionEvent_st* event, void* /*userData*/) {
    const long now = engineSecond();
    UnityS2SSendLog(logLine("SendSessionEvent_Start_"));
    if (!_hasIds()) {
        UnityS2SSendLog(logLine("SendSessionEvent_ParaIDError_"));
        return;
    }
    if (!event) {
        UnityS2SSendLog(logLine("SendSessionEvent_ParaEventError_"));
        return;
    }
    const std::string second = std::to_string(event->eventSecond);
    _sessionInFlight.push_back(second);
    // With no host the request is never sent, and fails like any other.
    const std::string url = _baseUrl.empty() ? std::string() : FormatSessionUrl(event);
    engine::HttpClient::getInstance()->send({.url = url}, [this, second, now](const engine::HttpResponse& response) {
        const bool ok = isGood(response);
        UnityS2SSendLog(response.body + logLine(ok ? "SendSessionEvent_OK_" : "SendSessionEvent_Error_") + "_" +
                        second + "_" + std::to_string(now));
        if (ok) deleteRecordAboutSession(second);
        deleteSessionSendingRecord(second);
    });
}

void UnityEventManager::SendAdRevenueEvent(const PurchaseEvent_st* event, void* /*userData*/) {
    const long now = engineSecond();
    UnityS2SSendLog(logLine("SendAdRevenueEvent_Start_"));
    if (!_hasIds()) {
        UnityS2SSendLog(logLine("SendAdRevenueEvent_ParaIDError_"));
        return;
    }
    if (!event) {
        UnityS2SSendLog(logLine("SendAdRevenueEvent_ParaEventError_"));
        return;
    }
    const long second = event->eventSecond;
    const float revenue = event->revenue;
    _revenueInFlight.push_back(second);
    const std::string url = _baseUrl.empty() ? std::string() : FormatAdRevenueUrl(event);
    engine::HttpClient::getInstance()->send(
        {.url = url}, [this, second, revenue, now](const engine::HttpResponse& response) {
            if (isGood(response)) {
                UnityS2SSendLog(response.body + logLine("SendAdRevenueEvent_OK_") + "_" + std::to_string(second) + "_" +
                                to_string_unityonly(revenue) + "_" + std::to_string(now));
                deleteRecordAboutAdRevenue(second);
            } else {
                UnityS2SSendLog(response.body + logLine("SendAdRevenueEvent_Error_") + "_" + std::to_string(second) +
                                "_" + std::to_string(now));
            }
            deleteAdRevenueSendingRecord(second);
        });
}

void UnityEventManager::scanUnityEventLogSend() {
    // Sending may change the list, so go over a copy.
    for (const std::string& record : std::vector(_sessionRecords)) {
        if (std::ranges::find(_sessionInFlight, record) != _sessionInFlight.end()) continue;
        // Every record is its second's own decimal text (see the reader), read here in 64 bits: an int would stop
        // short of a second past 2038.
        const SessionEvent_st event = _sessionEvent(static_cast<long>(base::toInt64(record)));
        if (event.advertisingId.empty()) {
            UnityS2SSendLog(logLine("SendSessionEvent_ParaIDFAError_"));
            continue;
        }
        SendSessionEvent(&event, nullptr);
    }
}

void UnityEventManager::scanUnityEventRevenue() {
    if (!s_instance) return;
    auto* scheduler = engine::Scheduler::getInstance();
    scheduler->unschedule(s_instance, kRevenueTimer);
    scheduler->schedule(
        s_instance, kRevenueTimer, [](float dt) { s_instance->_onRevenueTick(dt); }, kRevenueTickSeconds);
}

void UnityEventManager::_onRevenueTick(float /*dt*/) {
    const int64_t now = TarvennTool::getCurTimeSec();
    if (now - _rollUpSecond >= kRollUpSeconds && _revenueSum > 0) {
        _rollUpSecond = now;
        settings().setSecondsForKey(kRollUpKey, now);
        const float revenue = _revenueSum / 1000;
        _revenueSum = 0;
        settings().setFloatForKey(kRevenueSumKey, 0);
        setNewEventRecordAdRevenue(engineSecond(), revenue);
    }
    if (!_revenueInFlight.empty() || _revenueRecords.empty()) return;
    const auto [second, revenue] = *_revenueRecords.begin();
    const std::string advertisingId = IDFATool::getInstance()->getIDFAForUnity();
    if (advertisingId.empty()) {
        UnityS2SSendLog(logLine("SendAdRevenueEvent_ParaIDFAError_"));
        return;
    }
    const PurchaseEvent_st event{.advertisingId = advertisingId,
                                 .platform = kPlatform,
                                 .storeId = TarvennPlatform::getPackageName(),
                                 .revenue = revenue,
                                 .currency = kCurrency,
                                 .eventSecond = second,
                                 .installSecond = settings().getSecondsForKey(kInstallTimeKey)};
    SendAdRevenueEvent(&event, nullptr);
}

void UnityEventManager::UnityPurchaseEventCountEcpm(float value) {
    _revenueSum += value;
    settings().setFloatForKey(kRevenueSumKey, _revenueSum);
}

void UnityEventManager::readUnityEventRecordSession() {
    _sessionRecords.clear();
    const std::string stored = settings().getStringForKey(kSessionLogKey);
    size_t start = 0;
    while (start < stored.size()) {
        const size_t end = std::min(stored.find('*', start), stored.size());
        std::string record = stored.substr(start, end - start);
        start = end + 1;
        // A record is the decimal text of its second, which the answer deletes by that text: any other would be sent
        // as another second, and never deleted. A second below 1 is none that the clock gave, and would only send a
        // session that never was.
        const int64_t second = base::toInt64(record);
        if (std::to_string(second) != record || second < 1) {
            base::logWarning("A stored Unity session record, \"{}\", is no second, and is dropped", record);
            continue;
        }
        _sessionRecords.push_back(std::move(record));
    }
}

void UnityEventManager::readUnityEventRecordAdRevenue() {
    _revenueRecords.clear();
    const std::string stored = settings().getStringForKey(kRevenueLogKey);
    if (stored.size() > kMaxRevenueLog) return;
    const base::Json records = base::Json::parse(stored);
    for (const base::Json& record : records.asArray()) {
        // A record is written as the second and the revenue: one of any other shape was never written, and a second
        // before 1970 would stay in flight for good once sent, as no answer clears it. Earlier versions wrote the
        // second in 32 bits, wrapped below 0 from 2038 on, which reads as the moment it was.
        const bool shaped = record.asArray().size() >= 2 && record[0].isInteger() && record[1].isNumber();
        const int64_t second = shaped ? base::fromWideStoredSeconds(record[0].asInt64()) : 0;
        if (second < 1) {
            base::logWarning("A stored Unity ad revenue record, {}, is not one that was written, and is dropped",
                             record.dump());
            continue;
        }
        _revenueRecords[second] = record[1].asFloat();
    }
}

void UnityEventManager::saveUnityEventRecordSession() const {
    std::string text;
    for (const std::string& record : _sessionRecords) text += record + "*";
    settings().setStringForKey(kSessionLogKey, text);
}

void UnityEventManager::saveUnityEventRecordAdRevenue() const {
    base::Json::Array records;
    for (const auto& [second, revenue] : _revenueRecords) {
        records.push_back(base::Json::Array{second, static_cast<double>(revenue)});
    }
    settings().setStringForKey(kRevenueLogKey, base::Json(records).dump());
}

void UnityEventManager::deleteRecordAboutSession(const std::string& second) {
    if (second.empty()) return;
    if (const auto found = std::ranges::find(_sessionRecords, second); found != _sessionRecords.end()) {
        _sessionRecords.erase(found);
    }
    saveUnityEventRecordSession();
}

void UnityEventManager::deleteRecordAboutAdRevenue(long second) {
    if (second <= 0) return;
    _revenueRecords.erase(second);
    saveUnityEventRecordAdRevenue();
}

void UnityEventManager::deleteSessionSendingRecord(const std::string& second) {
    if (const auto found = std::ranges::find(_sessionInFlight, second); found != _sessionInFlight.end()) {
        _sessionInFlight.erase(found);
    }
}

void UnityEventManager::deleteAdRevenueSendingRecord(long second) {
    if (second <= 0) return;
    if (const auto found = std::ranges::find(_revenueInFlight, second); found != _revenueInFlight.end()) {
        _revenueInFlight.erase(found);
    }
}
