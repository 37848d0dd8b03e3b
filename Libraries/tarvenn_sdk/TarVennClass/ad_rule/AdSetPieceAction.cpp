/*
 * Turns a JSON "value" array into a fixed list of ad id strings and hands it out for whatever show
 * type is asked. The list is read once at construction; later questions go through the action to
 * its method and get a copy.
 */
#include "tarvenn_sdk/TarVennClass/ad_rule/AdSetPieceAction.h"

#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

namespace ad {

AdSetPieceStandardMethod::AdSetPieceStandardMethod(const base::Json& config) {
    ruleCheck(config.isObject(), "AdSetPieceStandardMethod config error, not object");
    ruleCheck(config["value"].isArray(), "AdSetPieceStandardMethod config error, value is not array");
    initValues(config["value"].asArray());
}

void AdSetPieceStandardMethod::initValues(const std::vector<base::Json>& items) {
    for (const base::Json& item : items) {
        if (item.isNumber()) {
            _values.push_back(std::to_string(item.asInt()));
        } else if (item.isString()) {
            _values.push_back(item.asString());
        } else {
            // Neither a number nor a string: the item is reported and adds no id of its own.
            ruleCheck(false, "AdSetPieceStandardMethod config error, invalid value type");
        }
    }
}

AdSetPieceAction::AdSetPieceAction(const base::Json& config)
    : _method(std::make_shared<AdSetPieceStandardMethod>(config)) {}

AdSetPieceResult AdSetPieceAction::getSetPieceResult(AdShowType showType) const {
    return _method ? _method->getAdSetPieceResult(showType) : AdSetPieceResult{};
}

std::vector<std::string> AdSetPieceAction::getAdIdList(AdShowType showType) const {
    AdSetPieceResult result = getSetPieceResult(showType);
    // An invalid result and a valid but empty one look the same here; `getSetPieceResult()` tells
    // them apart through `valid`.
    return result.valid ? std::move(result.adIdList) : std::vector<std::string>{};
}

}  // namespace ad
