// The weighting of values before they reach the worth keys, and the range of a key's running total that counts.
#include <algorithm>

#include "base/Numbers.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/ChannelPattern.h"

namespace ad::event {

std::map<int, TimeType> weightedWorthTimeType;

namespace {

/// The first day coefficient of "dayTimeExcDay0": less than half an hour on the first day halves the value.
constexpr int kDay0ShortPlayMinutes = 30;
constexpr float kDay0ShortPlayCoef = 0.5f;
/// The rank modes weigh only from the eighth day, and only with four days of real play to rank.
constexpr int kRankFirstDay = 7;
constexpr int kRankLeastActiveDays = 4;
constexpr float kRankTooEarlyCoef = 0.2f;
/// "dayTimeRank1_60" shifts ranks above 100 from day 14 on, so that thresholds above 100 apply only then.
constexpr int kRankSecondBandDay = 14;
constexpr double kRankSecondBandShift = 101;
constexpr double kShowRateSquareLift = 0.1;
constexpr float kPercent = 100;
constexpr const char* kNotAThreshold = "【AWE】加权阈值不是数字！";

/// The value of the greatest key not above x; 1 when there is none.
template <typename X>
float step(const std::map<int, float>& table, X x) {
    float coef = 1;
    for (const auto& [threshold, value] : table) {
        if (static_cast<X>(threshold) > x) break;
        coef = value;
    }
    return coef;
}

TimeType basisOf(int key) {
    return weightedWorthTimeType[key];
}

bool utcHistory(TimeType basis) {
    return basis != LOCAL;
}

}  // namespace

const std::unordered_map<std::string, WorthWeightMode>& worthWeightModeNames() {
    static const std::unordered_map<std::string, WorthWeightMode> names{
        {"loginDay", loginDay},
        {"loginDayMax", loginDayMax},
        {"dayTime", dayTime},
        {"dayTimeExcDay0", dayTimeExcDay0},
        {"dayTimeRank8_14", dayTimeRank8_14},
        {"dayTimeRank1_60", dayTimeRank1_60},
        {"playTimeRatioOfDay1", playTimeRatioOfDay1},
        {"totalLoginDay", totalLoginDay},
        {"subChannelWeight", subChannelWeight},
        {"interShowRate", interShowRate},
        {"days50Min", days50Min},
        {"interShowRateSquare", interShowRateSquare},
        {"dayTimeRank8_30", dayTimeRank8_30},
        {"todayLoginCount", todayLoginCount},
        {"dayTimeMax", dayTimeMax},
        {"days50Min_right50", days50Min_right50},
        {"days40Min", days40Min},
        {"days30Min", days30Min},
    };
    return names;
}

std::map<int, float> _jsonObject2IntFloatMap(const Object& object) {
    std::map<int, float> table;
    for (const auto& [key, value] : object) {
        if (const auto number = _leadingNumber(key)) table[*number] = value.asFloat();
    }
    return table;
}

void AdWorthEventDataUtils::worthWeightType::addKey(int key, WorthWeightMode mode) {
    _report(!keys.contains(key), "【AWE】key值重复！");
    keys[key] = mode;
}

void AdWorthEventDataUtils::createWorthRightType(const std::string& name, const Object& config) {
    _weightTypes.try_emplace(name, worthWeightType{config, {}});
}

void AdWorthEventDataUtils::addWeightKey(int key, const std::string& typeName, const std::string& modeName) {
    _report(_weightTypes.contains(typeName), "没有这种名称的加权! 检查配置文件的extra字段是否配置了此加权名");
    worthWeightType& type = _weightTypes[typeName];
    const auto mode = worthWeightModeNames().find(modeName);
    _report(mode != worthWeightModeNames().end(), "不存在的加权方式");
    // A key without a known mode is not weighted by this type.
    if (mode == worthWeightModeNames().end()) return;
    type.addKey(key, mode->second);
    _reportUnusableMembers(typeName, type.config, mode->second);
}

void AdWorthEventDataUtils::_reportUnusableMembers(const std::string& typeName, const Object& config,
                                                   WorthWeightMode mode) {
    // Told once, when the file is read; the weighting then passes over such members at every booking.
    if (mode == interShowRateSquare) return;
    for (const auto& [member, value] : config) {
        if (mode != subChannelWeight) {
            _report(_leadingNumber(member).has_value(), kNotAThreshold);
            continue;
        }
        const ChannelPattern pattern(member);
        if (!pattern.isValid()) _report(false, pattern.refusalOf(fmt::format("the weight \"{}\"", typeName)));
    }
}

float AdWorthEventDataUtils::_weightTheWorth(int key, float value) const {
    for (const auto& [name, type] : _weightTypes) {
        const auto found = type.keys.find(key);
        if (found != type.keys.end()) value *= _getWeightCoefWithMode(key, found->second, type.config);
    }
    return value;
}

float AdWorthEventDataUtils::_getWeightCoefWithMode(int key, WorthWeightMode mode, const Object& config) const {
    constexpr int kDays50 = 60, kDays50Right = 50, kDays40 = 40, kDays30 = 30;
    constexpr int kRank14 = 14, kRank30 = 30;
    if (mode == subChannelWeight) return _getCoefSubChannelWeight(key, config);
    if (mode == interShowRateSquare) return _getCoefInterShowRateSquare(key);
    const std::map<int, float> table = _jsonObject2IntFloatMap(config);
    switch (mode) {
        case loginDay: return _getCoefLoginDay(key, table);
        case loginDayMax: return _getCoefLoginDayMax(key, table);
        case dayTime: return _getCoefDayTime(key, table);
        case dayTimeMax: return _getCoefDayTimeMax(key, table);
        case dayTimeExcDay0: return _getCoefDayTimeExceptDay0(key, table);
        case dayTimeRank8_14: return _getCoefDayTimeRank8_n(key, table, kRank14);
        case dayTimeRank8_30: return _getCoefDayTimeRank8_n(key, table, kRank30);
        case dayTimeRank1_60: return _getCoefDayTimeRank1_60(key, table);
        case playTimeRatioOfDay1: return _getCoefPlayTimeRatioOfDay1(key, table);
        case totalLoginDay: return _getCoefTotalLoginDay(key, table);
        case interShowRate: return _getCoefInterShowRate(key, table);
        case days50Min: return _getCoefDaysOverMin_n(key, table, kDays50);
        case days50Min_right50: return _getCoefDaysOverMin_n(key, table, kDays50Right);
        case days40Min: return _getCoefDaysOverMin_n(key, table, kDays40);
        case days30Min: return _getCoefDaysOverMin_n(key, table, kDays30);
        case todayLoginCount: return _getCoefTodayLoginCount(key, table);
        default: return 1;
    }
}

float AdWorthEventDataUtils::_getCoefLoginDay(int key, const std::map<int, float>& table) const {
    const int day = getUserDays(basisOf(key));
    if (table.empty() || day > table.rbegin()->first) return 1;
    return step(table, day);
}

float AdWorthEventDataUtils::_getCoefLoginDayMax(int key, const std::map<int, float>& table) const {
    return step(table, getUserDays(basisOf(key)));
}

float AdWorthEventDataUtils::_getCoefDayTime(int key, const std::map<int, float>& table) const {
    return step(table, todayPlayMinutes(basisOf(key)));
}

float AdWorthEventDataUtils::_getCoefDayTimeMax(int key, const std::map<int, float>& table) const {
    return _getCoefDayTime(key, table);
}

float AdWorthEventDataUtils::_getCoefDayTimeExceptDay0(int key, const std::map<int, float>& table) const {
    const TimeType basis = basisOf(key);
    const int minutes = todayPlayMinutes(basis);
    if (minutes < kDay0ShortPlayMinutes && getUserDays(basis) == 0) return kDay0ShortPlayCoef;
    return step(table, minutes);
}

float AdWorthEventDataUtils::_getCoefDayTimeRank8_n(int key, const std::map<int, float>& table, int lastDay) const {
    const TimeType basis = basisOf(key);
    const int day = getUserDays(basis);
    const auto* monitor = GameTimeDataMonitor::getInstance();
    if (day >= lastDay || day < kRankFirstDay ||
        monitor->getActiveLoginDays(utcHistory(basis)) < kRankLeastActiveDays) {
        return 1;
    }
    return step(table, monitor->getRankPercentForLastDay(utcHistory(basis)));
}

float AdWorthEventDataUtils::_getCoefDayTimeRank1_60(int key, const std::map<int, float>& table) const {
    const TimeType basis = basisOf(key);
    const int day = getUserDays(basis);
    const auto* monitor = GameTimeDataMonitor::getInstance();
    if (day < kRankFirstDay || monitor->getActiveLoginDays(utcHistory(basis)) < kRankLeastActiveDays) {
        return kRankTooEarlyCoef;
    }
    const double rank = monitor->getRankPercentForLastDay(utcHistory(basis));
    return step(table, day < kRankSecondBandDay ? rank : rank + kRankSecondBandShift);
}

float AdWorthEventDataUtils::_getCoefPlayTimeRatioOfDay1(int /*key*/, const std::map<int, float>& table) const {
    const auto* monitor = GameTimeDataMonitor::getInstance();
    const int day1 = monitor->getPlayTimeInDaySec(1, true);
    // A day not yet recorded reads -1; comparing with it would let a brand-new user qualify.
    if (day1 < 0) return 0;
    for (const auto& [day, ratio] : table) {
        const int seconds = monitor->getPlayTimeInDaySec(day, true);
        if (seconds >= 0 && ratio * static_cast<float>(day1) <= static_cast<float>(seconds)) return 1;
    }
    return 0;
}

float AdWorthEventDataUtils::_getCoefTotalLoginDay(int key, const std::map<int, float>& table) const {
    const auto found = table.find(GameTimeDataMonitor::getInstance()->getTotalLoginDays(utcHistory(basisOf(key))));
    return found == table.end() ? 1 : found->second;
}

float AdWorthEventDataUtils::_getCoefSubChannelWeight(int /*key*/, const Object& config) const {
    const std::string subChannel = adsource::AdSourceUtils::getInstance()->getCurrentSubChannelFrom();
    for (const auto& [pattern, coef] : config) {
        // A pattern that does not compile weighs nothing (it was reported when the file was read); the next one is
        // tried.
        if (ChannelPattern(pattern).matches(subChannel, "sub channel")) return coef.asFloat();
    }
    return 1;
}

float AdWorthEventDataUtils::_getCoefInterShowRate(int /*key*/, const std::map<int, float>& table) const {
    if (_interShouldShowCount <= 0) return 1;
    const float rate = static_cast<float>(_interShowCount) / static_cast<float>(_interShouldShowCount);
    if (rate == 0) return 0;
    if (table.empty()) return 1;
    // Both counts are stored: their rate in percent may lie beyond an int, and stops at its end.
    const int percent = base::truncate(rate * kPercent);
    float coef = 1;
    for (const auto& [threshold, value] : table) {
        if (threshold >= percent) break;
        coef = value;
    }
    return coef;
}

float AdWorthEventDataUtils::_getCoefInterShowRateSquare(int /*key*/) const {
    const float rate =
        _interShouldShowCount > 0 ? static_cast<float>(_interShowCount) / static_cast<float>(_interShouldShowCount) : 0;
    const auto lifted = static_cast<float>(std::min(rate + kShowRateSquareLift, 1.0));
    return lifted * lifted;
}

float AdWorthEventDataUtils::_getCoefDaysOverMin_n(int /*key*/, const std::map<int, float>& table, int minutes) const {
    return step(table, GameTimeDataMonitor::getInstance()->getDaysOverMinutes(minutes, false));
}

float AdWorthEventDataUtils::_getCoefTodayLoginCount(int /*key*/, const std::map<int, float>& table) const {
    return step(table, getTodayLoginCount());
}

}  // namespace ad::event
