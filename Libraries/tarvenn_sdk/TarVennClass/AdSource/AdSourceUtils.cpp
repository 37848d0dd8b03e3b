#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"

#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceData.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceNetStates.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourcePlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/AdSource/ReferrerParsers.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Conversion/AdMobEvent.h"
#include "tarvenn_sdk/TarVennClass/Retained/TarvennRetained.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthLogSender.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace adsource {
namespace {

constexpr int kMaxGoogleS2SAttempt = 3;
constexpr const char* kSocialChannel = "facebook";
constexpr const char* kNullAnswer = "null";
/// After this time (2024-12-31 15:59:59 UTC) social-network users are no longer marked for the ad-value events.
constexpr long kSocialUserMarkEnd = 1735660799;
constexpr const char* kSocialUserKey = "Tarvenn_awec_is_facebook_user";

AdSourceData& data() {
    return *AdSourceData::getInstance();
}
AdSourceNetStates& states() {
    return *AdSourceNetStates::getInstance();
}

bool canSend(int from, ADSOURCE_NET_TYPE query) {
    return !data().isSourceRequestFinished(from) && states().isNetNeedSend(query);
}

}  // namespace

AdSourceUtils* AdSourceUtils::getInstance() {
    static auto* instance = new AdSourceUtils;
    return instance;
}

AdSourceUtils::AdSourceUtils() : _currentSource(data().getMaxPrioritySource()) {}

bool AdSourceUtils::_isGateOpen() {
    return TarvennFile::getInstance()->getFirstVersionCode() >=
           TarvennAppConfig::getInstance()->getAdSourceStartAppVersion();
}

void AdSourceUtils::requestAllSource() {
    const int storedPriority = data().getMaxPrioritySource()->getPriority();
    if (!_isGateOpen()) return;
    if (canSend(FROM_FACEBOOK_API, ADSOURCE_NET_FACEBOOK_API)) {
        states().onNetStateChanged(ADSOURCE_NET_FACEBOOK_API, ADSOURCE_NET_STATE_SENDING);
        AdSourcePlatformUtils::callFacebookApi();
    }
    callGoogleS2SAPI();
    callS2SApi();
    if (canSend(FROM_GOOGLE_REFERRER_API, ADSOURCE_NET_GOOGLE_REFERRER_API)) {
        states().onNetStateChanged(ADSOURCE_NET_GOOGLE_REFERRER_API, ADSOURCE_NET_STATE_SENDING);
        AdSourcePlatformUtils::callGoogleReferrerApi();
    }
    if (storedPriority < AdSource::getPriorityByFromType(FROM_GOOGLE_REFERRER_BROADCAST)) {
        AdSourcePlatformUtils::requestGoogleReferrerBroadcast();
    }
    if (storedPriority < AdSource::getPriorityByFromType(FROM_FACEBOOK_CONTENT_PROVIDER)) {
        AdSourcePlatformUtils::callFacebookContentProvider();
    }
}

void AdSourceUtils::callGoogleS2SAPI() {
    const auto* config = TarvennAppConfig::getInstance();
    if (!config->isRequestGoogleS2S() || googleS2SAttempts > kMaxGoogleS2SAttempt) return;
    if (!canSend(FROM_GOOGLE_S2S, ADSOURCE_NET_GOOGLE_S2S)) return;
    const std::string token = config->getGoogleS2SDeviceToken();
    const std::string linkId = config->getGoogleS2SLinkId();
    states().onNetStateChanged(ADSOURCE_NET_GOOGLE_S2S, ADSOURCE_NET_STATE_SENDING);
    SendFirstOpenEvent(token, linkId, [](AdMobResponseEvent* event) { getInstance()->googleS2SAPICallback(event); });
}

void AdSourceUtils::googleS2SAPICallback(const AdMobResponseEvent* event) {
    ++googleS2SAttempts;
    const int result = event ? event->GetResultType() : S2SRESULT_TYPE_FAILED;
    if (result == S2SRESULT_TYPE_ATTRIBUTED) {
        data().setSourceReuestFinished(FROM_GOOGLE_S2S);
        AdSource* record = AdSource::create();
        record->fromType = FROM_GOOGLE_S2S;
        record->channel = event->GetChannel();
        record->subChannelFrom = event->GetSubchannel();
        record->subChannelCreative = event->GetMaterial();
        record->country = event->GetCountry();
        record->price = event->GetPrice();
        receiveAdSource("google_s2s_api", record);
    } else if (result == S2SRESULT_TYPE_NOT_ATTRIBUTED) {
        data().setSourceReuestFinished(FROM_GOOGLE_S2S);
    }
    states().onNetStateChanged(ADSOURCE_NET_GOOGLE_S2S, ADSOURCE_NET_STATE_DONE);
}

AdSource* AdSourceUtils::_referrerRecord(int from, const std::string& channel, const std::string& referrer) {
    AdSource* record = AdSource::create();
    record->fromType = from;
    record->channel = channel;
    if (channel == kSocialChannel) {
        parseFacebookApiReferrer(referrer, record->subChannelFrom, record->subChannelCreative, record->country,
                                 record->price, record->campaignId, record->fbDeeplink);
    }
    return record;
}

void AdSourceUtils::platformCallback_onGoogleReferrerApiGot(const std::string& referrer) {
    states().onNetStateChanged(ADSOURCE_NET_GOOGLE_REFERRER_API, ADSOURCE_NET_STATE_DONE);
    data().setSourceReuestFinished(FROM_GOOGLE_REFERRER_API);
    receiveAdSource("google_ref_api",
                    _referrerRecord(FROM_GOOGLE_REFERRER_API, parseGoogleReferrerApi(referrer), referrer));
}

void AdSourceUtils::platformCallback_onGoogleReferrerBroadcastGot(const std::string& referrer) {
    receiveAdSource("broadcast",
                    _referrerRecord(FROM_GOOGLE_REFERRER_BROADCAST, parseGoogleReferrerBoradcast(referrer), referrer));
}

void AdSourceUtils::platformCallback_onFacebookApiGot(const std::string& text) {
    states().onNetStateChanged(ADSOURCE_NET_FACEBOOK_API, ADSOURCE_NET_STATE_DONE);
    data().setSourceReuestFinished(FROM_FACEBOOK_API);
    if (text.empty() || text == kNullAnswer) return;
    AdSource* record = AdSource::create();
    record->fromType = FROM_FACEBOOK_API;
    record->channel = kSocialChannel;
    parseFacebookApiReferrer(text, record->subChannelFrom, record->subChannelCreative, record->country, record->price,
                             record->campaignId, record->fbDeeplink);
    receiveAdSource("facebook_api", record);
    if (TarvennAppConfig::getInstance()->isTestOpen("log_facebook_event_to_firebase", false) &&
        TarvennTool::getCurTimeSec() <= kSocialUserMarkEnd) {
        engine::UserDefault::getInstance()->setBoolForKey(kSocialUserKey, true);
    }
}

void AdSourceUtils::platformCallback_onFacebookContentProvider(const std::string& campaignId,
                                                               const std::string& subChannelFrom) {
    AdSource* record = AdSource::create();
    record->init(FROM_FACEBOOK_CONTENT_PROVIDER, kSocialChannel, subChannelFrom, "", "", 0, campaignId, "");
    receiveAdSource("facebook_content_provider", record);
}

void AdSourceUtils::platformCallback_adJustCallBack(const std::string& channel, const std::string& subChannelFrom,
                                                    const std::string& subChannelCreative, float price) {
    engine::Scheduler::getInstance()->post([this, channel, subChannelFrom, subChannelCreative, price] {
        receiveAdjustSource(channel, subChannelFrom, subChannelCreative, price);
    });
}

void AdSourceUtils::receiveAdjustSource(const std::string& channel, const std::string& subChannelFrom,
                                        const std::string& subChannelCreative, float price) {
    AdSource* record = AdSource::create();
    record->init(FROM_ADJUST, channel, subChannelFrom, subChannelCreative, "", price, "", "");
    receiveAdSource("adjust_api", record);
}

void AdSourceUtils::receiveAdSource(const std::string& sourceName, AdSource* record) {
    if (!_isGateOpen()) return;
    const engine::RefPtr<AdSource> kept(record);
    data().saveAdSource(*record);
    ad::AdWorthLogSender::getInstance()->onAdSourceGot(sourceName, record->channel, record->subChannelFrom,
                                                       record->subChannelCreative, record->country, record->price, "");
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onAdSourceGot(
        sourceName, record->channel, record->subChannelFrom, record->subChannelCreative, record->country, record->price,
        record->campaignId, record->getProcessedFbDeeplink());
    if (_updateMaxPrioritySource(record)) {
        if (!record->country.empty()) ad::AdWorthUtils::getInstance()->refreshOnCountryChanged(record->country);
        AdSourcePlatformUtils::sendUserRetain();
    }
    ignoreS2SUser();
    data().setLogSynched(false);
    // The retention report goes out again with the new source.
    auto* retained = TarvennRetained::getInstance();
    retained->resetSendDay();
    retained->handSendRequest();
}

bool AdSourceUtils::_isNeedUpdateSource(const AdSource& record, const AdSource& current) {
    return current.fromType == FROM_NONE || current.getPriority() < record.getPriority();
}

bool AdSourceUtils::_updateMaxPrioritySource(AdSource* record) {
    if (!_isNeedUpdateSource(*record, *_currentSource)) return false;
    _currentSource = record;
    data().saveMaxPrioritySource(*record);
    return true;
}

}  // namespace adsource
