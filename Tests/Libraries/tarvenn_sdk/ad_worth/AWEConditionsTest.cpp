/*
 * Checks how the conditions in an event configuration are decided, by loading JSON for event 7 and
 * asking for its result. The fixture prepares a user and loads a first event; a test then swaps in
 * other conditions with hotUpdate, sets up the clock, the stored settings or the ad values, and
 * calls getEventResult. That state belongs to the whole test, so a row of a table can see what
 * earlier rows left behind. Evaluating can itself move stored values, so the number and order of
 * the calls matter as well.
 */
#include <functional>
#include <limits>

#include "ValueEventFixture.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using namespace ad::event;

/// A user who launched first at noon, has reached level 11, and whose country is known to be the US.
class Conditions : public ValueEventFixture {
protected:
    // The level, the country and the asset file are in place before load runs. The maxLevel rows
    // show the stored 11 measured as 10: "GE" 10 holds and "GE" 11 does not. The country "US" is
    // what selects the entry of a worthLevel base such as {"US": 50}.
    Conditions() {
        TarvennPlatform::setIntForKey("CurMaxLevel", 11);
        // The result is dropped because the call is made for its effect: it fixes the first launch
        // while the clock still stands at noon. The timeLimit rows and the day limits count from
        // that moment after they move the clock.
        TarvennFile::getInstance()->getFirstLaunchSec();
        settings().setIntegerForKey("isHaveEventRecordForFirstDay20Mins", 1);
        support::writeAsset("ad_worth.json", sample("ad_worth.json"));
        settings().setStringForKey("awu_2oi2_ci1", "US");
        events = &load(oneEvent(""));
    }

    // One row of a table. The default for given is a function that does nothing, not an empty
    // std::function, because expectEach calls it without a test and calling an empty one would
    // throw std::bad_function_call.
    struct Case {
        const char* conditions;
        bool holds;
        std::function<void()> given = [] {};
    };

    /// Each case as the conditions of event 7, after its own setup.
    void expectEach(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            // All rows share the same assertion, so the conditions in the trace are what tells a
            // reader which row failed.
            SCOPED_TRACE(c.conditions);
            // The setup runs after the hot update and right before the evaluation, so the values
            // it stores are the ones the new conditions meet. Nothing is undone afterwards: a
            // clock moved by one row stays moved for the rows that follow.
            hotUpdate(oneEvent("", c.conditions));
            c.given();
            // The event is evaluated once per row. A second call could answer differently, since
            // kinds such as worthLevel advance a stored value when they hold.
            EXPECT_EQ(events->getEventResult(7), c.holds);
        }
    }

    // Set by the constructor from what load returns and kept for the whole test. The hot updates
    // exchange the events inside this object, so the tests go on using the same pointer after
    // them.
    AdWorthEventUtils* events = nullptr;
};

TEST_F(Conditions, PlayLevelUserAndChannelKindsCompareTheirMeasureWithTheirValue) {
    // The order of the last rows matters. Two hours are 120 minutes, so minute 119 is below the
    // limit and minute 120 is not. The clock then stays at 120 for the two rows after that: 120 <
    // 121 holds, and 120 > 3 holds because the unknown unit "day" leaves the value in minutes.
    // With the clock back at noon, the last row would compare 0 > 3 and fail.
    expectEach({
        {R"({"maxLevel": {"value": 10, "relp": "GE"}})", true},  // the stored level 11 counts as 10 reached
        {R"({"maxLevel": {"value": 11, "relp": "GE"}})", false},
        {R"({"maxLevel": {"value": 9, "relp": "ge"}})", false},  // an unknown operator compares with "EQ"
        {R"({"maxLevel": {"value": 10}})", true},                // so does a missing one
        {R"({"userGroup": {"value": 0}})", true},
        {R"({"userGroup": {"value": 3}})", false},
        {R"({"appType": {"types": ["iap", "iaa"]}})", true},
        {R"({"appType": {"types": ["iap"]}})", false},
        {R"({"appType": {}})", false},
        {R"({"countrys": {"include": ["DE", "US"]}})", true},
        {R"({"countrys": {}})", false},
        {R"({"countries": {"include": ["US"]}})", false},  // misspelt: the default kind
        {R"({"custom": {"key": "flag"}})", true, [] { settings().setBoolForKey("flag", true); }},
        {R"({"custom": {}})", false},
        {R"({"customInt": {"pos": 30, "value": 0}})", true},
        {R"({"todayInRange": {"start": 0, "end": 0}})", true},
        {R"({"todayInRange": {"start": 1, "end": 3}})", false},
        {R"({"todayInRange": {"start": 2, "end": 1}})", false},
        {R"({"channelName": {"regex": ".*"}})", true},
        {R"({"channelName": {"regex": "(unclosed"}})", false},  // never holds, and crashes nothing
        {R"({"subChannelName": {"regex": "x"}})", false},
        {R"({"loginInRange": {"start": -1, "end": 6, "count": 0, "relp": "GE"}})", false},
        {R"({"anyDayPlayTime": {"start": 1, "end": 3, "value": 10, "relp": "GE", "count": 0}})", true},
        {R"({"anyDayPlayTime": {}})", false},
        {R"({"averageDailyTime": {"value": 0, "relp": "GE"}})", true},
        {R"({"averageDailyTime": {"value": -1, "relp": "GE"}})", false},
        {R"({"totalLoginDay": {"value": 1}})", true},
        {R"({"loginDayRate": {"value": 1}})", true},  // no whole day since the first launch
        {R"({"firstDayPlayTime": {"value": 0}})", true},
        {R"({"firstDayPlayTimeOver20": {}})", true},  // the stored first-day flag
        {R"({"totalOpenLevelNum": {"value": 0}})", true},
        {R"({"totalFinishDistinctNum": {"value": 0}})", true},
        {R"({"totalLevelPlayTime": {"startLevel": 1, "endLevel": 5, "value": 0}})", true},
        {R"({"gtLoginCount": {"value": 0, "hour": 24}})", true},
        {R"({"anyDayGTUseCount": {"start": 0, "end": 2, "value": 0, "day_count": 3}})", true},
        {R"({"loginAndPlayOnce": {"start": 3, "end": 1}})", false},
        {R"({"specificDayMinPlayMinutes": {}})", true},  // no table: nothing to reach
        // A brand-new user has no second day to compare with.
        {R"({"playTimeRatioOfDay1": {"usedConfig": "none"}})", false},
        // The first 119 minutes after the first launch.
        {R"({"timeLimit": {"value": 2, "unit": "hour", "relp": "LT"}})", true,
         [] { base::WallClock::setSeconds(kNoon + 119 * 60); }},
        {R"({"timeLimit": {"value": 2, "unit": "hour", "relp": "LT"}})", false,
         [] { base::WallClock::setSeconds(kNoon + 120 * 60); }},
        {R"({"timeLimit": {"value": 121, "relp": "LT"}})", true},
        {R"({"timeLimit": {"value": 3, "unit": "day", "relp": "GT"}})", true},  // an unknown unit: still minutes
    });
}

// Forty million minutes are 2,400,000,000 seconds, above the largest int of 2,147,483,647. Wrapped
// to 32 bits that would be -1,894,967,296, and a play time of 0 would no longer count as less.
// Forty million hours give the same number in minutes, and a million hours are 3,600,000,000
// seconds. The row with the smallest int as its mark covers the subtraction: now minus that mark
// does not fit an int either.
TEST_F(Conditions, MinutesAndHoursBeyondTheIntegerRangeStillCompare) {
    // Counted in seconds (or minutes of hours) these settings pass the 32-bit range; no real play reaches them.
    expectEach({
        {R"({"playTimeMins": {"value": 40000000, "relp": "LT"}})", true},
        {R"({"playTimeMins": {"value": 10, "coef": 1e12, "relp": "LT"}})", true},
        {R"({"playTimeMins": {"value": 10, "coef": -1e12, "relp": "GT"}})", true},
        {R"({"averageDailyTime": {"value": 40000000, "relp": "LT"}})", true},
        {R"({"timeLimit": {"value": 40000000, "unit": "hour", "relp": "LT"}})", true},
        {R"({"gtLoginCount": {"value": 0, "hour": 1000000}})", true},
        // An install time that the platform puts at the far ends of time is as far from now as it says.
        {R"({"timeLimit": {"value": 0, "timeType": "UTC_INSTALL", "relp": "GT"}})", true,
         [this] { table.defineConstant(java::kPlatform, "getInstallTime", -1e300); }},
        {R"({"timeLimit": {"value": 0, "timeType": "UTC_INSTALL", "relp": "LT"}})", true,
         [this] { table.defineConstant(java::kPlatform, "getInstallTime", 1e300); }},
        {R"({"timeInterval": {"key": 1, "value": 40000000, "relp": "LT"}})", true},
        // A stored mark far in the past (damage) lies as far back as it says.
        {R"({"timeInterval": {"key": 1, "value": 0, "relp": "GE"}})", true,
         [] { data().updateTimeStampSec(1, std::numeric_limits<int>::min()); }},
    });
}

// The two worthInterval rows on key 3 need the key to stand at 0.5 and then at 0.4. If the second
// amount came on top of the first, 0.9 would pass the "GE" 0.5 test and the second row would hold.
// The rows for timeInterval show a measure of exactly 0 minutes: it reaches 0 and not 1.
TEST_F(Conditions, ValueAndAdKindsReadTheStoreAndTheHistory) {
    expectEach({
        {R"({"worthInterval": {"key": 3, "value": 0.5, "relp": "GE"}})", true,
         [] { data().updataUnsendWorthUSD(3, 0.5f); }},
        {R"({"worthInterval": {"key": 3, "value": 0.5, "relp": "GE"}})", false,
         [] { data().updataUnsendWorthUSD(3, 0.4f); }},
        {R"({"worthInterval": {"value": 0, "relp": "GE"}})", false},
        {R"({"timeInterval": {"key": 1, "value": 0, "relp": "GE"}})", true},
        {R"({"timeInterval": {"key": 1, "value": 1, "relp": "GE"}})", false},
        {R"({"interShowRate": {"value": 0, "relp": "LT"}})", true},  // -1 before the first should-show
        {R"({"connectionRate": {"value": 0}})", true},
        {R"({"showInterstitialAd": {"value": 0}})", true},
        {R"({"showVideoAd": {"value": 1, "relp": "GE"}})", false},
        {R"({"adShowNum": {"adTypes": ["interstitial", "Video"], "value": 0}})", true},
        {R"({"showAdInMins": {"value": 0}})", true},
        {R"({"userLevel": {"value": 0}})", true},
        {R"({"maxAdRequestEcpm": {"value": 4, "relp": "GT"}})", true, [] { data().setMaxAdRequestEcpm(1, 5); }},
        {R"({"interPre20AvgEcpm": {"value": 0}})", true},
        {R"({"avgInterEcpm": {"value": 0, "count": 20}})", true},
        {R"({"avgDailyFirstInterEcpm": {"value": 0, "day": 3}})", true},
        {R"({"costRecovery": {}})", false},  // no ad value yet
        {R"({"eventTotalWorthRange": {"key": 3, "lower": 1, "upper": 2}})", true},
        {R"({"hasBeenSent": {"value": false}})", true},
        {R"({"hasBeenSent": {"idx": 5, "value": true}})", false},  // no event 5
        {R"({"hasBeenSent": {"name": "sentFlag", "value": true}})", true,
         [] { settings().setIntegerForKey("sentFlag", 1); }},
        {R"({"onlyOnceADay": {}})", true},
        {R"({"otherEvent": {"value": [7]}})", false},  // its own event: a cycle ends as not holding
        {R"({"otherEvent": {}})", false},
        {R"({"weightWorth": {"key": 4, "value": 0}})", true},
        {R"({"replenishWorth": {"key": 2}})", false},                  // no "condition" to hold
        {R"({"worthLevel": {"key": 2, "base": {"US": 50}}})", false},  // nothing unsent
        {R"({"daySendLimit": {}})", true},
        {R"({"special0": {"key": 0, "value": 0, "relp": "GE"}})", true},
    });
}

// An event met again while it is still being evaluated counts as not holding, which stops the
// recursion. Event 1 asks 2, and 2 asks 1 again and gets false, but its "or" also has userGroup 0,
// which holds, so 2 and then 1 hold. Events 3 and 4 have nothing except each other, so both end as
// false.
TEST_F(Conditions, OtherEventsThatLeadBackEndTheCycle) {
    hotUpdate(R"({"version": "9.2.2", "extras": {"condition_config": {}}, "events": {
        "1": {"conditions": {"otherEvent": {"value": [2]}}, "sendPlatform": {}},
        "2": {"conditions": {"or": {"otherEvent": {"value": [1]}, "userGroup": {"value": 0}}}, "sendPlatform": {}},
        "3": {"conditions": {"otherEvent": {"value": [4]}}, "sendPlatform": {}},
        "4": {"conditions": {"otherEvent": {"value": [3]}}, "sendPlatform": {}}}})");
    EXPECT_TRUE(events->getEventResult(1));
    EXPECT_TRUE(events->getEventResult(2));
    EXPECT_FALSE(events->getEventResult(3));
    EXPECT_FALSE(events->getEventResult(4));
}

// Evaluating a worthLevel condition is no plain read: when it holds, the stored level moves up.
// With 0.6 unsent and a base of 50, the first call stores 50 and passes over the 10, the second
// stores 100, and the third finds 200 out of reach, so it fails and leaves 100 in place.
TEST_F(Conditions, WorthLevelClimbsTheFileLevelsOneStepPerHoldingEvaluation) {
    hotUpdate(oneEvent("", R"({"worthLevel": {"key": 2, "base": {"US": 50}}})", "{}",
                       R"({"worthLevels": [10, 50, 100, 200]})"));
    data().updataUnsendWorthUSD(2, 0.6f);
    const struct {
        bool holds;
        float stored;
    } steps[] = {{true, 50}, {true, 100}, {false, 100}};
    for (const auto& s : steps) {
        EXPECT_EQ(events->getEventResult(7), s.holds);
        EXPECT_FLOAT_EQ(data().getV3SendedWorthLevel(2), s.stored);
    }
    // The level is also written to the settings under this key, the same one the next test fills
    // to imitate a damaged store.
    EXPECT_FLOAT_EQ(settings().getFloatForKey("adwedu_sended_worth_level_2"), 100);
}

TEST_F(Conditions, AWorthLevelThatIsNoFiniteNumberIsNone) {
    // Created before the loop, so the counts at the end cover both rounds together.
    const support::LogCapture log;
    for (const float stored : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(stored);
        // In the second round this replaces the 100 that the first round left. It is stored before
        // the hot update and read after it, and the following check expects 0, so neither the old
        // level nor the infinite one may come through.
        settings().setFloatForKey("adwedu_sended_worth_level_2", stored);
        // The level past the float range is left out of the file's list.
        hotUpdate(oneEvent("", R"({"worthLevel": {"key": 2, "base": {"US": 50}}})", "{}",
                           R"({"worthLevels": [10, 50, 1e39, 100]})"));
        data().updataUnsendWorthUSD(2, 0.6f);
        EXPECT_FLOAT_EQ(data().getV3SendedWorthLevel(2), 0) << "a stored level that is no finite number is none sent";
        // Starting from 0, two holding evaluations climb to 50 and then 100. The entry 1e39 is
        // above the largest float, about 3.4e38, and with it left out the list works as 10, 50,
        // 100.
        EXPECT_TRUE(events->getEventResult(7));
        EXPECT_TRUE(events->getEventResult(7));
        EXPECT_FLOAT_EQ(data().getV3SendedWorthLevel(2), 100);
    }
    // Exactly one report per bad stored value, although the level is read several times in a
    // round.
    EXPECT_EQ(log.count("adwedu_sended_worth_level_2' is"), 2);
    EXPECT_GE(log.count("no float holds"), 2);
}

// The limits are two sends on day 0 and one on day 1. Day 2 has no entry and so no limit, which is
// why all four tries send.
TEST_F(Conditions, DaySendLimitCountsTheSendsOfEachDay) {
    const std::string limited = oneEvent(
        R"("eventName": "limited")", R"({"daySendLimit": {"timeType": "UTC", "daySendTimesLimit": {"0": 2, "1": 1}}})",
        R"({"tiktok": {"name": "t"}})");
    hotUpdate(limited);
    const struct {
        int day;
        int sends;  // that the tries of that day make
    } days[] = {{0, 2}, {1, 1}, {2, 4}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.day);
        base::WallClock::setSeconds(kNoon + d.day * kDay);
        // The recorded calls pile up over the days, so a day's sends are the difference from the
        // count taken here.
        const size_t before = table.callsOf("sendTiktokEvent").size();
        for (int attempt = 0; attempt < 4; ++attempt) events->sendEventsInTimePoint(update);
        EXPECT_EQ(table.callsOf("sendTiktokEvent").size() - before, static_cast<size_t>(d.sends));
    }
    // The total send count at the first send of a day is kept, and the sends of that day are the
    // distance from it. Two sends on day 0 make the mark of day 1 equal to 2; after one more send
    // the distance is 3 - 2 = 1, which uses up the limit of 1.
    EXPECT_EQ(settings().getIntegerForKey("awe_event_7_day_1_first_send_idx"), 2);
}

TEST_F(Conditions, ADaysStoredFirstSendFarBelowTheCountHasUsedTheLimit) {
    hotUpdate(oneEvent(R"("eventName": "limited")",
                       R"({"daySendLimit": {"timeType": "UTC", "daySendTimesLimit": {"0": 2}}})",
                       R"({"tiktok": {"name": "t"}})"));
    // With nothing sent yet, the distance is 0 minus -2,147,483,648, which is one more than an int
    // holds. Wrapped, it would be negative and lie below the limit of 2.
    settings().setIntegerForKey("awe_event_7_day_0_first_send_idx", std::numeric_limits<int>::min());
    base::WallClock::setSeconds(kNoon);
    for (int attempt = 0; attempt < 4; ++attempt) events->sendEventsInTimePoint(update);
    EXPECT_EQ(table.callsOf("sendTiktokEvent").size(), 0u) << "where the count's distance wrapped and sent on";
}

// The reserve of a key is kept under the key times 1000, so key 2 has its reserve at 2000. An
// empty condition holds and an empty "or" does not, which is how the rows switch "active" on and
// off. Off: the key keeps 0.2 and the reserve falls from 0.3 to 0.1. On: the key becomes 0.3 and
// the reserve 0.
TEST_F(Conditions, TheReserveOfAKeyMovesOnlyForKeysAboveZero) {
    // "special0" outside its show window holds on its value test alone and moves nothing.
    hotUpdate(oneEvent("", R"({"special0": {"key": 2, "value": 0.1, "relp": "GE",
                                "c1": {"s": 0, "e": 0, "v": 0, "relp": "GE"}, "c2": {"s": 5, "e": 6, "v": 0}}})"));
    data().updataUnsendWorthUSD(2, 0.2f);
    data().updataUnsendWorthUSD(2000, 0.3f);
    EXPECT_TRUE(events->getEventResult(7));
    EXPECT_FLOAT_EQ(data().getUnsendWorthUSD(2), 0.2f);

    const struct {
        const char* conditions;
        float key;
        float reserve;
    } cases[] = {
        // The condition holds and "active" does not: the reserve is lowered by the key's value.
        {R"({"replenishWorth": {"key": 2, "condition": {}, "active": {"or": {}}}})", 0.2f, 0.1f},
        // "active" holds: the key's value is replaced by the reserve, which empties.
        {R"({"replenishWorth": {"key": 2, "condition": {}, "active": {}}})", 0.3f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conditions);
        hotUpdate(oneEvent("", c.conditions));
        // Both values are set again for each row, since the evaluation of the row before has moved
        // them.
        data().updataUnsendWorthUSD(2, 0.2f);
        data().updataUnsendWorthUSD(2000, 0.3f);
        EXPECT_TRUE(events->getEventResult(7));
        EXPECT_NEAR(data().getUnsendWorthUSD(2), c.key, 1e-6);
        EXPECT_NEAR(data().getUnsendWorthUSD(2000), c.reserve, 1e-6);
    }

    // Key 0 is its own backup key: its value must survive.
    hotUpdate(oneEvent("", R"({"replenishWorth": {"key": 0, "condition": {}, "active": {}}})"));
    // For key 0 the reserve key is 0 times 1000, again 0. Moving the reserve over and then
    // emptying it would wipe the value it had just written.
    data().updataUnsendWorthUSD(0, 0.4f);
    EXPECT_TRUE(events->getEventResult(7));
    EXPECT_FLOAT_EQ(data().getUnsendWorthUSD(0), 0.4f);
}

// A key whose reserve key, the key times 1000, no int holds answers by its own value and moves no reserve.
TEST_F(Conditions, AKeyBeyondWhatItsReserveKeyCanBeHasNoReserve) {
    // Three million times 1000 is 3,000,000,000, past the largest int, and the negative key passes
    // the smallest one. The amount is booked on the positive key in all rows, so in the negative
    // row it shows that an unrelated key is left alone.
    const struct {
        const char* conditions;
        bool holds;
    } cases[] = {
        {R"({"replenishWorth": {"key": 3000000, "condition": {}, "active": {}}})", true},
        {R"({"replenishWorth": {"key": -3000000, "condition": {}, "active": {}}})", true},
        {R"({"special0": {"key": 3000000, "value": 0.1, "relp": "GE",
             "c1": {"s": 0, "e": 0, "v": 0, "relp": "GE"}, "c2": {"s": 0, "e": 0, "v": 0}}})",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conditions);
        // A fresh capture per row, because the count of exactly one report is meant for a single
        // hot update and evaluation.
        support::LogCapture log;
        hotUpdate(oneEvent("", c.conditions));
        data().updataUnsendWorthUSD(3000000, 0.2f);
        EXPECT_EQ(events->getEventResult(7), c.holds);
        EXPECT_FLOAT_EQ(data().getUnsendWorthUSD(3000000), 0.2f);
        EXPECT_EQ(log.count("has no reserve"), 1);
    }
}

// The undefined-behaviour checker shows the fault: days far off made windows whose seconds overflowed an int.
TEST_F(Conditions, AShowWindowOfDaysBeyondAnIntOfSecondsStopsAtItsEnds) {
    // At 86,400 seconds a day, 30,000 days are 2,592,000,000 seconds, already more than an int
    // holds; the two other values go to the ends of the day number itself.
    for (const int day : {30000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() + 1}) {
        SCOPED_TRACE(day);
        // fmt reads doubled braces as literal ones, and {0} puts the same day into the start and
        // the end of the first window. The condition still holds on its value test, 0.2 against
        // 0.1.
        hotUpdate(oneEvent("", fmt::format(R"({{"special0": {{"key": 2, "value": 0.1, "relp": "GE",
            "c1": {{"s": {0}, "e": {0}, "v": 0, "relp": "GE"}}, "c2": {{"s": 0, "e": 0, "v": 0}}}}}})",
                                           day)));
        data().updataUnsendWorthUSD(2, 0.2f);
        data().updataUnsendWorthUSD(2000, 0.3f);
        EXPECT_TRUE(events->getEventResult(7));
        // No shows in the first window, so the ratio is no number, and the reserve stays.
        EXPECT_FLOAT_EQ(data().getUnsendWorthUSD(2000), 0.3f);
    }
}

// Broken parts must not cost the event: it is still built and can be evaluated. In the row about
// repeated dates, "01" and "1" are read as the same day. An empty message marks a row that expects
// no particular report and checks just that building and evaluating get through.
TEST_F(Conditions, MalformedConditionsAreReportedAndBuildAnyway) {
    const struct {
        const char* conditions;
        const char* message;
    } cases[] = {
        {R"({"noSuchKind": {}})", "【AWE】无法识别的条件类型 noSuchKind！"},
        {R"({"maxLevel": {"value": 1, "relp": 3}})", "【AWE】无法识别的关系操作符类型！"},
        {R"({"maxLevel": "text"})", "【AWE】 配置文件缺少字段"},
        {R"({"appType": {"types": "iaa"}})", ""},
        {R"({"daySendLimit": {"timeType": "UTC", "daySendTimesLimit": {"x": 1, "01": 1, "1": 2}}})",
         "【AWE】重复的日期"},
        {R"({"daySendLimit": {"timeType": "MARS", "daySendTimesLimit": []}})", "【AWE】timeType设置错误！"},
        {R"({"special0": {"key": 1, "value": 1}})", "没有条件C1"},
        {R"({"weightWorth": {"key": 1, "value": 1}})", "配置文件版本过时,请升级配置文件"},
        {R"({"worthInterval": {"key": 1, "value": 1}, "worthLevel": {"key": 1}})", "【AWE】key值重复！"},
        {R"({"otherEvent": {"value": "7"}, "replenishWorth": {"condition": 1, "active": []}})", ""},
        {R"({"worthLevel": {"key": 9, "base": {"US": "x"}}, "timeLimit": {"unit": 5}})", "【AWE】无法识别的单位"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conditions);
        support::LogCapture log;
        hotUpdate(oneEvent("", c.conditions));
        // An assertion that ends the test, since asking for the result of event 7 would say
        // nothing if the event had not been built.
        ASSERT_EQ(events->getEventCount(), 1u);
        (void)events->getEventResult(7);
        if (*c.message) {
            // At least one, as the same mistake may be reported both on reading and on evaluating.
            EXPECT_GE(log.count(c.message), 1);
        }
    }
}

}  // namespace
