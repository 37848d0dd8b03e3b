#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// A way of computing a floor price (eCPM), for bound-price rules and bidding-pool levels.
class AdBoundPriceMethod {
public:
    virtual ~AdBoundPriceMethod() = default;
    virtual float getBoundPrice() = 0;
};

/// Builds the method that `type` names ("ActiveDayFix", "first_max_ratio", "active_day_ratio"); null, after a report,
/// for any other name or a configuration that names no show type.
std::shared_ptr<AdBoundPriceMethod> generateBoundPriceMethod(const std::string& type, const base::Json& config);

/// A floor in steps by the player's active days, refreshed every 30 s. Once a step has qualified the floor never
/// drops back to 0.
class AdActiveDayFixBoundPrice : public AdBoundPriceMethod {
public:
    static constexpr const char* kUpdateKey = "AdActiveDayFixBoundPrice";

    explicit AdActiveDayFixBoundPrice(const base::Json& config);
    ~AdActiveDayFixBoundPrice() override;
    float getBoundPrice() override { return _bound; }

private:
    void _updateBoundPrice();

    std::map<int, float> _bounds;
    float _bound = 0;
};

/// The highest worth among the first shows of a show type ever recorded, times a ratio.
class AdPreMaxShowPriceFixBoundPrice : public AdBoundPriceMethod {
public:
    AdPreMaxShowPriceFixBoundPrice(const base::Json& config, AdShowType showType);
    float getBoundPrice() override;

private:
    AdShowType _showType;
    int _showCount = 0;
    float _ratio = 0;
};

/// The average worth of today's first priced shows of a show type, times a ratio in steps by active days.
class AdActiveDayRatioBoundPrice : public AdBoundPriceMethod {
public:
    static constexpr const char* kUpdateKey = "AdActiveDayRatioBoundPrice";

    AdActiveDayRatioBoundPrice(const base::Json& config, AdShowType showType);
    ~AdActiveDayRatioBoundPrice() override;
    float getBoundPrice() override;

private:
    void _updateBoundPrice();

    AdShowType _showType;
    int _showCount = 0;
    std::map<int, float> _ratios;
    float _ratio = 0;
};

class FIXBoundPrice : public AdBoundPriceMethod {
public:
    explicit FIXBoundPrice(float price) : _price(price) {}
    float getBoundPrice() override { return _price; }

private:
    float _price;
};

}  // namespace ad
