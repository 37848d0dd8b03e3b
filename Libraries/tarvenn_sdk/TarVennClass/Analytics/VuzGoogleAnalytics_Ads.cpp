// The life of an ad as analytics events: opportunities, clicks, server bids, house ads and the install source.
#include <cstdlib>
#include <limits>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace vuzAnalytics {

namespace {

/// Campaign names may be long; the event keeps at most this many bytes of one.
constexpr size_t kMaxSubChannelBytes = 98;
/// Prices and eCPMs travel in thousandths.
constexpr float kPriceScale = 1000.0f;

/// A price in thousandths, scaled in single precision. Prices come from referrers and servers: one beyond the range
/// of int, or not a number, must not make the conversion undefined, so it saturates (NaN gives 0).
int thousandths(float price) {
    return base::truncate(price * kPriceScale);
}

/// The text cut to at most `limit` bytes without splitting a UTF-8 character.
std::string cutUtf8(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    // A continuation byte (10xxxxxx) at the cut means the character began earlier.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

int leadingNumber(const std::string& text) {
    return base::toInt(text);
}

}  // namespace

void VuzGoogleAnalytics::onAdShouldShow(ANA_AD_TYPE type, const std::string& timing, int level) {
    Properties properties{{"ad_type", static_cast<int>(type)}, {"timing", timing}, {"level", level}};
    addOtherEventInfoAndSend(ANA_kAdShouldShow, properties);
}

void VuzGoogleAnalytics::onInternetOKShouldShowAd(const std::string& placement) {
    Properties properties{{"ad_id", placement}};
    addOtherEventInfoAndSend(ANA_kAdShouldShowNetOk, properties);
}

void VuzGoogleAnalytics::_makeAdFlowInfo(int showType, Properties& properties, bool clear) {
    ad::AdFlowLogHandle::share(showType)->getAdFlowInfo(properties, std::numeric_limits<int>::max(), clear);
}

void VuzGoogleAnalytics::_makeRequestIdxInfo(int showType, Properties& properties) {
    const auto type = static_cast<ad::AdShowType>(showType);
    const ad::AdPreloader* preloader =
        type == ad::BANNER || type == ad::INTERSTITIAL || type == ad::VIDEO ? ad::AdPreloader::shared(type) : nullptr;
    properties["other_idx"] =
        preloader ? preloader->getOtherIdx() : "__" + std::to_string(ad::StrategyConfigUtils::currentSession());
}

void VuzGoogleAnalytics::onAdShow(const std::string& adId, float ecpm, int adType, const std::string& adPlatform,
                                  const std::string& timing, const std::string& networkInfo) {
    Properties properties{
        {"ad_id", adId},
        {"ecpm", thousandths(ecpm)},
        {"ad_type", adType},
        {"ad_platform", adPlatform},
        {"timing", timing},
        {"network_info", networkInfo},
        // The show was recorded before this call, so its own day counts.
        {"ad_show_days", std::to_string(TarvennAdStatistics::getInstance()->queryAdShowDays())},
    };
    base::addToCount(_adLogIndex, 1, "analytics ad shows");
    // The flow that led to this show is reported once.
    _makeAdFlowInfo(ad::getAdShowTypeByAdType(static_cast<ad::AdType>(adType)), properties, true);
    addOtherEventInfoAndSend(ANA_kAdShow, properties);
}

void VuzGoogleAnalytics::onAdShowFailed(int showType, const std::string& failType) {
    const auto type = static_cast<ad::AdShowType>(showType);
    Properties properties{{"ad_show_type", ad::getAdshowTypeString(type)},
                          {"fail_type", failType},
                          {"session_changed", ad::StrategyConfigUtils::getInstance()->_isNewSession.load()}};
    _makeRequestIdxInfo(showType, properties);
    // The entries stay for the show type's next event.
    _makeAdFlowInfo(showType, properties, false);
    _onVuzANACustomEvent("AdShowFail", std::move(properties));
}

void VuzGoogleAnalytics::onAdRequestEnd(const StringProperties& info) {
    Properties properties;
    for (const auto& [key, value] : info) properties[key] = value;
    properties["country"] = ad::AdWorthUtils::getInstance()->getCountry();
    addOtherEventInfoAndSend(ANA_kVuzAdRequestEnd, properties);
}

void VuzGoogleAnalytics::onAdClicked(const std::string& adId) {
    Properties properties{{"ad_id", adId}};
    addOtherEventInfoAndSend(ANA_kAdClick, properties);
}

void VuzGoogleAnalytics::onGoogbigRequest(Properties& properties) {
    addOtherEventInfoAndSend(ANA_kGBidVuzServerRequest, properties);
}

void VuzGoogleAnalytics::onGoogbigResponse(Properties& properties) {
    addOtherEventInfoAndSend(ANA_kGBidVuzServerResponse, properties);
}

void VuzGoogleAnalytics::onAdSourceGot(const std::string& api, const std::string& channel,
                                       const std::string& subChannelFrom, const std::string& subChannelCreative,
                                       const std::string& country, float price, const std::string& campaignId,
                                       const std::string& deepLink) {
    Properties properties{
        {"api", api},
        {"channel", channel},
        {"sub_channel_from", cutUtf8(subChannelFrom, kMaxSubChannelBytes)},
        {"sub_channel_creative", subChannelCreative},
        {"country", country},
        {"price", thousandths(price)},
        {"campaign_Id", campaignId},
        {"fb_deeplink", deepLink},
    };
    addOtherEventInfoAndSend(ANA_kAdSourceGot, properties);
}

void VuzGoogleAnalytics::onGetInternalAdConfig(const std::string& type, const std::string& adId) {
    Properties properties{{"type", leadingNumber(type)}, {"ad_id", adId}};
    addOtherEventInfoAndSend(ANA_kInternalAdConfig, properties);
}

void VuzGoogleAnalytics::onDownloadInternalAd(const std::string& type, const std::string& adId) {
    Properties properties{{"type", leadingNumber(type)}, {"ad_id", adId}};
    addOtherEventInfoAndSend(ANA_kInternalAdDownload, properties);
}

void VuzGoogleAnalytics::onMapInternalAdShow(const std::string& adId) {
    Properties properties{{"ad_id", adId}};
    addOtherEventInfoAndSend(ANA_kMapIconShow, properties);
}

void VuzGoogleAnalytics::onLevelOverInternalAdTableShow(const std::string& adId) {
    Properties properties{{"ad_id", adId}};
    addOtherEventInfoAndSend(ANA_kLevelOverIconTableShow, properties);
}

void VuzGoogleAnalytics::onInternalAdInterstitialShow(const std::string& type, const std::string& adId, int result) {
    Properties properties{{"type", leadingNumber(type)}, {"ad_id", adId}, {"result", result}};
    addOtherEventInfoAndSend(ANA_kInternalAdInterstitialShow, properties);
}

void VuzGoogleAnalytics::onBannerShowOrRefresh(const std::string& adId, float ecpm, int showingTime, int showingOldTime,
                                               int showingNowTime) {
    // Unlike the show's, this eCPM is not scaled.
    Properties properties{{"ad_id", adId},
                          {"ecpm", static_cast<double>(ecpm)},
                          {"showing_time", showingTime},
                          {"showing_oldtime", showingOldTime},
                          {"showing_nowtime", showingNowTime}};
    addOtherEventInfoAndSend(ANA_kOnBannerShowOrRefresh, properties);
}

void VuzGoogleAnalytics::onFacebookBannerBid(int oldTime, int lastLevelTime) {
    Properties properties{{"old_time", oldTime}, {"last_lvl_time", lastLevelTime}};
    addOtherEventInfoAndSend(ANA_kOnFacebookBannerBid, properties);
}

}  // namespace vuzAnalytics
