#include "tarvenn_sdk/TarVennClass/ad_rule/AdBiddingPoolAction.h"

#include <algorithm>

#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace ad {

namespace {

constexpr const char* kPoolError = "【ADRule】配置文件bidding_pool字段错误";
constexpr int kThirdLevel = 3;
constexpr int kSecondLevel = 2;

float bidderDefaultEcpm(const std::string& adKey) {
    return AdWorthUtils::getInstance()->getBidderDefaultEcpm(adKey);
}

}  // namespace

AdBiddingPoolLevel::AdBiddingPoolLevel(AdType adType, int level, std::shared_ptr<AdBoundPriceMethod> bound,
                                       const AdBiddingPool* pool, AdIdSource source, std::string adId)
    : _adType(adType),
      _level(level),
      _bound(std::move(bound)),
      _boundPrice(_bound->getBoundPrice()),
      _pool(pool),
      _source(source),
      _adId(std::move(adId)) {}

void AdBiddingPoolLevel::update() {
    _boundPrice = _bound->getBoundPrice();
    if (_source == kFromPool) _adId = _pool->getAdId(_adType, _boundPrice);
}

AdBiddingPoolAction::AdBiddingPoolAction(const base::Json& config, const AdBiddingPool* pool) : _pool(pool) {
    _initBiddingPool(config);
    _thirdPoolId = _pool->getAdIdByLevel(AdType_Interstitial_Facebook_Bid, 2);
    _secondPoolId = _pool->getAdIdByLevel(AdType_Interstitial_Facebook_Bid, 1);
    update();
}

void AdBiddingPoolAction::_initBiddingPool(const base::Json& config) {
    for (const auto& [name, levels] : config.asObject()) {
        ruleCheck(levels.isArray(), kPoolError);
        const auto type = adTypeByName.find(name);
        if (!ruleCheck(type != adTypeByName.end(), "【ADRule】配置文件bidding_pool没有对应的广告类型")) continue;
        const AdType adType = type->second;
        for (const base::Json& level : levels.asArray()) {
            ruleCheck(level["level"].isNumber(), kPoolError);
            std::shared_ptr<AdBoundPriceMethod> bound;
            if (level["bound"].isObject())
                bound = generateBoundPriceMethod(level["bound"]["type"].asString(), level["bound"]);
            // A bound that cannot be built counts as none.
            if (!bound) bound = std::make_shared<FIXBoundPrice>(0);

            auto source = AdBiddingPoolLevel::kFixed;
            std::string adId;
            const std::string& adIdType = level["adid_type"].asString();
            if (adIdType == "fixed") {
                ruleCheck(level["adid"].isString(), kPoolError);
                adId = level["adid"].asString();
            } else if (adIdType == "biddingpool") {
                source = AdBiddingPoolLevel::kFromPool;
                adId = _pool->getAdId(adType, bound->getBoundPrice());
            } else {
                ruleCheck(false, kPoolError);
            }
            _levels[adType].emplace_back(adType, level["level"].asInt(), bound, _pool, source, adId);
        }
    }
}

void AdBiddingPoolAction::update() {
    _index.clear();
    for (auto& [adType, levels] : _levels) {
        auto& index = _index[adType];
        for (AdBiddingPoolLevel& level : levels) {
            level.update();
            index[level.getAdId()] = &level;
        }
    }
}

bool AdBiddingPoolAction::isBanAdId(AdType adType, const std::string& adId) const {
    if (!_levels.contains(adType)) return false;
    const auto index = _index.find(adType);
    return index == _index.end() || !index->second.contains(adId);
}

float AdBiddingPoolAction::getBoundPrice(AdType adType, const std::string& adId) const {
    const auto index = _index.find(adType);
    if (index == _index.end()) return 0;
    const auto level = index->second.find(adId);
    if (level == index->second.end()) return 0;
    const float bound = level->second->getBoundPrice();
    switch (level->second->getLevel()) {
        case kThirdLevel: return std::max(bound, bidderDefaultEcpm(_thirdPoolId));
        case kSecondLevel: return std::max(bound, bidderDefaultEcpm(_secondPoolId));
        default: return bound;
    }
}

}  // namespace ad
