// The condition kinds that test play time, login days, levels, user attributes and the install channel.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LevelActionStatistics.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LocalEventLogDB.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConditionKinds.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/ChannelPattern.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad::event {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerHour = 3600;
constexpr const char* kBadRange = "参数非法! 开始日期不可以大于结束日期.";
constexpr const char* kMissingField = "【AWE】 配置文件缺少字段";

/// The seconds from `since` to `now`, held at the ends of 64 bits: the platform may give an install time from far off.
std::int64_t secondsBetween(std::int64_t since, std::int64_t now) {
    // The builtin reports whether the subtraction overflowed. That can only happen when the two
    // times have opposite signs, so the sign of `since` alone tells which end was passed: a hugely
    // negative start gives the maximum, a hugely positive one the minimum.
    std::int64_t seconds = 0;
    if (!__builtin_sub_overflow(now, since, &seconds)) return seconds;
    return since < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// These three shortcuts fetch the shared instance on each call and dereference it without a check,
// so the singletons must be available whenever a condition is built or evaluated.
GameTimeDataMonitor& monitor() {
    return *GameTimeDataMonitor::getInstance();
}
gtuser2::GTUser& user() {
    return *gtuser2::GTUser::getInstance();
}
AdWorthEventDataUtils& data() {
    return *AdWorthEventDataUtils::getInstance();
}

/// The texts of an array member, each once; a non-string element is the empty text.
std::set<std::string> textSet(const Object& config, const std::string& key) {
    std::set<std::string> texts;
    const auto found = config.find(key);
    // A missing key gives an empty set, so a condition that looks its value up in the set never
    // holds.
    if (found == config.end()) return texts;
    for (const base::Json& item : found->second.asArray()) texts.insert(item.asString());
    return texts;
}

/// The name of a day table that must be present; empty, with a message, when it is missing.
std::string usedConfig(const Object& config) {
    _report(config.contains("usedConfig"), kMissingField);
    return _initString("usedConfig", "", config, false);
}

// Tests the play time of day 0 in whole minutes. The division drops the remainder, so 119 seconds
// count as 1 minute, and "GT" 30 starts to hold at 1860 seconds, not at 1801.
class AWECFirstDayPlayTime : public AWECValueCompare<int> {
public:
    explicit AWECFirstDayPlayTime(const Object& config) : AWECValueCompare(config, -999) {}
    bool getResult(const AdWorthEvent*) override {
        return holds(monitor().getPlayTimeInDaySec(0, false) / kSecondsPerMinute);
    }
};

// Takes no settings. It holds once firstDayPlayRecord is positive or day 0 has reached 20 full
// minutes: 1199 seconds fail and 1200 pass.
class AWECFirstDayPlayTimeOver20 : public AWESingleCondition {
public:
    explicit AWECFirstDayPlayTimeOver20(const Object& /*config*/) {}
    bool getResult(const AdWorthEvent*) override {
        constexpr int kLastShortSecond = 1199;
        return data().firstDayPlayRecord > 0 || monitor().getPlayTimeInDaySec(0, false) > kLastShortSecond;
    }
};

/// A value in minutes scaled once by "coef", cut toward zero; a product beyond the integer range stops at its end.
int scaledMinutes(int value, const Object& config) {
    // Without "coef" the factor is 1. For example, a value of 90 with a coef of 0.5 gives 45, and
    // 5 with 0.5 gives 2.
    const float coef = _initFloat("coef", 1.0f, config, false);
    const float scaled = coef * static_cast<float>(value);
    // Only NaN differs from itself. It must be caught here because clamping would not remove it
    // and converting it to an integer is undefined.
    if (scaled != scaled) return 0;
    // The clamp works in double because the largest int has no exact float form; in float the
    // upper bound would round up to 2147483648, which does not fit an int.
    return static_cast<int>(
        std::clamp<double>(scaled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Minutes as seconds, wide enough for any configured number of minutes.
std::int64_t minutesAsSeconds(std::int64_t minutes) {
    // The parameter is already 64 bits wide, so an int argument is widened before the
    // multiplication. Even 2147483647 minutes become 128849018820 seconds without overflow.
    return minutes * kSecondsPerMinute;
}

// Tests the total play time. The configured minutes are scaled once in the constructor, and the
// comparison is made in seconds, so no partial minute is lost: "GT" 30 holds from 1801 seconds on.
class AWECAllPlayTime : public AWECValueCompare<int> {
public:
    explicit AWECAllPlayTime(const Object& config) : AWECValueCompare(config, -999) {
        _value = scaledMinutes(_value, config);
    }
    bool getResult(const AdWorthEvent*) override { return holds(data().totalGameTimeSec); }

private:
    // Hides the inherited holds(), so getResult() compares seconds with seconds. Calling the base
    // version there would compare seconds with a number of minutes.
    bool holds(std::int64_t seconds) const { return _operator.compare(seconds, minutesAsSeconds(_value)); }
};

// Tests the time elapsed since the install or the first launch, in whole minutes. With "EQ" and a
// value of 5 it holds from second 300 to second 359.
class AWECTimeLimit : public AWESingleCondition {
public:
    explicit AWECTimeLimit(const Object& config) {
        _initOperator(_operator, config);
        _value = _initInt("value", -1, config, true);
        const std::string basis = _initString("timeType", "", config, false);
        // Without "timeType" the basis stays UTC, which getResult() measures from the first
        // launch.
        if (!basis.empty()) _basis = _initTimeType(basis);
        if (config.contains("unit")) {
            const bool hours = _initString("unit", "", config, false) == "hour";
            _report(hours, "【AWE】无法识别的单位");
            // Hours are turned into minutes, the unit getResult() compares in: 48 hours become
            // 2880. Any other unit is reported and the number is kept as minutes.
            if (hours) _value *= kMinutesPerHour;
        }
    }
    bool getResult(const AdWorthEvent*) override {
        // Only UTC_INSTALL counts from the install time; every other basis counts from the first
        // launch.
        const long since = _basis == UTC_INSTALL ? TarvennFile::getFirstInstallTime()
                                                 : TarvennFile::getInstance()->getFirstLaunchSec();
        return _operator.compare(secondsBetween(since, TarvennTool::getCurTimeSec()) / kSecondsPerMinute, _value);
    }

private:
    /// In minutes; wide, since a number of hours can exceed the integer range once counted in minutes.
    std::int64_t _value = -1;
    AWERelationalOperator _operator;
    TimeType _basis = UTC;
};

/// The "start" and "end" days of a day range, with the range message when the end comes first.
struct DayRange {
    // `start` is declared before `end`, so both are read before the check in the body. When both
    // are missing and the fallback is -1, the range is -1 to -1: the order check passes without a
    // message, and valid() is what refuses it.
    DayRange(const Object& config, int startFallback, const char* message = kBadRange)
        : start(_initInt("start", startFallback, config, true)), end(_initInt("end", -1, config, true)) {
        _report(end >= start, message);
    }
    // Refuses a negative start as well as a reversed range. The conditions that ask it are false
    // for such a range, whatever their operator.
    bool valid() const { return start >= 0 && end >= start; }
    int start;
    int end;
};

// Holds when every day of the range, both ends included, was a login-and-play day; the first day
// that was not ends the search.
class AWECLoginAndPlayOnce : public AWESingleCondition {
public:
    explicit AWECLoginAndPlayOnce(const Object& config) : _days(config, -1) {}
    bool getResult(const AdWorthEvent*) override {
        // Without this check a reversed range would skip the loop and return true.
        if (!_days.valid()) return false;
        for (int day = _days.start; day <= _days.end; ++day) {
            if (!user().isOneDayUserLoginAndPlay(day)) return false;
        }
        return true;
    }

private:
    DayRange _days;
};

// Counts the login days within the range and compares that number with "count". With start 0, end
// 6, count 3 and "GE", it holds once three of those seven days have a login.
class AWECLoginInDateRange : public AWESingleCondition {
public:
    explicit AWECLoginInDateRange(const Object& config) : _days(config, -1) {
        _count = _initInt("count", -1, config, true);
        _initOperator(_operator, config);
    }
    bool getResult(const AdWorthEvent*) override {
        // A reversed range would otherwise count 0 logins, which operators such as "LT" or "LE"
        // could accept.
        if (!_days.valid()) return false;
        int logins = 0;
        for (int day = _days.start; day <= _days.end; ++day) logins += monitor().isLoginDayUTC(day) ? 1 : 0;
        return _operator.compare(logins, _count);
    }

private:
    DayRange _days;
    int _count = -1;
    AWERelationalOperator _operator;
};

class AWECTodayInDateRange : public AWESingleCondition {
public:
    explicit AWECTodayInDateRange(const Object& config) : _days(config, -1) {
        const std::string basis = _initString("timeType", "", config, false);
        // "timeType" takes precedence. "isUTC" is consulted only when "timeType" is missing or
        // empty, and then chooses between UTC and LOCAL, with UTC as the default.
        _basis = !basis.empty() ? _initTimeType(basis) : (_initBool("isUTC", true, config, false) ? UTC : LOCAL);
    }
    bool getResult(const AdWorthEvent*) override {
        const int today = getUserDays(_basis);
        // Both ends count: a range of 2 to 4 holds on days 2, 3 and 4.
        return _days.valid() && _days.start <= today && today <= _days.end;
    }

private:
    DayRange _days;
    TimeType _basis = UTC;
};

// Compares the average play time per login day with the scaled number of minutes, in seconds. For
// example, 7200 seconds over 3 login days average 2400 seconds, which meets "GE" 40 exactly.
class AWECAverageDailyPlayTime : public AWECValueCompare<int> {
public:
    explicit AWECAverageDailyPlayTime(const Object& config) : AWECValueCompare(config, -1) {
        _value = scaledMinutes(_value, config);
    }
    bool getResult(const AdWorthEvent*) override {
        const int days = monitor().getTotalLoginDays(true);
        // No login day yet means an average of 0, which avoids a division by zero.
        const int average = days == 0 ? 0 : data().totalGameTimeSec / days;
        // A negative value never holds; otherwise "GT" or "GE" would accept any average, even 0.
        return _value >= 0 && _operator.compare(static_cast<std::int64_t>(average), minutesAsSeconds(_value));
    }
};

// A plain equality test that does not use "relp". A missing "value" is reported and leaves -1 to
// compare with.
class AWECUserGroup : public AWESingleCondition {
public:
    explicit AWECUserGroup(const Object& config) : _value(_initInt("value", -1, config, true)) {}
    bool getResult(const AdWorthEvent*) override { return TarvennSdk::getInstance()->getUserGroup() == _value; }

private:
    int _value;
};

class AWECTotalLoginDay : public AWECValueCompare<int> {
public:
    explicit AWECTotalLoginDay(const Object& config) : AWECValueCompare(config, -1) {}
    // The sign check comes first because a negative value under "GT" or "GE" would be met by any
    // count of login days, even 0.
    bool getResult(const AdWorthEvent*) override { return _value >= 0 && holds(monitor().getTotalLoginDays(true)); }
};

class AWECTodayPlayTime : public AWECValueCompare<int> {
public:
    explicit AWECTodayPlayTime(const Object& config) : AWECValueCompare(config, 999) {}
    bool getResult(const AdWorthEvent*) override {
        return holds(monitor().getTodayPlayTimeSecUTC() / kSecondsPerMinute);
    }
};

// Counts the days in the range whose whole minutes of play satisfy the operator, and holds when at
// least "count" of them do. With "GE" 10, days of 650, 300 and 1200 seconds count as 10, 5 and 20
// minutes, so two days qualify.
class AWECAnyDayPlayTime : public AWESingleCondition {
public:
    explicit AWECAnyDayPlayTime(const Object& config) {
        _initOperator(_operator, config);
        // The fallbacks 999 and -1 form a reversed range, so when both days are missing the loop
        // does not run and no day qualifies.
        _start = _initInt("start", 999, config, true);
        _end = _initInt("end", -1, config, true);
        _value = _initInt("value", 999, config, true);
        _count = _initInt("count", 1, config, false);
        _isUTC = _initBool("isUTC", true, config, false);
        _report(_end >= _start, "开始日期不可以大于结束日期");
    }
    bool getResult(const AdWorthEvent*) override {
        int days = 0;
        for (int day = _start; day <= _end; ++day) {
            // "isUTC" selects the source of the daily seconds as well as the day boundary: the
            // monitor when true, the GT user's own record when false. Both are taken as seconds.
            const int seconds = _isUTC ? monitor().getPlayTimeInDaySec(day, true) : user().getSomeDayGameTime(day);
            if (_operator.compare(seconds / kSecondsPerMinute, _value)) ++days;
        }
        // A reversed range reaches this line with 0 days, which satisfies only a "count" of 0 or
        // less.
        return days >= _count;
    }

private:
    int _start = 999;
    int _end = -1;
    int _value = 999;
    int _count = 1;
    bool _isUTC = true;
    AWERelationalOperator _operator;
};

// Holds when the current country text is exactly one of the "include" entries, case included. With
// no entries it never holds.
class AWECCountry : public AWESingleCondition {
public:
    explicit AWECCountry(const Object& config) : _include(textSet(config, "include")) {}
    bool getResult(const AdWorthEvent*) override {
        return _include.contains(AdWorthUtils::getInstance()->getCountry());
    }

private:
    std::set<std::string> _include;
};

class AWECMaxLevel : public AWECValueCompare<int> {
public:
    explicit AWECMaxLevel(const Object& config) : AWECValueCompare(config, -999) {}
    // Compares one less than the stored maximum level: a stored 11 is tested as 10.
    bool getResult(const AdWorthEvent*) override { return holds(TarvennFile::getInstance()->getMaxLevel() - 1); }
};

class AWECTotalLevelPlayTime : public AWESingleCondition {
public:
    explicit AWECTotalLevelPlayTime(const Object& config) {
        _initOperator(_operator, config);
        _startLevel = _initInt("startLevel", -1, config, true);
        _endLevel = _initInt("endLevel", -1, config, true);
        _value = _initInt("value", -999, config, true);
        // Either level being -1 is only reported; the condition is still built and will be
        // evaluated with that value.
        _report(_startLevel != -1 && _endLevel != -1, "参数非法! 开始等级和结束等级未设置.");
    }
    /// Fixed once the player has passed the end level: later plays of those levels no longer change it.
    bool getResult(const AdWorthEvent*) override {
        // The cached answer belongs to this object alone and is not stored, so a newly created
        // condition evaluates again.
        if (_cached) return _cachedResult != 0;
        const bool result = _operator.compare(
            LevelActionStatistics::getInstance()->getTotalLevelPlayTime(_startLevel, _endLevel), _value);
        // The result was computed before this test, so the answer that is kept is the one of the
        // first evaluation after the end level was passed. With an end level of 10, a maximum of
        // 10 still recalculates and 11 fixes the result.
        if (TarvennFile::getInstance()->getMaxLevel() > _endLevel) {
            _cached = true;
            _cachedResult = result ? 1 : 0;
        }
        return result;
    }

private:
    int _startLevel = -1;
    int _endLevel = -1;
    int _value = -999;
    AWERelationalOperator _operator;
    bool _cached = false;
    int _cachedResult = 0;
};

// Holds when every day in the named table reached its minimum number of whole minutes. The table
// is copied out once at construction and maps a day to its minutes; with no entries nothing can
// fail, so the result is true.
class AWECSpecificDayMinPlayMinutes : public AWESingleCondition {
public:
    explicit AWECSpecificDayMinPlayMinutes(const Object& config)
        : _days(data().getSpecificDayMinPlayMinutesConfig(usedConfig(config))) {}
    bool getResult(const AdWorthEvent*) override {
        for (const auto& [day, minutes] : _days) {
            // An unrecorded day reads -1, which divides to 0 minutes and so fails any positive
            // minimum.
            if (monitor().getPlayTimeInDaySec(day, true) / kSecondsPerMinute < minutes) return false;
        }
        return true;
    }

private:
    std::map<int, int> _days;
};

// Holds as soon as one day in the table reached its share of the play time of day 1. With 1200
// seconds on day 1 and a ratio of 0.5, that day needs at least 600 seconds.
class AWECDay1PlayTimeRatio : public AWESingleCondition {
public:
    explicit AWECDay1PlayTimeRatio(const Object& config)
        : _ratios(data().getPlayTimeRatioOfDay1Config(usedConfig(config))) {}
    bool getResult(const AdWorthEvent*) override {
        const int day1 = monitor().getPlayTimeInDaySec(1, false);
        // A day not yet recorded reads -1; comparing with it would let a brand-new user qualify.
        if (day1 < 0) return false;
        for (const auto& [day, ratio] : _ratios) {
            const int seconds = monitor().getPlayTimeInDaySec(day, true);
            // Days without a record are skipped rather than measured, and the remaining days can
            // still satisfy the condition.
            if (seconds >= 0 && ratio * static_cast<float>(day1) <= static_cast<float>(seconds)) return true;
        }
        return false;
    }

private:
    std::map<int, float> _ratios;
};

/// A whole-text match of an install-source text against "regex"; an expression that does not compile never holds.
class AWECChannelPattern : public AWESingleCondition {
protected:
    /// `kind` names the condition in the line that refuses its expression.
    AWECChannelPattern(const Object& config, std::string_view kind)
        : _text(_initString("regex", "", config, true)), _pattern(_text) {
        // The refusal is reported once, at construction, with the condition's name in it, so the
        // faulty configuration entry can be found.
        if (!_pattern.isValid()) _report(false, _pattern.refusalOf(fmt::format("the condition \"{}\"", kind)));
    }
    bool matches(const std::string& text, std::string_view what) const { return _pattern.matches(text, what); }

private:
    // Must stay declared before _pattern: members are initialised in declaration order, and
    // _pattern is built from this text.
    std::string _text;
    ChannelPattern _pattern;
};

// Reads the channel at each evaluation, so a channel that becomes known after the configuration
// was loaded is still seen.
class AWECChannelName : public AWECChannelPattern {
public:
    explicit AWECChannelName(const Object& config) : AWECChannelPattern(config, "channelName") {}
    bool getResult(const AdWorthEvent*) override {
        return matches(adsource::AdSourceUtils::getInstance()->getCurrentChannel(), "channel");
    }
};

class AWECSubChannelName : public AWECChannelPattern {
public:
    explicit AWECSubChannelName(const Object& config) : AWECChannelPattern(config, "subChannelName") {}
    bool getResult(const AdWorthEvent*) override {
        return matches(adsource::AdSourceUtils::getInstance()->getCurrentSubChannelFrom(), "sub channel");
    }
};

// Counts the days in the range whose use count satisfies the operator and holds when at least
// "day_count" of them do. The range is walked without asking valid(), so a reversed one gives 0
// days, and a negative start is passed on as it is.
class AWECAnyDayGTUseCount : public AWESingleCondition {
public:
    explicit AWECAnyDayGTUseCount(const Object& config) : _days(config, 999) {
        _value = _initInt("value", 999, config, true);
        _dayCount = _initInt("day_count", 1, config, true);
        _initOperator(_operator, config);
    }
    bool getResult(const AdWorthEvent*) override {
        int days = 0;
        for (int day = _days.start; day <= _days.end; ++day)
            days += _operator.compare(user().getSomeDayUseCount(day), _value) ? 1 : 0;
        return days >= _dayCount;
    }

private:
    DayRange _days;
    int _value = 999;
    int _dayCount = 1;
    AWERelationalOperator _operator;
};

// Compares the number of GT logins counted up to a cutoff, which lies "hour" hours after the first
// launch. An hour of 24 puts it 86400 seconds after that launch.
class AWECGTLoginCount : public AWECValueCompare<int> {
public:
    explicit AWECGTLoginCount(const Object& config)
        : AWECValueCompare(config, -1), _hour(_initInt("hour", -1, config, true)) {}
    bool getResult(const AdWorthEvent*) override {
        // The hour is widened before the multiplication, since 700000 hours already exceed the
        // 32-bit range once counted in seconds.
        const std::int64_t until =
            TarvennFile::getInstance()->getFirstLaunchSec() + std::int64_t{_hour} * kSecondsPerHour;
        return holds(db::LocalEventLogDB::getInstance()->countGTLogin(until));
    }

private:
    int _hour;
};

// Compares login days divided by days since the first launch, so "value" is a fraction: 3 login
// days over 4 days give 0.75.
class AWECLoginDayRate : public AWECValueCompare<float> {
public:
    explicit AWECLoginDayRate(const Object& config) : AWECValueCompare(config, -1) {}
    bool getResult(const AdWorthEvent*) override {
        const int days = TarvennTool::getIntervalDayForFirstLaunch();
        // On the launch day itself the divisor is 0, and the rate is taken as 1 instead.
        const float rate =
            days == 0 ? 1.0f : static_cast<float>(monitor().getTotalLoginDays(false)) / static_cast<float>(days);
        return holds(rate);
    }
};

class AWECAppType : public AWESingleCondition {
public:
    explicit AWECAppType(const Object& config) : _types(textSet(config, "types")) {
        // The set has already been read by now; without "types" it is empty, so the condition is
        // reported here and then never holds.
        _report(config.contains("types"), kMissingField);
    }
    bool getResult(const AdWorthEvent*) override {
        return _types.contains(TarvennAppConfig::getInstance()->getAppType());
    }

private:
    std::set<std::string> _types;
};

// Counts level openings from time 0 up to the moment of evaluation, so the number covers the whole
// recorded history rather than one day.
class AWECTotalOpenLevelNum : public AWECValueCompare<int> {
public:
    explicit AWECTotalOpenLevelNum(const Object& config) : AWECValueCompare(config, -1) {}
    bool getResult(const AdWorthEvent*) override {
        return holds(LevelActionStatistics::getInstance()->getTotalLevelOpenNum(0, TarvennTool::getCurTimeSec()));
    }
};

class AWECTotalFinishDistinctNum : public AWECValueCompare<int> {
public:
    explicit AWECTotalFinishDistinctNum(const Object& config) : AWECValueCompare(config, -1) {}
    bool getResult(const AdWorthEvent*) override {
        return holds(
            LevelActionStatistics::getInstance()->getTotalLevelFinishDistinctNum(0, TarvennTool::getCurTimeSec()));
    }
};

// Compares the GT user's custom integer at "pos". The position is not range-checked here; a
// missing one is reported and passed on as -1.
class AWECCustomIntCondition : public AWECValueCompare<int> {
public:
    explicit AWECCustomIntCondition(const Object& config)
        : AWECValueCompare(config, -1), _position(_initInt("pos", -1, config, true)) {}
    bool getResult(const AdWorthEvent*) override { return holds(user().getCustomInt(_position)); }

private:
    int _position;
};

// Holds while the boolean stored under "key" in the engine's UserDefault is true. A key that was
// never stored reads false, and an empty key is refused before the store is asked.
class AWECCustom : public AWESingleCondition {
public:
    explicit AWECCustom(const Object& config) : _key(_initString("key", "", config, true)) {}
    bool getResult(const AdWorthEvent*) override {
        return !_key.empty() && engine::UserDefault::getInstance()->getBoolForKey(_key, false);
    }

private:
    std::string _key;
};

}  // namespace

// Each object is returned with the reference that `new` gave it; the caller must hand it to the
// autorelease pool. Null means that the kind is not built here, not that something failed, and
// allocation failures leave as exceptions.
AWESingleCondition* _createPlayCondition(ConditionClass kind, const Object& config) {
    using enum ConditionClass;
    switch (kind) {
        case FirstDayPlayTime: return new AWECFirstDayPlayTime(config);
        case FirstDayPlayTimeOver20: return new AWECFirstDayPlayTimeOver20(config);
        case PlayTimeMins: return new AWECAllPlayTime(config);
        case TimeLimit: return new AWECTimeLimit(config);
        case LoginAndPlayOnce: return new AWECLoginAndPlayOnce(config);
        case LoginInRange: return new AWECLoginInDateRange(config);
        case TodayInRange: return new AWECTodayInDateRange(config);
        case AverageDailyTime: return new AWECAverageDailyPlayTime(config);
        case UserGroup: return new AWECUserGroup(config);
        case TotalLoginDay: return new AWECTotalLoginDay(config);
        case TodayPlayTime: return new AWECTodayPlayTime(config);
        case AnyDayPlayTime: return new AWECAnyDayPlayTime(config);
        case Countrys: return new AWECCountry(config);
        case MaxLevel: return new AWECMaxLevel(config);
        case TotalLevelPlayTime: return new AWECTotalLevelPlayTime(config);
        case SpecificDayMinPlayMinutes: return new AWECSpecificDayMinPlayMinutes(config);
        case PlayTimeRatioOfDay1: return new AWECDay1PlayTimeRatio(config);
        case ChannelName: return new AWECChannelName(config);
        case SubChannelName: return new AWECSubChannelName(config);
        case AnyDayGTUseCount: return new AWECAnyDayGTUseCount(config);
        case GTLoginCount: return new AWECGTLoginCount(config);
        case LoginDayRate: return new AWECLoginDayRate(config);
        case AppType: return new AWECAppType(config);
        case TotalOpenLevelNum: return new AWECTotalOpenLevelNum(config);
        case TotalFinishDistinctNum: return new AWECTotalFinishDistinctNum(config);
        case CustomInt: return new AWECCustomIntCondition(config);
        case Custom: return new AWECCustom(config);
        default: return nullptr;
    }
}

}  // namespace ad::event
