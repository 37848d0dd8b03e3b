#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// Interchangeable ad ids of an ad type that differ only in their floor, from the rule file's "bidding_pool".
class AdBiddingPool {
public:
    AdBiddingPool() = default;
    explicit AdBiddingPool(const std::vector<base::Json>& bidding_pool);

    /// The ad id of the highest pool price at or below `price`; empty, after a report, when there is none.
    std::string getAdId(AdType adType, float price) const;
    /// The ad id at that position (from 0) in ascending price order; empty when there is none.
    std::string getAdIdByLevel(AdType adType, int level) const;

private:
    /// One ad id per price; a later one of the same price replaces it.
    std::map<AdType, std::map<float, std::string>> _pools;
};

}  // namespace ad
