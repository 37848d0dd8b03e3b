#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"

#include "base/Clock.h"

namespace ad {

AdGlobalData* AdGlobalData::getInstance() {
    // Never torn down: the ad rules read it, also from a background task while the program ends.
    static auto* instance = new AdGlobalData();
    return instance;
}

void AdGlobalData::onGameLaunch() {
    launchTime = base::WallClock::nowSeconds();
}

void AdGlobalData::updateLastInstersitialAdShowTime() {
    lastInterstitialShowMs = base::WallClock::nowMs();
    lastAnyShowMs = lastInterstitialShowMs;
}

void AdGlobalData::updateLastVideoAdShowTime() {
    lastVideoShowMs = base::WallClock::nowMs();
    lastAnyShowMs = lastVideoShowMs;
}

void AdGlobalData::updateLastAnyAdShowTime() {
    lastAnyShowMs = base::WallClock::nowMs();
}

}  // namespace ad
