#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/RequestTiming.h"

namespace ad {

class AdServerBidder;

/// Runs server-side bidding. Every 20 s, and after each interstitial show or failed show, it asks every server bidder
/// for a bid token; once the last token has answered it posts one bid request with all points to the bidding server
/// ("app.txt" [s2s_bidding]), retries a failed post after 2, 4, 8, 16 and 32 s, hands each entry of the answer to the
/// bidder of its unit and runs the auction of every show type that gained a win. Everything but the post runs on the
/// main thread.
class AdServerBidPreloader : public engine::Ref {
public:
    using Point = base::Json::Object;

    /// The platform key-value store's count of bid requests since install.
    static constexpr const char* kRequestIdxKey = "VuzGoogleBidRequestIdx";
    static constexpr const char* kRetryKey = "Vuz_ServerBidRetryRequestScheduler";
    static constexpr float kRequestInterval = 20;
    static constexpr float kFirstRetryDelay = 2;
    /// A failure after the retry at this delay gives the request up.
    static constexpr float kLastRetryDelay = 32;
    static constexpr int kApiVersion = 301;

    static AdServerBidPreloader* getInstance();
    ~AdServerBidPreloader() override;

    /// The end of the ad system's start-up: starts the 20 s cycle and a first token cycle.
    void startRequest();
    /// Retains the bidder under its unit id, in place of one kept before.
    void addAdServerBidder(AdServerBidder* bidder);
    /// An interstitial restarts the cycle at once; banners and videos only reset their count.
    void notifyAdShow(AdShowType showType);
    void notifyAdShowFailed(AdShowType showType);
    // The Java side's token answers, on the main thread. A unit with no server bidder is ignored.
    void nativeOnGotQueryInfo(const std::string& unitId, const std::string& token);
    void nativeOnGotQueryInfoFailed(const std::string& unitId);
    /// No bid request was built since the show type's last show.
    bool isFirstSendAfterShowAd(AdShowType showType) const;
    /// Every bidder's point callback. Once no token is pending the request goes out.
    void addPointToArray(const std::string& platform, const Point& point);

    void _resetRequestScheduler();
    void _stopRequestScheduler();
    void _setRequestScheduler(RequestTiming timing);
    void _schedulerCallback(float);
    void _onAdShowResetRequestIdx(AdShowType showType);
    void _init();
    static AdShowType _getAdShowTypeFromGoogleBidType(int gbType);

    std::vector<base::Json> googlePoints;
    std::vector<base::Json> metaPoints;
    std::vector<base::Json> amazonPoints;
    std::map<std::string, engine::RefPtr<AdServerBidder>> serverBidders;
    int requestIndex = 0;
    int sessionRequestCount = 0;
    float retryDelay = kFirstRetryDelay;
    bool isRequesting = false;
    int bannerRequestsSinceShow = 0;
    int interRequestsSinceShow = 0;
    int videoRequestsSinceShow = 0;
    /// The first Meta token after launch, sent as the request's buyer id.
    std::string metaBuyerUid;

private:
    AdServerBidPreloader();

    void _generateBidToken(RequestTiming timing);
    void _request();
    Point _packagingVuzServerRequestParams();
    Point _packageFacebookPoints() const;
    void _postRequest(const std::string& path, const std::string& body, int index);
    void _sendBidRequestEvent();
    void _addRequestIdx();
    /// The number of the request last built.
    int _lastRequestIndex() const;
    void _onRequestCompleted(bool hasResponse, int status, std::string& responseBody, const std::string& path,
                             const std::string& body, long sendTime, int index);
    void _biddingResponseSuccess(long& elapsed, long status, std::string& body);
    void _sendBidResponseEvent(long status, long elapsed, long resultsCount);
    std::set<AdShowType> _parseVuzServerResponse(const std::vector<base::Json>& results);
    void _startAuction(const std::set<AdShowType>& showTypes);
    void _biddingResponseError(const std::string& path, const std::string& body, int index);
    void _retrySendRequest(const std::string& path, const std::string& body, int index);
    void _changeServerBidsRequestingState();
    bool _isAllGetTokenFinished() const;
    /// The check value of a request: the MD5 of the configured pattern, the user id and the time stamp.
    static std::string _validation(const std::string& userId, int64_t timestamp);

    /// Held by the worker while it hands a response over.
    std::mutex responseMutex;
};

/// Walks the text in pieces for the debug log; writes nothing in this build.
void printLongString(const std::string& text, unsigned long pieceLength);

}  // namespace ad
