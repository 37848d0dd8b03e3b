#pragma once

#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAd.h"

/// The house ads of one interstitial position, shown in turn: the rotation index names the entry that is shown next.
/// It is not stored, so every launch starts at the first entry.
class TarvennInterstitialAd : public TarvennAd {
public:
    explicit TarvennInterstitialAd(const std::string& placement) : TarvennAd(placement) {}
    TarvennInterstitialAd() = default;

    /// The first complete creative from the rotation index on, which is left on it; null when there is none.
    base::Json getValidAdResData();
    int getCurShowAdIndex() const;
    using TarvennAd::clickAd;
    using TarvennAd::showAd;
    void showAd() { TarvennAd::showAd(getCurShowAdIndex()); }
    void clickAd() { TarvennAd::clickAd(getCurShowAdIndex()); }
    /// Moves on to the next entry, wrapping to the first.
    void closeAd() override;

private:
    int _index = 0;
};
