#pragma once

#include <functional>
#include <string>

/// What the application implements for the SDK: ad notices, the consent prompt and the delay before ads start.
class TarvennDelegate {
public:
    virtual ~TarvennDelegate() = default;

    /// A notice from the Java side about the house-ad interstitial.
    virtual void tarvennInterstitialAdCallback(std::string /*text*/) {}
    virtual void tarvennInterstitialAdOpen() {}
    virtual void tarvennInterstitialAdClose() {}
    virtual void bannerFirstShowCallback() {}

    /// Asks the player for consent. The SDK's start-up goes on only when `onAccepted` is called.
    virtual void showGDPRAcceptTip(std::function<void()> onAccepted) {
        if (onAccepted) onAccepted();
    }
    virtual void attAuthorizationCallback(int /*status*/) {}
    virtual bool shouldAutoShowATT() { return true; }

    virtual bool isAdInitDelayed() { return false; }
    virtual float getAdInitDelaySeconds() { return 0; }
};
