#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAd.h"

/// The house ads of an icon placement, such as an icon on the level map, offered one after the other.
class TarvennIconAdController {
public:
    static TarvennIconAdController* getInstance();

    /// Makes the placement's list, which asks for its update when a device id is stored.
    void init(const std::string& placement);
    /// Does nothing before `init` or with an empty id.
    void firstRequestAd(const std::string& deviceId);
    /// The next ad with a usable icon, at most one round through the list; -1 as its index when there is none.
    IconScenePathData getNextIconPath();
    base::Json getAdResData();
    TarvennAd* getTarvennAd() const { return _ad.get(); }
    int getCurShowAdIndex() const { return _index; }
    void showAd();
    void clickAd();
    void closeAd() {}

private:
    TarvennIconAdController() = default;

    std::unique_ptr<TarvennAd> _ad;
    /// The lists of earlier `init`s: a house interstitial opened from one may still hold it.
    std::vector<std::unique_ptr<TarvennAd>> _earlier;
    int _index = -1;
};
