/*
 * Drives the ad rule engine from a JSON rule file in the test assets to the answers it gives:
 * stops, pauses, floors, pool ids, user groups and strategy settings. Groups whose conditions hold
 * name the rule sets, and the rules in those sets then answer the queries. The engine is one
 * shared object, so a test writes its files first, then loads, and calls updateGroup when recorded
 * shows or player progress should change the choice. Some answers also read the show history,
 * active days or the wall clock, so the order of steps inside a test matters.
 */
#include "../SdkFixture.h"
#include "AdShowHistory.h"
#include "base/Files.h"
#include "base/Json.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using namespace ad;

/// A rule file of the app, as the rule engine reads it at its first use.
class AdRules : public SdkFixture {
protected:
    static AdRule* load(const std::string& file) {
        // The asset has to be in place before init, which parses it. A second load in the same
        // test reuses the same engine object, so pointers to rules or results taken before it
        // should not be relied on afterwards.
        support::writeAsset("ad_rule.json", file);
        AdRule::getInstance()->init();
        return AdRule::getInstance();
    }

    /// A file of one always-active group with these rule sets.
    static AdRule* loadRules(const std::string& ruleSets) {
        // The argument is pasted in as the value of "r", so it must be a complete JSON object. The
        // group has no condition, priority or namespace: it holds at once and lands in the
        // "default" namespace.
        return load(R"({"version": "1", "global_config": {}, "groups": [{"name": "g", "ruleSets": ["r"]}],
                        "ruleSet": {"r": )" +
                    ruleSets + "}}");
    }

    int sentGroupEvents() const {
        int count = 0;
        for (const auto& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            // The comparison adds one for each logged call whose first argument is this event
            // name. Calls for other events add zero, and std::get throws if the first argument is
            // not a string.
            count += std::get<std::string>(call[0]) == "UpdateAdRuleGroups";
        }
        return count;
    }
};

TEST_F(AdRules, WithoutAFileEveryAnswerIsNeutral) {
    support::useEmptyAssets();
    // The engine is fetched directly and not through load, which would write a rule file first.
    AdRule* rules = AdRule::getInstance();
    EXPECT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "a"), 0);
    EXPECT_FALSE(rules->stopPreload(BANNER, AdType_Unknown, ""));
    EXPECT_FALSE(rules->adShowTypeStopShow(INTERSTITIAL));
    EXPECT_FALSE(rules->getSetPieceResult(VIDEO).valid);
    EXPECT_EQ(rules->getUserGroupResult(VIDEO), nullptr);
    EXPECT_EQ(rules->getCombinationStrategyConfig(VIDEO, "combination_strategy_video"), nullptr);
    EXPECT_EQ(rules->getBiddingPoolAdId(AdType_Interstitial_Facebook_Bid, 3), "");
    EXPECT_EQ(rules->getVersion(), "");

    // Nor does it follow hot updates.
    support::writeAsset("ad_rule.json", R"({"version": "new"})");
    TRHotUpdate::HotUpdateController::getInstance()->onHotUpdateEnd(
        {.success = true, .changedPaths = {"ad_rule.json"}});
    // The step gives a queued reload its chance to run, so the empty version below is not just a
    // matter of asking too early.
    support::step();
    EXPECT_EQ(rules->getVersion(), "");
}

TEST_F(AdRules, MalformedFilesAreReportedAndAnswerSafely) {
    // The inputs go from text that does not parse, over a root that is not an object, to known
    // keys holding wrong types at ever deeper levels. The last one has the right outline, with bad
    // values inside the single rules.
    const char* files[] = {
        "{ not json",
        "[1, 2]",
        R"({"version": 3, "groups": 5, "global_config": 1, "ruleSet": "x"})",
        R"({"groups": [7, {"name": 1, "ruleSets": "x", "condition": 5}, {"ruleSets": [1, "gone"], "priority": "9"}],
            "global_config": {"bidding_pool": {"adType": 1}},
            "ruleSet": {"r": {"StopPreload": 5, "BoundPrice": {"x": 1}, "BiddingPool": [3], "PauseShow": 3,
                              "SetPiece": 1, "SetUserGroup": 2, "CombinationStrategy": {"a": 1}},
                        "s": 4}})",
        R"({"groups": [{"ruleSets": ["r"]}], "global_config": {"bidding_pool": [5, {"adType": "x", "pool": 1}]},
            "ruleSet": {"r": {"StopPreload": {"adId": {}, "adType": [1, "AdType_Nothing"], "adShowType": ["video"]},
                              "BoundPrice": [1, {"type": "first_max_ratio", "ad_show_type": "x", "target": {"adId": "a"}},
                                             {"type": "ActiveDayFix", "value": [{"activeDay": "x"}], "target": 5}],
                              "BiddingPool": {"AdType_Nothing": [], "AdType_Interstitial_Admob":
                                  [{"level": "x", "bound": {"type": "nope"}, "adid_type": "other"}, 6]},
                              "PauseShow": {"pause_show_type_fix_time": {"showTypes": 4, "duration_seconds": 1e300}},
                              "SetPiece": {"value": [{}, null]},
                              "DynamicSetUserGroupDayHour": {"adShowType": "VIDEO", "groups": [3, {"count": "x"}]},
                              "CombinationStrategy": [5, {"subStrategy": "reduce", "step_reduce": "x",
                                                          "layer_adjustment": 2}]}}})",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // The capture must exist before load to see what the load logs. A new one in each pass
        // keeps the lines of one file from satisfying the check for the next.
        const support::LogCapture log;
        AdRule* rules = load(file);
        EXPECT_FALSE(log.lines().empty());
        rules->updateGroup();
        EXPECT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "a"), 0);
        // Queries without an expectation only have to return. Their answers may differ between the
        // files, because the later ones still contain parts that can be read.
        rules->stopPreload(INTERSTITIAL, AdType_Interstitial_Admob, "a");
        rules->adShowTypeStopShow(INTERSTITIAL);
        rules->getSetPieceResult(BANNER);
        EXPECT_EQ(rules->getUserGroupResult(VIDEO), nullptr);
        rules->getCombinationStrategyConfig(VIDEO, "");
        rules->getRuleSetNameStr();
    }
    // A fresh capture, so the counts below cover only the loads that follow and none of the loop
    // above.
    const support::LogCapture log;
    load("{ not json");
    EXPECT_EQ(log.count("【ADRule】配置文件解析出错，请检查配置文件"), 1);
    EXPECT_EQ(log.count("ad_rule.json"), 1);
    // A file cut short is named as well; what its first half held is not kept.
    const std::string whole = R"({"version": "1", "global_config": {}, "groups": [{"name": "g", "ruleSets": []}]})";
    EXPECT_EQ(load(whole.substr(0, whole.size() / 2))->getVersion(), "");
    // Two in total, because the same capture spans both loads and each names the file once.
    EXPECT_EQ(log.count("ad_rule.json"), 2);
}

TEST_F(AdRules, EachNamespaceTakesItsFirstHoldingGroupByPriority) {
    // The event is switched on before the load, because the load already chooses the groups and
    // sends the first event.
    support::writeAsset("sdk_event.json", R"({"activated": {"UpdateAdRuleGroups": true}})");
    AdRule* rules = load(R"({"version": "2.0", "global_config": {}, "groups": [
        {"name": "low", "priority": 5, "ruleSets": ["a", "b"], "condition": {}},
        {"name": "high", "priority": 10, "ruleSets": ["a"],
         "condition": {"type": "max_level_id", "operator": "GT", "value": 3}},
        {"name": "other", "namespace": "", "priority": -1.5, "ruleSets": []},
        {"name": "vnew", "namespace": "combination_strategy_video", "ruleSets": ["c"]}],
      "ruleSet": {"a": {"StopPreload": {"adShowType": ["BANNER"]}}, "b": {"StopPreload": {"adShowType": ["VIDEO"]}},
                  "c": {}}})");
    EXPECT_EQ(rules->getVersion(), "2.0");
    // The group "high" needs a max level above 3 and does not hold yet, so "low" with priority 5
    // takes "default". The group "other" has an empty namespace, which adds no key of its own to
    // the map; with -1.5 it also loses to "low".
    EXPECT_EQ(rules->getActiveGroupsByNamespace(),
              (std::map<std::string, std::string>{{"combination_strategy_video", "vnew"}, {"default", "low"}}));
    // The later rule set of the list replaces the earlier one's rule of the same type.
    EXPECT_FALSE(rules->stopPreload(BANNER, AdType_Unknown, ""));
    // Only the VIDEO list of "b" is in force. Lists of the same rule type are not merged across
    // rule sets, or BANNER from "a" would be stopped too.
    EXPECT_TRUE(rules->stopPreload(VIDEO, AdType_Unknown, ""));
    EXPECT_EQ(rules->getGroupName(), "vnew");  // the first namespace in byte order
    // The choice is saved as namespace:group pairs joined by semicolons, in the order of the map.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(kAdRuleSaveKey),
              "combination_strategy_video:vnew;default:low");
    EXPECT_EQ(sentGroupEvents(), 1);
    rules->updateGroup();
    // Choosing again with the same outcome sends nothing more; the event stands for a changed
    // choice.
    EXPECT_EQ(sentGroupEvents(), 1);

    // Level 4 passes the GT 3 condition, so "high" with priority 10 now beats "low" with 5. It
    // names only rule set "a", which brings the BANNER stop into force, and the changed choice
    // sends a second event.
    TarvennFile::getInstance()->setMaxLevel(4);
    rules->updateGroup();
    EXPECT_EQ(rules->getActiveGroupsByNamespace().at("default"), "high");
    EXPECT_TRUE(rules->stopPreload(BANNER, AdType_Unknown, ""));
    EXPECT_EQ(sentGroupEvents(), 2);
}

TEST_F(AdRules, WithNoHoldingGroupNothingIsReported) {
    // An older choice is stored first, to show that an empty choice neither overwrites nor clears
    // it.
    engine::UserDefault::getInstance()->setStringForKey(kAdRuleSaveKey, "default:old");
    // A condition type that names nothing known does not hold. This differs from a missing or
    // empty condition, which does.
    AdRule* rules = load(R"({"groups": [{"name": "g", "condition": {"type": "nothing"}}], "ruleSet": {}})");
    EXPECT_TRUE(rules->getActiveGroupsByNamespace().empty());
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(kAdRuleSaveKey), "default:old");
    EXPECT_EQ(rules->getRuleSetNameStr(), "");

    // Without "ruleSet" the groups are read but chosen only when asked.
    rules = load(R"({"groups": [{"name": "g", "ruleSets": ["a", "b"]}]})");
    EXPECT_TRUE(rules->getActiveGroupsByNamespace().empty());
    rules->updateGroup();
    EXPECT_EQ(rules->getGroupName(), "g");
    // The names are taken from the group's own list, though no rule set with these names exists.
    // Each name is followed by a comma, the last one included.
    EXPECT_EQ(rules->getRuleSetNameStr(), "a,b,");
}

TEST_F(AdRules, StopPreloadNamesIdsTypesAndShowTypes) {
    AdRule* rules = loadRules(R"({"StopPreload": {"adId": ["u1", 7, false], "adType": ["AdType_Video_Unity", "x"],
                                                  "adShowType": ["VIDEO", "banner"]},
                                  "PauseShow": {"pause_show_type_normal": {"showTypes": ["INTERSTITIAL"]}}})");
    const struct {
        AdShowType showType;
        AdType adType;
        const char* adId;
        bool stopped;
    } cases[] = {
        {INTERSTITIAL, AdType_Interstitial_Admob, "u1", true},
        {INTERSTITIAL, AdType_Interstitial_Admob, "u2", false},
        {INTERSTITIAL, AdType_Video_Unity, "u2", true},  // the arguments need not agree
        {VIDEO, AdType_Video_Admob, "u2", true},
        {BANNER, AdType_Banner_Admob, "u2", false},  // "banner" is no show type
        {BANNER, AdType_Unknown, "", false},         // elements that are not texts name no id
    };
    // A match in one of the three lists is enough. The first case is stopped by its id alone, the
    // third by its ad type alone and the fourth by its show type alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adId);
        EXPECT_EQ(rules->stopPreload(c.showType, c.adType, c.adId), c.stopped);
    }
    EXPECT_TRUE(rules->adShowTypeStopShow(INTERSTITIAL));  // paused
    // VIDEO is not in the pause list. It comes from the StopPreload show types, so a show type
    // that may not be preloaded may not be shown either.
    EXPECT_TRUE(rules->adShowTypeStopShow(VIDEO));         // stopped
    EXPECT_FALSE(rules->adShowTypeStopShow(BANNER));
    EXPECT_TRUE(rules->isShowPausePage(INTERSTITIAL, "I-LevelFinish"));
}

TEST_F(AdRules, PauseShowChoosesOneMethod) {
    const struct {
        const char* pause;
        bool interstitialPaused;
    } cases[] = {
        {R"({"pause_show_type_normal": {"showTypes": ["INTERSTITIAL", "BANNER"]}})", true},
        {R"({"pause_show_type_normal": {"showTypes": []}})", false},
        // The fixed time wins, and pauses only after an interstitial of this run.
        {R"({"pause_show_type_fix_time": {"showTypes": ["INTERSTITIAL"], "duration_seconds": 3000000},
             "pause_show_type_normal": {"showTypes": ["INTERSTITIAL"]}})",
         false},
        {R"({"pause_show_type_fix_time": 5, "pause_show_type_normal": {"showTypes": ["INTERSTITIAL"]}})", true},
        {R"({"other": {}})", false},
    };
    // A fixed-time entry that is not an object does not count, and the normal entry takes over. So
    // the case with 5 pauses at once, while the one above it waits for an interstitial that this
    // run has not had.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pause);
        AdRule* rules = loadRules(std::string(R"({"PauseShow": )") + c.pause + "}");
        EXPECT_EQ(rules->adShowTypeStopShow(INTERSTITIAL), c.interstitialPaused);
        EXPECT_FALSE(rules->adShowTypeStopShow(VIDEO));
    }
}

TEST_F(AdRules, AFixedPauseFollowsTheLastInterstitialOfTheRun) {
    AdRule* rules = loadRules(R"({"PauseShow": {"pause_show_type_fix_time":
                                      {"showTypes": ["INTERSTITIAL", "BANNER"], "duration_seconds": 60}}})");
    EXPECT_FALSE(rules->adShowTypeStopShow(INTERSTITIAL));
    // Starts the 60 seconds. Before this stamp the run has no last interstitial to count from,
    // which is why the query above answers false.
    AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
    const struct {
        double later;
        bool paused;
    } cases[] = {{0, true}, {59.999, true}, {0.001, false}, {-1, true}};
    // The advances add up on one clock, so the order of the cases matters. The checks fall at 0,
    // 59.999, 60 and 59 seconds after the show: the pause ends at exactly 60 and holds again when
    // the clock goes back by one.
    for (const auto& c : cases) {
        base::WallClock::advance(c.later);
        EXPECT_EQ(rules->adShowTypeStopShow(INTERSTITIAL), c.paused) << c.later;
        // BANNER is on the list as well, but a fixed pause applies to interstitials only.
        EXPECT_FALSE(rules->adShowTypeStopShow(BANNER));
    }
    // Durations past 32 bits of milliseconds (about 25 days) still pause.
    rules = loadRules(R"({"PauseShow": {"pause_show_type_fix_time": {"showTypes": ["INTERSTITIAL"],
                                                                      "duration_seconds": 3000000}}})");
    AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
    // 30 days are 2,592,000 of the 3,000,000 seconds, so the pause still holds. In milliseconds
    // that already exceeds the 2,147,483,647 of a signed 32-bit integer.
    base::WallClock::advance(30 * kDay);
    EXPECT_TRUE(rules->adShowTypeStopShow(INTERSTITIAL));
    // Moves on by the remaining 408,000 seconds, which lands exactly on the end of the pause.
    base::WallClock::advance(3000000 - 30 * kDay);
    EXPECT_FALSE(rules->adShowTypeStopShow(INTERSTITIAL));
    // A pause that lists no interstitials pauses nothing.
    rules = loadRules(R"({"PauseShow": {"pause_show_type_fix_time": {"showTypes": ["BANNER", "VIDEO"],
                                                                      "duration_seconds": 60}}})");
    EXPECT_FALSE(rules->adShowTypeStopShow(INTERSTITIAL));
    EXPECT_FALSE(rules->adShowTypeStopShow(BANNER));
}

TEST_F(AdRules, TheMostSpecificBoundPriceDecidesAndTheLargestActiveOneHolds) {
    const auto fix = [](const char* target, double bound) {
        // A step at active day 0 is reached by a player with no active days, so the bound applies
        // at once. The target is pasted in unquoted and must be a JSON object; the doubled braces
        // are how fmt writes single ones.
        return fmt::format(R"({{"type": "ActiveDayFix", "target": {}, "value": [{{"activeDay": 0, "bound": {}}}]}})",
                           target, bound);
    };
    // Overlapping targets on purpose: by show type, by ad type and by ad id, with one ad type
    // given twice. The lower-case "video" names no show type, so its bound of 9 must not appear in
    // an answer.
    const std::string bounds = "[" + fix(R"({"adShowType": "INTERSTITIAL"})", 1) + "," +
                               fix(R"({"adType": "AdType_Interstitial_Admob"})", 2) + "," +
                               fix(R"({"adId": "u9", "adShowType": "VIDEO"})", 3) + "," +
                               fix(R"({"adType": "AdType_Interstitial_Admob"})", 2.5) + "," +  // the later wins
                               fix(R"({"adShowType": "video"})", 9) + "," +
                               R"({"type": "ActiveDayFix", "target": {"adShowType": "BANNER"},
                                   "value": [{"activeDay": 3, "bound": 1}, {"activeDay": 7, "bound": 2}]},
                                  {"type": "first_max_ratio", "target": {"adShowType": "VIDEO"}, "ad_show_type": "VIDEO",
                                   "show_count": 3, "ratio": 0.8}])";
    AdRule* rules = loadRules(R"({"BoundPrice": )" + bounds + "}");
    const struct {
        AdShowType showType;
        AdType adType;
        const char* adId;
        float bound;
    } cases[] = {
        {INTERSTITIAL, AdType_Interstitial_Unity, "u1", 1},
        {INTERSTITIAL, AdType_Interstitial_Admob, "u1", 2.5},
        {INTERSTITIAL, AdType_Interstitial_Admob, "u9", 3},
        {BANNER, AdType_Banner_Admob, "u1", 0},  // no step reached yet
        {VIDEO, AdType_Video_Admob, "u1", 0},    // no interstitials shown
        {VIDEO, AdType_Unknown, "u9", 3},
    };
    // An id target goes before an ad type target, and that before a show type target. For the
    // Admob interstitial "u9" the bounds 1, 2, 2.5 and 3 all have a matching key, and the id gives
    // 3. That entry also says VIDEO, which does not keep it from matching an interstitial.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adId);
        EXPECT_FLOAT_EQ(rules->getBoundPrice(c.showType, c.adType, c.adId), c.bound);
    }

    // Across namespaces the largest floor holds; negative ones count as none.
    rules = load(R"({"groups": [{"name": "a", "ruleSets": ["a"]}, {"name": "b", "namespace": "b", "ruleSets": ["b"]}],
        "global_config": {"bidding_pool": [{"adType": "AdType_Video_Admob", "pool": {"p1": 1.2}}]},
        "ruleSet": {"a": {"BoundPrice": [)" +
                 fix(R"({"adShowType": "VIDEO"})", 0.8) + R"(]},
                    "b": {"BoundPrice": [)" +
                 fix(R"({"adShowType": "VIDEO"})", 1.5) + "," + fix(R"({"adShowType": "BANNER"})", -2) + R"(],
                          "BiddingPool": {"AdType_Video_Admob": [{"level": 1, "adid_type": "biddingpool",
                              "bound": )" +
                 fix("{}", 1.2) + "}]}}}}");
    // Three floors meet here: 0.8 from group "a", 1.5 from group "b" and 1.2 from the pool level
    // that admits "p1". Within one namespace the most specific target decides, but between these
    // sources the largest value does.
    EXPECT_FLOAT_EQ(rules->getBoundPrice(VIDEO, AdType_Video_Admob, "p1"), 1.5);
    EXPECT_FLOAT_EQ(rules->getBoundPrice(BANNER, AdType_Banner_Admob, "p1"), 0);
}

TEST_F(AdRules, BiddingPoolsLetOnlyTheirLevelsLoad) {
    // The Facebook pool is spread over two entries of the same ad type, and ids from both can be
    // answered below. The rule shows three kinds of level: a pool level with a floor, a fixed id,
    // and a pool level whose ad type has no pool.
    AdRule* rules = load(R"({"groups": [{"name": "g", "ruleSets": ["r"]}], "global_config": {"bidding_pool": [
        {"adType": "AdType_Interstitial_Facebook_Bid", "pool": {"fbA": 1.0, "fbB": 2.0}},
        {"adType": "AdType_Interstitial_Facebook_Bid", "pool": {"fbC": 4.0, "fbD": 4.0}}]},
      "ruleSet": {"r": {"BiddingPool": {
        "AdType_Interstitial_Facebook_Bid": [{"level": 1, "adid_type": "biddingpool",
            "bound": {"type": "ActiveDayFix", "value": [{"activeDay": 0, "bound": 3.0}]}}],
        "AdType_Interstitial_Admob": [{"level": 3, "adid_type": "fixed", "adid": "adm1"}],
        "AdType_Video_Admob": [{"level": 2, "adid_type": "biddingpool"}]}}}})");
    const struct {
        float price;
        const char* adId;
    } pool[] = {{3.0f, "fbB"}, {4.0f, "fbD"}, {0.5f, ""}, {9, "fbD"}};
    // The answer is the dearest id priced at or below the given price. At 3.0 that is "fbB" with
    // 2.0; at 4.0 "fbC" and "fbD" cost the same and "fbD" is answered; 0.5 is below the cheapest
    // id, which gives an empty one.
    for (const auto& c : pool) {
        EXPECT_EQ(rules->getBiddingPoolAdId(AdType_Interstitial_Facebook_Bid, c.price), c.adId) << c.price;
    }
    EXPECT_EQ(rules->getBiddingPoolAdId(AdType_Video_Admob, 9), "");

    const struct {
        AdType adType;
        const char* adId;
        bool banned;
        float bound;
    } cases[] = {
        {AdType_Interstitial_Facebook_Bid, "fbB", false, 3},
        {AdType_Interstitial_Facebook_Bid, "fbA", true, 0},
        {AdType_Interstitial_Facebook_Bid, "fbD", true, 0},
        {AdType_Interstitial_Admob, "adm1", false, 0},
        {AdType_Interstitial_Admob, "adm2", true, 0},
        {AdType_Video_Admob, "v1", true, 0},   // no pool for videos: the level names the empty id
        {AdType_Video_Unity, "v1", false, 0},  // a type the rule does not configure
    };
    // For an ad type in the rule, the ids of its levels form an allow list. The floor of 3 picks
    // "fbB" from the Facebook pool, so "fbA" and "fbD" are banned, and being outside the level
    // they have no floor either. The show type stays INTERSTITIAL even for video ad types, because
    // these rules go by ad type and id.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adId);
        EXPECT_EQ(rules->stopPreload(INTERSTITIAL, c.adType, c.adId), c.banned);
        EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, c.adType, c.adId), c.bound);
    }
}

// A pool level follows its floor only when the active groups are chosen again.
TEST_F(AdRules, APoolLevelMovesWithItsFloorAtTheNextChoice) {
    // With a ratio of 1 the level's floor is simply the best worth among the first three
    // interstitials, so the recorded shows below steer which pool id the level admits.
    AdRule* rules = load(R"({"groups": [{"name": "g", "ruleSets": ["r"]}], "global_config": {"bidding_pool": [
        {"adType": "AdType_Interstitial_Admob", "pool": {"A": 1.0, "B": 2.0, "C": 4.0}}]},
      "ruleSet": {"r": {"BiddingPool": {"AdType_Interstitial_Admob": [{"level": 1, "adid_type": "biddingpool",
          "bound": {"type": "first_max_ratio", "ad_show_type": "INTERSTITIAL", "show_count": 3, "ratio": 1}}]}}}})");
    // Collects the ids that may load, so one string shows the whole allow list: "B" means that "A"
    // and "C" are stopped.
    const auto allowed = [&] {
        std::string ids;
        for (const char* adId : {"A", "B", "C"}) {
            if (!rules->stopPreload(INTERSTITIAL, AdType_Interstitial_Admob, adId)) ids += adId;
        }
        return ids;
    };
    EXPECT_EQ(allowed(), "") << "a floor of 0 lies below the whole pool";
    recordShow(INTERSTITIAL, 2.0);
    // The floor becomes 2.0 and the dearest id not above it is "B". Without this call the show
    // would be recorded, but the level would still admit nothing.
    rules->updateGroup();
    EXPECT_EQ(allowed(), "B");
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "B"), 2.0f);

    recordShow(INTERSTITIAL, 4.5);
    EXPECT_EQ(allowed(), "B") << "queries answer from the last choice";
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "B"), 2.0f);
    rules->updateGroup();
    EXPECT_EQ(allowed(), "C");
    // The best of 2.0 and 4.5 is 4.5, and "C" at 4.0 is the dearest id below it. The reported
    // floor is the computed 4.5, not the price of the id in the pool.
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "C"), 4.5f);
    // "B" has left the level and loses its floor together with its permission to load.
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "B"), 0);
}

// An active day is one with at least ten minutes of play; the floor looks again every 30 seconds.
TEST_F(AdRules, AnActiveDayFloorFollowsThePlayerWithinHalfAMinute) {
    TarvennFile::getInstance()->getFirstLaunchSec();
    // The steps are out of order and day 1 appears twice, so the result cannot rest on the list
    // being sorted or free of repeats.
    AdRule* rules = loadRules(R"({"BoundPrice": [{"type": "ActiveDayFix", "target": {"adShowType": "BANNER"},
        "value": [{"activeDay": 1, "bound": 1.0}, {"activeDay": 0, "bound": 0.5}, {"activeDay": 1, "bound": 1.5},
                  {"activeDay": 2, "bound": 2.0}]}]})");
    const auto bound = [&] { return rules->getBoundPrice(BANNER, AdType_Banner_Admob, "b"); };
    EXPECT_FLOAT_EQ(bound(), 0.5f);
    // 595 seconds are just short of the 600 that make a day active, so the step for day 0 still
    // gives 0.5.
    support::runFor(595, 5);
    EXPECT_FLOAT_EQ(bound(), 0.5f);
    // The play time reaches 630 seconds. That passes the ten minutes and leaves 30 more for the
    // floor to look again; a shorter run could end before the new value is seen.
    support::runFor(35, 5);
    EXPECT_FLOAT_EQ(bound(), 1.5f) << "a repeated step keeps its last value";
}

// Levels 2 and 3 are floored by the bidder default prices of the second and third ids of the Meta interstitial
// pool, whatever their own ad type.
TEST_F(AdRules, UpperPoolLevelsKeepTheMetaBiddersDefaultPrice) {
    engine::UserDefault::getInstance()->setStringForKey("awu_2oi2_ci1", "US");
    support::writeAsset("ad_worth.json", R"({"package": ")" + TarvennPlatform::getPackageName() + R"(",
        "countries": {"US": {}}, "bidder_default": {"US": {"fbB": 1.5, "fbC": 2.5}}})");
    for (const char* adKey : {"fbB", "fbC"}) {
        AdBidderFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "pangle", adKey);
    }
    std::string levels;
    for (const std::string n : {"1", "2", "3"}) {
        // Builds three levels that are alike except for number and id, each with its own floor of
        // 1.0, so a different answer must come from the level number. The comma goes before each
        // level but the first.
        levels += std::string(n == "1" ? "" : ",") + R"({"level": )" + n + R"(, "adid_type": "fixed", "adid": "adm)" +
                  n + R"(", "bound": {"type": "ActiveDayFix", "value": [{"activeDay": 0, "bound": 1.0}]}})";
    }
    AdRule* rules = load(R"({"groups": [{"name": "g", "ruleSets": ["r"]}], "global_config": {"bidding_pool": [
        {"adType": "AdType_Interstitial_Facebook_Bid", "pool": {"fbA": 1.0, "fbB": 2.0, "fbC": 4.0}}]},
        "ruleSet": {"r": {"BiddingPool": {"AdType_Video_Admob": [)" +
                         levels + "]}}}}");
    const struct {
        const char* adId;
        float bound;
    } cases[] = {{"adm1", 1.0f}, {"adm2", 1.5f}, {"adm3", 2.5f}};
    // Level 1 keeps its own 1.0. Levels 2 and 3 answer 1.5 and 2.5, the defaults of "fbB" and
    // "fbC", and not the pool prices 2.0 and 4.0. The pool belongs to an interstitial type while
    // the levels are for videos.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(rules->getBoundPrice(VIDEO, AdType_Video_Admob, c.adId), c.bound) << c.adId;
    }
}

TEST_F(AdRules, UserGroupsComeFromTheFirstRuleKey) {
    AdRule* rules = loadRules(R"({
        "DynamicSetUserGroup": {"adShowType": ["VIDEO"], "groups": [{"ecpm": 0, "group": "dyn", "value": []}]},
        "SetUserGroup": {"adShowType": ["INTERSTITIAL", "Banner"], "groups": [
            {"ecpm": 5, "group": "g5", "value": ["b"]}, {"ecpm": 1, "group": "g1", "value": [101, "x", 2.9, true]},
            {"ecpm": 10, "group": "g10", "value": []}]}})");
    // No interstitial shown yet: the lowest group.
    ASSERT_NE(rules->getUserGroupResult(INTERSTITIAL), nullptr);
    // SetUserGroup answers, although DynamicSetUserGroup stands before it in the file. Its groups
    // are not sorted there either: "g1" is the lowest by ecpm, not by position.
    EXPECT_EQ(rules->getUserGroupResult(INTERSTITIAL)->group, "g1");
    // Numbers become texts with the fraction cut off, so 2.9 gives "2", and the boolean is left
    // out.
    EXPECT_EQ(rules->getUserGroupAdIdList(INTERSTITIAL), (std::vector<std::string>{"101", "x", "2"}));
    // Only the dynamic rule lists VIDEO, and it does not fill in for a show type that SetUserGroup
    // leaves out.
    EXPECT_EQ(rules->getUserGroupResult(VIDEO), nullptr);
    // "Banner" is not the exact name of a show type, so it is not covered, and the id list is
    // empty where the result would be null.
    EXPECT_EQ(rules->getUserGroupAdIdList(BANNER), std::vector<std::string>{});
}

TEST_F(AdRules, HistoryFloorsAndGroupsFollowTheFirstShows) {
    AdRule* rules = loadRules(R"({
        "BoundPrice": [{"type": "first_max_ratio", "target": {"adShowType": "INTERSTITIAL"},
                        "ad_show_type": "INTERSTITIAL", "show_count": 3, "ratio": 0.8},
                       {"type": "active_day_ratio", "target": {"adShowType": "VIDEO"}, "ad_show_type": "VIDEO",
                        "show_count": 2, "value": [{"activeDay": 0, "ratio": 2}]}],
        "SetUserGroup": {"adShowType": ["VIDEO"], "groups": [{"ecpm": 1, "group": "g1"}, {"ecpm": 5, "group": "g5"},
                                                             {"ecpm": 10, "group": "g10"}]}})");
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "u"), 0);
    for (const double worth : {2.0, 5.0, 1.0}) recordShow(INTERSTITIAL, worth, kDay);
    // The best of the first three shows is 5.0, and 5.0 times 0.8 gives 4.
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "u"), 4);
    recordShow(INTERSTITIAL, 9);
    // The show worth 9 is the fourth and no longer counts. If it did, the floor would be 7.2.
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "u"), 4);
    // No video has been shown yet, so the price that lifts this above "g1" comes from the
    // interstitials.
    EXPECT_EQ(rules->getUserGroupResult(VIDEO)->group, "g5");

    // Today's first priced videos, averaged: yesterday's and unpriced ones do not count.
    recordShow(VIDEO, 8, kDay);
    recordShow(VIDEO, 0);
    // One video is from yesterday and today's has no price, so nothing is left to average and
    // there is no floor.
    EXPECT_FLOAT_EQ(rules->getBoundPrice(VIDEO, AdType_Video_Admob, "u"), 0);
    for (const double worth : {1.0, 2.0, 6.0}) recordShow(VIDEO, worth);
    // Only the first two priced videos of today count: 1.0 and 2.0 average to 1.5, and the ratio
    // of 2 makes it 3. The 6.0 comes too late to matter.
    EXPECT_FLOAT_EQ(rules->getBoundPrice(VIDEO, AdType_Video_Admob, "u"), 3);
}

TEST(UserGroupMethods, ChooseByPriceDaysAndTodaysShows) {
    // The methods are built straight from their JSON here, without the engine, so price, days and
    // counts can be passed in instead of being read from the show history.
    const AdSetUserGroupMethod byPrice(base::Json::parse(R"({"adShowType": ["VIDEO"], "groups": [
        {"ecpm": 5, "group": "g5"}, {"ecpm": 1, "group": "g1"}, {"ecpm": 10, "group": "g10"}]})"));
    // The group with the highest ecpm not above the price is chosen, whatever the order in the
    // file: 7 gives "g5" and an exact 10 gives "g10". A price below all groups, such as 0.5, still
    // gets the lowest one.
    for (const auto& [price, group] :
         std::vector<std::pair<double, std::string>>{{7, "g5"}, {10, "g10"}, {0.5, "g1"}, {1, "g1"}}) {
        EXPECT_EQ(byPrice.determineUserGroup(price)->group, group) << price;
    }

    // Entries of one kind are picked by the number of days, those of the other by today's shows. A
    // count is a range of first and last show, where -1 leaves the end open; the third number of
    // "any" does not change its range.
    const AdSetUserGroupDayHourMethod byDays(base::Json::parse(R"({"adShowType": ["VIDEO"], "groups": [
        {"ecpm": 2, "group": "d", "day": 1}, {"ecpm": 0, "group": "d", "day": 2}, {"ecpm": 0, "group": "d", "day": 3},
        {"ecpm": 0, "group": "any", "count": [2, 4, 0]}, {"ecpm": 0, "group": "open", "count": [5, -1]}]})"));
    EXPECT_EQ(byDays.getMaxDayInGroup("d"), 3);
    // An unknown group name gives 1, not 0.
    EXPECT_EQ(byDays.getMaxDayInGroup("none"), 1);
    const struct {
        double price;
        int days;
        int today;
        const char* group;
    } cases[] = {
        {2, 1, 0, "d"},   {1, 1, 0, nullptr},  // the day-1 group costs 2
        {0, 2, 0, "d"},   {0, 3, 0, "d"},     {0, 40, 0, "d"},   {0, 0, 1, nullptr},
        {0, 0, 2, "any"}, {0, 0, 4, "any"},   {0, 0, 5, "open"}, {0, 0, 500, "open"},
    };
    // Days go first: day 1 needs a price of 2, and 40 days still get "d" although its entries end
    // at day 3. With no days, today's shows decide: 1 is below both ranges, 2 and 4 are the
    // inclusive ends of "any", and from 5 on "open" applies.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " " << c.days << " " << c.today);
        const UserGroupConfig* group = byDays.determineUserGroupByDayAndCount(c.price, c.days, c.today);
        // A null result is turned into "none" on both sides, so a missing group can be compared as
        // text and is never dereferenced.
        EXPECT_EQ(group ? group->group : "none", c.group ? c.group : "none");
    }
    // The ecpm of 99 is there to show that the dynamic variant does not look at it; its call takes
    // only days and today's shows.
    const AdDynamicSetUserGroupDayHourMethod dynamic(base::Json::parse(R"({"adShowType": ["BANNER"], "groups": [
        {"ecpm": 99, "group": "d", "day": 1}, {"group": "d", "day": 2, "count": [1]}]})"));
    EXPECT_EQ(dynamic.determineUserGroupByDayAndCount(1, 0)->day, 1);  // no price test
    // Nine days are past the last entry, and the one for day 2 still applies.
    EXPECT_EQ(dynamic.determineUserGroupByDayAndCount(9, 0)->day, 2);  // a one-entry count is ignored
    EXPECT_EQ(dynamic.determineUserGroupByDayAndCount(0, 0), nullptr);
    EXPECT_EQ(dynamic.getUserGroupResult(BANNER), nullptr);  // no show days yet
    EXPECT_EQ(dynamic.getUserGroupResult(VIDEO), nullptr);
}

TEST_F(AdRules, SetPiecesAndCombinationsConfigureTheStrategies) {
    AdRule* rules = load(R"({"groups": [
        {"name": "base", "ruleSets": ["piece", "combo"]},
        {"name": "video", "namespace": "combination_strategy_video", "ruleSets": ["videoCombo"]}],
      "ruleSet": {
        "piece": {"SetPiece": {"value": ["a", 42, 3.9, true]}},
        "combo": {"CombinationStrategy": [{"subStrategy": "binary", "bottom": "2", "top": "last_success_max_layer",
                                           "start_layer": "x"},
                                          {"subStrategy": "reduce", "start_layer": "country_start_price",
                                           "layer_adjustment": {"operation": "multiply", "value": 1.5}}]},
        "videoCombo": {"CombinationStrategy": [{"subStrategy": "reduce", "step_reduce": 2.7, "layer_adjustment": 3,
                                                "bottom": "1"}, {"subStrategy": 5}]}}})");
    const AdSetPieceResult piece = rules->getSetPieceResult(BANNER);
    EXPECT_TRUE(piece.valid);
    // The ids follow the same conversion as user group ids: numbers are cut to whole ones and the
    // boolean is dropped.
    EXPECT_EQ(piece.adIdList, (std::vector<std::string>{"a", "42", "3"}));
    // The set piece does not depend on the show type; even Unknown gets the same list.
    EXPECT_EQ(rules->getSetPieceAdIdList(Unknown), piece.adIdList);

    const CombinationStrategyConfig* video = rules->getCombinationStrategyConfig(VIDEO, "combination_strategy_video");
    ASSERT_NE(video, nullptr);
    ASSERT_EQ(video->subStrategies.size(), 2u);
    // The fraction of 2.7 is cut off.
    EXPECT_EQ(video->subStrategies[0].stepReduce, 2);
    // The adjustment is the number 3 and not an object, so the operation stays at its default.
    EXPECT_EQ(video->subStrategies[0].layerAdjustment.operation, "add");
    // The "1" given to this reduce strategy is not taken over, while the binary strategy further
    // down keeps its "2".
    EXPECT_EQ(video->subStrategies[0].bottom, "");
    // An entry whose subStrategy is not a text is kept with an empty name, so the list still has
    // two elements and the positions match the file.
    EXPECT_EQ(video->subStrategies[1].subStrategy, "");
    // The file names no show types for the strategy; the configuration covers all three by itself.
    EXPECT_EQ(video->supportedAdShowTypes, (std::vector<AdShowType>{INTERSTITIAL, VIDEO, BANNER}));

    // A namespace without one falls back to the first in namespace order, where "combination_strategy_video" comes
    // before "default".
    EXPECT_EQ(rules->getCombinationStrategyConfig(BANNER, "combination_strategy_banner"), video);
    const CombinationStrategyConfig* banner = rules->getCombinationStrategyConfig(BANNER, "default");
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->subStrategies.size(), 2u);
    EXPECT_EQ(banner->subStrategies[0].bottom, "2");
    EXPECT_EQ(banner->subStrategies[0].top, "last_success_max_layer");
    // An unrecognised start layer becomes empty, whereas the known word "country_start_price"
    // below is kept.
    EXPECT_EQ(banner->subStrategies[0].startLayer, "");
    EXPECT_EQ(banner->subStrategies[1].startLayer, "country_start_price");
    EXPECT_EQ(banner->subStrategies[1].layerAdjustment.operation, "multiply");
    EXPECT_FLOAT_EQ(banner->subStrategies[1].layerAdjustment.value, 1.5f);
    // The fallback between namespaces does not help an Unknown show type, which gets no
    // configuration at all.
    EXPECT_EQ(rules->getCombinationStrategyConfig(Unknown, ""), nullptr);
}

TEST_F(AdRules, AHotUpdateOfTheFileReloadsItOnTheMainThread) {
    AdRule* rules = loadRules("{}");
    // The new file is on disk before the first case runs, so the version tells whether a reload
    // took place and not whether the file had changed.
    support::writeAsset("ad_rule.json", R"({"version": "new"})");
    auto& ends = TRHotUpdate::HotUpdateController::getInstance()->onHotUpdateEnd;

    // A failed update is ignored, and so is a path that merely ends in the file name. The
    // successful case has to come last, because after its reload the version can no longer show
    // that a later case was ignored.
    const struct {
        bool completed;
        const char* path;
        const char* version;
    } cases[] = {
        {false, "ad_rule.json", "1"},
        {true, "ad/ad_rule.json", "1"},
        {true, "ad_rule.json", "new"},
    };
    // The engine subscribed at its creation, which happened before this test's first load.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The end is announced from a worker thread. The join makes sure it has been announced
        // before the main thread takes its step, in which the reload runs. The file is the second
        // path of the list, so all changed paths must be looked at.
        std::thread worker([&] { ends({.success = c.completed, .changedPaths = {"other.json", c.path}}); });
        worker.join();
        support::step();
        EXPECT_EQ(rules->getVersion(), c.version);
    }
}

}  // namespace

namespace {

/// The example of the SDK guide, which must stay a working rule file.
std::string guideExample() {
    // A guide that cannot be read becomes an empty text. The marker is then not found and the
    // example is empty too, so the test fails on its expectations.
    const std::string guide = base::readFile(support::sourceFolder() / "Docs" / "sdk.md").value_or("");
    // The guide has to contain this comment and fence exactly, with plain line feeds, or the
    // example is not found.
    const std::string start = "<!-- ad_rule.json example -->\n```json\n";
    const size_t begin = guide.find(start);
    if (begin == std::string::npos) return {};
    const size_t from = begin + start.size();
    // Takes the text up to the line break before the closing fence, so neither of the fences
    // reaches the parser.
    return guide.substr(from, guide.find("\n```", from) - from);
}

TEST_F(AdRules, TheGuidesExampleWorksAsItSays) {
    const support::LogCapture log;
    AdRule* rules = load(guideExample());
    // Malformed files leave lines in the log, so an empty log means that the example was read
    // without complaint.
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    EXPECT_EQ(rules->getVersion(), "1.0");
    EXPECT_EQ(rules->getActiveGroupsByNamespace().at("default"), "new_players");
    EXPECT_TRUE(rules->adShowTypeStopShow(BANNER));
    EXPECT_FALSE(rules->adShowTypeStopShow(INTERSTITIAL));  // no interstitial yet in this run
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "a"), 0);

    for (int i = 0; i < 3; ++i) recordShow(INTERSTITIAL, 1);
    // The new shows reach the choice of groups through this call. It moves "default" from
    // "new_players" to "everyone", and all the answers below come from that second group.
    rules->updateGroup();
    EXPECT_EQ(rules->getActiveGroupsByNamespace().at("default"), "everyone");
    EXPECT_FALSE(rules->adShowTypeStopShow(BANNER));
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Admob, "a"), 0.5);
    // The pool level admits "fb_mid" and bans "fb_low". The admitted id has the level's own floor
    // of 2.5, above the 0.5 that other interstitials get.
    EXPECT_FALSE(rules->stopPreload(INTERSTITIAL, AdType_Interstitial_Facebook_Bid, "fb_mid"));
    EXPECT_TRUE(rules->stopPreload(INTERSTITIAL, AdType_Interstitial_Facebook_Bid, "fb_low"));
    EXPECT_FLOAT_EQ(rules->getBoundPrice(INTERSTITIAL, AdType_Interstitial_Facebook_Bid, "fb_mid"), 2.5);
    const CombinationStrategyConfig* combination =
        rules->getCombinationStrategyConfig(VIDEO, "combination_strategy_video");
    ASSERT_NE(combination, nullptr);
    EXPECT_EQ(combination->subStrategies.size(), 2u);
}

}  // namespace
