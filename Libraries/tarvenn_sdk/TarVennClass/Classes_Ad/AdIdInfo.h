#pragma once

#include <string>

#include "tarvenn_sdk/TarVennClass/ad_rule/AdType.h"

namespace ad {

/// What the ad value registry learns of every configured ad unit id.
struct AdIdInfo {
    std::string adId;
    int showType = 0;
    AdType adType = AdType_Unknown;
    /// The pool name, or the bidder platform.
    std::string platform;
    /// The position in the pool, or the number given for a bidder.
    int priority = 0;
};

}  // namespace ad
