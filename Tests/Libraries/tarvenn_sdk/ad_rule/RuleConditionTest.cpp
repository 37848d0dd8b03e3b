/*
 * Feeds rule conditions written as JSON through parsing and evaluation and checks whether they
 * hold. Results depend on the JSON and on shared state that the conditions read: the ad-show
 * history, launch counters, stored user data and the clock. Tests that prepare such state run on
 * the SDK fixture and set it up before walking a table of leaves. The tables favour values at a
 * boundary or values that tell a fallback from a normal reading, so changing a number in the setup
 * usually means changing rows too.
 */
#include "../SdkFixture.h"
#include "AdShowHistory.h"
#include "base/Json.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/Condition.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

using TarvennSDK::compare;
using TarvennSDK::OperatorType;

using RuleConditions = SdkFixture;

// Takes any JSON value, not just an object. The parsed result is used without a null check, so
// parsing has to yield a condition even for inputs such as null or 12.
bool holds(const std::string& condition) {
    return ad::parseConfig(base::Json::parse(condition))->evaluate();
}

// Anything without members counts as empty and holds, while an object with members needs a type
// that resolves. The first deep row works out from the inside: or(false, true) is true, and(true,
// true) is true, or(false, true) is true. In the last row the inner and(true, false) is false,
// which makes the "or" around it and then the outer "and" false.
TEST(RuleCondition, EmptyConditionsHoldAndUnresolvableOnesNever) {
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"null", true},
        {"12", true},
        {R"("and")", true},
        {"[1, 2]", true},
        {"{}", true},
        {R"({"value": 1})", false},  // members but no type
        {R"({"type": 3})", false},
        {R"({"type": "AND", "conditions": []})", false},  // case counts
        {R"({"type": "Or"})", false},
        {R"({"type": "nothing"})", false},
        {R"({"type": "or"})", true},  // no children: holds, whatever the kind
        {R"({"type": "or", "conditions": []})", true},
        {R"({"type": "and", "conditions": "x"})", true},
        // A plain string among the children is an empty condition, which holds.
        {R"({"type": "or", "conditions": [{"type": "nothing"}, "x"]})", true},
        {R"({"type": "and", "conditions": [{}, {"type": "nothing"}]})", false},
        {R"({"type": "or", "conditions": [{"type": "nothing"}, {"type": "and", "conditions": [{}, {"type": "or",
            "conditions": [{"type": "nothing"}, {}]}]}]})",
         true},
        {R"({"type": "and", "conditions": [{}, {"type": "or", "conditions": [{"type": "and", "conditions":
            [{}, {"type": "nothing"}]}]}]})",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(holds(c.condition), c.holds);
    }
}

// GT with 4 and 3 fixes the operand order: the observed value stands on the left. IN with equal
// numbers and NOTCONTAINS with different ones both fail, so set operators do not hold for these
// numbers in either sense.
TEST(RuleCondition, ComparesTheLiveValueWithTheConfiguredOne) {
    const struct {
        OperatorType op;
        int observed;
        int configured;
        bool holds;
    } cases[] = {
        {TarvennSDK::EQ, 3, 3, true},  {TarvennSDK::NE, 3, 3, false}, {TarvennSDK::GT, 3, 3, false},
        {TarvennSDK::GE, 3, 3, true},  {TarvennSDK::GT, 4, 3, true},  {TarvennSDK::LT, 2, 3, true},
        {TarvennSDK::LE, 4, 3, false}, {TarvennSDK::IN, 3, 3, false}, {TarvennSDK::NOTCONTAINS, 3, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        EXPECT_EQ(compare(c.op, c.observed, c.configured), c.holds);
    }
    // NaN equals nothing, itself included. An EQ built as "neither less nor greater" would wrongly
    // accept the first pair.
    const double nan = std::nan("");
    EXPECT_FALSE(compare(TarvennSDK::EQ, nan, nan));
    EXPECT_TRUE(compare(TarvennSDK::NE, nan, 1.0));
}

// Each kind of leaf on a player with no history: counts and prices observe 0, sessions this launch's. The show gaps
// never hold before a show of their kind; the launches and the first-install flag have their own values.
TEST_F(RuleConditions, EveryKindReadsItsOwnValue) {
    // The first launch lies exactly 90 seconds back, so time_limit holds for EQ 90 and fails for
    // LT 90. This needs the clock to show the same second when the rows are evaluated.
    auto* file = TarvennFile::getInstance();
    file->setFirstLaunchSec(static_cast<int>(TarvennTool::getCurTimeSec()) - 90);
    // Two logins give total_login_count a 2 to report, which neither an untouched counter nor a
    // single call would produce.
    file->addLoginGameNum();
    file->addLoginGameNum();
    file->setMaxLevel(12);
    // The argument is the show type as a number: 2 is VIDEO and 0 is BANNER, as the
    // launch_request_count and launch_show_count rows confirm. Requests and shows are counted
    // apart, so BANNER has one show but no requests.
    TarvennUserData::getInstance()->incrementLaunchAdRequestCount(2);
    TarvennUserData::getInstance()->incrementLaunchAdRequestCount(2);
    TarvennUserData::getInstance()->incrementLaunchAdShowCount(0);
    // Only type 0, BANNER, gets a status, which leaves VIDEO to show what last_success reads when
    // nothing was stored.
    TarvennUserData::setLastAdRequestStatus(0, true);
    TarvennTool::setStartTime("LaunchTime");

    const struct {
        const char* leaf;
        bool holds;
    } cases[] = {
        {R"("type": "is_new_user", "value": true)", true},
        {R"("type": "is_new_user", "value": false)", false},
        {R"("type": "is_new_user")", false},
        {R"("type": "inter_show_count", "operator": "EQ", "value": 0)", true},
        {R"("type": "video_show_count", "operator": "EQ", "value": 0)", true},
        {R"("type": "inter_first_max", "operator": "EQ", "value": 0, "showCount": 0)", true},
        {R"("type": "max_level_id", "operator": "EQ", "value": 12)", true},
        {R"("type": "max_level_id", "operator": "GT", "value": 12)", false},
        {R"("type": "today_ad_show_count", "operator": "EQ", "value": 0, "adShowType": "VIDEO")", true},
        {R"("type": "session_complete_level_count", "operator": "EQ", "value": 0)", true},
        {R"("type": "active_day_count", "operator": "EQ", "value": 0)", true},
        {R"("type": "login_day", "operator": "EQ", "value": 0)", true},
        {R"("type": "session_count", "operator": "EQ", "value": 1)", true},  // this launch's
        {R"("type": "last_session_day_interval", "operator": "EQ", "value": 0)", true},
        {R"("type": "time_limit", "operator": "EQ", "value": 90)", true},
        {R"("type": "time_limit", "operator": "LT", "value": 90)", false},
        {R"("type": "launch_time_interval", "operator": "EQ", "value": 0)", true},
        {R"("type": "play_time_sec", "operator": "EQ", "value": 0)", true},
        {R"("type": "inter_show_gap", "operator": "GE", "value": 0)", false},
        {R"("type": "video_show_gap", "operator": "LT", "value": 1000000)", false},
        {R"("type": "total_login_count", "operator": "EQ", "value": 2)", true},
        {R"("type": "launch_count", "operator": "EQ", "value": 2.9)", true},   // values are cut to integers
        {R"("type": "launch_count", "operator": "EQ", "value": "2")", false},  // a text reads as 0
        {R"("type": "show_count", "operator": "EQ", "value": 0, "show_type": "BANNER")", true},
        {R"("type": "ecpm", "operator": "EQ", "value": 0)", true},
        {R"("type": "is_developed_countries", "operator": "EQ", "value": 0)", true},
        {R"("type": "is_developed_countries", "operator": "EQ", "value": 1)", false},
        {R"("type": "one_of_ecpm", "operator": "LE", "value": 0)", true},
        {R"("type": "today_launch_count", "operator": "EQ", "value": 1)", true},  // this start is today's first login
        {R"("type": "last_success", "operator": "EQ", "value": 1, "show_type": "BANNER")", true},
        {R"("type": "last_success", "operator": "EQ", "value": 0, "show_type": "VIDEO")", true},  // never asked
        {R"("type": "launch_request_count", "operator": "EQ", "value": 2, "show_type": "VIDEO")", true},
        {R"("type": "launch_request_count", "operator": "EQ", "value": 0, "show_type": "BANNER")", true},
        {R"("type": "launch_show_count", "operator": "EQ", "value": 1, "show_type": "BANNER")", true},
        {R"("type": "today_level_complete_count", "operator": "EQ", "value": 0)", true},
        {R"("type": "last_foreground_seconds", "operator": "EQ", "value": 0)", true},
        {R"("type": "session_level_complete_count", "operator": "EQ", "value": 0)", true},
        {R"("type": "today_session_count", "operator": "EQ", "value": 1)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        // The leaves are written without braces to keep the table short, so they become JSON
        // objects only here.
        EXPECT_EQ(holds(std::string("{") + c.leaf + "}"), c.holds);
    }
}

TEST_F(RuleConditions, ShowLeavesFollowTheAdShowHistory) {
    // All four share one age, so only the order of insertion makes 2 and 5 the first two, whose
    // maximum inter_first_max expects for showCount 2. Being two days old, they count in the total
    // of 4 but not in today's 0.
    for (const double worth : {2.0, 5.0, 1.0, 9.0}) recordShow(ad::INTERSTITIAL, worth, 2 * kDay);
    recordShow(ad::VIDEO, 3.0);
    // The older video separates the total of 2 from today's 1.
    recordShow(ad::VIDEO, 1.1, kDay);
    const struct {
        const char* leaf;
        bool holds;
    } cases[] = {
        {R"("type": "inter_show_count", "operator": "EQ", "value": 4)", true},
        {R"("type": "video_show_count", "operator": "EQ", "value": 2)", true},
        {R"("type": "show_count", "operator": "EQ", "value": 2, "show_type": "VIDEO")", true},
        // "Unknown" is no show type here: interstitials are counted, with "EQ".
        {R"("type": "show_count", "operator": "LT", "value": 4, "show_type": "Unknown")", true},
        {R"("type": "today_ad_show_count", "operator": "EQ", "value": 1, "adShowType": "VIDEO")", true},
        {R"("type": "today_ad_show_count", "operator": "EQ", "value": 0, "adShowType": "INTERSTITIAL")", true},
        {R"("type": "inter_first_max", "operator": "EQ", "value": 5, "showCount": 2)", true},
        {R"("type": "inter_first_max", "operator": "EQ", "value": 0, "showCount": 0)", true},
        {R"("type": "ecpm", "operator": "EQ", "value": 5)", true},
        {R"("type": "ecpm", "operator": "GT", "value": 4.99)", true},
        {R"("type": "one_of_ecpm", "operator": "EQ", "value": 9)", true},
    };
    // In the "Unknown" row the fallback compares 4 == 4 and holds, where the written LT would give
    // 4 < 4 and fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        EXPECT_EQ(holds(std::string("{") + c.leaf + "}"), c.holds);
    }
}

TEST_F(RuleConditions, ShowGapsCountSecondsSinceTheLastShowOfTheirType) {
    // Stamps the interstitial show before the clock moves, so the gap is exactly 30: GE 30 holds
    // and GT 30 does not. In the other order the gap would be 0. The gap follows this stamp, as no
    // show is booked in the history here.
    ad::AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
    base::WallClock::advance(30);
    const struct {
        const char* leaf;
        bool holds;
    } cases[] = {
        {R"("type": "inter_show_gap", "operator": "GE", "value": 30)", true},
        {R"("type": "inter_show_gap", "operator": "GT", "value": 30)", false},
        {R"("type": "video_show_gap", "operator": "GE", "value": 0)", false},  // never shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        EXPECT_EQ(holds(std::string("{") + c.leaf + "}"), c.holds);
    }
}

TEST_F(RuleConditions, ADevelopedCountryIsOneTheListNames) {
    const std::string developed = R"({"type": "is_developed_countries", "operator": "EQ", "value": 1})";
    // The number 5 stands before "DE" on purpose of the check below: an entry that is not text
    // must not stop the search for later ones.
    support::writeAsset("developed_countries.json", R"({"version": "1", "developed_countries": ["US", 5, "DE"]})");
    EXPECT_FALSE(holds(developed));  // no country known
    // A country that an earlier launch stored.
    engine::UserDefault::getInstance()->setStringForKey("awu_2oi2_ci2", "DE");
    // The same condition text now holds, so the earlier result without a country must not be kept
    // for later evaluations.
    EXPECT_TRUE(holds(developed));
}

TEST_F(RuleConditions, AnUnusableOperatorOrShowTypeLeavesTheFallbacks) {
    // One interstitial request against two video requests lets each result reveal which show type
    // was counted.
    TarvennUserData::getInstance()->incrementLaunchAdRequestCount(1);  // one interstitial request
    TarvennUserData::getInstance()->incrementLaunchAdRequestCount(2);
    TarvennUserData::getInstance()->incrementLaunchAdRequestCount(2);
    // A missing operator ends the reading just as an unknown one does, so that row compares the
    // interstitials' 1 with 1. "video" falls back to INTERSTITIAL, but "Unknown" is accepted here
    // and gives 0. NOTIN is a recognised name: were it treated as unknown, the fallback 1 == 1
    // would hold.
    const struct {
        const char* leaf;
        bool holds;
    } cases[] = {
        {R"("operator": "GE", "value": 2, "show_type": "VIDEO")", true},
        // An unknown operator means "EQ" and ends the reading, so the show type stays INTERSTITIAL.
        {R"("operator": "ge", "value": 1, "show_type": "VIDEO")", true},
        {R"("operator": "ge", "value": 2, "show_type": "VIDEO")", false},
        {R"("value": 1, "show_type": "VIDEO")", true},
        {R"("operator": "EQ", "value": 1, "show_type": "video")", true},
        {R"("operator": "EQ", "value": 0, "show_type": "Unknown")", true},
        {R"("operator": "IN", "value": 2, "show_type": "VIDEO")", false},
        {R"("operator": "NOTIN", "value": 1, "show_type": "VIDEO")", false},
        {R"("operator": "CONTAINS", "value": 2, "show_type": "VIDEO")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        EXPECT_EQ(holds(std::string(R"({"type": "launch_request_count", )") + c.leaf + "}"), c.holds);
    }
}

TEST(RuleCondition, ProblemsAreReportedAndNothingBreaks) {
    // Has to exist before the first evaluation, whose messages are counted below.
    const support::LogCapture log;
    // Read as "EQ" 0, which holds in the first second after the first launch.
    EXPECT_TRUE(holds(R"({"type": "time_limit", "operator": 5, "value": "x"})"));
    EXPECT_EQ(log.count("ConditionTimeLimit config error, value is not number"), 1);
    EXPECT_EQ(log.count("ConditionTimeLimit config error, operator is not string"), 1);
    // The single bad operator 5 is reported twice, once for not being text and once for naming no
    // operator.
    EXPECT_EQ(log.count("ConditionTimeLimit config error, invalid operator"), 1);
    EXPECT_FALSE(holds(R"({"type": "nothing"})"));
    // The prefix shows that a type matching no leaf is handled as a group.
    EXPECT_EQ(log.count("AdRuleGroupCondition config error, invalid type"), 1);
    // IN is a valid operator name but does not work on a count, so the leaf fails and reports it
    // instead of falling back to EQ.
    EXPECT_FALSE(holds(R"({"type": "launch_count", "operator": "IN", "value": 0})"));
    EXPECT_EQ(log.count("Unsupported operation for type"), 1);
}

}  // namespace
