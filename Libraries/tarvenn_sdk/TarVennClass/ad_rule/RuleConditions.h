#pragma once

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/Condition.h"

// The leaf conditions of the rule file, each named by its "type". Every leaf reads its live value afresh at each
// evaluation and compares it, as the observed side, with the configured "value". Configuration problems are reported
// and leave the fallbacks: value 0, operator "EQ", show type INTERSTITIAL.
namespace ad {

/// The reading shared by the leaves: "value", "operator" and an optional show-type member, in that order.
class RuleLeafReader {
public:
    RuleLeafReader(const base::Json& config, const char* prefix) : _config(config), _prefix(prefix) {}

    void checkNumber(const char* key, const char* problem) const;
    void checkString(const char* key) const;
    /// False, after the report, when "operator" names no operator; `op` is then left alone.
    bool readOperator(TarvennSDK::OperatorType& op) const;
    /// Looks the member up in the show-type names; false, after the report, when it names none.
    bool readShowType(const char* key, AdShowType& showType) const;
    void report(const std::string& problem) const;

    const base::Json& operator[](const char* key) const;

private:
    const base::Json& _config;
    const char* _prefix;
};

/// An integer "value" with an operator.
class IntegerRuleCondition : public TarvennSDK::Condition {
public:
    bool evaluate() const override { return TarvennSDK::compare(_operator, observed(), _value); }

protected:
    IntegerRuleCondition(const base::Json& config, const char* prefix);
    virtual int observed() const = 0;

    int _value = 0;
    TarvennSDK::OperatorType _operator = TarvennSDK::EQ;
};

/// A price "value" with an operator, compared as doubles.
class PriceRuleCondition : public TarvennSDK::Condition {
public:
    bool evaluate() const override { return TarvennSDK::compare(_operator, observed(), _value); }

protected:
    PriceRuleCondition(const base::Json& config, const char* prefix, const char* extraMember = nullptr);
    virtual double observed() const = 0;

    double _value = 0;
    TarvennSDK::OperatorType _operator = TarvennSDK::EQ;
};

/// An integer "value", an operator and a show type from the show-type names. An unknown operator ends the reading, so
/// the show type then stays INTERSTITIAL.
class ShowTypeRuleCondition : public TarvennSDK::Condition {
public:
    bool evaluate() const override { return TarvennSDK::compare(_operator, observed(), _value); }

protected:
    ShowTypeRuleCondition(const base::Json& config, const char* prefix, const char* showTypeKey);
    virtual int observed() const = 0;

    int _value = 0;
    AdShowType _showType = INTERSTITIAL;
    TarvennSDK::OperatorType _operator = TarvennSDK::EQ;
};

class ConditionIsNewUser : public TarvennSDK::Condition {
public:
    explicit ConditionIsNewUser(const base::Json& config);
    bool evaluate() const override;

private:
    bool _value = false;
};

#define AD_RULE_INTEGER_CONDITION(Name)          \
    class Name : public IntegerRuleCondition {   \
    public:                                      \
        explicit Name(const base::Json& config); \
                                                 \
    protected:                                   \
        int observed() const override;           \
    };

AD_RULE_INTEGER_CONDITION(ConditionInterShowCount)
AD_RULE_INTEGER_CONDITION(ConditionVideoShowCount)
AD_RULE_INTEGER_CONDITION(ConditionMaxLevelId)
AD_RULE_INTEGER_CONDITION(ConditionSessionCompleteLevelCount)
AD_RULE_INTEGER_CONDITION(ConditionActiveDayCount)
AD_RULE_INTEGER_CONDITION(ConditionLoginDay)
AD_RULE_INTEGER_CONDITION(ConditionSessionCount)
AD_RULE_INTEGER_CONDITION(ConditionLastSessionDayInterval)
AD_RULE_INTEGER_CONDITION(ConditionTimeLimit)
AD_RULE_INTEGER_CONDITION(ConditionLaunchTimeInterval)
AD_RULE_INTEGER_CONDITION(ConditionPlayTimeSec)
AD_RULE_INTEGER_CONDITION(ConditionTotalLoginCount)
AD_RULE_INTEGER_CONDITION(ConditionIsDevelopedCountries)
AD_RULE_INTEGER_CONDITION(ConditionLaunchCount)
AD_RULE_INTEGER_CONDITION(ConditionTodayLaunchCount)
AD_RULE_INTEGER_CONDITION(ConditionTodayLevelCompleteCount)
AD_RULE_INTEGER_CONDITION(ConditionLastForegroundSeconds)
AD_RULE_INTEGER_CONDITION(ConditionSessionLevelCompleteCount)
AD_RULE_INTEGER_CONDITION(ConditionTodaySessionCount)
#undef AD_RULE_INTEGER_CONDITION

/// Seconds since the last show of its kind in this run; false whatever the operator before the first one.
class ShowGapCondition : public IntegerRuleCondition {
public:
    bool evaluate() const override;

protected:
    using IntegerRuleCondition::IntegerRuleCondition;
    /// Milliseconds since 1970; below 1 while nothing of the kind was shown.
    virtual int64_t lastShowMs() const = 0;
    int observed() const override;
};

class ConditionInterShowGap : public ShowGapCondition {
public:
    explicit ConditionInterShowGap(const base::Json& config);

protected:
    int64_t lastShowMs() const override;
};

class ConditionVideoShowGap : public ShowGapCondition {
public:
    explicit ConditionVideoShowGap(const base::Json& config);

protected:
    int64_t lastShowMs() const override;
};

class ConditionEcpm : public PriceRuleCondition {
public:
    explicit ConditionEcpm(const base::Json& config);

protected:
    double observed() const override;
};

class ConditionOneOfEcpm : public PriceRuleCondition {
public:
    explicit ConditionOneOfEcpm(const base::Json& config);

protected:
    double observed() const override;
};

/// The highest worth among the first "showCount" interstitials ever shown.
class ConditionInterFirstNShowMaxValue : public PriceRuleCondition {
public:
    explicit ConditionInterFirstNShowMaxValue(const base::Json& config);

protected:
    double observed() const override;

private:
    int _showCount = 0;
};

/// Shows of "show_type" ever recorded. The show type is read before the operator, by its exact name, and "Unknown"
/// is not among them: an unusable name ends the reading, leaving INTERSTITIAL and "EQ".
class ConditionShowCount : public TarvennSDK::Condition {
public:
    explicit ConditionShowCount(const base::Json& config);
    bool evaluate() const override;

private:
    int _value = 0;
    AdShowType _showType = INTERSTITIAL;
    TarvennSDK::OperatorType _operator = TarvennSDK::EQ;
};

#define AD_RULE_SHOW_TYPE_CONDITION(Name)        \
    class Name : public ShowTypeRuleCondition {  \
    public:                                      \
        explicit Name(const base::Json& config); \
                                                 \
    protected:                                   \
        int observed() const override;           \
    };

AD_RULE_SHOW_TYPE_CONDITION(ConditionTodayAdShowCount)
AD_RULE_SHOW_TYPE_CONDITION(ConditionLastSuccess)
AD_RULE_SHOW_TYPE_CONDITION(ConditionLaunchRequestCount)
AD_RULE_SHOW_TYPE_CONDITION(ConditionLaunchShowCount)
#undef AD_RULE_SHOW_TYPE_CONDITION

}  // namespace ad
