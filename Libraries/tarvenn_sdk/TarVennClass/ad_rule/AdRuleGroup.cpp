/*
 * Builds one group from its JSON entry. Name, rule sets and condition are checked through
 * `ruleCheck`, while namespace and priority are optional, and `evaluate()` later asks the
 * condition parsed here.
 */
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRuleGroup.h"

#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

namespace ad {

AdRuleGroup::AdRuleGroup(const base::Json& config) {
    constexpr const char* kRuleSetNotString = "AdRuleGroup config error, ruleSetName is not string";
    ruleCheck(config["name"].isString(), "AdRuleGroup config error, name is not string");
    ruleCheck(config["ruleSets"].isArray(), kRuleSetNotString);
    _name = config["name"].asString();
    // Anything but a string leaves the namespace empty; likewise a priority that is not a number
    // stays 0.
    if (config["namespace"].isString()) _namespace = config["namespace"].asString();
    if (config["priority"].isNumber()) _priority = config["priority"].asInt();
    for (const base::Json& ruleSet : config["ruleSets"].asArray()) {
        ruleCheck(ruleSet.isString(), kRuleSetNotString);
        _ruleSets.push_back(ruleSet.asString());
    }
    ruleCheck(config["condition"].isObject(), "AdRuleGroup config error, condition is not object");
    _condition = parseConfig(config["condition"]);
}

}  // namespace ad
