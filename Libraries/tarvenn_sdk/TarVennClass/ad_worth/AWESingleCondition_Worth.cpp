// The condition kinds that test the value counters, the ad shows and prices, and the send history of events. Some of
// them register the counters they use while they are built, and four change stored figures when evaluated.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "base/Log.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWECombinedCondition.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConditionKinds.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEvent.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad::event {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerDay = 86400;
/// The reserve of a worth key lies under the key times this. Key 0 therefore has none.
constexpr int kBackupFactor = 1000;
/// The backup key of a key whose reserve key no int holds.
constexpr int kNoBackupKey = std::numeric_limits<int>::min();

/// The key times kBackupFactor, or kNoBackupKey, with a line, for a key of the value-event file beyond some two
/// million, whose product no int holds: such a key answers by its own value and has no reserve to move.
int backupKeyOf(int key, const char* kind) {
    // The product is formed in 64 bits, so the range test sees the true number. Key 2147483 gives
    // 2147483000, which an int holds; key 2147484 gives 2147484000, which is above 2147483647. A
    // product that fits is a multiple of 1000, so it can't be mistaken for kNoBackupKey.
    const int64_t backup = int64_t{key} * kBackupFactor;
    if (backup >= std::numeric_limits<int>::min() && backup <= std::numeric_limits<int>::max()) {
        return static_cast<int>(backup);
    }
    base::logWarning("ad_worth_event.json gives \"{}\" the key {}, whose reserve key no int holds: it has no reserve",
                     kind, key);
    return kNoBackupKey;
}
// Brings a worth in USD to the scale of the level list and the country floors: 0.25 USD is
// compared as 25.
constexpr float kLevelScale = 100;

// The one store that these conditions share. What one condition registers or changes here is what
// the next one reads, so the order of evaluation can matter.
AdWorthEventDataUtils& data() {
    return *AdWorthEventDataUtils::getInstance();
}

class AWECShowInterNum : public AWECValueCompare<int> {
public:
    // Unlike the interval kinds below, this one doesn't refuse a negative threshold before
    // comparing, so a value below 0 takes part in the comparison as it stands.
    explicit AWECShowInterNum(const Object& config) : AWECValueCompare(config, -999) {}
    bool getResult(const AdWorthEvent*) override { return holds(data().statInterShows); }
};

class AWECShowVideoAd : public AWECValueCompare<int> {
public:
    explicit AWECShowVideoAd(const Object& config) : AWECValueCompare(config, -999) {}
    bool getResult(const AdWorthEvent*) override { return holds(data().statVideoShows); }
};

class AWECUserLevel : public AWECValueCompare<int> {
public:
    explicit AWECUserLevel(const Object& config) : AWECValueCompare(config, -999) {}
    bool getResult(const AdWorthEvent*) override { return holds(data().getUserWorthLevel()); }
};

// Compares the game time played since the mark stored under a key with a number of minutes. With a
// value of 5, a total of 1000 seconds and a mark at 640, the comparison is 360 against 300.
class AWECTimeInterval : public AWECValueCompare<int> {
public:
    explicit AWECTimeInterval(const Object& config)
        : AWECValueCompare(config, -1), _key(_initInt("key", -1, config, true)) {
        _checkKeyisExist(kConditionTimeKey, _key);
    }
    bool getResult(const AdWorthEvent*) override {
        // A negative key or value makes the condition fail whatever the operator is, and the store
        // isn't asked for such a key.
        if (_key < 0 || _value < 0) return false;
        // In 64 bits: the mark is stored and may be any int, and the file may give any int of minutes.
        return _operator.compare(int64_t{data().totalGameTimeSec} - data().getLastTimeStampSec(_key),
                                 int64_t{_value} * kSecondsPerMinute);
    }

private:
    int _key;
};

// Compares the unsent worth gathered under one key, in USD, with the threshold. The constructor
// announces the key to the store, before an evaluation reads it.
class AWECWorthInterval : public AWECValueCompare<float> {
public:
    explicit AWECWorthInterval(const Object& config)
        : AWECValueCompare(config, -1), _key(_initInt("key", -1, config, true)) {
        _checkKeyisExist(kConditionWorthKey, _key);
    }
    bool getResult(const AdWorthEvent*) override {
        return _key >= 0 && _value >= 0 && holds(data().getUnsendWorthUSD(_key));
    }

private:
    int _key;
};

// Holds once the user's lifetime ad value has reached the worth set for the country. It needs no
// settings of its own: both figures come from shared stores.
class AWECCostRecovery : public AWESingleCondition {
public:
    bool getResult(const AdWorthEvent*) override {
        const std::string code = AdWorthUtils::getInstance()->getCountry();
        const float countryWorth = data().getCountryWorth(code);
        // The booked total is kept in smaller units, so it is divided by kUnitsPerUSD before the
        // comparison. An unknown country or a country worth of 0 or below has to fail first:
        // against a threshold of 0, a user with no ad value at all would already pass.
        return !code.empty() && countryWorth > 0 &&
               AdWorthDataUtils::getInstance()->getUserTotalAdWorth() / AdWorthEventDataUtils::kUnitsPerUSD >=
                   countryWorth;
    }
};

// Holds as soon as one of the listed events holds; the numbers are tried in the order of the file
// and the rest are skipped after a hit. With no list, or an empty one, it doesn't hold.
class AWECOtherEvent : public AWESingleCondition {
public:
    explicit AWECOtherEvent(const Object& config) {
        const auto found = config.find("value");
        _report(found != config.end(), "【AWE】 配置文件缺少字段");
        if (found == config.end()) return;
        for (const base::Json& number : found->second.asArray()) _numbers.push_back(number.asInt());
    }
    bool getResult(const AdWorthEvent* event) override {
        // Events whose conditions lead back to one under evaluation count as not holding, so a cycle ends.
        static std::set<int> underEvaluation;
        // Without an event the call is marked as -1, so that nested evaluations without an event
        // share that mark.
        const int self = event ? event->getNumber() : -1;
        // Remembers whether this call set the mark. If event 5 lists 7, the outer call has already
        // marked 7 when 7 is evaluated, so the inner call leaves the mark for the outer one to
        // remove. Erasing it here regardless would open the cycle guard too early.
        const bool enteredSelf = underEvaluation.insert(self).second;
        bool holds = false;
        for (const int number : _numbers) {
            // With event 5 listing 7 and 7 listing 5, the evaluation of 5 asks for 7, which finds
            // 5 marked, skips it and answers false unless another of its numbers holds.
            if (underEvaluation.contains(number)) continue;
            underEvaluation.insert(number);
            holds = AdWorthEventUtils::getInstance()->getEventResult(number);
            // The mark goes before the loop can break, since the set outlives the call: a number
            // left in it would count as not holding in later evaluations.
            underEvaluation.erase(number);
            if (holds) break;
        }
        if (enteredSelf) underEvaluation.erase(self);
        return holds;
    }

private:
    std::vector<int> _numbers;
};

// Asks whether an event has been sent, and holds when the answer equals the wanted "value". With
// "value" false it therefore holds for as long as nothing has been sent.
class AWECHasBeenSent : public AWESingleCondition {
public:
    explicit AWECHasBeenSent(const Object& config)
        : _number(_initInt("idx", -1, config, false)),
          _name(_initString("name", "", config, false)),
          _value(_initBool("value", false, config, true)) {}
    bool getResult(const AdWorthEvent* event) override {
        bool sent = false;
        // The sources have a fixed rank: "idx" wins over "name", and only when both are absent is
        // the event under evaluation itself asked.
        if (_number != -1) {
            sent = AdWorthEventUtils::getInstance()->getEventHasBeSent(_number);
        } else if (!_name.empty()) {
            // A name is looked up directly in the saved settings as a counter; one never written
            // reads as 0 and so as not sent.
            sent = engine::UserDefault::getInstance()->getIntegerForKey(_name, 0) > 0;
        } else {
            // No event counts as not sent, which still holds when "value" is false.
            sent = event && event->isEventHasBeenSent();
        }
        return sent == _value;
    }

private:
    int _number;
    std::string _name;
    bool _value;
};

class AWECConnectionRate : public AWECValueCompare<float> {
public:
    explicit AWECConnectionRate(const Object& config) : AWECValueCompare(config, -1) {}
    // The check on the sign comes first because a rate compared with a negative threshold would
    // satisfy "greater than" at once.
    bool getResult(const AdWorthEvent*) override { return _value >= 0 && holds(data().getUserNetworkingRate()); }
};

class AWECShowAdInMins : public AWECValueCompare<int> {
public:
    explicit AWECShowAdInMins(const Object& config) : AWECValueCompare(config, -1) {}
    bool getResult(const AdWorthEvent*) override { return _value >= 0 && holds(data().windowAdShowCount); }
};

// Like the plain worth interval when evaluated, but its constructor also tells the store which
// weights feed the key and by which day basis.
class AWECWeightWorth : public AWECValueCompare<float> {
public:
    explicit AWECWeightWorth(const Object& config)
        : AWECValueCompare(config, -1), _key(_initInt("key", -1, config, true)) {
        _isUTC = _initBool("isUTC", true, config, false);
        const std::string basis = _initString("timeType", "", config, false);
        // "timeType" decides when it is given; "isUTC" is only consulted without it, true giving
        // UTC and false LOCAL.
        _basis = !basis.empty() ? _initTimeType(basis) : (_isUTC ? UTC : LOCAL);
        // The basis is kept per key and not per condition: if two conditions use the same key, the
        // one built last sets it for both.
        weightedWorthTimeType[_key] = _basis;
        const auto types = config.find("type");
        if (types == config.end()) {
            _report(false, "配置文件版本过时,请升级配置文件");
            return;
        }
        for (const auto& [name, mode] : types->second.asObject()) data().addWeightKey(_key, name, mode.asString());
        _checkKeyisExist(kConditionWorthKey, _key);
    }
    bool getResult(const AdWorthEvent*) override {
        return _key >= 0 && _value >= 0 && holds(data().getUnsendWorthUSD(_key));
    }

private:
    int _key;
    bool _isUTC = true;
    TimeType _basis = UTC;
};

// Compares UTC day numbers, not elapsed hours. An event sent at 23:50 UTC may go again at 00:05,
// while one sent at 00:05 has to wait until the next midnight.
class AWECOnlyOnceADay : public AWESingleCondition {
public:
    bool getResult(const AdWorthEvent* event) override {
        if (!event) return false;
        return TarvennTool::getIntervalDayForFirstLaunchUTC(event->getLastSendTimeStamp()) <
               TarvennTool::getIntervalDayForFirstLaunchUTC();
    }
};

// The result depends on the worth test alone. The two day windows, c1 and c2, only decide whether
// a holding evaluation also moves the reserve into the main key, so evaluating this condition can
// change stored worth.
class AWECSpecialConditions_0 : public AWESingleCondition {
public:
    explicit AWECSpecialConditions_0(const Object& config) {
        _initOperator(_operator, config);
        _value = _initFloat("value", -1, config, true);
        _key = _initInt("key", -1, config, true);
        _backupKey = backupKeyOf(_key, "special0");
        _checkKeyisExist(kConditionWorthKey, _key);
        // Key 0 would be its own reserve: clearing that would wipe its unsent value.
        if (hasReserve()) {
            // The reserve is read and cleared under a key of its own, so that key is announced as
            // well, before the daily check below touches it.
            _checkKeyisExist(kConditionWorthKey, _backupKey);
            _checkBackUpWorth();
        }
        const auto c1 = config.find("c1");
        _report(c1 != config.end(), "没有条件C1");
        // A missing group is replaced by an empty object, so its numbers fall back to -1. The
        // reference is bound to a temporary, which the language keeps alive to the end of the
        // constructor.
        const Object& first = c1 == config.end() ? Object{} : c1->second.asObject();
        _c1Start = _initInt("s", -1, first, true);
        _c1End = _initInt("e", -1, first, true);
        _c1Count = _initInt("v", -1, first, true);
        _initOperator(_c1Operator, first);
        const auto c2 = config.find("c2");
        _report(c2 != config.end(), "没有条件C2");
        const Object& second = c2 == config.end() ? Object{} : c2->second.asObject();
        _c2Start = _initInt("s", -1, second, true);
        _c2End = _initInt("e", -1, second, true);
        _c2Ratio = _initFloat("v", -1, second, true);
    }

    bool getResult(const AdWorthEvent*) override {
        if (_key < 0 || _value < 0) return false;
        const float worth = data().getUnsendWorthUSD(_key);
        if (!_operator.compare(worth, _value)) return false;
        const int today = TarvennTool::getIntervalDayForFirstLaunchUTC();
        // Both ends of the window count: with s 3 and e 5 the reserve can move on days 3, 4 and 5.
        // A missing c2 leaves both ends at -1, so from day 0 on the reserve stays where it is.
        if (!hasReserve() || today < _c2Start || today > _c2End) return true;
        auto* shows = TarvennAdStatistics::getInstance();
        const int shows1 = shows->queryInterVideoShowCount(_getTimeStamp(_c1Start), _endStamp(_c1End));
        const int shows2 = shows->queryInterVideoShowCount(_getTimeStamp(_c2Start), _endStamp(_c2End));
        if (!_c1Operator.compare(shows1, _c1Count)) return true;
        // Shows in the first window per show in the second: 6 and 4 give 1.5. The division is done
        // in floats, so an empty second window gives infinity, or no number when both are empty.
        const float ratio = static_cast<float>(shows1) / static_cast<float>(shows2);
        // Written as a negated "at least" so that 0 shows over 0, which is no number, ends here
        // and leaves the reserve alone.
        if (!(ratio >= _c2Ratio)) return true;
        const float reserve = data().getUnsendWorthUSD(_backupKey);
        // A worth of 0.3 with a reserve of 0.2 becomes 0.5. The reserve is emptied right after, so
        // that the next evaluation doesn't add the same 0.2 again.
        data().updataUnsendWorthUSD(_key, worth + reserve);
        data().updataWorthClear(_backupKey);
        return true;
    }

    /// On a new UTC day the reserve starts empty.
    void _checkBackUpWorth() {
        // When the last login day already equals today's number, building the conditions again
        // keeps what the reserve has gathered since.
        if (TarvennTool::getIntervalDayForFirstLaunchUTC() !=
            GameTimeDataMonitor::getInstance()->getLastLoginDay(true)) {
            data().updataWorthClear(_backupKey);
        }
    }

    /// The start of a window: the first launch for day 0, else the start of that UTC day after the first-launch day.
    static int64_t _getTimeStamp(int day) {
        const int64_t first = TarvennFile::getInstance()->getFirstLaunchSec();
        // With a first launch at second 1000000, its UTC day began at 950400, so day 2 starts at
        // 1123200. Day 0 uses the launch itself, as nothing was shown before it. The day is
        // widened first because an int product would overflow beyond day 24855.
        return day == 0 ? first : first - first % kSecondsPerDay + int64_t{day} * kSecondsPerDay;
    }

private:
    bool hasReserve() const { return _key > 0 && _backupKey != kNoBackupKey; }
    static int64_t _endStamp(int day) {
        const int64_t first = TarvennFile::getInstance()->getFirstLaunchSec();
        // The end of a day is the start of the following one: for a first launch at 1000000, day 2
        // ends at 1209600. Day -1 ends at the launch, where the formula alone would give the
        // midnight before it.
        return day == -1 ? first : first - first % kSecondsPerDay + (int64_t{day} + 1) * kSecondsPerDay;
    }

    int _c1Start = -1;
    int _c1End = -1;
    int _c1Count = -1;
    AWERelationalOperator _c1Operator;
    int _c2Start = -1;
    int _c2End = -1;
    float _c2Ratio = -1;
    int _key = -1;
    int _backupKey = -1;
    float _value = -1;
    AWERelationalOperator _operator;
};

// Holds whenever its "condition" group holds. The "active" group doesn't affect the answer; it
// selects which change is made to the main key and its reserve.
class AWECReplenishWorth : public AWESingleCondition {
public:
    explicit AWECReplenishWorth(const Object& config)
        : _key(_initInt("key", -1, config, true)), _backupKey(backupKeyOf(_key, "replenishWorth")) {
        if (const auto found = config.find("condition"); found != config.end()) {
            _condition = AWECombinedCondition::create("and", found->second.asObject());
        }
        if (const auto found = config.find("active"); found != config.end()) {
            _active = AWECombinedCondition::create("and", found->second.asObject());
        }
    }
    /// A missing group counts as not holding.
    bool getResult(const AdWorthEvent* event) override {
        if (!_condition || !_condition->getResult(event)) return false;
        // Key 0 has no reserve of its own to move.
        if (_key <= 0 || _backupKey == kNoBackupKey) return true;
        // Both figures are read after "condition" has been evaluated and before "active" is, so a
        // change made by a member of the first group is seen here and one made by the second
        // isn't.
        const float worth = data().getUnsendWorthUSD(_key);
        const float reserve = data().getUnsendWorthUSD(_backupKey);
        if (_active && _active->getResult(event)) {
            // The main key is given the figure of the reserve alone, not the sum as in the special
            // condition above, and the reserve is then emptied.
            data().updataUnsendWorthUSD(_key, reserve);
            data().updataWorthClear(_backupKey);
        } else {
            // Only the reserve key is written on this path; the worth of the main key is the
            // amount passed, and the main key keeps its figure.
            data().updataWorthMinusIntervalUSD(_backupKey, worth);
        }
        return true;
    }

private:
    int _key;
    int _backupKey;
    engine::RefPtr<AWECombinedCondition> _condition;
    engine::RefPtr<AWECombinedCondition> _active;
};

class AWECInterPre20AvgEcpm : public AWECValueCompare<float> {
public:
    explicit AWECInterPre20AvgEcpm(const Object& config) : AWECValueCompare(config, 999) {}
    bool getResult(const AdWorthEvent*) override { return holds(data().interAvgEcpmPre20); }
};

class AWECMaxAdRequestEcpm : public AWECValueCompare<float> {
public:
    explicit AWECMaxAdRequestEcpm(const Object& config) : AWECValueCompare(config, 999) {}
    bool getResult(const AdWorthEvent*) override { return holds(data().getMaxAdRequestEcpm(INTERSTITIAL)); }
};

// Tests the worth of a key against a shared list of levels, starting from a floor per country. The
// level reached is kept in the store per key, so conditions with the same key advance it together.
class AWECWorthLevel : public AWESingleCondition {
public:
    explicit AWECWorthLevel(const Object& config) : _key(_initInt("key", -1, config, true)) {
        _checkKeyisExist(kConditionWorthKey, _key);
        if (const auto base = config.find("base"); base != config.end()) {
            for (const auto& [code, floor] : base->second.asObject()) _floors[code] = floor.asInt();
        }
        data().initV3SendedWorthLevel(_key);
    }
    /// Each holding evaluation moves the stored level one step up the file's list.
    bool getResult(const AdWorthEvent*) override {
        const std::vector<float>& levels = data().worthLevels;
        const std::string code = AdWorthUtils::getInstance()->getCountry();
        const auto floorOf = _floors.find(code);
        // A country that the file gives no floor never holds, and the stored level stays as it
        // was.
        if (code.empty() || floorOf == _floors.end() || levels.empty()) return false;
        const float scaled = data().getUnsendWorthUSD(_key) * kLevelScale;
        const float sent = data().getV3SendedWorthLevel(_key);
        const auto floor = static_cast<float>(floorOf->second);
        // The worth must exceed the stored level and reach the floor, and the stored level must
        // lie below the last entry, which is taken as the top of the list. The negated forms also
        // turn away a worth that is no number.
        if (!(scaled > sent) || scaled < floor || !(sent < levels.back())) return false;
        float next = sent;
        for (const float level : levels) {
            // With levels 10, 20 and 50, a floor of 20, a worth of 60 and a stored level of 0, the
            // first holding evaluation stores 20 and the second 50. The third fails, as 50 is the
            // last level.
            if (level >= floor && level > sent) {
                next = level;
                break;
            }
        }
        data().setV3SendedWorthLevel(_key, next);
        return true;
    }

private:
    int _key;
    std::map<std::string, int> _floors;
};

// Limits how often an event may be sent on given days of the user's life. Days that the file
// doesn't list are unlimited.
class AWECDaySendLimit : public AWESingleCondition {
public:
    explicit AWECDaySendLimit(const Object& config) {
        _report(config.contains("timeType"), "【AWE】配置文件缺少字段");
        // The basis shifts the meaning of the listed days: the first day is 0 under UTC but 1
        // under LOCAL. Without "timeType" the basis stays UTC.
        if (config.contains("timeType")) _basis = _initTimeType(_initString("timeType", "", config, false));
        const auto limits = config.find("daySendTimesLimit");
        _report(limits != config.end(), "【AWE】配置文件缺少字段");
        if (limits != config.end()) {
            for (const auto& [name, limit] : limits->second.asObject()) {
                const auto day = _dayNumber(name);
                _report(day.has_value(), "【AWE】键值不是数字，已跳过");
                if (!day) continue;
                // Different names can give the same day, as "1" and "01" do. The repeat is
                // reported and the entry read later replaces the earlier one.
                _report(!_limits.contains(*day), "【AWE】重复的日期");
                _limits[*day] = limit.asInt();
            }
        }
        _report(!_limits.empty(), "【AWE】AWECDaySendLimit 限制为空");
    }
    bool getResult(const AdWorthEvent* event) override {
        const int day = getUserDays(_basis);
        const auto limit = _limits.find(day);
        if (limit == _limits.end() || !event) return true;
        const int sends = event->getSentCount();
        // The event number and the day are both part of the key, so each event gets a new starting
        // point on each listed day without anything having to be reset.
        const std::string key = fmt::format("awe_event_{}_day_{}_first_send_idx", event->getNumber(), day);
        auto* settings = engine::UserDefault::getInstance();
        // The first evaluation of the day finds nothing stored and takes the current count as its
        // start. With 7 sends so far and a limit of 3, the condition holds at counts 7, 8 and 9
        // and fails at 10. A limit of 0 fails from the start.
        const int first = settings->getIntegerForKey(key, sends);
        if (first >= sends) settings->setIntegerForKey(key, sends);
        // A starting point above the count (the count was reset) is replaced by it, and this evaluation holds.
        // In 64 bits: a stored starting point may be any int below the count.
        return int64_t{sends} - first < limit->second;
    }

private:
    /// A whole base-10 number, sign allowed.
    static std::optional<int> _dayNumber(const std::string& text) {
        if (text.empty()) return std::nullopt;
        size_t used = 0;
        try {
            const int day = std::stoi(text, &used, 10);
            // Parsing stops at the first character that isn't a digit, so "12a" yields 12 with 2
            // of 3 characters used and is refused. Text without a number, or one too large for an
            // int, throws and ends in the same empty result.
            if (used == text.size()) return day;
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }

    std::map<int, int> _limits;
    TimeType _basis = UTC;
};

// Works only through its constructor, which registers a range for a key. Its constant true keeps
// it from blocking an "and" group that it stands in.
class AWECWorthTotalRange : public AWESingleCondition {
public:
    explicit AWECWorthTotalRange(const Object& config) {
        const int key = _initInt("key", -1, config, true);
        const float lower = _initFloat("lower", -1, config, true);
        const float upper = _initFloat("upper", -1, config, true);
        data().addTotalSentRange(key, lower, upper);
    }
    bool getResult(const AdWorthEvent*) override { return true; }
};

class AWEAvgInterEcpm : public AWECValueCompare<float> {
public:
    explicit AWEAvgInterEcpm(const Object& config)
        : AWECValueCompare(config, 999), _count(_initInt("count", 999, config, true)) {}
    bool getResult(const AdWorthEvent*) override {
        return holds(TarvennAdStatistics::getInstance()->getAvgPriceOfAdShowAfterRegister(INTERSTITIAL, _count));
    }

private:
    int _count;
};

class AWECInterShowRate : public AWECValueCompare<float> {
public:
    explicit AWECInterShowRate(const Object& config) : AWECValueCompare(config, -1) {}
    bool getResult(const AdWorthEvent*) override { return holds(data().getInterShowRate()); }
};

class AWECAvgDailyFirstInterEcpm : public AWECValueCompare<float> {
public:
    explicit AWECAvgDailyFirstInterEcpm(const Object& config)
        : AWECValueCompare(config, -1), _days(_initInt("day", -1, config, true)) {}
    bool getResult(const AdWorthEvent*) override {
        return holds(
            TarvennAdStatistics::getInstance()->getAvgPriceOfAdShowAfterRegisterInDays(INTERSTITIAL, 1, _days));
    }

private:
    int _days;
};

// Adds up the show counts of the chosen ad types and compares the sum: 4 banners and 2 videos
// count as 6. Without "adTypes" the sum is 0.
class AWECAdShowNum : public AWECValueCompare<int> {
public:
    explicit AWECAdShowNum(const Object& config) : AWECValueCompare(config, -999) {
        static const std::map<std::string, AdShowType> kNames{
            {"banner", BANNER}, {"interstitial", INTERSTITIAL}, {"video", VIDEO}};
        const auto types = config.find("adTypes");
        if (types == config.end()) return;
        for (const base::Json& name : types->second.asArray()) {
            // A name outside the table is skipped without a report, and one listed twice is
            // counted twice. As only the table's types get in, the last branch of the sum below
            // can only mean video.
            if (const auto found = kNames.find(name.asString()); found != kNames.end()) _types.push_back(found->second);
        }
    }
    bool getResult(const AdWorthEvent*) override {
        int shows = 0;
        for (const AdShowType type : _types) {
            shows += type == BANNER         ? data().statBannerShows
                     : type == INTERSTITIAL ? data().statInterShows
                                            : data().statVideoShows;
        }
        return holds(shows);
    }

private:
    std::vector<AdShowType> _types;
};

}  // namespace

// Builds the condition for a kind and hands it over as a bare pointer, which the caller has to
// take charge of. Building isn't neutral: some constructors register keys, weights or ranges or
// clear a reserve, and that remains even if the object is dropped.
AWESingleCondition* _createWorthCondition(ConditionClass kind, const Object& config) {
    using enum ConditionClass;
    switch (kind) {
        case ShowInterstitialAd: return new AWECShowInterNum(config);
        case UserLevel: return new AWECUserLevel(config);
        case TimeInterval: return new AWECTimeInterval(config);
        case WorthInterval: return new AWECWorthInterval(config);
        case ShowVideoAd: return new AWECShowVideoAd(config);
        case CostRecovery: return new AWECCostRecovery;
        case OtherEvent: return new AWECOtherEvent(config);
        case HasBeenSent: return new AWECHasBeenSent(config);
        case ConnectionRate: return new AWECConnectionRate(config);
        case ShowAdInMins: return new AWECShowAdInMins(config);
        case WeightWorth: return new AWECWeightWorth(config);
        case OnlyOnceADay: return new AWECOnlyOnceADay;
        case Special0: return new AWECSpecialConditions_0(config);
        case ReplenishWorth: return new AWECReplenishWorth(config);
        case InterPre20AvgEcpm: return new AWECInterPre20AvgEcpm(config);
        case MaxAdRequestEcpm: return new AWECMaxAdRequestEcpm(config);
        case WorthLevel: return new AWECWorthLevel(config);
        case DaySendLimit: return new AWECDaySendLimit(config);
        case EventTotalWorthRange: return new AWECWorthTotalRange(config);
        case AvgInterEcpm: return new AWEAvgInterEcpm(config);
        case InterShowRate: return new AWECInterShowRate(config);
        case AvgDailyFirstInterEcpm: return new AWECAvgDailyFirstInterEcpm(config);
        case AdShowNum: return new AWECAdShowNum(config);
        // A kind without a case here gives null, so the result has to be tested before use.
        default: return nullptr;
    }
}

}  // namespace ad::event
