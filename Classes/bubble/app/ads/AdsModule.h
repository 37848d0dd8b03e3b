#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bubble/app/ads/AdsChecker.h"

enum class AdInterstitial { LevelFinish = 0, OnResume = 1 };
enum class AdVideo {
    LevelStartReward = 0,
    AddLife = 1,
    Shop = 2,
    LevelInAddBalls = 3,
    LevelFailRevival = 4,
    MapAddCoins = 5
};

/// The game's one way to full-screen ads. It asks the checker, and hands the request to the ad layer under the
/// placement's page name. A request that is refused here calls none of its callbacks.
class AdsModule {
public:
    using Callback = std::function<void()>;

    static AdsModule* getInstance();
    /// Chooses the checker of the player's A/B group.
    bool init();

    /// `done` runs whatever the ad layer's result.
    void showInterstitial(AdInterstitial placement, const Callback& done);
    bool hasVideo(AdVideo placement) const;
    /// The callbacks run in a later frame.
    void showVideo(AdVideo placement, const Callback& onSuccess, const Callback& onFailure);
    /// The ad layer preloads by itself.
    void preloadInterstitial(AdInterstitial) {}
    void preloadVideo(AdVideo) {}

    /// Empty for a value that is no placement.
    static std::string getAdInterstitialName(AdInterstitial placement);
    static std::string getAdVideoName(AdVideo placement);

    /// Whether the player has seen enough interstitials today to be told how to remove them.
    bool getShowRemoveAds() const { return _showRemoveAds; }
    void setShowRemoveAds(bool show) { _showRemoveAds = show; }
    /// The levels won or lost in this run.
    int getUserPlayLevels() const { return _userPlayLevels; }
    void addUserPlayLevels() { ++_userPlayLevels; }

    /// Counts a request that goes to the ad layer, in a window of 24 hours from the first.
    void countInterstitial();

private:
    bool _showRemoveAds = false;
    std::unique_ptr<AdsChecker> _checker;
    int _userPlayLevels = 0;
};
