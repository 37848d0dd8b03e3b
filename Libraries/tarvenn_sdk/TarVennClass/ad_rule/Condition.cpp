/*
 * Turns the JSON condition object of a rule into a tree of Condition objects and holds the logic
 * shared by its nodes. parseConfig() looks at "type": "and" and "or" recurse into a
 * CompositeCondition, and other names go through a registry that constructs the matching leaf.
 * Later, evaluate() on the root walks down the tree, and leaves settle their result through
 * compare(). A bad configuration is reported through ruleCheck() and still yields a usable node.
 */
#include "tarvenn_sdk/TarVennClass/ad_rule/Condition.h"

#include <functional>
#include <unordered_map>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/RuleConditions.h"

namespace TarvennSDK {

// The lookup is case-sensitive, so "ge" is not found and the leaf that reads it keeps its default
// operator.
const std::map<std::string, OperatorType> operatorTypeByName = {
    {"EQ", EQ},
    {"NE", NE},
    {"GT", GT},
    {"GE", GE},
    {"LT", LT},
    {"LE", LE},
    {"IN", IN},
    {"NOTIN", NOTIN},
    {"CONTAINS", CONTAINS},
    {"NOTCONTAINS", NOTCONTAINS},
};

bool CompositeCondition::evaluate() const {
    // Without this line an empty "or" would fall through its loop and return false, while an empty
    // "and" would return true.
    if (_children.empty()) return true;
    switch (_type) {
        case AND:
            for (const auto& child : _children) {
                // Stops at the first failing child, so the later ones are not evaluated and do not
                // query their statistics.
                if (!child->evaluate()) return false;
            }
            return true;
        case OR:
            for (const auto& child : _children) {
                if (child->evaluate()) return true;
            }
            return false;
    }
    return false;
}

// The live value is on the left: with observed 5 and configured 3, GT and NE hold, while LT and EQ
// do not. For doubles, EQ and NE compare exactly, without a tolerance.
template <typename T>
bool compare(OperatorType op, const T& observed, const T& configured) {
    switch (op) {
        case EQ: return observed == configured;
        case NE: return observed != configured;
        case GT: return observed > configured;
        case GE: return observed >= configured;
        case LT: return observed < configured;
        case LE: return observed <= configured;
        // IN, NOTIN, CONTAINS and NOTCONTAINS end here. They pass the reading of the file, so the
        // report comes at evaluation and is repeated each time. The negated ones give false too.
        default: ad::ruleCheck(false, "Unsupported operation for type"); return false;
    }
}

// The template body is visible only in this source file and the header declares these
// instantiations extern, so a leaf comparing another type needs its own line here and in the
// header, or linking fails.
template bool compare<int>(OperatorType, const int&, const int&);
template bool compare<double>(OperatorType, const double&, const double&);

}  // namespace TarvennSDK

namespace ad {

namespace {

using Factory = std::function<std::shared_ptr<TarvennSDK::Condition>(const base::Json&)>;

// Leaf must derive from Condition and be constructible from the JSON object alone.
template <typename Leaf>
Factory factory() {
    return [](const base::Json& config) { return std::make_shared<Leaf>(config); };
}

/// Leaf conditions by the text of their "type".
const std::unordered_map<std::string, Factory>& leafRegistry() {
    // Built on the first call and shared afterwards. A new leaf class can be reached from the rule
    // file only once it has an entry here.
    static const std::unordered_map<std::string, Factory> registry = {
        {"is_new_user", factory<ConditionIsNewUser>()},
        {"inter_show_count", factory<ConditionInterShowCount>()},
        {"video_show_count", factory<ConditionVideoShowCount>()},
        {"inter_first_max", factory<ConditionInterFirstNShowMaxValue>()},
        {"max_level_id", factory<ConditionMaxLevelId>()},
        {"today_ad_show_count", factory<ConditionTodayAdShowCount>()},
        {"session_complete_level_count", factory<ConditionSessionCompleteLevelCount>()},
        {"active_day_count", factory<ConditionActiveDayCount>()},
        {"login_day", factory<ConditionLoginDay>()},
        {"session_count", factory<ConditionSessionCount>()},
        {"last_session_day_interval", factory<ConditionLastSessionDayInterval>()},
        {"time_limit", factory<ConditionTimeLimit>()},
        {"launch_time_interval", factory<ConditionLaunchTimeInterval>()},
        {"play_time_sec", factory<ConditionPlayTimeSec>()},
        {"inter_show_gap", factory<ConditionInterShowGap>()},
        {"video_show_gap", factory<ConditionVideoShowGap>()},
        {"total_login_count", factory<ConditionTotalLoginCount>()},
        {"show_count", factory<ConditionShowCount>()},
        {"ecpm", factory<ConditionEcpm>()},
        {"is_developed_countries", factory<ConditionIsDevelopedCountries>()},
        {"one_of_ecpm", factory<ConditionOneOfEcpm>()},
        {"launch_count", factory<ConditionLaunchCount>()},
        {"today_launch_count", factory<ConditionTodayLaunchCount>()},
        {"last_success", factory<ConditionLastSuccess>()},
        {"launch_request_count", factory<ConditionLaunchRequestCount>()},
        {"launch_show_count", factory<ConditionLaunchShowCount>()},
        {"today_level_complete_count", factory<ConditionTodayLevelCompleteCount>()},
        {"last_foreground_seconds", factory<ConditionLastForegroundSeconds>()},
        {"session_level_complete_count", factory<ConditionSessionLevelCompleteCount>()},
        {"today_session_count", factory<ConditionTodaySessionCount>()},
    };
    return registry;
}

}  // namespace

std::shared_ptr<TarvennSDK::Condition> parseConfig(const base::Json& config) {
    ruleCheck(config.isObject(), "AdRuleGroupCondition config error, not object");
    // Tested before "type" is looked at, so that {} means "no restriction" and is not reported for
    // a missing type.
    if (config.asObject().empty()) return std::make_shared<TarvennSDK::TrueCondition>();

    ruleCheck(config["type"].isString(), "AdRuleGroupCondition config error, type is not string");
    const std::string& type = config["type"].asString();
    if (type == "or" || type == "and") {
        auto composite =
            std::make_shared<TarvennSDK::CompositeCondition>(type == "or" ? TarvennSDK::OR : TarvennSDK::AND);
        // Children keep the order of the file, which decides where evaluation stops. An unknown
        // child type becomes a FalseCondition: it makes an "and" fail, but leaves an "or" to its
        // other children.
        for (const base::Json& item : config["conditions"].asArray()) composite->addCondition(parseConfig(item));
        return composite;
    }
    const auto& registry = leafRegistry();
    if (const auto leaf = registry.find(type); leaf != registry.end()) return leaf->second(config);
    ruleCheck(false, "AdRuleGroupCondition config error, invalid type");
    // A real object instead of null, because CompositeCondition calls its children without a null
    // check.
    return std::make_shared<TarvennSDK::FalseCondition>();
}

}  // namespace ad
