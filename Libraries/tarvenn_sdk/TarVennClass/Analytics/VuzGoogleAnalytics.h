#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Analytics/AnalyticsEventType.h"

namespace vuzAnalytics {

/// The one entry through which the game, the ads and the SDK report analytics events. Every event passes the send
/// path, which gates it (device blacklist, "sdk_event.json"), counts it, adds the base properties and hands it to the
/// platform's analytics and to the cloud log. Main thread only.
class VuzGoogleAnalytics {
public:
    /// Ordered by key; the send path changes it in place.
    using Properties = base::Json::Object;
    using StringProperties = std::map<std::string, std::string>;

    /// Starts the instance on first use. The start-up sends events of its own, which reach this same instance.
    static VuzGoogleAnalytics* getInstance();
    /// Events are dropped on a device whose id is in the list, once isInAnalyticsBlacklist or the start-up saw it.
    static void addAnalyticsBlacklist(const std::string& deviceId);

    /// The send path. With `checkConfig`, an event whose name is not active in "sdk_event.json" is dropped.
    void addOtherEventInfoAndSend(const std::string& name, ANA_LOG_EVENT_TYPE type, Properties& properties,
                                  bool checkConfig);
    /// The same under the type's own name, checked.
    void addOtherEventInfoAndSend(ANA_LOG_EVENT_TYPE type, Properties& properties);
    /// "ANA_kUnknown" for a type without a name.
    std::string _getEventNameWithEventType(ANA_LOG_EVENT_TYPE type) const;

    /// A general event: type 94, unchecked.
    void onVuzAnalyticsEventNoParam(const std::string& name);
    /// Custom events (type 31), their keys prefixed "vuzctm_". These are unchecked; the underscored ones are checked.
    void onVuzANACustomEvent(const std::string& name, const StringProperties& properties);
    void onVuzANACustomEvent(const std::string& name, Properties properties);
    void _onVuzANACustomEvent(const std::string& name, const StringProperties& properties);
    void _onVuzANACustomEvent(const std::string& name, Properties properties);
    Properties _perprocessCustomEventProperties(const std::string& name, const StringProperties& properties) const;
    Properties _perprocessCustomEventProperties(const std::string& name, Properties properties) const;
    /// Type 140 under the caller's name, unchecked and as given.
    void sendRFcEvent(const std::string& name, Properties properties);

    /// How a level ended; travels as "end_type".
    enum ANA_LEVEL_END_TYPE { kLevelWon = 1, kLevelFailed = 2, kLevelReplayed = 3, kLevelQuit = 4 };
    /// The kind of a show opportunity; travels as "ad_type".
    enum ANA_AD_TYPE { kAdBanner = 1, kAdInterstitial = 2, kAdVideo = 3 };
    using Items = std::map<int, int>;

    // The life of the app and of the user. Their memories are kept before the event is sent, so an event that the
    // send path drops is not repeated later.
    /// Once per install: the registration of a new install, or the update of an older one.
    void _registUser();
    /// Counts the launches of this install.
    void onAppStart();
    void onAppResume();
    /// Reports the foreground seconds since the start-up, the last return or the last pause.
    void onAppPause();
    /// These three report only a change against the value of the last report.
    void onAdWorthCountryGot(const std::string& country);
    void onGotIPAndServerTime(const std::string& ip, int64_t serverTime);
    void onGotUserIDFA(const std::string& idfa);
    void onLevelStart(int level);
    /// `levelTime` in whole seconds; `moves` goes out only for a won level; an extra property replaces one of ours.
    void onLevelEnd(int level, ANA_LEVEL_END_TYPE endType, int levelTime, int moves, const Properties& extra);
    /// A general event with a money value in USD, sent even when its name is not active.
    void onVuzAnalyticsEventPurchase(const std::string& name, float value);
    void _addAdWorthEventArgs(float value, Properties& properties) const;
    /// A test hook: the login-day value event.
    void _sendTestLoginDayWeightWorthEvent();

    // The economy: these only report.
    void getReward(int timing, int level, const Items& items);
    void initPurchase(int sku, int timing, int level);
    void inAppPurchased(int sku, int level, int timing, const Items& items);
    void consume(int sku, int count, int level, const Items& items);
    void PaymentAction(int shopId, int timing, int action, int error);

    // Ads.
    void onAdShouldShow(ANA_AD_TYPE type, const std::string& timing, int level);
    void onInternetOKShouldShowAd(const std::string& placement);
    /// A displayed ad with its price and the ad flow that led to it, which is then forgotten. `adType` is an
    /// `ad::AdType`; counts the show whether or not the event goes out.
    void onAdShow(const std::string& adId, float ecpm, int adType, const std::string& adPlatform,
                  const std::string& timing, const std::string& networkInfo);
    /// The custom event "AdShowFail"; `showType` is an `ad::AdShowType`. The show type's ad flow stays in its log.
    void onAdShowFailed(int showType, const std::string& failType);
    /// The end of a preload pass, with the ad-value country.
    void onAdRequestEnd(const StringProperties& info);
    void onAdClicked(const std::string& adId);
    /// The caller's map itself is sent: what the send path changes stays changed there.
    void onGoogbigRequest(Properties& properties);
    void onGoogbigResponse(Properties& properties);
    void onAdSourceGot(const std::string& api, const std::string& channel, const std::string& subChannelFrom,
                       const std::string& subChannelCreative, const std::string& country, float price,
                       const std::string& campaignId, const std::string& deepLink);
    /// The house ads; `type` is read as the number it begins with.
    void onGetInternalAdConfig(const std::string& type, const std::string& adId);
    void onDownloadInternalAd(const std::string& type, const std::string& adId);
    void onMapInternalAdShow(const std::string& adId);
    void onLevelOverInternalAdTableShow(const std::string& adId);
    void onInternalAdInterstitialShow(const std::string& type, const std::string& adId, int result);
    void onBannerShowOrRefresh(const std::string& adId, float ecpm, int showingTime, int showingOldTime,
                               int showingNowTime);
    void onFacebookBannerBid(int oldTime, int lastLevelTime);

    void isInAnalyticsBlacklist(const std::string& deviceId);
    void setPrice(float price) { _price = price; }
    float getPrice() const { return _price; }

private:
    VuzGoogleAnalytics() = default;
    void _init();
    /// "flow_0".. of the show type's ad-flow log; `clear` empties the log after reading.
    static void _makeAdFlowInfo(int showType, Properties& properties, bool clear);
    /// "other_idx": the show type's preload counts, or "__" and the ad session without a preloader.
    static void _makeRequestIdxInfo(int showType, Properties& properties);

    /// Events of this install that passed the gates; stored under "ana20201231_logindex".
    int32_t _logIndex = 0;
    /// Ad shows; stored with every event that passes the gates.
    int32_t _adLogIndex = 0;
    float _price = 0;
    /// Milliseconds since the epoch at which this foreground session began.
    int64_t _resumeTimeMs = 0;
    std::string _savedUserIdfa;
    bool _isInBlacklist = false;
};

}  // namespace vuzAnalytics
