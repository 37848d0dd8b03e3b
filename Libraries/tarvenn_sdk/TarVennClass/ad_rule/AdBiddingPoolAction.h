#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdBiddingPool.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdBoundPriceMethod.h"

namespace ad {

/// One level of a "BiddingPool" rule: the ad id that may load now, fixed or chosen from the pool by its floor.
class AdBiddingPoolLevel {
public:
    enum AdIdSource { kFixed = 0, kFromPool = 2 };

    AdBiddingPoolLevel(AdType adType, int level, std::shared_ptr<AdBoundPriceMethod> bound, const AdBiddingPool* pool,
                       AdIdSource source, std::string adId);

    /// Recomputes the floor and, for a pool level, the ad id it names.
    void update();

    int getLevel() const { return _level; }
    float getBoundPrice() const { return _boundPrice; }
    const std::string& getAdId() const { return _adId; }

private:
    AdType _adType;
    int _level;
    std::shared_ptr<AdBoundPriceMethod> _bound;
    float _boundPrice;
    const AdBiddingPool* _pool;
    AdIdSource _source;
    std::string _adId;
};

/// A "BiddingPool" rule: per ad type, the only ad ids that may load, and their floors.
class AdBiddingPoolAction {
public:
    /// The pool must outlive the action; the rule engine replaces both together.
    AdBiddingPoolAction(const base::Json& config, const AdBiddingPool* pool);

    /// Refreshes every level and the ad ids they name. The rule engine calls it when it installs the action.
    void update();
    /// True for an ad id of a configured ad type that no level names now.
    bool isBanAdId(AdType adType, const std::string& adId) const;
    /// The floor of the level that names the ad id, as of the last update; 0 for an id no level names.
    float getBoundPrice(AdType adType, const std::string& adId) const;

private:
    void _initBiddingPool(const base::Json& config);

    const AdBiddingPool* _pool;
    std::map<AdType, std::vector<AdBiddingPoolLevel>> _levels;
    std::map<AdType, std::map<std::string, const AdBiddingPoolLevel*>> _index;
    /// The third- and second-cheapest ids of the Meta interstitial pool, whose default prices floor levels 3 and 2.
    std::string _thirdPoolId;
    std::string _secondPoolId;
};

}  // namespace ad
