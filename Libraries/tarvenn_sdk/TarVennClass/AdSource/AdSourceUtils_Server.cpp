// The requests to the maker's attribution gateway: the server's own attribution, telling it to ignore that for this
// user, and a summary of the stored sources.

#include <fmt/format.h>

#include "base/Clock.h"
#include "base/Strings.h"

#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceData.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceNetStates.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourcePlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Conversion/UnityEventManager.h"
#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace adsource {
namespace {

using base::Json;

constexpr int kRetries = 3;
constexpr int kRetryDelaySec = 5;
constexpr size_t kShortAnswer = 6;
constexpr size_t kLongAnswer = 9;

constexpr const char* kAdvertisingIdKey = "adsource_idfa";
constexpr const char* kRealAdvertisingIdKey = "adsource_idfa_real";
constexpr const char* kServerLoginDateKey = "ReturnServerLoginDate2";
constexpr const char* kInstallTimeKey = "UnityEventsSaveKey_InstallTime";

AdSourceData& data() {
    return *AdSourceData::getInstance();
}
AdSourceNetStates& states() {
    return *AdSourceNetStates::getInstance();
}

std::string setting(const char* key) {
    return engine::UserDefault::getInstance()->getStringForKey(key);
}

std::string dataText(Json::Object object) {
    return "&data=[" + percentEncode(Json(std::move(object)).dump()) + "]&test=1";
}

bool isAccepted(const std::optional<Json>& reply) {
    if (!reply) return false;
    const Json& status = (*reply)["status"];
    return status.isNumber() && status.asDouble() == 1;
}

/// A line for the Unity reporter's log: prefix, the user id of the request, "_" and the time now.
std::string unityLine(const char* prefix, const std::string& userId) {
    return fmt::format("{}{}_{}", prefix, userId, TarvennTool::getCurTimeSec());
}

void unityLog(const std::string& line) {
    UnityEventManager::UnityS2SSendLog(line);
}

double widened(float price) {
    return static_cast<double>(price);
}

}  // namespace

void AdSourceUtils::callS2SApi() {
    if (data().isSourceRequestFinished(FROM_S2S) || !states().isNetNeedSend(ADSOURCE_NET_S2S)) return;
    const std::string advertisingId = setting(kAdvertisingIdKey);
    if (advertisingId.empty()) return;
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onGotUserIDFA(advertisingId);
    const std::string userId = TarvennFile::getInstance()->getRandomUUID();
    const std::string text =
        dataText({{"ia", advertisingId}, {"pn", TarvennPlatform::getPackageName()}, {"ud", userId}});
    unityLog(unityLine("adsourceS2S_RequestStart_", userId));
    data().addAndSaveLog("callS2SApi_start");
    states().onNetStateChanged(ADSOURCE_NET_S2S, ADSOURCE_NET_STATE_SENDING);
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_S2S_CALL, text, [this, userId](std::string reply) { _onS2SAnswer(reply, userId); }, kRetries,
        kRetryDelaySec);
}

void AdSourceUtils::_onS2SAnswer(const std::string& reply, const std::string& userId) {
    const auto json = parseJson(reply);
    if (!isAccepted(json)) {
        states().onNetStateChanged(ADSOURCE_NET_S2S, ADSOURCE_NET_STATE_FAILED);
        unityLog(unityLine("adsourceS2S_Response_Error_", userId));
        return;
    }
    const Json::Array& items = (*json)["data"].asArray();
    if (items.size() != kShortAnswer && items.size() != kLongAnswer) {
        // Left in flight: the server answers this install the same way until the next start.
        unityLog(unityLine("adsourceS2S_Response_JsonLenError_", userId));
        return;
    }
    const bool isLong = items.size() == kLongAnswer;
    const auto item = [&](size_t index) { return items[index].isString() ? items[index].asString() : std::string(); };
    // The long answer has creative, country and price after the two channels; both end with the same four.
    const size_t tail = isLong ? 5 : 2;
    const std::string campaignId = item(tail);
    if (!item(0).empty()) {
        AdSource* record = AdSource::create();
        record->fromType = FROM_S2S;
        record->channel = item(0);
        record->subChannelFrom = item(1);
        record->campaignId = campaignId;
        if (isLong) {
            record->subChannelCreative = item(2);
            record->country = item(3);
            record->price = base::toFloat(item(4));
        }
        receiveAdSource("s2s", record);
    }
    engine::UserDefault::getInstance()->setSecondsForKey(kInstallTimeKey, base::toInt64(item(tail + 3)));
    UnityEventManager::GetUnityEventManager()->SaveActData(campaignId, item(tail + 1), item(tail + 2));
    unityLog(unityLine(isLong ? "adsourceS2S_Response_OKSaveID9_" : "adsourceS2S_Response_OKSaveID6_", userId));
    UnityEventManager::GetUnityEventManager()->SendSessionEventByAuto();
    data().addAndSaveLog("callS2SApi_finish", reply);
    data().setSourceReuestFinished(FROM_S2S);
    states().onNetStateChanged(ADSOURCE_NET_S2S, ADSOURCE_NET_STATE_DONE);
}

void AdSourceUtils::ignoreS2SUser() {
    if (data().isIgnoreS2SRequestSent() || !states().isNetNeedSend(ADSOURCE_NET_IGNORE_S2S)) return;
    if (_currentSource->getPriority() <= AdSource::getPriorityByFromType(FROM_S2S)) return;
    const engine::RefPtr<AdSource> server(data().getSource(FROM_S2S));
    if (server->channel.empty()) return;
    const std::string advertisingId = setting(kAdvertisingIdKey);
    if (advertisingId.empty()) return;
    const std::string text =
        dataText({{"cn", server->channel}, {"ia", advertisingId}, {"pn", TarvennPlatform::getPackageName()}});
    data().addAndSaveLog("ignoreS2SUser_start");
    states().onNetStateChanged(ADSOURCE_NET_IGNORE_S2S, ADSOURCE_NET_STATE_SENDING);
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_S2S_IGNORE, text, [this](std::string reply) { _onIgnoreAnswer(reply); }, kRetries, kRetryDelaySec);
}

void AdSourceUtils::_onIgnoreAnswer(const std::string& reply) {
    data().addAndSaveLog("ignoreS2SUser_finish", reply);
    if (!isAccepted(parseJson(reply))) {
        states().onNetStateChanged(ADSOURCE_NET_IGNORE_S2S, ADSOURCE_NET_STATE_FAILED);
        return;
    }
    data().onIgnoreS2SRequestSent();
    states().onNetStateChanged(ADSOURCE_NET_IGNORE_S2S, ADSOURCE_NET_STATE_DONE);
}

void AdSourceUtils::sendLogs() {
    if (data().isLogSynched()) return;
    if (!states().isNetNeedSend(ADSOURCE_NET_LOGS)) {
        logSendPending = true;
        return;
    }
    const std::string advertisingId = setting(kRealAdvertisingIdKey);
    if (advertisingId.empty()) return;
    // The platform keeps it in 32 bits, wrapped from 2038 on.
    const int64_t loginDate = base::fromStoredSeconds(TarvennPlatform::getLongForKey(kServerLoginDateKey, 0));
    if (loginDate == 0) {
        AdSourcePlatformUtils::requestServerDate();
        return;
    }
    const engine::RefPtr<AdSource> social(data().getSource(FROM_FACEBOOK_API));
    const engine::RefPtr<AdSource> server(data().getSource(FROM_S2S));
    const engine::RefPtr<AdSource> broadcast(data().getSource(FROM_GOOGLE_REFERRER_BROADCAST));
    const engine::RefPtr<AdSource> referrer(data().getSource(FROM_GOOGLE_REFERRER_API));
    const AdSource& current = *_currentSource;
    const auto fourOf = [](const AdSource& s) {
        return Json::Array{s.subChannelFrom, s.subChannelCreative, s.country, widened(s.price)};
    };
    Json::Array items = {loginDate,
                         TarvennFile::getInstance()->getRandomUUID(),
                         advertisingId,
                         current.channel,
                         current.subChannelFrom,
                         current.subChannelCreative,
                         current.country,
                         widened(current.price),
                         "",
                         "",
                         "",
                         ""};
    const auto append = [&](const Json::Array& more) { items.insert(items.end(), more.begin(), more.end()); };
    append(fourOf(*social));
    items.push_back(server->channel);
    append(fourOf(*server));
    append(fourOf(*broadcast));
    append(fourOf(*referrer));
    items.push_back("");
    const std::string text = dataText({{"i", Json(std::move(items))}, {"p", TarvennPlatform::getPackageName()}});
    states().onNetStateChanged(ADSOURCE_NET_LOGS, ADSOURCE_NET_STATE_SENDING);
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_SOURCE_LOG, text, [this](std::string reply) { _onLogsAnswer(reply); }, kRetries, kRetryDelaySec);
}

void AdSourceUtils::_onLogsAnswer(const std::string& reply) {
    if (!isAccepted(parseJson(reply))) {
        states().onNetStateChanged(ADSOURCE_NET_LOGS, ADSOURCE_NET_STATE_FAILED);
        return;
    }
    states().onNetStateChanged(ADSOURCE_NET_LOGS, ADSOURCE_NET_STATE_DONE);
    if (logSendPending) {
        logSendPending = false;
    } else {
        data().setLogSynched(true);
    }
}

}  // namespace adsource
