/*
 * Follows an ad value from its booking to the services that are told about it. The first half
 * books amounts in thousandths of a dollar and checks what coefficient or range the configuration
 * applies before the value lands on a key as unsent worth. The second half puts worth on key 3,
 * sends event 7 once and checks the value each send rule computes, what stays on the key and what
 * was queued or called. Both halves replace the configuration by hot update and share the stored
 * data and the recorded platform calls across the rows of a test.
 */
#include <functional>
#include <limits>

#include "ValueEventFixture.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/ChannelPattern.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using namespace ad::event;
using Entry = AdWorthEventUtils::QueueEntry;

class Weighting : public ValueEventFixture {
protected:
    /// A file whose "weightWorth" holds these types, and whose event weighs key 5 with these type -> mode pairs.
    static std::string weighted(const std::string& types, const std::string& modes, const std::string& extra = "") {
        // The text in extra lands inside the conditions object, right behind the closed
        // "weightWorth", so a caller has to begin it with a comma. The event asks for a worth of
        // 100, far above the few dollars the tests book.
        return oneEvent(
            "", R"({"weightWorth": {"key": 5, "value": 100, "relp": "GE", "type": )" + modes + "}" + extra + "}", "{}",
            R"({"weightWorth": )" + types + "}");
    }

    /// Books an ad of one dollar and gives what key 5 got of it.
    float bookADollar() {
        // Key 5 keeps adding up over the rows of a test, so the gain is measured as a difference.
        // As the amount is 1000 thousandths, one dollar, that gain is the coefficient itself: a
        // weight of 0.8 adds 0.8.
        const float before = data().getUnsendWorthUSD(5);
        data().addUserOldTotalAdWorthNum(1000);
        return data().getUnsendWorthUSD(5) - before;
    }
};

// For the table {"1": 0.8, "3": 0.5} the greatest threshold reached decides: day 2 takes the entry
// of 1 and day 3 that of 3, while day 0 lies below both and weighs 1. Beyond the last threshold
// "loginDay" goes back to 1 and "loginDayMax" keeps 0.5. Several types multiply, as in 0.5 times 2
// giving 1. A mode that is unknown, or one for a type the file does not have, leaves the value
// unweighted.
TEST_F(Weighting, TheCoefficientFollowsTheModeAndItsThresholds) {
    // Called to fix the first launch at the present clock time, from which the days of the rows
    // are counted.
    TarvennFile::getInstance()->getFirstLaunchSec();
    load(oneEvent(""));
    const struct {
        const char* types;
        const char* modes;
        int days;  // since the first launch
        float weight;
    } cases[] = {
        {R"({"w": {"1": 0.8, "3": 0.5}})", R"({"w": "loginDay"})", 0, 1},
        {R"({"w": {"1": 0.8, "3": 0.5}})", R"({"w": "loginDay"})", 2, 0.8f},
        {R"({"w": {"1": 0.8, "3": 0.5}})", R"({"w": "loginDay"})", 3, 0.5f},
        {R"({"w": {"1": 0.8, "3": 0.5}})", R"({"w": "loginDay"})", 4, 1},  // past the last threshold
        {R"({"w": {"1": 0.8, "3": 0.5}})", R"({"w": "loginDayMax"})", 4, 0.5f},
        {R"({"w": {"1": 0.8, "3x": 0.5, "x": 9}})", R"({"w": "loginDayMax"})", 4, 0.5f},  // keys read by their number
        {R"({"w": {"10": 1.2}})", R"({"w": "dayTimeExcDay0"})", 0, 0.5f},  // under half an hour on the first day
        {R"({"w": {"10": 1.2}})", R"({"w": "dayTimeExcDay0"})", 1, 1},
        {R"({"w": {"50": 1.5}})", R"({"w": "dayTimeRank1_60"})", 5, 0.2f},
        {R"({"w": {"5": 1.3}})", R"({"w": "totalLoginDay"})", 0, 1},
        {R"({"w": {"1": 1.3}})", R"({"w": "totalLoginDay"})", 0, 1.3f},
        {R"({"w": {"0": 0.7}})", R"({"w": "days50Min"})", 0, 0.7f},
        {R"({"w": {"2": 0.5}})", R"({"w": "playTimeRatioOfDay1"})", 0, 0},  // day 1 not recorded
        {R"({"w": {"2": 0.5}})", R"({"w": "interShowRate"})", 0, 1},        // no should-show yet
        {R"({"w": {}})", R"({"w": "interShowRateSquare"})", 0, 0.01f},
        {R"({"w": {".*": 3, "(": 9}})", R"({"w": "subChannelWeight"})", 0, 3},
        {R"({"w": {"(": 9}})", R"({"w": "subChannelWeight"})", 0, 1},  // a pattern that does not compile weighs nothing
        {R"({"a": {"0": 0.5}, "b": {"0": 2}})", R"({"a": "loginDayMax", "b": "loginDayMax"})", 0, 1},
        {R"({"a": {"0": 0.5}})", R"({"a": "noSuchMode"})", 0, 1},
        {R"({"a": {"0": 0.5}})", R"({"missing": "loginDayMax"})", 0, 1},
        {R"({"a": {"0": 0.5}})", R"({"a": "todayLoginCount"})", 0, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.types) + " " + c.modes);
        // Set from noon plus whole days and not moved on from the last row, so the rows may go
        // back from day 5 to day 0.
        base::WallClock::setSeconds(kNoon + c.days * kDay);
        hotUpdate(weighted(c.types, c.modes));
        EXPECT_NEAR(bookADollar(), c.weight, 1e-6);
    }
}

TEST_F(Weighting, ASubChannelLongerThanAnyNameMatchesNoPatternAndCrashesNothing) {
    // The sub channel comes from an attribution answer and is stored with the source: the standard matcher would go a
    // call deeper for each of its characters, at every booked ad value.
    load(oneEvent(""));
    auto* sources = adsource::AdSourceUtils::getInstance();
    // The first row has the greatest length that is still matched, and "a*" gives it the weight 3.
    // The second is far longer, matches nothing and falls back to 1. Their order is fixed, because
    // a source that ranks lower would not replace the current one.
    const struct {
        std::function<void(const std::string&)> receive;  // each ranks above the one before
        size_t length;
        float weight;
    } cases[] = {
        {[&](const std::string& sub) { sources->receiveAdjustSource("unityads", sub, "", 1); },
         ChannelPattern::kLongest, 3},
        {[&](const std::string& sub) { sources->platformCallback_onFacebookContentProvider("cmp", sub); }, 100'000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        c.receive(std::string(c.length, 'a'));
        // Stops the test if the new source did not take over, since the weights below would then
        // belong to the previous sub channel.
        ASSERT_EQ(sources->getCurrentSubChannelFrom().size(), c.length);
        hotUpdate(weighted(R"({"w": {"a*": 3}})", R"({"w": "subChannelWeight"})"));
        support::LogCapture log;
        EXPECT_NEAR(bookADollar(), c.weight, 1e-6);
        // Booked a second time so that the count below proves one report for the name, not one per
        // booking.
        EXPECT_NEAR(bookADollar(), c.weight, 1e-6);
        EXPECT_EQ(log.count("matches no pattern"), c.weight == 1 ? 1 : 0);
    }
}

TEST_F(Weighting, APatternLongerThanAnyNameHoldsForNoneAndIsToldOnceARun) {
    load(oneEvent(""));
    adsource::AdSourceUtils::getInstance()->receiveAdjustSource("unityads", "aaa", "", 1);
    // The capture starts before the hot update, so a report made while the pattern is read counts
    // as well as one made at a booking.
    support::LogCapture log;
    hotUpdate(weighted(R"({"w": {")" + std::string(ChannelPattern::kLongest + 1, 'a') + R"(*": 3}})",
                       R"({"w": "subChannelWeight"})"));
    // Weighed at every booked ad value, where each told it again.
    for (int booking = 0; booking < 3; ++booking) EXPECT_NEAR(bookADollar(), 1, 1e-6);
    // At most one and not exactly one: the report is given once a run, so none is left for this
    // test if it was already given.
    EXPECT_LE(log.count("bytes long"), 1);
}

// Thresholds are checked when the configuration is read. "x" and the empty key start with no
// number and give two reports, while "3x" is read as 3 and gives none. What counts as wrong
// depends on the mode: "(" is a broken pattern for "subChannelWeight", and a mode that reads no
// table has nothing to report.
TEST_F(Weighting, MembersThatTheModeCannotUseAreReportedOnceWhenTheFileIsRead) {
    load(oneEvent(""));
    const struct {
        const char* types;
        const char* modes;
        const char* message;
        int reports;
    } cases[] = {
        {R"({"w": {"1": 0.8, "x": 9, "": 2}})", R"({"w": "loginDayMax"})", "【AWE】加权阈值不是数字！", 2},
        {R"({"w": {"3x": 0.5}})", R"({"w": "dayTime"})", "【AWE】加权阈值不是数字！", 0},
        {R"({"w": {".*": 3}})", R"({"w": "subChannelWeight"})", "【AWE】加权阈值不是数字！",
         0},  // patterns, not thresholds
        {R"({"w": {"(": 9, ".*": 3}})", R"({"w": "subChannelWeight"})", "【AWE】正则表达式错误！", 1},
        {R"({"w": {"x": 1}})", R"({"w": "interShowRateSquare"})", "【AWE】加权阈值不是数字！", 0},  // reads no table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.types) + " " + c.modes);
        support::LogCapture log;
        hotUpdate(weighted(c.types, c.modes));
        // Checked once after reading and again after three bookings; the equal count shows that
        // the bookings add no report of their own.
        EXPECT_EQ(log.count(c.message), c.reports);
        for (int i = 0; i < 3; ++i) (void)bookADollar();
        EXPECT_EQ(log.count(c.message), c.reports);  // the bookings pass over them silently
    }
}

// Ten shows are due, so each show made is worth ten percent. No show weighs 0. Three shows are 30
// percent, which is not above the threshold 30, so the weight is 1; four are 40 percent and take
// 0.5; seven are 70 percent and take 0.8.
TEST_F(Weighting, TheShowRateWeighsByTheGreatestThresholdBelowIt) {
    load(weighted(R"({"w": {"30": 0.5, "60": 0.8}})", R"({"w": "interShowRate"})"));
    const struct {
        int shows;
        float weight;
    } cases[] = {{0, 0}, {3, 1}, {4, 0.5f}, {7, 0.8f}};
    int shown = 0;
    for (int i = 0; i < 10; ++i) data().interShouldShow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        // The number of shows in a row is a running total, so just the missing ones are added: 3,
        // then 1, then 3. The rows must therefore stay in ascending order.
        for (; shown < c.shows; ++shown) data().interShow();
        EXPECT_NEAR(bookADollar(), c.weight, 1e-6);
    }
}

TEST_F(Weighting, AStoredShowRateBeyondAnIntsPercentWeighsByTheGreatestThreshold) {
    // One due and the largest int shown, as the store holds them when the counts are first read.
    settings().setIntegerForKey("adwedu_inter_ad_should_show_count", 1);
    settings().setIntegerForKey("adwedu_inter_ad_show_count", std::numeric_limits<int>::max());
    // The counts have to be in the store before this load. The rate is 2,147,483,647 shows for one
    // due, or 214,748,364,700 percent, which no int holds; the greatest threshold below it is 60,
    // with the weight 0.8.
    load(weighted(R"({"w": {"30": 0.5, "60": 0.8}})", R"({"w": "interShowRate"})"));
    EXPECT_NEAR(bookADollar(), 0.8f, 1e-6);
}

// The bookings bring the running total to 0.8, 1.2, 1.5, 2.3 and 2.6. Below the lower bound of 1
// nothing is added. On passing it the whole total of 1.2 counts, the earlier 0.8 included. The
// fourth booking adds just 2 - 1.5 = 0.5 up to the upper bound, and the last adds nothing, so the
// key ends at 2.
TEST_F(Weighting, ARangeCountsOnlyTheValueWithinItsBoundsOfTheRunningTotal) {
    load(weighted(R"({})", R"({})", R"(, "eventTotalWorthRange": {"key": 5, "lower": 1, "upper": 2})"));
    const struct {
        float value;
        float added;
    } bookings[] = {{800, 0}, {400, 1.2f}, {300, 0.3f}, {800, 0.5f}, {300, 0}};
    for (const auto& b : bookings) {
        SCOPED_TRACE(b.value);
        const float before = data().getUnsendWorthUSD(5);
        data().addUserOldTotalAdWorthNum(b.value);
        EXPECT_NEAR(data().getUnsendWorthUSD(5) - before, b.added, 1e-5);
    }
}

// The weighting and the day basis of a key are kept outside the events, so replacing the events
// alone would not drop them. If they stayed, values booked under the new configuration would still
// be halved. A weighting without a "timeType" is entered as UTC.
TEST_F(Weighting, AReloadForgetsTheWeightingAndTheDayBasis) {
    auto& events = load(weighted(R"({"w": {"0": 0.5}})", R"({"w": "loginDayMax"})"));
    EXPECT_EQ(data().getWeightTypes().size(), 1u);
    EXPECT_EQ(weightedWorthTimeType.at(5), UTC);
    hotUpdate(oneEvent(""));
    EXPECT_EQ(events.getEventCount(), 1u);
    EXPECT_TRUE(data().getWeightTypes().empty());
    EXPECT_TRUE(weightedWorthTimeType.empty());
}

TEST_F(Weighting, TheSampleFileWeighsAValueAndReportsItThroughTheQueue) {
    // Stored before the load, so that the first launch lies two days back and is not taken from
    // the present clock time.
    TarvennPlatform::setIntForKey("TarvennFirstLaunchSec", static_cast<int>(kNoon - 2 * kDay));
    auto& events = load(sample("ad_worth_event.json"));
    data().addUserOldTotalAdWorthNum(1000);  // an ad of a dollar on day 2: weighted by 0.8
    EXPECT_NEAR(data().getUnsendWorthUSD(1), 0.8f, 1e-6);
    support::runFor(3.1);  // the tick sends event 10, which queues its purchase, and the queue sends it
    EXPECT_EQ(table.callsOf("EventUserAdWorthEventAllIn1"), (Calls{{8, 0.8f}}));
    // The key is empty once its worth has been sent, so the same dollar is not reported again.
    EXPECT_FLOAT_EQ(data().getUnsendWorthUSD(1), 0);
    EXPECT_EQ(events.getEvent(10)->getSentCount(), 1);
    support::runFor(3);  // not again within its hour
    EXPECT_EQ(events.getEvent(10)->getSentCount(), 1);
}

// --- Send platforms ------------------------------------------------------------------------------------------------

class SendPlatforms : public ValueEventFixture {
protected:
    SendPlatforms() {
        gtuser2::GTUser::getInstance()->setup(0);  // user statistics record only once set up
        // This file maps event names to tokens. It is written before the load, and it leaves out
        // "dyn_a" so that a test can show what happens to a name without a token.
        support::writeAsset(AdWorthEventUtils::kAdjustFile, R"({"value_9": "tokA", "dyn_b": "tokB"})");
        load(oneEvent(""));
    }

    /// Event 7 with this platform, sent once now with 0.5 unsent on key 3.
    AdWorthEventUtils& sendOnce(const std::string& platform) {
        // Empty conditions hold, so whether something is sent depends on the platform part alone.
        // The worth is put on the key after the hot update and before the send, which reads it.
        hotUpdate(oneEvent("", "{}", platform));
        data().updataUnsendWorthUSD(3, 0.5f);
        auto& events = *AdWorthEventUtils::getInstance();
        events.sendEventsInTimePoint(update);
        return events;
    }

    /// The values of the analytics events of that name.
    std::vector<base::Json> analytics(const std::string& name) const {
        std::vector<base::Json> sent;
        // The recorded call holds the event name first and its values as JSON text second; the
        // text is parsed just for the calls with the wanted name.
        for (const auto& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            if (std::get<std::string>(call.at(0)) == name)
                sent.push_back(base::Json::parse(std::get<std::string>(call.at(1))));
        }
        return sent;
    }
};

TEST_F(SendPlatforms, AFacebookPurchaseIsQueuedCountedAndItsKeyCleared) {
    auto& events =
        sendOnce(R"({"facebook": {"idx": 8, "send": "normal"}, "worthUpdate": {"key": 3, "update": "zero"}})");
    // An event given by "idx" is queued under that number with a single blank as its name, whereas
    // a custom one has the number 999 and its own name.
    EXPECT_EQ(events.queue(), (std::vector<Entry>{{8, 0.5f, " "}}));
    EXPECT_FLOAT_EQ(settings().getFloatForKey("facebook_purchase_debug"), 0.5f);
    // The running purchase total is mirrored here in thousandths: 0.5 becomes 500.
    EXPECT_EQ(gtuser2::GTUser::getInstance()->getCustomInt(25), 500);
    EXPECT_FLOAT_EQ(data().getUnsendWorthUSD(3), 0);
    EXPECT_EQ(events.getEvent(7)->getSentCount(), 1);

    // A stored total that is no finite number counts again from 0, and one at the end of a float stays there.
    constexpr float kMost = std::numeric_limits<float>::max();
    const std::pair<float, float> totals[] = {{std::numeric_limits<float>::quiet_NaN(), 0.5f},
                                              {std::numeric_limits<float>::infinity(), 0.5f},
                                              {kMost, kMost}};
    for (const auto& [stored, after] : totals) {
        SCOPED_TRACE(stored);
        settings().setFloatForKey("facebook_purchase_debug", stored);
        sendOnce(R"({"facebook": {"idx": 8, "send": "normal"}, "worthUpdate": {"key": 3, "update": "zero"}})");
        EXPECT_EQ(settings().getFloatForKey("facebook_purchase_debug"), after);
    }
}

// "interval" sends the step itself, 0.05, and "minusInterval" takes it off the key, 0.5 - 0.05 =
// 0.45. "x100" and "multiple" scale the worth, to 50 and to 1.5, and "fixed" drops the fraction,
// so 2.7 goes out as 2. The worth comes from the key named in "worthUpdate": when that part is
// missing or its rule is unknown, "normal" sends 0 and the key keeps its 0.5.
TEST_F(SendPlatforms, EachRuleComputesItsValue) {
    const struct {
        const char* platform;
        Entry queued;
        float left;  // on key 3
    } cases[] = {
        {R"({"facebook": {"idx": 1, "send": "interval"}, "worthUpdate": {"key": 3, "update": "minusInterval", "value": 0.05}})",
         {1, 0.05f, " "},
         0.45f},
        // An interval that takes the worth past the float range: it stops there, where it was stored infinite.
        {R"({"facebook": {"idx": 1, "send": "interval"}, "worthUpdate": {"key": 3, "update": "minusInterval", "value": -3e38}})",
         {1, -3e38f, " "},
         std::numeric_limits<float>::max() / 1000},
        {R"({"facebook": {"idx": 1, "send": "x100"}, "worthUpdate": {"key": 3, "update": "none"}})",
         {1, 50, " "},
         0.5f},
        {R"({"facebook": {"idx": 1, "send": "multiple", "value": 3}, "worthUpdate": {"key": 3, "update": "none"}})",
         {1, 1.5f, " "},
         0.5f},
        {R"({"facebook": {"idx": 1, "send": "normal"}, "worthUpdate": {"key": 3, "update": "wrong"}})",
         {1, 0, " "},
         0.5f},
        {R"({"facebook": {"idx": 1, "send": "normal"}})", {1, 0, " "}, 0.5f},  // no worth update
        {R"({"facebookCustom": {"name": "fixed_one", "send": "fixed", "value": 2.7}})", {999, 2, "fixed_one"}, 0.5f},
        {R"({"facebook": {"idx": 2, "send": "Normal"}})", {2, 0, " "}, 0.5f},  // misspelt: "noSend"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        auto& events = sendOnce(c.platform);
        // back() on an empty queue is undefined, so the test ends here if nothing was queued.
        // Looking at the last entry alone keeps a row independent of what earlier rows queued.
        ASSERT_FALSE(events.queue().empty());
        EXPECT_EQ(events.queue().back(), c.queued);
        EXPECT_NEAR(data().getUnsendWorthUSD(3), c.left, 1e-6);
    }
}

TEST_F(SendPlatforms, AMultipleOfTheWorthStopsAtTheLargestFloat) {
    hotUpdate(oneEvent(
        "", "{}",
        R"({"facebook": {"idx": 1, "send": "multiple", "value": 3e38}, "worthUpdate": {"key": 3, "update": "none"}})"));
    // The worth is set by hand because the 0.5 of sendOnce would not do: 0.5 times 3e38 still fits
    // a float, while 4 times 3e38 is 1.2e39 and lies above the largest one.
    data().updataUnsendWorthUSD(3, 4);
    auto& events = *AdWorthEventUtils::getInstance();
    events.sendEventsInTimePoint(update);
    ASSERT_FALSE(events.queue().empty());
    EXPECT_EQ(events.queue().back(), (Entry{1, std::numeric_limits<float>::max(), " "})) << "where it queued inf";
}

TEST_F(SendPlatforms, EveryServiceIsToldInTurn) {
    // This value is what "dynamicAdjustCustom" compares with its thresholds: 6 reaches 1 and 5 but
    // not 10, and the bare 5 in the list is no threshold object and is passed over. Since "dyn_a"
    // has no token, "dyn_b" is the one that arrives, as "tokB".
    data().setMaxAdRequestEcpm(1, 6);
    data().interAvgEcpmPre20 = 0.95f;
    sendOnce(R"({
        "firebase": {"name": "lv_${LvAvgEcpm}_${day2WorthLevel}_${other}", "send": "normal"},
        "googleARO": {"send": "normal"},
        "tiktok": {"name": "tt", "send": "fixed", "value": 3},
        "adJust": {"name": "value_9", "send": "normal"},
        "dynamicAdjustCustom": {"baseName": "dyn_", "thresholds": [{"min": 1, "suffix": "a"}, 5, {"min": 5, "suffix": "b"},
                                                                   {"min": 10, "suffix": "c"}], "send": "fixed", "value": 1},
        "dynamicFacebookCustom": {"baseName": "fb_", "ecpmField": "other", "thresholds": [{"min": -1, "suffix": "neg"}, {"suffix": "zero"}]},
        "customInt": {"pos": 30, "value": 2},
        "worthUpdate": {"key": 3, "update": "none"}})");
    // Every placeholder gets the first one's text, the others' keys unread.
    const auto firebase = analytics("lv_09_09_09");
    ASSERT_EQ(firebase.size(), 1u);
    EXPECT_FLOAT_EQ(firebase[0]["value"].asFloat(), 0.5f);
    // The value goes to this service in thousandths, 500 for 0.5, while the calls below receive it
    // in dollars.
    EXPECT_EQ(table.callsOf("sendOnAdShowEvent"), (Calls{{"admob", "banner", "level_end", 500.0f}}));
    EXPECT_EQ(table.callsOf("sendTiktokEvent"), (Calls{{"tt", 3.0f}}));
    EXPECT_EQ(table.callsOf("sendAdjustAWEEvent"), (Calls{{"tokA", 0.5f}, {"tokB", 1.0f}}));  // "dyn_a" has no token
    EXPECT_EQ(AdWorthEventUtils::getInstance()->queue(), (std::vector<Entry>{{999, 0, "fb_neg"}}));
    EXPECT_EQ(gtuser2::GTUser::getInstance()->getCustomInt(30), 2);
}

TEST_F(SendPlatforms, APlaceholderOfAnyLengthIsReplacedOnAFlatStack) {
    // The rules that name the event may come in a hot update; "${}" holds no key, and an unclosed one stays.
    data().interAvgEcpmPre20 = 0.95f;
    // Long enough that a matcher calling itself once per character would run out of stack.
    const std::string key(100'000, 'k');
    // The text found for the first placeholder is used for all of them. Here the first key is
    // unknown, so both become empty and three underscores are left side by side; in the second
    // send LvAvgEcpm comes first and its "09" also replaces the long key.
    sendOnce(R"({"firebase": {"name": "a${}_${)" + key + R"(}_${LvAvgEcpm}_${", "send": "normal"}})");
    EXPECT_EQ(analytics("a${}___${").size(), 1u) << "an unknown key first, and every placeholder disappears";
    sendOnce(R"({"firebase": {"name": "a${}_${LvAvgEcpm}_${)" + key + R"(}_${", "send": "normal"}})");
    EXPECT_EQ(analytics("a${}_09_09_${").size(), 1u);
}

TEST_F(SendPlatforms, AThresholdIsComparedInDoublePrecision) {
    // 1.1 lies below the float that holds an eCPM of 1.1; 1.2 does not.
    data().setMaxAdRequestEcpm(1, 1.1f);
    // As a double, 1.1f is about 1.10000002 and so lies above the threshold 1.1 read from the
    // file. Comparing as doubles keeps that difference, which rounding the threshold to float
    // would remove.
    auto& events = sendOnce(R"({"dynamicFacebookCustom": {"baseName": "fb_",
        "thresholds": [{"min": 1.1, "suffix": "a"}, {"min": 1.2, "suffix": "b"}]}})");
    EXPECT_EQ(events.queue(), (std::vector<Entry>{{999, 0, "fb_a"}}));
}

TEST_F(SendPlatforms, AFirebaseEventWithoutAValueRuleSendsNoValue) {
    sendOnce(R"({"firebase": {"name": "plain"}, "googleARO": {"send": "noSend"}})");
    const auto plain = analytics("plain");
    ASSERT_EQ(plain.size(), 1u);
    // The field has to be absent, which is different from a value of 0.
    EXPECT_FALSE(plain[0].has("value"));
    EXPECT_EQ(table.callsOf("sendOnAdShowEvent"), Calls{});
}

TEST_F(SendPlatforms, ATimeUpdateMovesThePlayMarkOfItsKey) {
    sendOnce(R"({"timeUpdate": {"key": 1, "update": "addInterval", "value": 30}})");
    // The value of the rule is in minutes, 30 times 60 seconds. The check after this one shows
    // that the mark is written to the settings too.
    EXPECT_EQ(data().getLastTimeStampSec(1), 1800);
    EXPECT_EQ(settings().getIntegerForKey("oldInGameTotalTimeName2"), 1800);
}

TEST_F(SendPlatforms, NumbersOfTheFileAndTheStoreBeyondAnIntStopAtItsEnds) {
    // Forty million minutes are more seconds than an int holds.
    sendOnce(R"({"timeUpdate": {"key": 1, "update": "addInterval", "value": 40000000}})");
    // Forty million minutes are 2,400,000,000 seconds, so the mark stops at 2,147,483,647. The
    // next send would add 60 more to a mark that is already at its end, where a plain addition
    // would overflow.
    EXPECT_EQ(data().getLastTimeStampSec(1), std::numeric_limits<int>::max());
    sendOnce(R"({"timeUpdate": {"key": 1, "update": "addInterval", "value": 1}})");
    EXPECT_EQ(data().getLastTimeStampSec(1), std::numeric_limits<int>::max()) << "the mark at its end stays there";

    // A purchase total of three million dollars has more thousandths than an int holds.
    settings().setFloatForKey("facebook_purchase_debug", 3000000);
    sendOnce(R"({"facebook": {"idx": 8, "send": "normal"}, "worthUpdate": {"key": 3, "update": "none"}})");
    EXPECT_EQ(gtuser2::GTUser::getInstance()->getCustomInt(25), std::numeric_limits<int>::max());
}

// A whole level is written without a fraction, and in 2.5 the point becomes an underscore. Levels
// outside the range of a long long stop at its ends, since converting such a float to an integer
// is undefined in C++.
TEST_F(SendPlatforms, AStoredWorthLevelNamesItsEventWithinALongLong) {
    const struct {
        float level;
        const char* name;
    } cases[] = {
        {3, "v_Day2_Value3"},
        {2.5f, "v_Day2_Value2_5"},
        {1e30f, "v_Day2_Value9223372036854775807"},
        {-std::numeric_limits<float>::infinity(), "v_Day2_Value-9223372036854775808"},
        {std::numeric_limits<float>::quiet_NaN(), "v_Day2_Value0"},  // none sent, where it gave "Day2_Valuenan"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        data().setV3SendedWorthLevel(3, c.level);
        // The "worthUpdate" part with "none" changes nothing on the key; it is there to name key
        // 3, whose level the placeholder shows.
        sendOnce(R"({"firebase": {"name": "v_${day2WorthLevel}"}, "worthUpdate": {"key": 3, "update": "none"}})");
        EXPECT_EQ(analytics(c.name).size(), 1u);
    }
}

// The average is turned into the name of a step: 0.95 gives "09", 0 gives the lowest step "01" and
// infinity the highest, "200". NaN compares false with any number, so it needs its own treatment
// to end at "01".
TEST_F(SendPlatforms, TheAverageECpmNamesItsStep) {
    const struct {
        float average;
        const char* name;
    } cases[] = {
        {0.95f, "a_09"},
        {0, "a_01"},
        {std::numeric_limits<float>::infinity(), "a_200"},
        {std::numeric_limits<float>::quiet_NaN(), "a_01"},  // none, where it named the highest step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.average);
        data().interAvgEcpmPre20 = c.average;
        sendOnce(R"({"firebase": {"name": "a_${LvAvgEcpm}"}, "worthUpdate": {"key": 3, "update": "none"}})");
        EXPECT_EQ(analytics(c.name).size(), 1u);
        // Two rows expect the name "a_01". Without a new recording the second would find two calls
        // where one is expected.
        table.startRecording();
    }
}

// Each row has a "tiktok" part beside or as its mistake, and the send to that service must still
// happen. Even an empty "tiktok" object, whose missing name is reported, leads to a call.
TEST_F(SendPlatforms, MalformedPlatformsAreReportedAndSendTheRest) {
    const struct {
        const char* platform;
        const char* message;
    } cases[] = {
        {R"({"googles2s": "FIRST_OPEN", "tiktok": {"name": "t"}})", "【AWE】GoogleS2S拼写错误！"},
        {R"({"firebase": {"name": "f", "send": "often"}, "tiktok": {"name": "t"}})", "【AWE】字段拼写有误！"},
        {R"({"worthUpdate": {"key": 3, "update": "half"}, "tiktok": {"name": "t"}})", "【AWE】update设置错误！"},
        {R"({"facebook": "8", "tiktok": {"name": "t"}, "adJust": [], "timeUpdate": 5})", ""},
        {R"({"tiktok": {}})", "【AWE】 配置文件缺少字段"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        support::LogCapture log;
        const size_t before = table.callsOf("sendTiktokEvent").size();
        sendOnce(c.platform);
        // Exactly one more call than before the send, so the mistake neither stops the remaining
        // platforms nor makes one send twice.
        EXPECT_EQ(table.callsOf("sendTiktokEvent").size(), before + 1);
        if (*c.message) {
            EXPECT_GE(log.count(c.message), 1);
        }
    }
}

}  // namespace
