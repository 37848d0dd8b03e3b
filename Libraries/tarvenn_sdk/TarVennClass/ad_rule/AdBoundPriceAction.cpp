#include "tarvenn_sdk/TarVennClass/ad_rule/AdBoundPriceAction.h"

#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

namespace ad {

namespace {

enum TargetKind { kShowTypeTarget = 0, kAdTypeTarget = 1, kAdIdTarget = 2 };

}  // namespace

size_t AdBoundPriceTargetHash::operator()(const AdBoundPriceTarget& target) const {
    return std::hash<std::variant<AdShowType, AdType, std::string>>{}(target.value);
}

AdBoundPriceAction::AdBoundPriceAction(const base::Json& config) {
    _calculateBoundPrice(config);
}

void AdBoundPriceAction::_calculateBoundPrice(const base::Json& config) {
    ruleCheck(config.isArray(), "AdBoundPriceAction config error, bounds is not array");
    for (const base::Json& entry : config.asArray()) {
        const auto method = generateBoundPriceMethod(entry["type"].asString(), entry);
        _processTarget(entry["target"], method);
    }
}

void AdBoundPriceAction::_processTarget(const base::Json& target, const std::shared_ptr<AdBoundPriceMethod>& method) {
    // An entry whose method could not be built adds no target.
    if (!method) return;
    if (target.has("adId")) {
        _bounds[{kAdIdTarget, target["adId"].asString()}] = method;
    } else if (target.has("adType")) {
        _processAdType(target["adType"].asString(), method);
    } else if (target.has("adShowType")) {
        _processAdShowType(target["adShowType"].asString(), method);
    }
}

void AdBoundPriceAction::_processAdType(const std::string& name, const std::shared_ptr<AdBoundPriceMethod>& method) {
    const auto found = adTypeByName.find(name);
    if (ruleCheck(found != adTypeByName.end(), "AdBoundPriceAction config error, invalid adType")) {
        _bounds[{kAdTypeTarget, found->second}] = method;
    }
}

void AdBoundPriceAction::_processAdShowType(const std::string& name,
                                            const std::shared_ptr<AdBoundPriceMethod>& method) {
    const auto found = adShowTypeByName.find(name);
    if (ruleCheck(found != adShowTypeByName.end(), "AdBoundPriceAction config error, invalid adShowType")) {
        _bounds[{kShowTypeTarget, found->second}] = method;
    }
}

float AdBoundPriceAction::getBoundPrice(AdShowType showType, AdType adType, const std::string& adId) const {
    for (const AdBoundPriceTarget& target :
         {AdBoundPriceTarget{kAdIdTarget, adId}, AdBoundPriceTarget{kAdTypeTarget, adType},
          AdBoundPriceTarget{kShowTypeTarget, showType}}) {
        if (const auto found = _bounds.find(target); found != _bounds.end()) return found->second->getBoundPrice();
    }
    return 0;
}

}  // namespace ad
