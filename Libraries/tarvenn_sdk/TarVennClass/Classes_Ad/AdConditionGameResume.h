#pragma once

#include "engine/core/Ref.h"

namespace ad {

/// Whether the return to the foreground may show an ad: not after the SDK itself sent the player away (a store page,
/// or an ad that paused the game), and not while a house interstitial covers the game.
class AdConditionGameResume : public engine::Ref {
public:
    static AdConditionGameResume* shared();

    void setOnPauseState(bool onPause) { _onPause = onPause; }
    bool getOnPauseState() const { return _onPause; }
    void pauseBySDK() { _pausedBySdk = true; }
    void setCoveredByAd(bool covered) { _coveredByAd = covered; }
    /// Clears the SDK's mark, once the return has consulted it.
    void onResume() { _pausedBySdk = false; }
    bool isResumeCanShow() const { return !_pausedBySdk && !_coveredByAd; }

private:
    AdConditionGameResume() = default;

    bool _pausedBySdk = false;
    bool _coveredByAd = false;
    bool _onPause = false;
};

}  // namespace ad
