#pragma once

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"

namespace ad {

/// The adapter of a house-ad unit: the maker's own cross-promotion interstitial, whose creative is a downloaded
/// folder of scene files. Its ad id is the house-ad position. It is ready while that position has a complete creative,
/// and shows it through VuzAdLayerController instead of the Java ad bridge.
class AdAdapterTarvenn : public AdAdapter {
public:
    static constexpr const char* kNoFill = "Tarvenn No Fill";
    static constexpr const char* kShowRefused = "Tarvenn was set not to show";

    /// The ready flag, set by the last preload; load state and expiry play no part.
    bool isReady() override { return _ready; }
    /// Whether house ads are on and the position has a complete creative. May move the position's rotation on to it.
    bool isHasAd();
    /// Answers within the call.
    void preload(AdPreloadListener* listener) override;
    void show(AdIntersitialShowListener* listener) override;

private:
    friend AdAdapter;
    AdAdapterTarvenn() = default;

    bool _ready = false;
};

}  // namespace ad
