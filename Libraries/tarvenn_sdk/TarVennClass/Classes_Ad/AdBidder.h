#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdListeners.h"

namespace ad {

class AdAdapter;

enum AdBidderState : int {
    INIT = 1,
    REQUETING_PRICE = 2,
    PRICE_READY = 3,
    AUCTION_WIN = 4,
    AUCTION_LOSS = 5,
    PRELOADING_AD = 6,
    AD_READY = 7,
    PRELOAD_ERROR = 8,
    REQUEST_PRICE_ERROR = 9,
    HANG_UP = 10,
};

/// A bidding participant around one ad adapter: it asks the network for a price for each auction, keeps the quoted
/// prices, tells the network whether it won or lost, preloads its adapter after a win and passes the adapter's load
/// and show events on. A price or load that takes 40 s hangs it up; it recovers 100 s later unless a late answer comes
/// first. The bidder factory keeps every bidder. Main thread only.
class AdBidder : public engine::Ref,
                 public AdPreloadListener,
                 public AdIntersitialShowListener,
                 public AdVideoShowListener,
                 public AdBannerShowListener {
public:
    using Callback = std::function<void()>;

    /// A price or a load not answered within this long hangs the bidder up.
    static constexpr float kHangUpTimeout = 40;
    /// A hung-up bidder returns to INIT this long after the hang-up.
    static constexpr float kRecoveryDelay = 100;

    explicit AdBidder(AdAdapter* adapter);
    ~AdBidder() override;

    /// Starts a price request unless the state forbids one; then the callback never runs.
    virtual void requestPrice(const Callback& callback);
    virtual void auctionWin(float price);
    virtual void auctionLoss(float price);
    virtual void notifyWin();
    /// Tells the network only while a price is at hand.
    virtual void notifyLoss();
    /// A hook for the server bidders.
    virtual void notifyShow() {}
    virtual void preloadAd(AdPreloadListener* listener);
    virtual float getConvertedPrice() const { return convertedPrice; }
    virtual bool isCanRequestPrice() const;

    void showAd(AdIntersitialShowListener* listener);
    void showVideo(AdVideoShowListener* listener);
    void showBanner(AdBannerShowListener* listener);
    /// May expire the adapter, which resets this bidder.
    bool isCanShow();

    long getRequestPriceTime() const;
    AdShowType getAdShowType() const;
    std::string getPlatform() const;
    std::string getStateString() const;
    static std::string stateName(int state);
    /// Meta prices are snapped to the auction's price-floor list.
    void setStatisticPrice(float price);
    void updateAdFlowState(int flowState) const;

    // The Java ad bridge's price answers, on the main thread.
    void nativeCallbackOnPriceReady(float price);
    void nativeCallbackOnPriceError(const std::string& message);
    void nativeCallbackOnGotEncryptCPM(const std::string& pricePoint);

    // What the adapter reports.
    void onLoadSuccess(AdAdapter* adapter) override;
    void onLoadDelay(AdAdapter*) override {}
    void onLoadTimeout(AdAdapter*) override {}
    void onLoadFail(AdAdapter* adapter) override;
    void onExpired(AdAdapter* adapter) override;
    void onBannerAdShown(AdAdapter* adapter) override;
    void onBannerAdShowFailed(std::string reason) override;
    void onBannerAdClicked(AdAdapter* adapter) override;
    void onIntersitialAdShown(AdAdapter* adapter) override;
    void onIntersitialAdShowFailed(std::string reason) override;
    void onIntersitialAdClosed(AdAdapter* adapter) override;
    void onIntersitialAdClicked(AdAdapter* adapter) override;
    void onVideoAdShown(AdAdapter* adapter) override;
    void onVideoAdRewardGot(AdAdapter* adapter) override;
    void onVideoAdRewardCanceled(AdAdapter* adapter) override;
    void onVideoAdClosed(AdAdapter* adapter) override;
    void onVideoAdClicked(AdAdapter* adapter) override;

    /// What the auction takes: the quoted price, or 0 when it was refused, failed or timed out.
    float convertedPrice = 0;
    /// The last quoted price, kept when refused; 0 after a price error and after a show.
    float lastPrice = 0;
    /// The price sent with the win or loss notice.
    float auctionPrice = 0;
    float statisticPrice = 0;
    /// Local-clock seconds at the start of the last price request.
    long requestPriceTime = 0;
    int state = INIT;
    /// Not owned.
    AdAdapter* adapter = nullptr;
    AdPreloadListener* preloadListener = nullptr;
    AdBannerShowListener* bannerShowListener = nullptr;
    AdIntersitialShowListener* intersitialShowListener = nullptr;
    AdVideoShowListener* videoShowListener = nullptr;
    Callback priceCallback;
    /// The last encoded price point received.
    std::string encryptCpm;
    /// A Meta banner bidder while Meta banners do not refresh: its ad is shown only within a level.
    bool onlyWithinLevel = false;

protected:
    /// The custom "RequestTime" event of a preload.
    void _sendRequestTime(bool success) const;
    void _onLoadOutcome(int newState);
    void _recordPriceRequestTime(bool success) const;
    void _callPriceCallback() const;

    /// The end of the preload wait: hangs the bidder up and tells the preload listener. The server bidders arm it
    /// with their own delay.
    void preloadTimeOutCheckCallback(float);

private:
    void _onPriceTimeout(float);
    void _onAfterHangUp(float);
    void _armAfterHangUp();
    void _resetAfterShow(bool clearAuctionPrice);
};

}  // namespace ad
