#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdBoundPriceMethod.h"

namespace ad {

/// What a bound-price entry applies to: a show type (kind 0), an ad type (1) or an ad id (2).
struct AdBoundPriceTarget {
    int kind = 0;
    std::variant<AdShowType, AdType, std::string> value;

    bool operator==(const AdBoundPriceTarget&) const = default;
};

struct AdBoundPriceTargetHash {
    size_t operator()(const AdBoundPriceTarget& target) const;
};

/// A "BoundPrice" rule: floor prices by ad id, ad type or show type, the most specific one deciding.
class AdBoundPriceAction {
public:
    explicit AdBoundPriceAction(const base::Json& config);

    /// 0 when nothing names the unit.
    float getBoundPrice(AdShowType showType, AdType adType, const std::string& adId) const;

private:
    void _calculateBoundPrice(const base::Json& config);
    void _processTarget(const base::Json& target, const std::shared_ptr<AdBoundPriceMethod>& method);
    void _processAdType(const std::string& name, const std::shared_ptr<AdBoundPriceMethod>& method);
    void _processAdShowType(const std::string& name, const std::shared_ptr<AdBoundPriceMethod>& method);

    std::unordered_map<AdBoundPriceTarget, std::shared_ptr<AdBoundPriceMethod>, AdBoundPriceTargetHash> _bounds;
};

}  // namespace ad
