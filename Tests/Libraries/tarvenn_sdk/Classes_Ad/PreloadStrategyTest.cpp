#include <fmt/format.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "base/Files.h"
#include "base/Json.h"
#include "engine/core/TaskPool.h"
#include "engine/core/UserDefault.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "support/Sandbox.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/CountryPriceUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyBinary.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyCombination.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyGroupping.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyReduce.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace {

using namespace ad;
using Keys = std::vector<std::string>;
using Positions = std::vector<int>;

/// k0 ... k(n-1).
Keys keysOf(int n) {
    Keys keys;
    for (int i = 0; i < n; ++i) keys.push_back(fmt::format("k{}", i));
    return keys;
}

/// The position of a key of `keysOf`.
int positionOf(const std::string& key) {
    return std::stoi(key.substr(1));
}

/// Runs one pass as the pool preloader does, against a network that fills exactly the keys in `fills`, and gives the
/// keys asked in order. At most `limit` requests, so that a pass that never ends shows as a long list.
Keys drive(PreloadStrategy& strategy, const std::set<std::string>& fills, float price = 0, size_t limit = 40) {
    strategy.saveDataBeforeStart();
    strategy.start(price);
    Keys asked;
    while (strategy.hasNext && asked.size() < limit) {
        const std::string key = strategy.getCurrentAdKey();
        asked.push_back(key);
        if (fills.contains(key)) {
            strategy.onAdPreloadSuccess(key);
        } else {
            strategy.onAdPreloadFailed(key);
        }
    }
    return asked;
}

Positions positionsOf(const Keys& keys) {
    Positions positions;
    for (const auto& key : keys) positions.push_back(positionOf(key));
    return positions;
}

std::set<std::string> fillsOf(const Positions& positions) {
    std::set<std::string> fills;
    for (int p : positions) fills.insert(fmt::format("k{}", p));
    return fills;
}

TEST(PreloadStrategyBinary, HalvesTheIntervalTowardsWhatLoads) {
    const struct {
        int keys, low, high;
        Positions fills, asked, layers, statuses;
    } cases[] = {
        {8, 0, 7, {3, 5, 6}, {3, 5, 6}, {4, 6, 7}, {1, 1, 1}},
        {8, 0, -1, {3, 5, 6}, {3, 5, 6}, {4, 6, 7}, {1, 1, 1}},  // -1: the whole list
        {8, 0, 7, {}, {3, 1}, {4, 2}, {0, 0}},                   // the ends are never asked
        {8, 0, 7, {3}, {3, 5, 4}, {4, 6, 5}, {1, 0, 0}},
        {2, 0, -1, {0}, {0}, {1}, {1}},
        {2, 0, -1, {}, {0}, {1}, {0}},
        {1, 0, -1, {0}, {}, {}, {}},
        {0, 0, -1, {}, {}, {}, {}},
        {10, -1, 4, {}, {2, 1}, {3, 2}, {0, 0}},  // bounds outside the list are clamped
        {10, 9, 30, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} keys from {} to {}", c.keys, c.low, c.high));
        engine::RefPtr<PreloadStrategyBinary> binary(
            PreloadStrategyBinary::create(INTERSTITIAL, "p", keysOf(c.keys), c.low, c.high));
        EXPECT_EQ(positionsOf(drive(*binary, fillsOf(c.fills))), c.asked);
        EXPECT_EQ(binary->accessedLayers(), c.layers);
        EXPECT_EQ(binary->accessStatuses(), c.statuses);
        EXPECT_FALSE(binary->isNeedSubThread());
    }
}

TEST(PreloadStrategyReduce, StepsDownUntilAKeyLoads) {
    const struct {
        const char* pool;
        AdShowType type;
        int keys, step, start;
        Positions fills, asked;
        int lastSuccess, lastFailed;
    } cases[] = {
        {"p", INTERSTITIAL, 10, 3, 0, {}, {9, 6, 3, 0}, -1, 0},  // 0 starts at the last key
        {"p", INTERSTITIAL, 10, 3, 0, {6}, {9, 6}, 6, 9},
        {"p", INTERSTITIAL, 10, 3, 5, {}, {5, 2, 0}, -1, 0},
        {"p", INTERSTITIAL, 10, 3, 25, {9}, {9}, 9, -1},
        {"p", INTERSTITIAL, 0, 3, 0, {}, {}, -1, -1},
        // A step below 1 counts as 1 rather than asking one key for ever.
        {"p", INTERSTITIAL, 4, 0, 3, {}, {3, 2, 1, 0}, -1, 0},
        {"p", INTERSTITIAL, 4, -2, 3, {1}, {3, 2, 1}, 1, 2},
        // Only the admob banner pool climbs after a first load, and it stops before it runs past the list.
        {"admob", BANNER, 10, 3, 2, {2, 5, 8}, {2, 5, 8}, 8, -1},
        {"admob", BANNER, 10, 3, 2, {2}, {2, 5}, 2, 5},
        {"admob", BANNER, 10, 3, 8, {5}, {8, 5}, 5, 8},
        // The rules' step may be the largest int: the climb ends rather than wrap to a position before the list.
        {"admob", BANNER, 10, std::numeric_limits<int>::max(), 2, {2, 5}, {2}, 2, -1},
        {"p", INTERSTITIAL, 10, std::numeric_limits<int>::max(), 5, {}, {5, 0}, -1, 0},
        {"admob", INTERSTITIAL, 10, 3, 2, {2, 5}, {2}, 2, -1},
        {"other", BANNER, 10, 3, 2, {2, 5}, {2}, 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} keys step {} from {}", c.pool, c.keys, c.step, c.start));
        engine::RefPtr<PreloadStrategyReduce> reduce(
            PreloadStrategyReduce::create(c.type, c.pool, keysOf(c.keys), c.step, c.start));
        EXPECT_EQ(positionsOf(drive(*reduce, fillsOf(c.fills))), c.asked);
        EXPECT_EQ(reduce->lastSuccessIndex, c.lastSuccess);
        EXPECT_EQ(reduce->getLastFailedLayer(), c.lastFailed);
    }
}

TEST(PreloadStrategyReduce, AFailureToldAfterThePassHasEndedMovesNothingOn) {
    engine::RefPtr<PreloadStrategyReduce> reduce(
        PreloadStrategyReduce::create(INTERSTITIAL, "p", keysOf(10), std::numeric_limits<int>::max(), 5));
    reduce->start(0);
    reduce->onAdPreloadFailed("5");
    reduce->onAdPreloadFailed("0");  // the bottom: the pass ends
    for (int late = 0; late < 2; ++late) {
        reduce->onAdPreloadFailed("late");
        EXPECT_FALSE(reduce->hasNext);
    }
    EXPECT_EQ(reduce->getLastFailedLayer(), std::numeric_limits<int>::min());
}

TEST(PreloadStrategyReduce, FindsTheLayerClosestToAPrice) {
    const struct {
        std::vector<float> ecpms;
        float price;
        int layer;
    } cases[] = {
        {{0.5f, 1.4f, 0.9f}, 1.0f, 2},
        {{0.5f, 1.5f}, 1.0f, 0},  // equal distance: the earlier
        {{7}, 1.0f, 0},
        {{}, 1.0f, -1},
    };
    int made = 0;
    for (const auto& c : cases) {
        Keys keys;
        for (float ecpm : c.ecpms) {
            keys.push_back(fmt::format("closest{}", made++));
            AdWorthUtils::getInstance()->gotRealEcpm(keys.back(), ecpm);
        }
        engine::RefPtr<PreloadStrategyReduce> reduce(PreloadStrategyReduce::create(VIDEO, "p", keys, 1, 0));
        EXPECT_EQ(reduce->_findClosestLayer(c.price), c.layer) << c.ecpms.size() << " keys";
    }
}

/// Strategies that read the ad rules, and the pass events they send.
class RuledStrategies : public SdkFixture {
protected:
    static void rules(const std::string& ruleSets) {
        support::writeAsset("ad_rule.json", R"({"version": "1", "global_config": {}, "groups": [{"name": "g",
            "ruleSets": ["r"]}], "ruleSet": {"r": )" +
                                                ruleSets + "}}");
        AdRule::getInstance()->init();
    }

    /// The events of that name, their properties without the custom prefix.
    std::vector<std::map<std::string, std::string>> events(const std::string& name) const {
        std::vector<std::map<std::string, std::string>> found;
        for (const Arguments& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            if (std::get<std::string>(call[0]) != name) continue;
            std::map<std::string, std::string> properties;
            const base::Json sent = base::Json::parse(std::get<std::string>(call[1]));
            for (const auto& [key, value] : sent.asObject()) {
                if (key.starts_with("vuzctm_") && value.isString()) properties[key.substr(7)] = value.asString();
            }
            found.push_back(properties);
        }
        return found;
    }
};

TEST_F(RuledStrategies, GroupingAsksTheRulesPositionsInTurn) {
    rules(R"({"SetPiece": {"value": ["3", "x", "0", "9", "1", "3"]},
              "SetUserGroup": {"adShowType": ["INTERSTITIAL", "VIDEO"],
                               "groups": [{"ecpm": 0, "group": "low", "value": ["2"]}]}})");
    AdWorthUtils::getInstance()->gotRealEcpm("k0", 1.25f);
    const Keys four{"k0", "k1", "k2", "k3"};
    engine::RefPtr<PreloadStrategyGroupping> grouping(PreloadStrategyGroupping::create(INTERSTITIAL, "pool", four));

    // The set piece wins over the user group; ids that are no position of the list are passed over.
    EXPECT_EQ(drive(*grouping, {}), (Keys{"k2", "k0", "k2"}));
    EXPECT_EQ(drive(*grouping, {"k0"}), (Keys{"k2", "k0"}));
    const auto sent = events("Ad_Request_Analytics_Grouping");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("involved_layers"), "3,x,0,9,1,3");
    EXPECT_EQ(sent[0].at("involved_ad_keys"), "k2,k0,k2");
    EXPECT_EQ(sent[0].at("request_result"), "failed");
    EXPECT_EQ(sent[0].at("ad_show_type"), "INTERSTITIAL");
    EXPECT_EQ(sent[0].at("user_group"), "low");
    EXPECT_EQ(sent[0].at("platform"), "pool");
    EXPECT_EQ(sent[1].at("involved_layers"), "3,x");
    EXPECT_EQ(sent[1].at("involved_ad_keys"), "k2,k0");
    EXPECT_EQ(sent[1].at("request_result"), "success");
    EXPECT_EQ(sent[1].at("last_request_real_ecpm"), "1.250000");

    // Without a set piece the user group decides; with neither, nothing is asked and nothing sent.
    rules(R"({"SetUserGroup": {"adShowType": ["VIDEO"], "groups": [{"ecpm": 0, "group": "low", "value": ["2"]}]}})");
    engine::RefPtr<PreloadStrategyGroupping> video(PreloadStrategyGroupping::create(VIDEO, "pool", four));
    EXPECT_EQ(drive(*video, {}), (Keys{"k1"}));
    EXPECT_EQ(drive(*grouping, {}), Keys{});
    EXPECT_EQ(events("Ad_Request_Analytics_Grouping").size(), 3u);
    EXPECT_EQ(events("Ad_Request_Analytics_Grouping")[2].at("user_group"), "low");
}

// A strategy runs on a background queue, which exit finishes: one still running then finds what it reads whole, in
// whichever order that was first read.
TEST_F(RuledStrategies, OneStillRunningAtExitFindsTheRulesAndTheHistoryWhole) {
    const std::string marker = support::scratchFolder() / "found";
    for (const bool rulesFirst : {true, false}) {
        SCOPED_TRACE(rulesFirst ? "the rules first" : "the history first");
        std::filesystem::remove(marker);
        support::runInChildProcess([&marker, rulesFirst] {
            // Freed memory is scribbled over, so that a read of it shows.
            mallopt(M_PERTURB, 0xa5);
            // As in the game, the pool is there before what its tasks read.
            engine::TaskPool::getInstance();
            const auto readRules = [] {
                rules(R"({"SetUserGroup": {"adShowType": ["VIDEO"],
                          "groups": [{"ecpm": 0, "group": "low", "value": ["2"]}]}})");
            };
            if (rulesFirst) readRules();
            TarvennAdStatistics& history = *TarvennAdStatistics::getInstance();
            SQLiteManager::getInstance()->insertData(
                "INSERT INTO ad_show (time_stamp, type, platform, worth, priority, bid) "
                "VALUES (?, ?, 'admob', 2.5, 0, 0);",
                {int64_t{kNoon}, int64_t{VIDEO}});
            EXPECT_FLOAT_EQ(history.getMaxPriceOfAdShow(VIDEO, 1), 2.5f);
            if (!rulesFirst) readRules();
            engine::TaskPool::getInstance()->enqueue(engine::TaskPool::Queue::Other, [marker, &history] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the program is ending by then
                AdRule::getInstance()->updateGroup();
                const UserGroupConfig* group = AdRule::getInstance()->getUserGroupResult(VIDEO);
                base::saveFile(
                    marker, fmt::format("{} {}", group ? group->group : "none", history.getMaxPriceOfAdShow(VIDEO, 1)));
            });
        });
        EXPECT_EQ(base::readFile(marker).value_or("<none>"), "low 2.5");
    }
}

// What the rules' conditions read, the play history and the times of the last ads shown, is whole as well.
TEST_F(RuledStrategies, OneStillRunningAtExitFindsWhatTheConditionsReadWhole) {
    const std::string marker = support::scratchFolder() / "found";
    support::runInChildProcess([&marker] {
        mallopt(M_PERTURB, 0xa5);
        engine::TaskPool::getInstance();
        GameTimeDataMonitor& played = *GameTimeDataMonitor::getInstance();
        ad::AdGlobalData::getInstance()->lastVideoShowMs = 1234;
        const std::string expected = fmt::format("{} 1234", played.getTotalSessionCount());
        ASSERT_NE(played.getTotalSessionCount(), 0);
        engine::TaskPool::getInstance()->enqueue(engine::TaskPool::Queue::Other, [marker, expected, &played] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the program is ending by then
            const std::string found =
                fmt::format("{} {}", played.getTotalSessionCount(), ad::AdGlobalData::getInstance()->lastVideoShowMs);
            base::saveFile(marker, found == expected ? "whole" : found + " for " + expected);
        });
    });
    EXPECT_EQ(base::readFile(marker).value_or("<none>"), "whole");
}

/// A combination over ten keys k0 ... k9 whose eCPMs are 1 ... 10.
class CombinationTest : public RuledStrategies {
protected:
    CombinationTest() {
        for (int i = 0; i < 10; ++i) AdWorthUtils::getInstance()->gotRealEcpm(fmt::format("k{}", i), i + 1.0f);
    }

    Positions pass(const std::string& links, const Positions& fills, AdShowType type = INTERSTITIAL) {
        rules(R"({"CombinationStrategy": )" + links + "}");
        combination = PreloadStrategyCombination::create(type, "pool", keysOf(10));
        return positionsOf(drive(*combination, fillsOf(fills), 0, 40));
    }

    std::map<std::string, std::string> lastEvent() const {
        const auto sent = events("Ad_Request_Analytics_Combination");
        return sent.empty() ? std::map<std::string, std::string>{} : sent.back();
    }

    engine::RefPtr<PreloadStrategyCombination> combination;
};

TEST_F(CombinationTest, ChainsItsLinksOnTheEarlierResults) {
    const char* reduceThenBinary = R"([
        {"subStrategy": "reduce", "start_layer": "fixed", "step_reduce": 2,
         "layer_adjustment": {"operation": "fixed", "value": 6}},
        {"subStrategy": "binary", "bottom": "reduce_success_layer", "top": "last_fail_reduce_layer"}])";
    const struct {
        const char* name;
        std::string links;
        Positions fills, asked;
        const char* layers;
        const char* statuses;
        const char* result;
    } cases[] = {
        // The reduce loads at 4 after failing at 6: the binary searches 4 to 6 unwidened and asks 5.
        {"reduce then binary", reduceThenBinary, {4}, {6, 4, 5}, "7,5,6", "0,1,0", "failed"},
        {"reduce then binary, both load", reduceThenBinary, {4, 5}, {6, 4, 5}, "7,5,6", "0,1,1", "success"},
        // Down to the bottom without a load: the binary never runs.
        {"reduce fails through", reduceThenBinary, {}, {6, 4, 2, 0}, "7,5,3,1", "0,0,0,0", "failed"},
        // A first binary link searches one position beyond its bounds: 1 to 6.
        {"first binary",
         R"([{"subStrategy": "binary", "bottom": "2", "top": "5"}])",
         {3},
         {3, 4},
         "4,5",
         "1,0",
         "failed"},
        // Bounds out of order pass the link over; the pass loaded nothing, so it did not succeed.
        {"binary passed over", R"([{"subStrategy": "binary", "bottom": "5", "top": "5"}])", {}, {}, "", "", "failed"},
        {"binary passed over, then reduce",
         R"([{"subStrategy": "binary", "bottom": "x", "top": ""},
            {"subStrategy": "reduce", "start_layer": "?", "step_reduce": 4}])",
         {},
         {9, 5, 1, 0},
         "10,6,2,1",
         "0,0,0,0",
         "failed"},
        // A later link with nothing to ask is passed over too: here a binary beyond the list.
        {"empty later link",
         R"([{"subStrategy": "reduce", "start_layer": "fixed", "step_reduce": 1,
            "layer_adjustment": {"operation": "fixed", "value": 5}},
            {"subStrategy": "binary", "bottom": "12", "top": "15"},
            {"subStrategy": "reduce", "start_layer": "fixed", "step_reduce": 1,
             "layer_adjustment": {"operation": "fixed", "value": 2}}])",
         {4, 2},
         {5, 4, 2},
         "6,5,3",
         "0,1,1",
         "success"},
        // "final_request_result" is the last request's result, even after an earlier load.
        {"last result counts",
         R"([{"subStrategy": "reduce", "start_layer": "fixed", "step_reduce": 1,
            "layer_adjustment": {"operation": "fixed", "value": 3}},
            {"subStrategy": "binary", "bottom": "reduce_success_layer", "top": "9"}])",
         {3},
         {3, 6, 4},
         "4,7,5",
         "1,0,0",
         "failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pass(c.links, c.fills), c.asked);
        const auto event = lastEvent();
        ASSERT_FALSE(event.empty());
        EXPECT_EQ(event.at("involved_layers"), c.layers);
        EXPECT_EQ(event.at("involved_layer_status"), c.statuses);
        EXPECT_EQ(event.at("final_request_result"), c.result);
        EXPECT_EQ(event.at("strategy_type"), "combination");
        EXPECT_EQ(event.at("ad_show_type"), "INTERSTITIAL");
        EXPECT_FALSE(combination->hasNext);
    }
}

TEST_F(CombinationTest, WithoutARuleOrWithAnUnknownLinkNothingIsAsked) {
    EXPECT_EQ(pass("[]", {}), Positions{});
    EXPECT_EQ(pass(R"([{"subStrategy": "spiral"}])", {}), Positions{});
    EXPECT_TRUE(events("Ad_Request_Analytics_Combination").empty());
    EXPECT_EQ(combination->getCurrentAdKey(), "");
    combination->onAdPreloadSuccess("k1");  // ignored without a link
    EXPECT_FALSE(combination->hasNext);
}

TEST_F(CombinationTest, LayersComeFromPricesAdjustmentsAndBounds) {
    rules(R"({"CombinationStrategy": [{"subStrategy": "reduce"}]})");
    combination = PreloadStrategyCombination::create(BANNER, "pool", keysOf(10));
    const struct {
        int layer;
        const char* operation;
        float value;
        int adjusted;
    } adjustments[] = {
        {3, "multiply", 1.5f, 5},
        {3, "add", -4, 0},
        {3, "add", 2.7f, 5},
        {3, "fixed", 8.9f, 8},
        {3, "divide", 2, 3},
        {0, "multiply", 3, 0},
        // Values beyond an int: the highest int, or none at all.
        {3, "fixed", 1e10f, std::numeric_limits<int>::max()},
        {3, "multiply", 1e30f, std::numeric_limits<int>::max()},
        {0, "multiply", std::numeric_limits<float>::infinity(), 0},
        {3, "add", -1e10f, 0},
    };
    for (const auto& a : adjustments) {
        EXPECT_EQ(PreloadStrategyCombination::_applyLayerAdjustment(a.layer, {a.operation, a.value}), a.adjusted)
            << a.operation << " " << a.value;
    }
    const struct {
        const char* name;
        int value;
    } bounds[] = {
        {"7", 7},
        {"007", 7},
        {"a", 50},
        {"", 50},
        {"99999999999", 50},
        {"-3", 50},
        {"4 ", 50},
        {"last_fail_reduce_layer", 9},
        {"reduce_success_layer", 1},
    };
    for (const auto& b : bounds) EXPECT_EQ(combination->_calculateLayerValue(b.name), b.value) << b.name;

    EXPECT_EQ(combination->_findLayerByEcpm(4.5f), 4);
    EXPECT_EQ(combination->_findLayerByEcpm(0), 0);
    EXPECT_EQ(combination->_findLayerByEcpm(99), 9);
    EXPECT_EQ(combination->_calculateStartLayer("nothing known", {}), 10);

    // The country's real P75 eCPM places a start layer: 3.5 lies between k2 (3) and k3 (4).
    support::writeAsset("Country_75ecpm_banner.json", R"([{"system_country": "US", "v1": 1, "真实p75_ecpm": 3.5}])");
    CountryPriceUtils::getInstance()->reloadConfig();
    engine::UserDefault::getInstance()->setStringForKey("awu_2oi2_ci2", "US");
    EXPECT_EQ(combination->_calculateStartLayer("country_start_price", {}), 3);
}

TEST(CountryPriceUtils, ReadsOneTablePerShowType) {
    support::writeAsset("Country_75ecpm_banner.json", R"([
        {"system_country": "US", "v1": 1.5, "真实p75_ecpm": 2.25},
        {"system_country": "DE", "v1": "high", "真实p75_ecpm": 4},
        {"v1": 3, "真实p75_ecpm": 3}, 7, {"system_country": 5, "v1": 1},
        {"system_country": "FR", "v1": 1}, {"system_country": "FR", "v1": 2}])");
    support::writeAsset("Country_75ecpm_video.json", R"({"US": 1})");
    auto* prices = CountryPriceUtils::getInstance();
    const struct {
        const char* country;
        AdShowType type;
        float price, p75;
    } cases[] = {
        {"US", BANNER, 1.5f, 2.25f}, {"DE", BANNER, 0, 4},  {"FR", BANNER, 2, 0},         {"GB", BANNER, 10, 10},
        {"", BANNER, 10, 10},        {"US", VIDEO, 10, 10}, {"US", INTERSTITIAL, 10, 10}, {"US", Unknown, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.country, static_cast<int>(c.type)));
        EXPECT_FLOAT_EQ(prices->getCountryPrice(c.country, c.type), c.price);
        EXPECT_FLOAT_EQ(prices->getCountryRealP75Ecpm(c.country, c.type), c.p75);
    }

    // A reload drops the countries the file no longer lists; a file that no longer parses keeps the tables.
    support::writeAsset("Country_75ecpm_banner.json", R"([{"system_country": "DE", "v1": 3}])");
    prices->reloadConfig();
    EXPECT_FLOAT_EQ(prices->getCountryPrice("US", BANNER), 10);
    EXPECT_FLOAT_EQ(prices->getCountryPrice("DE", BANNER), 3);
    support::writeAsset("Country_75ecpm_banner.json", "[{");
    prices->reloadConfig();
    EXPECT_FLOAT_EQ(prices->getCountryPrice("DE", BANNER), 3);
}

/// The binary pool driven by the real pool preloader, its units answered by a scripted network.
TEST_F(RuledStrategies, ThePoolPreloaderDrivesABinarySearch) {
    const Keys keys = {"bin0", "bin1", "bin2", "bin3", "bin4", "bin5", "bin6", "bin7"};
    auto* factory = AdAdapterFactory::getInstance();
    for (const auto& key : keys) factory->getOrCreateAdapter(INTERSTITIAL, key, "admob");
    engine::RefPtr<AdPoolPreloader> preloader(AdPoolPreloader::create(
        INTERSTITIAL, "admob", PreloadStrategyBinary::create(INTERSTITIAL, "admob", keys, 0, -1), ""));
    int finished = 0;
    preloader->start(
        0, [&](const AdPoolPreloader::Loaded&) { ++finished; }, [] {});
    const std::set<std::string> fills = {"bin3", "bin5"};
    Keys asked;
    for (int step = 0; step < 100 && finished == 0; ++step) {
        support::runFor(0.1);
        for (const auto& key : keys) {
            AdAdapter* unit = factory->getAdapter(key);
            // The network answers each request once.
            if (!unit->preloadListener) continue;
            asked.push_back(key);
            if (fills.contains(key)) {
                unit->sdkCallbackOnAdLoaded();
            } else {
                unit->sdkCallbackOnAdLoadError(0, "no fill");
            }
            unit->preloadListener = nullptr;
        }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(asked, (Keys{"bin3", "bin5", "bin6"}));
    EXPECT_EQ(preloader->getPreloadResults(), "110");
}

}  // namespace
