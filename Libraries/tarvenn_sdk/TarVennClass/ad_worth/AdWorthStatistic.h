#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdIdInfo.h"

namespace ad {

/// The three rank bands of the interstitial units: 2 holds the largest priorities, 0 the smallest.
enum AdWorthLevel : int { kWorthLevel0 = 0, kWorthLevel1 = 1, kWorthLevel2 = 2 };

/// The registry of every ad unit of the ad configuration, by ad id, and the questions that join it to the user's show
/// counts and value totals (those of AdWorthDataUtils: running totals, no time window). Main thread only.
class AdWorthStatistic : public engine::Ref {
public:
    using Registry = std::map<std::string, AdIdInfo>;

    static AdWorthStatistic* getInstance();

    void init() { _registry.clear(); }
    /// The ad configuration's reader calls this once per unit; a second record of one id replaces the first.
    void insertValueToMap(const std::string& adId, const AdIdInfo& info) { _registry[adId] = info; }

    std::optional<AdIdInfo> getAdIdInfo(const std::string& adId) const;
    /// -1 for an id not registered.
    int getPriority(const std::string& adId) const;
    /// AdType_Unknown for an id not registered.
    AdType getAdTypeByAdKey(const std::string& adId) const;
    /// 1 among the interstitial units, else 0 among the banners, else 2 among the videos, else 999. With the flag,
    /// house-ad units belong to none.
    int adInterstitialAdWorthType(const std::string& adId, bool exceptHouseAds) const;
    /// 1 or 2 for an interstitial unit in that band, else 0.
    int adInterstitialAdWorthLevel(const std::string& adId) const;
    int adInterstitialShowNum(AdWorthLevel level) const;

    int adShow_All() const;
    float adWorth_All() const;
    int adShow(AdShowType showType) const;
    float adWorth(AdShowType showType) const;
    int adShowExceptTarvenn(AdShowType showType) const;
    int adShow(const std::string& platform) const;
    float adWorth(const std::string& platform) const;
    int adShow(AdShowType showType, const std::string& platform) const;
    float adWorth(AdShowType showType, const std::string& platform) const;
    /// The figures of the unit of highest priority among those of the show type and platform; 0 when there is none.
    int adShow_Max(AdShowType showType, const std::string& platform) const;
    float adWorth_Max(AdShowType showType, const std::string& platform) const;

    /// Per unit: 10000 + base + priority gives its shows, 20000 + base + priority its value in thousandths. The
    /// base is 1000 for "admob", 2000 for "facebook" and "tarvenn", plus 100, 200 or 300 by show type. The server
    /// reads these keys, so Meta and house-ad units of one show type and priority share theirs.
    std::map<int, int> statisticMap() const;
    /// The 24 figures that user statistics and the retention report carry, values in thousandths: the maker's own
    /// ads, the top units, then by network and show type, by show type, and all.
    std::vector<int> reportFigures() const;

private:
    AdWorthStatistic() = default;

    static Registry _filte(const Registry& registry, AdShowType showType);
    static Registry _filteExceptTarvenn(const Registry& registry, AdShowType showType);
    static Registry _filte(const Registry& registry, const std::string& platform);
    static Registry _filte(const Registry& registry, AdShowType showType, AdWorthLevel level);
    /// The first in key order on equal priorities; empty for an empty map.
    static std::string _maxPrioritySdkId(const Registry& registry);
    static int _sumAdShowFromMap(const Registry& registry);
    static float _sumAdWorthFromMap(const Registry& registry);

    Registry _registry;
};

}  // namespace ad
