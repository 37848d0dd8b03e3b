/*
 * Gathers bid tokens, sends them as one request and turns the answer into auctions. A timer tick
 * or an interstitial's show leads to `_generateBidToken`; the bidders' answers come back through
 * `addPointToArray`, which goes on to build and post the request when no token is pending. The
 * post's result is handed back to the main thread, where `_onRequestCompleted` either retries or
 * passes the entries to their bidders. `isRequesting` stays set from the first post through the
 * last retry and holds off new tokens and requests meanwhile.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"

#include <httplib.h>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AsyncPost.h"
#include "tarvenn_sdk/TarVennClass/Conversion/IDFATool.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {

namespace {

using Json = base::Json;

engine::Scheduler* scheduler() {
    return engine::Scheduler::getInstance();
}

int64_t nowSeconds() {
    return base::WallClock::nowSeconds();
}

/// A unit that is loading or holds a loaded ad keeps what it has: the answer does not touch it.
bool _isBidderAndAdapterReady(const AdServerBidder* bidder) {
    // Judged by the bidder's state alone; the adapter is not looked at. A bidder in another state,
    // such as one still holding an unused price, may take a new answer.
    return bidder->state != PRELOADING_AD && bidder->state != AD_READY;
}

/// A full-screen ad of the bidder's unit is on screen.
bool _checkAdapterShowing(const AdServerBidder* bidder) {
    // The adapter is tested first, since a bidder may have none. Banners are left out, so a banner
    // on screen does not hold back a new auction for its show type.
    return bidder->adapter && bidder->adapter->state == kAdapterShowing && bidder->getAdShowType() != BANNER;
}

/// The best loaded price of a show type and its platform word; 0 and empty while the show type has no preloader.
std::pair<float, std::string> nowMaxPrice(AdShowType showType) {
    const AdPreloader* preloader = AdPreloader::shared(showType);
    return preloader ? preloader->getNowMaxPriceAd() : std::pair<float, std::string>{0.0f, ""};
}

}  // namespace

AdServerBidPreloader* AdServerBidPreloader::getInstance() {
    static engine::RefPtr<AdServerBidPreloader> instance =
        engine::RefPtr<AdServerBidPreloader>::adopt(new AdServerBidPreloader());
    return instance.get();
}

AdServerBidPreloader::AdServerBidPreloader() {
    _init();
}

AdServerBidPreloader::~AdServerBidPreloader() {
    scheduler()->unscheduleAll(this);
}

void AdServerBidPreloader::_init() {
    requestIndex = base::storedCount(TarvennPlatform::getIntForKey(kRequestIdxKey, 0),
                                     "the server bidding's stored request number");
}

void AdServerBidPreloader::startRequest() {
    _resetRequestScheduler();
    _generateBidToken(TIMING_START);
}

void AdServerBidPreloader::addAdServerBidder(AdServerBidder* bidder) {
    // The unit id comes from the adapter, so a bidder without one has no key to be kept under and
    // is ignored.
    if (!bidder || !bidder->adapter) return;
    serverBidders[bidder->adapter->adId] = bidder;
}

void AdServerBidPreloader::notifyAdShow(AdShowType showType) {
    // The count is cleared before tokens are asked for, so the points of the new cycle are packed
    // while it is 0. A failed show does the same.
    _onAdShowResetRequestIdx(showType);
    if (showType == INTERSTITIAL) _setRequestScheduler(TIMING_INTERSTITIAL_SHOWN);
}

void AdServerBidPreloader::notifyAdShowFailed(AdShowType showType) {
    _onAdShowResetRequestIdx(showType);
    if (showType == INTERSTITIAL) _setRequestScheduler(TIMING_INTERSTITIAL_SHOW_FAILED);
}

void AdServerBidPreloader::_onAdShowResetRequestIdx(AdShowType showType) {
    switch (showType) {
        case BANNER: bannerRequestsSinceShow = 0; break;
        case INTERSTITIAL: interRequestsSinceShow = 0; break;
        case VIDEO: videoRequestsSinceShow = 0; break;
        default: break;
    }
}

// The counts start at 0 with each launch, so this also holds before the first request of a launch,
// when nothing has been shown yet.
bool AdServerBidPreloader::isFirstSendAfterShowAd(AdShowType showType) const {
    switch (showType) {
        case BANNER: return bannerRequestsSinceShow == 0;
        case INTERSTITIAL: return interRequestsSinceShow == 0;
        case VIDEO: return videoRequestsSinceShow == 0;
        default: return false;
    }
}

void AdServerBidPreloader::nativeOnGotQueryInfo(const std::string& unitId, const std::string& token) {
    const auto found = serverBidders.find(unitId);
    if (found != serverBidders.end()) found->second->gotServerBidToken(token);
}

void AdServerBidPreloader::nativeOnGotQueryInfoFailed(const std::string& unitId) {
    const auto found = serverBidders.find(unitId);
    if (found != serverBidders.end()) found->second->getServerBidTokenFailed();
}

AdShowType AdServerBidPreloader::_getAdShowTypeFromGoogleBidType(int gbType) {
    switch (gbType) {
        case 1: return INTERSTITIAL;
        case 3: return VIDEO;
        case 4: return BANNER;
        default: return Unknown;
    }
}

void AdServerBidPreloader::_resetRequestScheduler() {
    // The running timer is dropped first, so the next tick is a full 20 s away, whatever was left
    // of the old interval.
    _stopRequestScheduler();
    scheduler()->schedule(this, &AdServerBidPreloader::_schedulerCallback,
                          engine::Scheduler::Timing{.interval = kRequestInterval});
}

void AdServerBidPreloader::_stopRequestScheduler() {
    scheduler()->unschedule(this, &AdServerBidPreloader::_schedulerCallback);
}

void AdServerBidPreloader::_setRequestScheduler(RequestTiming timing) {
    _resetRequestScheduler();
    _generateBidToken(timing);
}

void AdServerBidPreloader::_schedulerCallback(float) {
    _generateBidToken(TIMING_SCHEDULED);
}

void AdServerBidPreloader::_generateBidToken(RequestTiming timing) {
    // A tick that falls into a running request or its retries is dropped, not queued; a later tick
    // or interstitial show asks again.
    if (!TarvennPlatform::isNetworkAvailable() || isRequesting) return;
    // A bidder's answer may come while this walks the list, so the list is copied first.
    const auto bidders = serverBidders;
    for (const auto& [unitId, bidder] : bidders) {
        AdAdapter* adapter = bidder->adapter;
        // The rules are asked unit by unit, so a stopped unit does not keep the others from
        // bidding. A bidder without an adapter skips the rules and is asked.
        if (adapter && AdRule::getInstance()->stopPreload(bidder->getAdShowType(), adapter->adType, unitId)) continue;
        bidder->generateBidToken(
            timing, [this](const std::string& platform, const Point& point) { addPointToArray(platform, point); });
    }
}

bool AdServerBidPreloader::_isAllGetTokenFinished() const {
    for (const auto& [unitId, bidder] : serverBidders) {
        if (bidder->isGettingToken) return false;
    }
    return true;
}

void AdServerBidPreloader::_changeServerBidsRequestingState() {
    for (const auto& [unitId, bidder] : serverBidders) bidder->isServerBidRequesting = false;
}

void AdServerBidPreloader::addPointToArray(const std::string& platform, const Point& point) {
    // An empty point, or one of another platform, adds nothing but still reaches the check below,
    // so it can be the answer that sets the request off.
    if (!point.empty()) {
        if (platform == "admob") {
            googlePoints.emplace_back(point);
        } else if (platform == "facebook") {
            metaPoints.emplace_back(point);
        } else if (platform == "amazon") {
            amazonPoints.emplace_back(point);
        }
    }
    // With three units pending, the first two answers stop here and the third goes on to
    // `_request`.
    if (!_isAllGetTokenFinished()) return;
    _request();
    _changeServerBidsRequestingState();
}

void AdServerBidPreloader::_request() {
    // Returning here leaves the points in their lists, so they go out with a later request.
    if (!TarvennPlatform::isNetworkAvailable() || isRequesting) return;
    auto* config = TarvennAppConfig::getInstance();
    const std::string path = config->getAdmobBidPath() + "/" + config->getFirebaseProjectId();
    // Tested before the body is built, because building it raises the request number: a round
    // without points uses no number up.
    if (googlePoints.empty() && metaPoints.empty() && amazonPoints.empty()) return;
    const Point body = _packagingVuzServerRequestParams();
    retryDelay = kFirstRetryDelay;
    // Building the body has already raised `requestIndex`, so one is taken off again: a body sent
    // with index 7 leaves 8 in the counter, and 7 travels with the post.
    _postRequest(path, Json(body).dump(), _lastRequestIndex());
}

std::string AdServerBidPreloader::_validation(const std::string& userId, int64_t timestamp) {
    const std::string pattern = TarvennAppConfig::getInstance()->getAdmobBidValidationPattern();
    return TarvennTool::getMD5(pattern + userId + std::to_string(timestamp));
}

AdServerBidPreloader::Point AdServerBidPreloader::_packagingVuzServerRequestParams() {
    const std::string userId = TarvennFile::getInstance()->getRandomUUID();
    // Read once for both `timestamp` and `validation`: a second reading could fall into the next
    // second, and the check value would not match the time stamp sent.
    const int64_t timestamp = nowSeconds();
    Point body{
        {"api_version", kApiVersion},
        {"project_id", TarvennAppConfig::getInstance()->getFirebaseProjectId()},
        {"user_id", userId},
        {"bundle", TarvennPlatform::getPackageName()},
        {"bundle_version", std::to_string(TarvennPlatform::getAppVersion())},
        {"user_reg_timestamp", TarvennFile::getInstance()->getFirstLaunchSec()},
        {"timestamp", timestamp},
        {"validation", _validation(userId, timestamp)},
        {"request_index", requestIndex},
        {"timing_type", interRequestsSinceShow},
        {"ua", TarvennPlatform::getHttpUserAgent()},
    };
    const struct {
        AdShowType showType;
        const char* price;
        const char* platform;
    } kPrices[] = {{INTERSTITIAL, "inter_price", "inter_platform"},
                   {VIDEO, "rv_price", "rv_platform"},
                   {BANNER, "banner_price", "banner_platform"}};
    for (const auto& row : kPrices) {
        const auto [price, platform] = nowMaxPrice(row.showType);
        body[row.price] = static_cast<double>(price);
        body[row.platform] = platform;
    }
    // A platform without points is left out of the body instead of being sent as an empty list.
    if (!googlePoints.empty()) body["google_bid_points"] = googlePoints;
    if (!amazonPoints.empty()) body["amazon_bid_points"] = amazonPoints;
    if (!metaPoints.empty()) body["meta_placements"] = _packageFacebookPoints();
    // The body holds its own copies by now; without the clearing, these points would go out again
    // with the next request.
    googlePoints.clear();
    amazonPoints.clear();
    metaPoints.clear();
    // Both calls come after the body has read the counters: the event reports the number just
    // packed, and only then does the number move on.
    _sendBidRequestEvent();
    _addRequestIdx();
    return body;
}

// One buyer id serves all Meta units of the request. It is set by the time a point exists, as a
// Meta unit stores its token there before delivering.
AdServerBidPreloader::Point AdServerBidPreloader::_packageFacebookPoints() const {
    return {
        {"app_id", AdConfig::_facebookAppId},
        {"ifa", IDFATool::getInstance()->getIDFAForUnity()},
        {"coppa", 0},
        {"dnt", 0},
        {"buyer_uid", metaBuyerUid},
        {"placement_info", metaPoints},
    };
}

void AdServerBidPreloader::_sendBidRequestEvent() {
    // The key texts are the receiver's.
    vuzAnalytics::VuzGoogleAnalytics::Properties properties{{"requet_index", requestIndex},
                                                            {"requet_session_idx", sessionRequestCount}};
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onGoogbigRequest(properties);
}

int AdServerBidPreloader::_lastRequestIndex() const {
    return base::addSaturated(requestIndex, -1);
}

void AdServerBidPreloader::_addRequestIdx() {
    // The stored number may be any int: at its end it stays there, and each answer is then taken as the latest.
    base::addToCount(requestIndex, 1, "the server bidding's stored request number");
    ++sessionRequestCount;
    ++bannerRequestsSinceShow;
    ++interRequestsSinceShow;
    ++videoRequestsSinceShow;
    // Saved when the body is built, not when the post succeeds, so a failed request uses its
    // number up too and the next launch carries on after it.
    TarvennPlatform::setIntForKey(kRequestIdxKey, requestIndex);
}

void AdServerBidPreloader::_postRequest(const std::string& path, const std::string& body, int index) {
    const std::string host = TarvennAppConfig::getInstance()->getAdmobBidHost();
    TRASSERT(!host.empty(), "S2S Host为空!");
    // Taken anew for each post, so the elapsed time of a retried request covers the last attempt
    // alone, without the waits before it. It counts in whole seconds.
    const long sendTime = static_cast<long>(base::WallClock::nowSeconds());
    isRequesting = true;
    // The 20 s cycle rests during the post; both the success path and giving up start it again.
    _stopRequestScheduler();
    asyncPost(host, path, body, [this, path, body, sendTime, index](const httplib::Result& result) {
        // On the worker: copy what came and go on on the main thread.
        std::lock_guard lock(responseMutex);
        const bool hasResponse = static_cast<bool>(result);
        const int status = hasResponse ? result->status : 0;
        std::string text = hasResponse ? result->body : std::string();
        scheduler()->post([this, hasResponse, status, text = std::move(text), path, body, sendTime, index]() mutable {
            _onRequestCompleted(hasResponse, status, text, path, body, sendTime, index);
        });
    });
}

void AdServerBidPreloader::_onRequestCompleted(bool hasResponse, int status, std::string& responseBody,
                                               const std::string& path, const std::string& body, long sendTime,
                                               int index) {
    // A newer request was built since.
    if (_lastRequestIndex() != index) return;
    constexpr int kHttpOk = 200;
    // No response at all and any status but 200 take the same retry path, a 204 as much as a 500.
    if (!hasResponse || status != kHttpOk) {
        _biddingResponseError(path, body, index);
        return;
    }
    long elapsed = static_cast<long>(base::WallClock::nowSeconds()) - sendTime;
    _biddingResponseSuccess(elapsed, status, responseBody);
}

void AdServerBidPreloader::_biddingResponseError(const std::string& path, const std::string& body, int index) {
    // When the fifth retry fails, the delay has been doubled from 32 to 64 and the request is
    // given up, after 2 + 4 + 8 + 16 + 32 = 62 s of waiting besides the posts. Its points are not
    // put back; the cycle gathers new ones.
    if (retryDelay > kLastRetryDelay) {
        isRequesting = false;
        _resetRequestScheduler();
        return;
    }
    // The retry takes the delay as it stands when scheduled, so the doubling has to follow: the
    // other way round the first wait would be 4 s.
    _retrySendRequest(path, body, index);
    retryDelay *= 2;
}

void AdServerBidPreloader::_retrySendRequest(const std::string& path, const std::string& body, int index) {
    // The same body again: same index, time stamp and check value.
    scheduler()->schedule(
        this, kRetryKey,
        [this, path, body, index](float) {
            // The timing sets no repeat count, just like the 20 s cycle, so the callback has to
            // unschedule itself or the same body would be posted again at each interval.
            scheduler()->unschedule(this, kRetryKey);
            _postRequest(path, body, index);
        },
        engine::Scheduler::Timing{.interval = retryDelay});
}

void AdServerBidPreloader::_biddingResponseSuccess(long& elapsed, long status, std::string& body) {
    isRequesting = false;
    // The flag and the cycle are restored before the body is parsed, so bidding goes on even when
    // the answer holds no results.
    _resetRequestScheduler();
    const Json answer = Json::parse(body);
    if (!answer.isObject() || !answer.has("results")) {
        _sendBidResponseEvent(status, elapsed, 0);
        return;
    }
    const Json::Array& results = answer["results"].asArray();
    // Counts what the server sent, including entries that are skipped later because their unit is
    // unknown or busy.
    _sendBidResponseEvent(status, elapsed, static_cast<long>(results.size()));
    _startAuction(_parseVuzServerResponse(results));
}

void AdServerBidPreloader::_sendBidResponseEvent(long status, long elapsed, long resultsCount) {
    vuzAnalytics::VuzGoogleAnalytics::Properties properties{
        {"code", status}, {"elapsed", elapsed}, {"results_count", resultsCount}};
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onGoogbigResponse(properties);
}

std::set<AdShowType> AdServerBidPreloader::_parseVuzServerResponse(const std::vector<Json>& results) {
    // A show type whose winning unit is on screen gets no auction, whatever the order of the
    // entries. If one interstitial wins and then a second one that is showing wins too, the type
    // is erased from `won`; if the showing one comes first, `showing` keeps the other from adding
    // it. Only the auction is held back: the bidders have taken their entries by then.
    std::set<AdShowType> won;
    std::set<AdShowType> showing;
    for (const Json& entry : results) {
        if (!entry.isObject() || !entry.has("placement_id")) continue;
        const auto found = serverBidders.find(entry["placement_id"].asString());
        if (found == serverBidders.end()) continue;
        AdServerBidder* bidder = found->second.get();
        if (!_isBidderAndAdapterReady(bidder)) continue;
        if (!bidder->onGotResponseResult(entry.asObject())) continue;
        const AdShowType showType = bidder->getAdShowType();
        if (_checkAdapterShowing(bidder)) {
            showing.insert(showType);
            won.erase(showType);
        } else if (!showing.contains(showType)) {
            won.insert(showType);
        }
    }
    return won;
}

void AdServerBidPreloader::_startAuction(const std::set<AdShowType>& showTypes) {
    // The set holds a show type once, so several wins of one type start a single auction, and only
    // after all entries have been handed out. A show type without an auction is passed over.
    for (AdShowType showType : showTypes) {
        if (AdAuction* auction = AdAuction::shared(showType)) auction->doAuction();
    }
}

void printLongString(const std::string& text, unsigned long pieceLength) {
    // A piece length of 0 would never move `at` forward, and the loop would not end for a
    // non-empty text.
    if (pieceLength == 0) return;
    for (size_t at = 0; at < text.size(); at += pieceLength) {
        // Nothing is logged in this build.
    }
}

}  // namespace ad
