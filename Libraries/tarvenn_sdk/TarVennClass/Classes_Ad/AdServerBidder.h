#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/RequestTiming.h"

namespace ad {

class AdBiddable;

// The macros of the win and loss notice URLs that the bidding server sends.
inline constexpr const char* NOTIFY_AUCTION_PRICE_STR = "${AUCTION_PRICE}";
inline constexpr const char* NOTIFY_AUCTION_LOSS_STR = "${AUCTION_LOSS}";
inline constexpr const char* NOTIFY_AUCTION_MIN_TO_WIN_STR = "${AUCTION_MIN_TO_WIN}";
inline constexpr const char* NOTIFY_PHASE_STR = "${PHASE}";

/// Google's bid type of each show type.
extern const std::map<AdShowType, int> kShowType2GbType;

/// A bidder priced by the maker's bidding server rather than by its network's client-side bidding. It gets a bid
/// token from the Java side, turns it into its network's bid point for the server-bid preloader, and takes the entry
/// of the server's answer for its unit: a win gives it a price (and, for Meta and Google, the ad markup and the notice
/// URLs) with which it enters its show type's auction. Main thread only.
class AdServerBidder : public AdBidder {
public:
    using Point = base::Json::Object;
    /// The platform word and the point; an empty point for a token that failed.
    using PointCallback = std::function<void(const std::string& platform, const Point& point)>;

    explicit AdServerBidder(AdAdapter* adapter);

    /// Server bidders never ask their network for a price: the callback never runs.
    void requestPrice(const Callback& callback) override;
    bool isCanRequestPrice() const override { return false; }
    void auctionWin(float price) override;
    void auctionLoss(float price) override;
    /// Loads the ad with the markup of the last win; 30 s without an answer hang the bidder up.
    void preloadAd(AdPreloadListener* listener) override;

    /// Asks for a bid token unless one is pending, a point waits, or the bidder holds a price or an ad. The callback
    /// gets the point, once.
    virtual void generateBidToken(RequestTiming timing, PointCallback callback);
    void gotServerBidToken(const std::string& token);
    void getServerBidTokenFailed();
    /// Applies the server's entry for this unit; true only for a win that was taken.
    bool onGotResponseResult(const base::Json::Object& entry);

    static constexpr float kPreloadTimeout = 30;

    /// Why the latest token was asked for.
    int requestTiming = TIMING_START;
    /// The ad markup of the last win, loaded when the bidder wins its auction.
    std::string bidPayload;
    std::string winNoticeUrl;
    std::string lossNoticeUrl;
    bool isGettingToken = false;
    /// The point is built and waits for the preloader's request.
    bool isServerBidRequesting = false;
    PointCallback pointCallback;

protected:
    bool _isCanGetToken() const;
    /// Asks the Java side for the unit's token; the answer comes through the preloader.
    void _askJavaForToken() const;
    /// Builds the network's point and hands it to the point callback.
    virtual void _packagingPoint(const std::string& token) = 0;
    /// False for an entry that lacks what the win needs: the bidder then stays as it was.
    virtual bool _handleServerAuctionWin(float price, const base::Json::Object& entry) = 0;
    /// The factor by which the entry's price enters the auction; 1 but for Meta.
    virtual double _priceRatio(const base::Json::Object& entry) const;
    virtual void _handleServerAuctionLoss(float price);
    virtual void _handleServerNoFill();
    /// Calls the point callback, if any, once.
    void _deliverPoint(const Point& point);
    /// A GET of the notice URL, whose answer nobody reads; an empty URL sends nothing.
    void _notifySendHttp(const std::string& url) const;
    /// Replaces the first occurrence of `macro` in `text`, if any.
    static void _replaceMacro(std::string& text, const std::string& macro, const std::string& value);
    static std::string _priceText(float price);
    /// Whether the entry has the key with a value of that kind.
    static bool _hasString(const base::Json::Object& entry, const char* key);
    static bool _hasNumber(const base::Json::Object& entry, const char* key);
    /// What a loss notice gives for its reason.
    static constexpr const char* kLossReason = "102";
    /// Whether no bid request was built since the last show of this show type.
    bool _isFirstSendAfterShow() const;

    void _sendTestFirebaseEventAuctionWin() const;
    void _sendTestFirebaseEventAuctionLost(const AdBiddable& winner) const;
};

}  // namespace ad
