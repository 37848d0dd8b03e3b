#include "tarvenn_sdk/TarVennClass/ad_rule/AdBoundPriceMethod.h"

#include <optional>

#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

namespace ad {

namespace {

constexpr float kUpdateSeconds = 30;

/// Days of the period history on which the player played at least 600 s.
int activeDays() {
    return GameTimeDataMonitor::getInstance()->getActiveLoginDays(false);
}

/// The value of the greatest step at or below today's active days; `current` when none qualifies.
float stepValue(const std::map<int, float>& steps, float current) {
    const int days = activeDays();
    for (const auto& [from, value] : steps) {
        if (from > days) break;
        current = value;
    }
    return current;
}

std::map<int, float> readSteps(const base::Json& steps, const std::string& prefix, const char* valueKey) {
    std::map<int, float> read;
    for (const base::Json& step : steps.asArray()) {
        ruleCheck(step["activeDay"].isNumber(), prefix + " config error, activeDay is not number");
        ruleCheck(step[valueKey].isNumber(), prefix + " config error, " + valueKey + " is not number");
        read[step["activeDay"].asInt()] = step[valueKey].asFloat();
    }
    return read;
}

std::optional<AdShowType> readShowType(const base::Json& config, const std::string& prefix) {
    ruleCheck(config["ad_show_type"].isString(), prefix + " config error, ad_show_type is not string");
    const auto found = adShowTypeByName.find(config["ad_show_type"].asString());
    if (!ruleCheck(found != adShowTypeByName.end(), prefix + " config error, invalid ad_show_type")) return {};
    return found->second;
}

void repeatEvery30s(void* target, const char* key, std::function<void()> update) {
    engine::Scheduler::getInstance()->schedule(
        target, key, [update = std::move(update)](float) { update(); }, kUpdateSeconds);
}

}  // namespace

std::shared_ptr<AdBoundPriceMethod> generateBoundPriceMethod(const std::string& type, const base::Json& config) {
    if (type == "ActiveDayFix") return std::make_shared<AdActiveDayFixBoundPrice>(config);
    if (type == "first_max_ratio") {
        const auto showType = readShowType(config, "AdPreMaxShowPriceFixBoundPrice");
        return showType ? std::make_shared<AdPreMaxShowPriceFixBoundPrice>(config, *showType) : nullptr;
    }
    if (type == "active_day_ratio") {
        const auto showType = readShowType(config, "AdActiveDayRatioBoundPrice");
        return showType ? std::make_shared<AdActiveDayRatioBoundPrice>(config, *showType) : nullptr;
    }
    ruleCheck(false, "AdBoundPriceAction config error, invalid type");
    return nullptr;
}

AdActiveDayFixBoundPrice::AdActiveDayFixBoundPrice(const base::Json& config)
    : _bounds(readSteps(config["value"], "AdActiveDayFixBoundPrice", "bound")) {
    _updateBoundPrice();
    repeatEvery30s(this, kUpdateKey, [this] { _updateBoundPrice(); });
}

AdActiveDayFixBoundPrice::~AdActiveDayFixBoundPrice() {
    engine::Scheduler::getInstance()->unschedule(this, kUpdateKey);
}

void AdActiveDayFixBoundPrice::_updateBoundPrice() {
    _bound = stepValue(_bounds, _bound);
}

AdPreMaxShowPriceFixBoundPrice::AdPreMaxShowPriceFixBoundPrice(const base::Json& config, AdShowType showType)
    : _showType(showType) {
    const std::string prefix = "AdPreMaxShowPriceFixBoundPrice";
    ruleCheck(config["show_count"].isNumber(), prefix + " config error, show_count is not number");
    ruleCheck(config["ratio"].isNumber(), prefix + " config error, ratio is not number");
    _showCount = config["show_count"].asInt();
    _ratio = config["ratio"].asFloat();
}

float AdPreMaxShowPriceFixBoundPrice::getBoundPrice() {
    return TarvennAdStatistics::getInstance()->getMaxPriceOfBeginAdShow(_showType, _showCount) * _ratio;
}

AdActiveDayRatioBoundPrice::AdActiveDayRatioBoundPrice(const base::Json& config, AdShowType showType)
    : _showType(showType) {
    const std::string prefix = "AdActiveDayRatioBoundPrice";
    ruleCheck(config["show_count"].isNumber(), prefix + " config error, show_count is not number");
    _showCount = config["show_count"].asInt();
    _ratios = readSteps(config["value"], prefix, "ratio");
    _updateBoundPrice();
    repeatEvery30s(this, kUpdateKey, [this] { _updateBoundPrice(); });
}

AdActiveDayRatioBoundPrice::~AdActiveDayRatioBoundPrice() {
    engine::Scheduler::getInstance()->unschedule(this, kUpdateKey);
}

void AdActiveDayRatioBoundPrice::_updateBoundPrice() {
    _ratio = stepValue(_ratios, _ratio);
}

float AdActiveDayRatioBoundPrice::getBoundPrice() {
    return TarvennAdStatistics::getInstance()->getAvgPriceOfTodayBeginAdSHow(_showType, _showCount) * _ratio;
}

}  // namespace ad
