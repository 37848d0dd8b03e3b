#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

namespace ad {

/// When ads were last shown, for the show-gap checks and the ad rules, and when the game was launched.
class AdGlobalData : public engine::Ref {
public:
    static AdGlobalData* getInstance();

    void onGameLaunch();
    /// Each sets its own time and the any-ad time to now.
    void updateLastInstersitialAdShowTime();
    void updateLastVideoAdShowTime();
    void updateLastAnyAdShowTime();

    /// Wall-clock milliseconds; 0 before the first show.
    int64_t lastInterstitialShowMs = 0;
    int64_t lastVideoShowMs = 0;
    int64_t lastAnyShowMs = 0;
    /// Wall-clock seconds; 0 until the ad system starts.
    int64_t launchTime = 0;

private:
    AdGlobalData() = default;
};

}  // namespace ad
