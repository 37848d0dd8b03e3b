#pragma once

#include <string>
#include <unordered_map>

#include "tarvenn_sdk/TarVennClass/ad_worth/AWECondition.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConfig.h"

namespace ad::event {

/// The comparison of a condition, read from "relp"; the measured value is always on the left.
enum AWERelationalOprType : int { EQ = 0, NE = 1, GT = 2, GE = 3, LT = 4, LE = 5 };

const std::unordered_map<std::string, AWERelationalOprType>& relationalOperatorNames();

struct AWERelationalOperator {
    AWERelationalOprType type = EQ;

    /// False for an operator outside the six.
    template <typename A, typename B>
    bool compare(A measured, B configured) const {
        switch (type) {
            case EQ: return measured == configured;
            case NE: return measured != configured;
            case GT: return measured > configured;
            case GE: return measured >= configured;
            case LT: return measured < configured;
            case LE: return measured <= configured;
        }
        return false;
    }
};

/// The kinds of single condition, by the number of their name in the value-event file.
enum class ConditionClass : int {
    Default = 0,
    ShowInterstitialAd,
    FirstDayPlayTime,
    FirstDayPlayTimeOver20,
    PlayTimeMins,
    UserLevel,
    TimeInterval,
    WorthInterval,
    TimeLimit,
    ShowVideoAd,
    CostRecovery,
    LoginAndPlayOnce,
    LoginInRange,
    TodayInRange,
    AverageDailyTime,
    OtherEvent,
    HasBeenSent,
    UserGroup,
    ConnectionRate,
    TotalLoginDay,
    ShowAdInMins,
    WeightWorth,
    TodayPlayTime,
    OnlyOnceADay,
    Special0,
    AnyDayPlayTime,
    ReplenishWorth,
    Custom,
    InterPre20AvgEcpm,
    MaxAdRequestEcpm,
    Countrys,
    WorthLevel,
    MaxLevel,
    TotalLevelPlayTime,
    SpecificDayMinPlayMinutes,
    PlayTimeRatioOfDay1,
    ChannelName,
    SubChannelName,
    DaySendLimit,
    EventTotalWorthRange,
    AnyDayGTUseCount,
    AvgInterEcpm,
    GTLoginCount,
    InterShowRate,
    LoginDayRate,
    AvgDailyFirstInterEcpm,
    AppType,
    AdShowNum,
    TotalOpenLevelNum,
    TotalFinishDistinctNum,
    CustomInt,
};

/// The condition names of the value-event file, exactly as written there (case included).
const std::unordered_map<std::string, ConditionClass>& conditionClassNames();

/// One condition of a value event, of the kind that its key in the file names. This base is the kind "default",
/// which never holds; every other kind derives from it.
class AWESingleCondition : public AWECondition {
public:
    /// Autoreleased. A name of no known kind gives the default kind, with a message.
    static AWESingleCondition* create(const std::string& name, const Object& config);

    bool getResult(const AdWorthEvent* /*event*/) override { return false; }

    /// Reads "relp" into the operator, which stays as it was when "relp" is missing or unknown (with a message).
    static void _initOperator(AWERelationalOperator& op, const Object& config);

protected:
    AWESingleCondition() = default;
};

}  // namespace ad::event
