/*
 * Builds the leaf conditions from their JSON objects and supplies the live figures they are tested
 * against. The constructors read through RuleLeafReader, which reports a bad member and lets the
 * reading go on, so a faulty object still yields a leaf with fallbacks. At evaluation most leaves
 * only provide observed(), which asks the statistics, user data or clock, and their base class
 * passes the answer to compare() with the configured value. The leaves store configuration only,
 * so the same leaf can change its answer from one evaluation to the next.
 */
#include "tarvenn_sdk/TarVennClass/ad_rule/RuleConditions.h"

#include "base/Clock.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LevelActionStatistics.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/CountryUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {

namespace {

constexpr const char* kValueNotNumber = "value is not number";
// An "inter_first_max" leaf with "showCount" 3 therefore observes the same figure as an "ecpm"
// leaf.
constexpr int kFirstShowsForEcpm = 3;

}  // namespace

// --- Reading -----------------------------------------------------------------------------------------------------

const base::Json& RuleLeafReader::operator[](const char* key) const {
    // The reader refers to the caller's JSON without owning it, so it must not outlive that
    // object. The constructors below keep it local and store only the values they read.
    return _config[key];
}

// A message reads, for example, "ConditionEcpm config error, value is not number". The prefix is
// the only hint to the leaf concerned.
void RuleLeafReader::report(const std::string& problem) const {
    ruleCheck(false, std::string(_prefix) + " config error, " + problem);
}

// Only reports. The callers convert the member afterwards whether or not the check passed.
void RuleLeafReader::checkNumber(const char* key, const char* problem) const {
    if (!_config[key].isNumber()) report(problem);
}

void RuleLeafReader::checkString(const char* key) const {
    if (!_config[key].isString()) report(std::string(key) + " is not string");
}

// "IN" and the other list operators are accepted here, as they are in the table. It is compare()
// that rejects them.
bool RuleLeafReader::readOperator(TarvennSDK::OperatorType& op) const {
    const auto found = TarvennSDK::operatorTypeByName.find(_config["operator"].asString());
    if (found == TarvennSDK::operatorTypeByName.end()) {
        report("invalid operator");
        return false;
    }
    op = found->second;
    return true;
}

bool RuleLeafReader::readShowType(const char* key, AdShowType& showType) const {
    const auto found = adShowTypeByName.find(_config[key].asString());
    if (found == adShowTypeByName.end()) {
        report(std::string("invalid ") + key);
        return false;
    }
    showType = found->second;
    return true;
}

// The result of readOperator() can be ignored because a failure leaves the default in place:
// "value" 5 with an unknown operator becomes a test for exactly 5.
IntegerRuleCondition::IntegerRuleCondition(const base::Json& config, const char* prefix) {
    const RuleLeafReader reader(config, prefix);
    reader.checkNumber("value", kValueNotNumber);
    reader.checkString("operator");
    _value = reader["value"].asInt();
    reader.readOperator(_operator);
}

PriceRuleCondition::PriceRuleCondition(const base::Json& config, const char* prefix, const char* extraMember) {
    const RuleLeafReader reader(config, prefix);
    reader.checkNumber("value", kValueNotNumber);
    reader.checkString("operator");
    // The extra member is only checked here. The derived constructor reads it itself, after this
    // one has finished. Null means there is none.
    if (extraMember) reader.checkNumber(extraMember, "showCount is not number");
    _value = reader["value"].asDouble();
    reader.readOperator(_operator);
}

ShowTypeRuleCondition::ShowTypeRuleCondition(const base::Json& config, const char* prefix, const char* showTypeKey) {
    const RuleLeafReader reader(config, prefix);
    reader.checkNumber("value", kValueNotNumber);
    reader.checkString("operator");
    reader.checkString(showTypeKey);
    _value = reader["value"].asInt();
    // For example, "value" 2 with an unknown operator and show type "VIDEO" ends as "interstitial
    // figure equals 2".
    if (!reader.readOperator(_operator)) return;
    reader.readShowType(showTypeKey, _showType);
}

// This leaf has no operator: "value" false is a real choice and selects the players for whom the
// first-install flag is not set.
ConditionIsNewUser::ConditionIsNewUser(const base::Json& config) {
    const RuleLeafReader reader(config, "AdRuleConditionIsNewUser");
    if (!config["value"].isBool()) reader.report("value is not bool");
    _value = config["value"].asBool();
}

// The prefix differs from the class name, so search the log for "InterShowMaxValue" when looking
// for problems of this leaf.
ConditionInterFirstNShowMaxValue::ConditionInterFirstNShowMaxValue(const base::Json& config)
    : PriceRuleCondition(config, "AdRuleConditionInterShowMaxValue", "showCount") {
    _showCount = config["showCount"].asInt();
}

ConditionShowCount::ConditionShowCount(const base::Json& config) {
    const RuleLeafReader reader(config, "ConditionShowCount");
    reader.checkNumber("value", kValueNotNumber);
    reader.checkString("operator");
    reader.checkString("show_type");
    _value = reader["value"].asInt();
    // Kept apart from adShowTypeByName, so a name added there is not accepted here until it is
    // listed as well.
    static const std::map<std::string, AdShowType> kShowTypes = {
        {"INTERSTITIAL", INTERSTITIAL}, {"VIDEO", VIDEO}, {"BANNER", BANNER}};
    const auto found = kShowTypes.find(config["show_type"].asString());
    if (found == kShowTypes.end()) {
        reader.report("invalid show_type");
        // The operator has not been read yet at this point, so even a valid "GE" is dropped and
        // the test becomes an equality on interstitials.
        return;
    }
    _showType = found->second;
    // Read last, unlike in ShowTypeRuleCondition: a bad operator after "VIDEO" keeps VIDEO and
    // falls back only to EQ.
    reader.readOperator(_operator);
}

// The variable arguments carry the prefix and, for show-type leaves, also the key of the show-type
// member, so one macro fits all three kinds of base constructor used below.
#define AD_RULE_CONSTRUCTOR(Name, Base, ...) \
    Name::Name(const base::Json& config) : Base(config, __VA_ARGS__) {}

// The prefixes are message texts and do not all match the class: ConditionTotalLoginCount reports
// as "ConditionTotalLoginDay". The show-type key is part of the file format and differs too:
// "adShowType" for ConditionTodayAdShowCount, "show_type" for the other three.
AD_RULE_CONSTRUCTOR(ConditionInterShowCount, IntegerRuleCondition, "AdRuleConditionInterShowCount")
AD_RULE_CONSTRUCTOR(ConditionVideoShowCount, IntegerRuleCondition, "AdRuleConditionVideoShowCount")
AD_RULE_CONSTRUCTOR(ConditionMaxLevelId, IntegerRuleCondition, "ConditionMaxLevelId")
AD_RULE_CONSTRUCTOR(ConditionSessionCompleteLevelCount, IntegerRuleCondition, "ConditionSessionCompleteLevelCount")
AD_RULE_CONSTRUCTOR(ConditionActiveDayCount, IntegerRuleCondition, "ConditionActiveDayCount")
AD_RULE_CONSTRUCTOR(ConditionLoginDay, IntegerRuleCondition, "ConditionLoginDay")
AD_RULE_CONSTRUCTOR(ConditionSessionCount, IntegerRuleCondition, "ConditionSessionCount")
AD_RULE_CONSTRUCTOR(ConditionLastSessionDayInterval, IntegerRuleCondition, "ConditionLastSessionDayInterval")
AD_RULE_CONSTRUCTOR(ConditionTimeLimit, IntegerRuleCondition, "ConditionTimeLimit")
AD_RULE_CONSTRUCTOR(ConditionLaunchTimeInterval, IntegerRuleCondition, "ConditionLaunchTimeInterval")
AD_RULE_CONSTRUCTOR(ConditionPlayTimeSec, IntegerRuleCondition, "ConditionPlayTimeSec")
AD_RULE_CONSTRUCTOR(ConditionTotalLoginCount, IntegerRuleCondition, "ConditionTotalLoginDay")
AD_RULE_CONSTRUCTOR(ConditionIsDevelopedCountries, IntegerRuleCondition, "ConditionIsDevelopedCountries")
AD_RULE_CONSTRUCTOR(ConditionLaunchCount, IntegerRuleCondition, "ConditionLaunchCount")
AD_RULE_CONSTRUCTOR(ConditionTodayLaunchCount, IntegerRuleCondition, "ConditionTodayLaunchCount")
AD_RULE_CONSTRUCTOR(ConditionTodayLevelCompleteCount, IntegerRuleCondition, "ConditionTodayLevelCompleteCount")
AD_RULE_CONSTRUCTOR(ConditionLastForegroundSeconds, IntegerRuleCondition, "ConditionLastForegroundSeconds")
AD_RULE_CONSTRUCTOR(ConditionSessionLevelCompleteCount, IntegerRuleCondition, "ConditionSessionLevelCompleteCount")
AD_RULE_CONSTRUCTOR(ConditionTodaySessionCount, IntegerRuleCondition, "ConditionTodaySessionCount")
AD_RULE_CONSTRUCTOR(ConditionInterShowGap, ShowGapCondition, "ConditionInterShowGap")
AD_RULE_CONSTRUCTOR(ConditionVideoShowGap, ShowGapCondition, "ConditionVideoShowGap")
AD_RULE_CONSTRUCTOR(ConditionEcpm, PriceRuleCondition, "ConditionEcpm")
AD_RULE_CONSTRUCTOR(ConditionOneOfEcpm, PriceRuleCondition, "ConditionOneOfEcpm")
AD_RULE_CONSTRUCTOR(ConditionTodayAdShowCount, ShowTypeRuleCondition, "ConditionTodayAdShowCount", "adShowType")
AD_RULE_CONSTRUCTOR(ConditionLastSuccess, ShowTypeRuleCondition, "ConditionLastSuccess", "show_type")
AD_RULE_CONSTRUCTOR(ConditionLaunchRequestCount, ShowTypeRuleCondition, "ConditionLaunchRequestCount", "show_type")
AD_RULE_CONSTRUCTOR(ConditionLaunchShowCount, ShowTypeRuleCondition, "ConditionLaunchShowCount", "show_type")
#undef AD_RULE_CONSTRUCTOR

// --- Evaluation --------------------------------------------------------------------------------------------------

bool ConditionIsNewUser::evaluate() const {
    return _value == TarvennUserData::getIsFirstInstallVersion();
}

bool ShowGapCondition::evaluate() const {
    // Without the first test a last-show time of 0 would count as a gap reaching back to 1970, and
    // "GE 60" would hold before anything was shown.
    return lastShowMs() >= 1 && IntegerRuleCondition::evaluate();
}

int ShowGapCondition::observed() const {
    // Whole seconds, rounded down: a gap of 59,999 ms counts as 59, so "GE 60" does not hold yet.
    // The wall clock is used, so setting the device time back shortens the gap and can make it
    // negative.
    return base::saturate<int>((base::WallClock::nowMs() - lastShowMs()) / 1000);
}

int64_t ConditionInterShowGap::lastShowMs() const {
    return ad::AdGlobalData::getInstance()->lastInterstitialShowMs;
}

int64_t ConditionVideoShowGap::lastShowMs() const {
    return ad::AdGlobalData::getInstance()->lastVideoShowMs;
}

// Compares by itself because the class derives directly from Condition, its reading order being
// different from that of ShowTypeRuleCondition.
bool ConditionShowCount::evaluate() const {
    const int shows = TarvennAdStatistics::getInstance()->queryAdShowCount(_showType);
    return TarvennSDK::compare(_operator, shows, _value);
}

int ConditionInterShowCount::observed() const {
    return TarvennAdStatistics::getInstance()->queryAdShowCount(INTERSTITIAL);
}

int ConditionVideoShowCount::observed() const {
    return TarvennAdStatistics::getInstance()->queryAdShowCount(VIDEO);
}

// The number of shows comes from the file, whereas ConditionEcpm uses a fixed one.
double ConditionInterFirstNShowMaxValue::observed() const {
    return TarvennAdStatistics::getInstance()->getMaxPriceOfBeginAdShow(INTERSTITIAL, _showCount);
}

double ConditionEcpm::observed() const {
    return TarvennAdStatistics::getInstance()->getMaxPriceOfBeginAdShow(INTERSTITIAL, kFirstShowsForEcpm);
}

// Not limited to the first shows: a tenth interstitial worth more than the earlier ones raises
// this figure, but not that of ConditionEcpm.
double ConditionOneOfEcpm::observed() const {
    return TarvennAdStatistics::getInstance()->getHistoryMaxPriceOfAdShow(INTERSTITIAL);
}

int ConditionTodayAdShowCount::observed() const {
    return TarvennAdStatistics::getInstance()->queryAdShowCountInDay(_showType);
}

int ConditionMaxLevelId::observed() const {
    return TarvennUserData::getMaxLevel();
}

// Same source as ConditionSessionLevelCompleteCount, so "session_complete_level_count" and
// "session_level_complete_count" behave alike. A change to one has to be made in the other to keep
// them so.
int ConditionSessionCompleteLevelCount::observed() const {
    return LevelActionStatistics::getInstance()->getSessionLevelCount();
}

int ConditionSessionLevelCompleteCount::observed() const {
    return LevelActionStatistics::getInstance()->getSessionLevelCount();
}

// The days come from the level statistics, while ConditionLoginDay asks the play-time monitor for
// its day index.
int ConditionActiveDayCount::observed() const {
    return LevelActionStatistics::getInstance()->getLevelFinishedDays();
}

int ConditionTodayLevelCompleteCount::observed() const {
    return LevelActionStatistics::getInstance()->getLevelCountInDay();
}

int ConditionLoginDay::observed() const {
    return GameTimeDataMonitor::getInstance()->getCurrentDayIndex();
}

int ConditionSessionCount::observed() const {
    return GameTimeDataMonitor::getInstance()->getTotalSessionCount();
}

int ConditionLastSessionDayInterval::observed() const {
    return GameTimeDataMonitor::getInstance()->getIntervalDayForLastSession();
}

int ConditionLastForegroundSeconds::observed() const {
    return GameTimeDataMonitor::getInstance()->getLastForegroundSeconds();
}

int ConditionTodaySessionCount::observed() const {
    return GameTimeDataMonitor::getInstance()->getTodaySessionCountByRealDate();
}

// Elapsed seconds since the first launch, not calendar days: "LT" with 86400 holds for the first
// 24 hours, whatever the time of day of that launch.
int ConditionTimeLimit::observed() const {
    return base::saturate<int>(TarvennTool::getCurTimeSec() - TarvennFile::getInstance()->getFirstLaunchSec());
}

int ConditionLaunchTimeInterval::observed() const {
    return TarvennTool::getIntervalTimeForStart("LaunchTime");
}

// Adds the interval still running to the stored total, so the figure grows during play: 600 stored
// seconds and 45 running ones count as 645.
int ConditionPlayTimeSec::observed() const {
    return base::addedToCount(TarvennUserData::getGameTotalTimeSec(),
                              TarvennTool::getIntervalTimeForStart("GameTotalTime"), "seconds played");
}

// Reads the same number as ConditionLaunchCount, so "total_login_count" and "launch_count" differ
// only in their names and messages.
int ConditionTotalLoginCount::observed() const {
    return TarvennUserData::getLoginGameNum();
}

int ConditionLaunchCount::observed() const {
    return TarvennUserData::getLoginGameNum();
}

// Turns the yes or no into 1 or 0 for the integer comparison: "EQ 1" selects developed countries,
// "EQ 0" the others. The country is asked for at each evaluation, so a later change of it takes
// effect.
int ConditionIsDevelopedCountries::observed() const {
    const std::string country = AdWorthUtils::getInstance()->getCountry();
    return CountryUtils::getInstance()->isDevelopedCountry(country) ? 1 : 0;
}

int ConditionTodayLaunchCount::observed() const {
    // The value events' own login count of today, not the launches.
    return event::AdWorthEventDataUtils::getInstance()->getTodayLoginCount();
}

int ConditionLastSuccess::observed() const {
    // Negative statuses are raised to 0, so "EQ 0" holds for a status of -1 as well as for 0, and
    // "LT 0" never holds.
    return std::max(0, TarvennUserData::getLastAdRequestStatus(_showType));
}

// Counted for the configured show type alone. After a failed reading of the operator or the name
// that is INTERSTITIAL.
int ConditionLaunchRequestCount::observed() const {
    return TarvennUserData::getInstance()->getLaunchAdRequestCount(_showType);
}

int ConditionLaunchShowCount::observed() const {
    return TarvennUserData::getInstance()->getLaunchAdShowCount(_showType);
}

}  // namespace ad
