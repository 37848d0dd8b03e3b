/*
 * Turns one condition name and its settings from the configuration into an AWESingleCondition
 * object. create() looks the name up in a table, offers the kind first to _createPlayCondition and
 * then to _createWorthCondition, and falls back to the base class, whose result is false.
 * Configuration mistakes are reported rather than thrown, so a bad entry still yields a usable
 * object; only a failed allocation yields null. The concrete kinds call _initOperator from their
 * constructors to read their comparison.
 */
#include "tarvenn_sdk/TarVennClass/ad_worth/AWESingleCondition.h"

#include <fmt/format.h>

#include <new>

#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConditionKinds.h"

namespace ad::event {

const std::unordered_map<std::string, AWERelationalOprType>& relationalOperatorNames() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // rest of the run.
    static const std::unordered_map<std::string, AWERelationalOprType> names{
        {"EQ", EQ}, {"NE", NE}, {"GT", GT}, {"GE", GE}, {"LT", LT}, {"LE", LE},
    };
    return names;
}

const std::unordered_map<std::string, ConditionClass>& conditionClassNames() {
    using enum ConditionClass;
    // A new kind needs its enumerator, its name here and a case in one of the two factory
    // functions. Without that case the name is accepted silently but yields the base condition,
    // which never holds.
    static const std::unordered_map<std::string, ConditionClass> names{
        {"default", Default},
        {"showInterstitialAd", ShowInterstitialAd},
        {"firstDayPlayTime", FirstDayPlayTime},
        {"firstDayPlayTimeOver20", FirstDayPlayTimeOver20},
        {"playTimeMins", PlayTimeMins},
        {"userLevel", UserLevel},
        {"timeInterval", TimeInterval},
        {"worthInterval", WorthInterval},
        {"timeLimit", TimeLimit},
        {"showVideoAd", ShowVideoAd},
        {"costRecovery", CostRecovery},
        {"loginAndPlayOnce", LoginAndPlayOnce},
        {"loginInRange", LoginInRange},
        {"todayInRange", TodayInRange},
        {"averageDailyTime", AverageDailyTime},
        {"otherEvent", OtherEvent},
        {"hasBeenSent", HasBeenSent},
        {"userGroup", UserGroup},
        {"connectionRate", ConnectionRate},
        {"totalLoginDay", TotalLoginDay},
        {"showAdInMins", ShowAdInMins},
        {"weightWorth", WeightWorth},
        {"todayPlayTime", TodayPlayTime},
        {"onlyOnceADay", OnlyOnceADay},
        {"special0", Special0},
        {"anyDayPlayTime", AnyDayPlayTime},
        {"replenishWorth", ReplenishWorth},
        {"custom", Custom},
        {"interPre20AvgEcpm", InterPre20AvgEcpm},
        {"maxAdRequestEcpm", MaxAdRequestEcpm},
        {"countrys", Countrys},
        {"worthLevel", WorthLevel},
        {"maxLevel", MaxLevel},
        {"totalLevelPlayTime", TotalLevelPlayTime},
        {"specificDayMinPlayMinutes", SpecificDayMinPlayMinutes},
        {"playTimeRatioOfDay1", PlayTimeRatioOfDay1},
        {"channelName", ChannelName},
        {"subChannelName", SubChannelName},
        {"daySendLimit", DaySendLimit},
        {"eventTotalWorthRange", EventTotalWorthRange},
        {"anyDayGTUseCount", AnyDayGTUseCount},
        {"avgInterEcpm", AvgInterEcpm},
        {"gtLoginCount", GTLoginCount},
        {"interShowRate", InterShowRate},
        {"loginDayRate", LoginDayRate},
        {"avgDailyFirstInterEcpm", AvgDailyFirstInterEcpm},
        {"appType", AppType},
        {"adShowNum", AdShowNum},
        {"totalOpenLevelNum", TotalOpenLevelNum},
        {"totalFinishDistinctNum", TotalFinishDistinctNum},
        {"customInt", CustomInt},
    };
    return names;
}

void AWESingleCondition::_initOperator(AWERelationalOperator& op, const Object& config) {
    const auto relp = config.find("relp");
    if (relp == config.end()) {
        _report(false, "【AWE】 配置文件缺少字段");
        return;
    }
    // The lookup is case-sensitive: "GE" is found, "ge" is reported and leaves op.type untouched,
    // which is EQ for a freshly made operator.
    const auto found = relationalOperatorNames().find(relp->second.asString());
    _report(found != relationalOperatorNames().end(), "【AWE】无法识别的关系操作符类型！");
    if (found != relationalOperatorNames().end()) op.type = found->second;
}

AWESingleCondition* AWESingleCondition::create(const std::string& name, const Object& config) {
    auto kind = ConditionClass::Default;
    if (const auto found = conditionClassNames().find(name); found != conditionClassNames().end()) {
        kind = found->second;
    } else {
        // kind is still Default here, so both factories are skipped and the result is a condition
        // that is false, not a null pointer.
        _report(false, fmt::format("【AWE】无法识别的条件类型 {}！", name));
    }
    AWESingleCondition* condition = nullptr;
    try {
        if (kind != ConditionClass::Default) {
            condition = _createPlayCondition(kind, config);
            // The play factory returns null for a kind it does not build, which is the signal to
            // try the worth factory.
            if (!condition) condition = _createWorthCondition(kind, config);
        }
        if (!condition) condition = new AWESingleCondition;
    } catch (const std::bad_alloc&) {
        // The group leaves the member out.
        _report(false, "事件条件没有初始化!");
        return nullptr;
    }
    // The new object's initial reference goes to the autorelease pool, so a caller that keeps the
    // condition must retain it.
    condition->autorelease();
    return condition;
}

}  // namespace ad::event
