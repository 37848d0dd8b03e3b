#include "tarvenn_sdk/TarVennClass/ad_rule/AdBiddingPool.h"

#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

namespace ad {

namespace {

constexpr const char* kPoolError = "【ADRule】配置文件bidding_pool字段错误";

}  // namespace

AdBiddingPool::AdBiddingPool(const std::vector<base::Json>& bidding_pool) {
    for (const base::Json& element : bidding_pool) {
        ruleCheck(element["adType"].isString(), "【ADRule】配置文件bidding_pool字段错误, adType字段错误");
        ruleCheck(element["pool"].isObject(), "【ADRule】配置文件bidding_pool字段错误, pool字段错误");
        const auto type = adTypeByName.find(element["adType"].asString());
        if (type == adTypeByName.end()) continue;
        auto& pool = _pools[type->second];
        for (const auto& [adId, price] : element["pool"].asObject()) {
            ruleCheck(price.isNumber(), kPoolError);
            pool[price.asFloat()] = adId;
        }
    }
}

std::string AdBiddingPool::getAdId(AdType adType, float price) const {
    const auto pool = _pools.find(adType);
    if (!ruleCheck(pool != _pools.end(), "【ADRule】配置文件bidding_pool字段需要有对应的广告类型")) return {};
    const auto above = pool->second.upper_bound(price);
    if (!ruleCheck(above != pool->second.begin(), kPoolError)) return {};
    return std::prev(above)->second;
}

std::string AdBiddingPool::getAdIdByLevel(AdType adType, int level) const {
    const auto pool = _pools.find(adType);
    if (pool == _pools.end() || level < 0 || level >= static_cast<int>(pool->second.size())) return {};
    return std::next(pool->second.begin(), level)->second;
}

}  // namespace ad
