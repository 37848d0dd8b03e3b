/*
 * Sorts the user into a group of ad ids, using price, days and today's show count from the ad
 * statistics. The action picks one of four methods by the key its rule holds. The shared base
 * constructor reads show types and groups, then the derived constructor sorts or indexes them
 * where its choice needs it. Each question reads the statistics afresh, so the answer can change
 * while the configuration does not. Results are pointers into the method's own `_groups`, or null
 * when no group applies.
 */
#include "tarvenn_sdk/TarVennClass/ad_rule/AdUserGroupAction.h"

#include <algorithm>

#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"

namespace ad {

namespace {

// The best price has to be above this; exactly 300 is not enough.
constexpr double kDynamicGroupPrice = 300;
constexpr int kFirstShows = 3;
// As the second number of a group's "count", this leaves the range open upwards.
constexpr int kNoUpperBound = -1;
constexpr int kUnknownMaxDay = 1;

// Always asks about interstitials, whatever show type the question is for, so a banner or video
// group is also chosen by interstitial prices. The same holds for `bestEverPrice()`.
double firstShowsPrice() {
    return TarvennAdStatistics::getInstance()->getMaxPriceOfBeginAdShow(INTERSTITIAL, kFirstShows);
}

double bestEverPrice() {
    return TarvennAdStatistics::getInstance()->getHistoryMaxPriceOfAdShow(INTERSTITIAL);
}

int showDays() {
    return TarvennAdStatistics::getInstance()->queryAdShowDays();
}

// Unlike the prices and the day count, this figure follows the show type being asked about.
int todayShowCount(AdShowType showType) {
    return TarvennAdStatistics::getInstance()->queryAdShowCountInDay(showType);
}

}  // namespace

// --- Reading -----------------------------------------------------------------------------------------------------

AdUserGroupMethod::AdUserGroupMethod(const base::Json& config, std::string prefix, bool dayHour)
    : _prefix(std::move(prefix)), _dayHour(dayHour) {
    // `_prefix` is already set by the initializer list, so reports from here on carry the method's
    // name. Groups are read in this base constructor so that the derived bodies find `_groups`
    // filled.
    if (!config.isObject()) _report("not object");
    initSupportedAdShowTypes(config["adShowType"]);
    initGroups(config["groups"]);
}

void AdUserGroupMethod::_report(const std::string& problem) const {
    ruleCheck(false, _prefix + " config error, " + problem);
}

void AdUserGroupMethod::initSupportedAdShowTypes(const base::Json& array) {
    if (!array.isArray()) _report("adShowType is not array");
    for (const base::Json& item : array.asArray()) {
        const auto found = adShowTypeByName.find(item.asString());
        if (found == adShowTypeByName.end()) {
            _report("invalid adShowType");
            // `found` is `end()` here and must not be dereferenced below.
            continue;
        }
        _supportedAdShowTypes.insert(found->second);
    }
}

void AdUserGroupMethod::initGroups(const base::Json& array) {
    if (!array.isArray()) _report("groups is not array");
    for (const base::Json& item : array.asArray()) {
        if (!item.isObject()) _report("group is not object");
        // This one class has always spelt the check so.
        if (!item["ecpm"].isNumber())
            _report(_prefix == "AdSetUserGroupDayHourMethod" ? "group ecmp is not number" : "group ecpm is not number");
        if (!item["group"].isString()) _report("group name is not string");
        if (!item["value"].isArray()) _report("group value is not array");

        // `day` and `count` keep the defaults of `UserGroupConfig` unless the day-hour branch
        // below sets them.
        UserGroupConfig group{.ecpm = item["ecpm"].asDouble(), .group = item["group"].asString()};
        for (const base::Json& adId : item["value"].asArray()) {
            // Ids of any other kind are dropped without a report.
            if (adId.isNumber()) {
                group.adIdList.push_back(std::to_string(adId.asInt()));
            } else if (adId.isString()) {
                group.adIdList.push_back(adId.asString());
            }
        }
        if (_dayHour) {
            if (item["day"].isNumber()) group.day = item["day"].asInt();
            for (const base::Json& bound : item["count"].asArray()) {
                if (bound.isNumber()) group.count.push_back(bound.asInt());
            }
        }
        _groups.push_back(std::move(group));
    }
}

AdSetUserGroupMethod::AdSetUserGroupMethod(const base::Json& config)
    : AdUserGroupMethod(config, "AdSetUserGroupMethod", false) {
    // Largest floor first, because `determineUserGroup()` takes the first floor the price reaches.
    // The sort is stable, so groups with equal floors stay in file order.
    std::ranges::stable_sort(_groups, std::ranges::greater{}, &UserGroupConfig::ecpm);
}

AdDynamicSetUserGroupMethod::AdDynamicSetUserGroupMethod(const base::Json& config)
    : AdUserGroupMethod(config, "AdDynamicSetUserGroupMethod", false) {}

AdDayHourUserGroupMethod::AdDayHourUserGroupMethod(const base::Json& config, std::string prefix)
    : AdUserGroupMethod(config, std::move(prefix), true) {
    for (const UserGroupConfig& group : _groups) {
        // Collects the largest day for each group name: entries of "A" with days 1, 2 and 3 give
        // 3. `_determine()` treats that last day as open-ended.
        const auto [entry, added] = _groupMaxDays.try_emplace(group.group, group.day);
        if (!added) entry->second = std::max(entry->second, group.day);
    }
}

AdSetUserGroupDayHourMethod::AdSetUserGroupDayHourMethod(const base::Json& config)
    : AdDayHourUserGroupMethod(config, "AdSetUserGroupDayHourMethod") {}

AdDynamicSetUserGroupDayHourMethod::AdDynamicSetUserGroupDayHourMethod(const base::Json& config)
    : AdDayHourUserGroupMethod(config, "AdDynamicSetUserGroupDayHourMethod") {}

// --- Choosing ----------------------------------------------------------------------------------------------------

const UserGroupConfig* AdSetUserGroupMethod::getUserGroupResult(AdShowType showType) const {
    // The statistics are asked only for a supported show type.
    return _supports(showType) ? determineUserGroup(firstShowsPrice()) : nullptr;
}

const UserGroupConfig* AdSetUserGroupMethod::determineUserGroup(double price) const {
    if (_groups.empty()) return nullptr;
    // With floors sorted as 50, 20, 10, a price of 30 picks 20. A price of 5 reaches none and
    // falls back to the last group, 10, so a non-empty list always gives an answer.
    const auto found =
        std::ranges::find_if(_groups, [price](const UserGroupConfig& group) { return group.ecpm <= price; });
    return found != _groups.end() ? &*found : &_groups.back();
}

const UserGroupConfig* AdDynamicSetUserGroupMethod::getUserGroupResult(AdShowType showType) const {
    if (!_supports(showType) || !shouldUseDynamicGroup() || _groups.empty()) return nullptr;
    // The groups are not sorted for this method, so this is the first one in the file; its `ecpm`
    // plays no part in the choice.
    return &_groups.front();
}

bool AdDynamicSetUserGroupMethod::shouldUseDynamicGroup() const {
    return bestEverPrice() > kDynamicGroupPrice;
}

int AdDayHourUserGroupMethod::getMaxDayInGroup(const std::string& name) const {
    const auto found = _groupMaxDays.find(name);
    // Names passed by `_determine()` come from `_groups` and were indexed at construction, so the
    // fallback is for other names.
    return found != _groupMaxDays.end() ? found->second : kUnknownMaxDay;
}

const UserGroupConfig* AdDayHourUserGroupMethod::_determine(const double* price, int days, int todayCount) const {
    // The first group to pass every test wins, so file order matters when groups overlap.
    for (const UserGroupConfig& group : _groups) {
        // A null price switches the floor test off.
        if (price && group.ecpm > *price) continue;
        if (group.day != -1) {
            const int maxDay = getMaxDayInGroup(group.group);
            // A group's last day also covers all later ones, earlier days must match exactly. With
            // days 1, 2 and 3 under one name, a user at 2 gets the second entry and a user at 5
            // the third. A day of -1 skips this test.
            if (group.day == maxDay ? days < maxDay : days != group.day) continue;
        }
        // Fewer than two numbers set no limit. Both bounds are inclusive: [0, 3] accepts 3 shows
        // but not 4, and [4, -1] accepts 4 or more.
        if (group.count.size() >= 2) {
            const int lower = group.count[0];
            const int upper = group.count[1];
            if (todayCount < lower || (upper != kNoUpperBound && todayCount > upper)) continue;
        }
        return &group;
    }
    // There is no fallback to the last group here, unlike in `determineUserGroup()`.
    return nullptr;
}

const UserGroupConfig* AdSetUserGroupDayHourMethod::getUserGroupResult(AdShowType showType) const {
    if (!_supports(showType)) return nullptr;
    return determineUserGroupByDayAndCount(firstShowsPrice(), showDays(), todayShowCount(showType));
}

const UserGroupConfig* AdDynamicSetUserGroupDayHourMethod::getUserGroupResult(AdShowType showType) const {
    if (!_supports(showType)) return nullptr;
    return determineUserGroupByDayAndCount(showDays(), todayShowCount(showType));
}

// --- The action --------------------------------------------------------------------------------------------------

const std::vector<std::string>& AdUserGroupAction::keys() {
    // Same order as the constructor tests them. Built on the first call and kept, so the returned
    // reference stays valid.
    static const std::vector<std::string> kKeys = {"SetUserGroup", "DynamicSetUserGroup", "SetUserGroupDayHour",
                                                   "DynamicSetUserGroupDayHour"};
    return kKeys;
}

AdUserGroupAction::AdUserGroupAction(const base::Json& rule) {
    ruleCheck(rule.isObject(), "AdUserGroupAction config error, not object");
    // Only one method is made. A rule holding both "SetUserGroup" and "DynamicSetUserGroup" uses
    // the first and ignores the other.
    if (rule.has("SetUserGroup")) {
        _method = std::make_shared<AdSetUserGroupMethod>(rule["SetUserGroup"]);
    } else if (rule.has("DynamicSetUserGroup")) {
        _method = std::make_shared<AdDynamicSetUserGroupMethod>(rule["DynamicSetUserGroup"]);
    } else if (rule.has("SetUserGroupDayHour")) {
        _method = std::make_shared<AdSetUserGroupDayHourMethod>(rule["SetUserGroupDayHour"]);
    } else if (rule.has("DynamicSetUserGroupDayHour")) {
        _method = std::make_shared<AdDynamicSetUserGroupDayHourMethod>(rule["DynamicSetUserGroupDayHour"]);
    } else {
        // `_method` stays null, and the getters then answer with null or an empty list.
        ruleCheck(false, "AdUserGroupAction config error, unknown user group type");
    }
}

const UserGroupConfig* AdUserGroupAction::getUserGroupResult(AdShowType showType) const {
    return _method ? _method->getUserGroupResult(showType) : nullptr;
}

std::vector<std::string> AdUserGroupAction::getAdIdList(AdShowType showType) const {
    const UserGroupConfig* group = getUserGroupResult(showType);
    // Returns a copy, which, unlike the pointer, does not depend on this action staying alive.
    return group ? group->adIdList : std::vector<std::string>{};
}

}  // namespace ad
