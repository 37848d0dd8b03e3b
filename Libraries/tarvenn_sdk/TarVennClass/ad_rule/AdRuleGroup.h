#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/Condition.h"

namespace ad {

/// One group of the rule file: within its namespace, the group of highest priority whose condition holds is active,
/// and the rule sets it names answer the ad layer's questions.
class AdRuleGroup {
public:
    explicit AdRuleGroup(const base::Json& config);

    bool evaluate() const { return _condition->evaluate(); }
    const std::string& getName() const { return _name; }
    /// Empty stands for "default".
    const std::string& getNamespace() const { return _namespace; }
    int getPriority() const { return _priority; }
    std::vector<std::string> getRuleSets() const { return _ruleSets; }

private:
    std::string _name;
    std::string _namespace;
    int _priority = 0;
    std::vector<std::string> _ruleSets;
    std::shared_ptr<TarvennSDK::Condition> _condition;
};

}  // namespace ad
