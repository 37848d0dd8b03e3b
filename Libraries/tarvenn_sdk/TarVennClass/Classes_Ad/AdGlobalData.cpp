#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"

#include "base/Clock.h"

namespace ad {

AdGlobalData* AdGlobalData::getInstance() {
    static engine::RefPtr<AdGlobalData> instance = engine::RefPtr<AdGlobalData>::adopt(new AdGlobalData());
    return instance.get();
}

void AdGlobalData::onGameLaunch() {
    launchTime = static_cast<int>(base::WallClock::nowSeconds());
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
