#include "tarvenn_sdk/TarVennClass/ad_rule/AdCombinationStrategyAction.h"

#include <algorithm>

#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

namespace ad {

SubStrategyConfig::SubStrategyConfig(const base::Json& config) {
    ruleCheck(config.isObject(), "SubStrategyConfig config error, not object");
    ruleCheck(config["subStrategy"].isString(), "SubStrategyConfig config error, subStrategy is not string");
    subStrategy = config["subStrategy"].asString();
    if (subStrategy == "reduce") {
        if (config["start_layer"].isString()) startLayer = config["start_layer"].asString();
        if (config["step_reduce"].isNumber()) stepReduce = config["step_reduce"].asInt();
        const base::Json& adjustment = config["layer_adjustment"];
        if (adjustment.isObject()) {
            if (adjustment["operation"].isString()) layerAdjustment.operation = adjustment["operation"].asString();
            if (adjustment["value"].isNumber()) layerAdjustment.value = adjustment["value"].asFloat();
        }
    } else if (subStrategy == "binary") {
        if (config["bottom"].isString()) bottom = config["bottom"].asString();
        if (config["top"].isString()) top = config["top"].asString();
    }
}

AdCombinationStrategyAction::AdCombinationStrategyAction(const base::Json& config) {
    parseSubStrategies(config.asArray());
    _config.supportedAdShowTypes = {INTERSTITIAL, VIDEO, BANNER};
}

void AdCombinationStrategyAction::parseSubStrategies(const std::vector<base::Json>& items) {
    for (const base::Json& item : items) _config.subStrategies.emplace_back(item);
}

const CombinationStrategyConfig* AdCombinationStrategyAction::getCombinationStrategyConfig(AdShowType showType) const {
    return isSupported(showType) ? &_config : nullptr;
}

bool AdCombinationStrategyAction::isSupported(AdShowType showType) const {
    return std::ranges::find(_config.supportedAdShowTypes, showType) != _config.supportedAdShowTypes.end();
}

}  // namespace ad
