/*
 * Decides whether a unit is barred from loading, by ad id, ad type or show type. The action makes
 * one method for each of these keys that holds an array, and each method fills a set at
 * construction. A question then walks the methods until one says yes.
 */
#include "tarvenn_sdk/TarVennClass/ad_rule/AdStopPreloadAction.h"

#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

namespace ad {

AdBanFixAdIdMethod::AdBanFixAdIdMethod(const base::Json& array) {
    ruleCheck(array.isArray(), "AdBanFixAdIdMethod config error, banAdIds is not array");
    initBanAdIds(array.asArray());
}

void AdBanFixAdIdMethod::initBanAdIds(const std::vector<base::Json>& items) {
    for (const base::Json& item : items) {
        if (ruleCheck(item.isString(), "AdBanFixAdIdMethod config error, adId is not string")) {
            _adIds.insert(item.asString());
        }
    }
}

AdBanFixAdTypeMethod::AdBanFixAdTypeMethod(const base::Json& array) {
    ruleCheck(array.isArray(), "AdBanFixAdTypeMethod config error, banAdTypes is not array");
    initBanAdTypes(array.asArray());
}

void AdBanFixAdTypeMethod::initBanAdTypes(const std::vector<base::Json>& items) {
    for (const base::Json& item : items) {
        const auto found = adTypeByName.find(item.asString());
        // The result guards the insert, because `found->second` must not be read when the lookup
        // gave `end()`.
        if (ruleCheck(found != adTypeByName.end(), "AdBanFixAdTypeMethod config error, invalid ad type")) {
            _adTypes.insert(found->second);
        }
    }
}

AdBanFixAdShowTypeMethod::AdBanFixAdShowTypeMethod(const base::Json& array) {
    ruleCheck(array.isArray(), "AdBanFixAdShowTypeMethod config error, banAdShowTypes is not array");
    initBanAdShowTypes(array.asArray());
}

void AdBanFixAdShowTypeMethod::initBanAdShowTypes(const std::vector<base::Json>& items) {
    for (const base::Json& item : items) {
        // The match is exact: "BANNER" is found, "banner" is reported and left out.
        const auto found = adShowTypeByName.find(item.asString());
        if (ruleCheck(found != adShowTypeByName.end(), "AdBanFixAdShowTypeMethod config error, invalid ad show type")) {
            _showTypes.insert(found->second);
        }
    }
}

AdStopPreloadAction::AdStopPreloadAction(const base::Json& config) {
    // A key that is absent or not an array adds no method, so a rule with none of the three stops
    // nothing.
    if (config["adId"].isArray()) _methods.push_back(std::make_shared<AdBanFixAdIdMethod>(config["adId"]));
    if (config["adType"].isArray()) _methods.push_back(std::make_shared<AdBanFixAdTypeMethod>(config["adType"]));
    if (config["adShowType"].isArray()) {
        _methods.push_back(std::make_shared<AdBanFixAdShowTypeMethod>(config["adShowType"]));
    }
}

bool AdStopPreloadAction::isStopPreload(AdShowType showType, AdType adType, const std::string& adId) const {
    // The bans add up rather than narrow each other: adId ["A"] with adShowType ["BANNER"] stops
    // unit "A" in every show type and every unit asked about as a banner.
    for (const auto& method : _methods) {
        if (method->isStopPreload(showType, adType, adId)) return true;
    }
    return false;
}

}  // namespace ad
