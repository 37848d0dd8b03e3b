/*
 * Checks which ad keys a dynamic preload strategy asks for, and what it counts and reports, when
 * its pricing algorithm and the network's answers are both scripted. A fake algorithm supplies a
 * fixed list of floors, which are positions in the pool's key list, and records the features it
 * receives at each start. A helper plays the network: it starts a pass, answers each requested key
 * with a load or a failure, and returns the positions asked. Counts live in the settings store
 * under names built from pool and show type, so tests seed them before a pass and read them back
 * after it. The remaining tests run the strategy through the pool preloader, let the configuration
 * choose the algorithm, and check ladder repair and price lookup directly.
 */
#include <fmt/format.h>

#include <limits>
#include <set>
#include <vector>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "engine/core/TaskPool.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyDynamic.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"

namespace {

using namespace ad;
using Positions = std::vector<int>;

// The number after the letter is the key's position in the pool, so `drive` can turn a requested
// key back into a position.
std::vector<std::string> keysOf(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back(fmt::format("d{}", i));
    return keys;
}

/// An algorithm that returns a fixed ladder and walks it one position up after a success and one down after a
/// failure, remembering what it was given.
class LadderAlgorithm : public AlgoBase {
public:
    explicit LadderAlgorithm(std::vector<int> ladder, bool worker = false) : _ladder(std::move(ladder)) {
        // Both fields belong to the base class. The first surfaces as the strategy's
        // `isNeedSubThread()`, the second as `algorithmValue` in the request info, where a test
        // expects the 4.
        _needsWorkerThread = worker;
        _runType = 4;
    }
    void init(AdShowType showType, std::string poolName) override {
        // The unary plus promotes the enum to an integer, so an interstitial pool named pool_a
        // gives "pool_a/1".
        initWith = fmt::format("{}/{}", poolName, +showType);
    }
    std::vector<int> getPreloadFloors(const std::vector<double>& given) override {
        // One entry is added per pass, so `features.back()` is what the latest pass was started
        // with, before any of its own results were counted.
        features.push_back(given);
        return _ladder;
    }
    // Neither step checks the ends of the ladder. From the last floor a success gives an index one
    // past the end, and from the first a failure gives -1; the strategy has to take both as the
    // end of the pass.
    int getNextIndexWithSuccess(int position, int) override { return position + 1; }
    int getNextIndexWithFailure(int position, int) override { return position - 1; }
    // Integer division starts in the middle, or just above it for an even count: five floors start
    // at index 2, two at index 1, one at index 0.
    int getStartIndex(int floorCount) override { return floorCount / 2; }
    void setFloorNum(int count) override { floorNum = count; }
    std::vector<float> getFeaturesVector() const override { return {1.5f}; }

    std::string initWith;
    // Stays -1 if the strategy never reports a count. The number it reports is that of the pool's
    // keys, not of the floors left after filtering.
    int floorNum = -1;
    std::vector<std::vector<double>> features;

private:
    std::vector<int> _ladder;
};

/// Runs one pass against a network that fills the positions given, and gives the positions asked.
Positions drive(PreloadStrategy& strategy, const std::set<int>& fills, float price = 0) {
    // A strategy can be driven repeatedly; its counts carry over from one pass to the next, which
    // several tests rely on.
    strategy.saveDataBeforeStart();
    strategy.start(price);
    Positions asked;
    // The cap of ten requests makes a pass that never ends show up as a list that is too long
    // instead of hanging the test.
    while (strategy.hasNext && asked.size() < 10) {
        const std::string key = strategy.getCurrentAdKey();
        // Drops the leading letter, so "d5" becomes 5. An empty key would make `substr` throw, so
        // a strategy that claims to have a next key but names none fails the test here.
        const int position = std::stoi(key.substr(1));
        asked.push_back(position);
        if (fills.contains(position)) {
            strategy.onAdPreloadSuccess(key);
        } else {
            strategy.onAdPreloadFailed(key);
        }
    }
    return asked;
}

class DynamicStrategy : public SdkFixture {
protected:
    // A key that was never written reads as -99, which sets it apart from a stored 0 or -1.
    static int stored(const std::string& key) { return engine::UserDefault::getInstance()->getIntegerForKey(key, -99); }
};

// With floors 4, 6, 8, 10, 15 the walk starts at index 2, position 8. If everything fails it goes
// 8, 6, 4 and ends on the third result. A pool of 9 keys has positions 0 to 8, so only 4, 6 and 8
// remain; the walk starts at 6, drops to 4 and then runs off the front after two results.
TEST_F(DynamicStrategy, AsksAtMostThreeOfTheAlgorithmsFloorsThatThePoolHas) {
    const struct {
        int keys;
        std::vector<int> ladder;
        std::set<int> fills;
        Positions asked;
    } cases[] = {
        {30, {4, 6, 8, 10, 15}, {8, 10, 15}, {8, 10, 15}},  // the algorithm would climb on: three results end it
        {30, {4, 6, 8, 10, 15}, {}, {8, 6, 4}},
        {30, {4, 6}, {6}, {6}},    // past the last floor: the algorithm's stop
        {30, {4, 9}, {}, {9, 4}},  // two floors, two results at most
        {30, {12}, {}, {12}},
        {30, {}, {}, {}},  // no floors: nothing asked
        // The default ladder over a pool of 9 keys keeps only the floors the pool has.
        {9, {4, 6, 8, 10, 15, 21, 27}, {}, {6, 4}},
        {3, {4, 6, 8, 10, 15, 21, 27}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} keys, {} floors", c.keys, c.ladder.size()));
        engine::RefPtr<LadderAlgorithm> algorithm =
            engine::RefPtr<LadderAlgorithm>::adopt(new LadderAlgorithm(c.ladder));
        // Cases with the same number of keys share a pool name and therefore stored counts. That
        // does not change the positions asked, because the ladder ignores its features.
        engine::RefPtr<PreloadStrategyDynamic> dynamic(PreloadStrategyDynamic::create(
            INTERSTITIAL, fmt::format("pool{}", c.keys), keysOf(c.keys), algorithm.get()));
        EXPECT_EQ(drive(*dynamic, c.fills), c.asked);
        // Shows that the strategy itself ended the pass, rather than the request cap in `drive`.
        EXPECT_FALSE(dynamic->hasNext);
        EXPECT_EQ(algorithm->floorNum, c.keys);
    }
}

// Adding one to the largest int would overflow, so counts already there have to stay put, both in
// the features handed to the algorithm and in the store.
TEST_F(DynamicStrategy, StoredCountsAtTheEndOfAnIntStayThere) {
    constexpr int kMost = std::numeric_limits<int>::max();
    auto* settings = engine::UserDefault::getInstance();
    for (const char* key :
         {"ps_preload_count_pool_b_1", "ps_preload_success_count_pool_b_1", "ps_preload_fail_count_pool_b_1"})
        settings->setIntegerForKey(key, kMost);
    auto algorithm = engine::RefPtr<LadderAlgorithm>::adopt(new LadderAlgorithm({2, 5}));
    engine::RefPtr<PreloadStrategyDynamic> dynamic(
        PreloadStrategyDynamic::create(INTERSTITIAL, "pool_b", keysOf(10), algorithm.get()));
    // A pass that loads, one that fails, and the next starts: each count has been added to.
    for (const std::set<int>& fills : {std::set<int>{5}, std::set<int>{}, std::set<int>{5}}) drive(*dynamic, fills);
    // The third start's features already reflect a load from the first pass and two failures from
    // the second. Entries 2 to 4 are the preload, success and failure counts; the largest int is
    // exactly representable as a double, so comparing for equality is sound.
    const std::vector<double>& counts = algorithm->features.back();
    EXPECT_EQ((std::vector<double>(counts.begin() + 2, counts.begin() + 5)), (std::vector<double>(3, kMost)));
    for (const char* key :
         {"ps_preload_count_pool_b_1", "ps_preload_success_count_pool_b_1", "ps_preload_fail_count_pool_b_1"})
        EXPECT_EQ(stored(key), kMost) << key;
}

// Counts stored below zero, which no pass leaves, count on as a fresh store's do, with a line naming each, where
// they were counted on from the damage.
TEST_F(DynamicStrategy, StoredCountsBelowZeroCountOnFromNone) {
    auto* settings = engine::UserDefault::getInstance();
    for (const char* key :
         {"ps_preload_count_pool_b_1", "ps_preload_success_count_pool_b_1", "ps_preload_fail_count_pool_b_1"})
        settings->setIntegerForKey(key, std::numeric_limits<int>::min());
    // The capture has to exist before the passes run, since the lines it counts are written during
    // them.
    const support::LogCapture log;
    std::vector<std::vector<double>> features;
    // pool_b starts from the damaged counts and pool_c from an empty store. Both go through the
    // same three passes, so any difference between them comes from the stored values.
    for (const char* pool : {"pool_b", "pool_c"}) {
        auto algorithm = engine::RefPtr<LadderAlgorithm>::adopt(new LadderAlgorithm({2, 5}));
        engine::RefPtr<PreloadStrategyDynamic> dynamic(
            PreloadStrategyDynamic::create(INTERSTITIAL, pool, keysOf(10), algorithm.get()));
        for (const std::set<int>& fills : {std::set<int>{5}, std::set<int>{}, std::set<int>{5}}) drive(*dynamic, fills);
        // Copied out because the algorithm is released at the end of each round.
        features.push_back(algorithm->features.back());
    }
    EXPECT_EQ(features[0], features[1]);
    for (const char* name : {"count", "success_count", "fail_count"}) {
        EXPECT_EQ(stored(fmt::format("ps_preload_{}_pool_b_1", name)),
                  stored(fmt::format("ps_preload_{}_pool_c_1", name)))
            << name;
    }
    // Exactly one line per kind of count is expected, although the damaged pool is driven three
    // times.
    for (const char* what : {"preloads", "loads", "failures"}) {
        EXPECT_EQ(log.count(fmt::format("The count of the dynamic pools' stored {} is stored as", what)), 1) << what;
    }
}

TEST_F(DynamicStrategy, CountsItsPassesInTheSettingsStorePerPoolAndShowType) {
    auto* settings = engine::UserDefault::getInstance();
    // The seeds differ from each other and from zero, so the 7 and the 11 expected in the first
    // features can only come from these two keys.
    settings->setIntegerForKey("ps_last_max_filled_price_key_pool_a_1", 7);
    settings->setIntegerForKey("ps_preload_count_pool_a_1", 10);

    auto algorithm = engine::RefPtr<LadderAlgorithm>::adopt(new LadderAlgorithm({2, 5, 8}));
    engine::RefPtr<PreloadStrategyDynamic> dynamic(
        PreloadStrategyDynamic::create(INTERSTITIAL, "pool_a", keysOf(10), algorithm.get()));
    EXPECT_EQ(algorithm->initWith, "pool_a/1");
    EXPECT_EQ(dynamic->_getUserDefaultKey("ps_preload_count"), "ps_preload_count_pool_a_1");

    // The walk starts at floor 5, loads, climbs to 8, loads again and then runs past the last
    // floor.
    EXPECT_EQ(drive(*dynamic, {5, 8}, 2.5f), (Positions{5, 8}));
    // price, passes started, preload count, successes, failures, highest success, last highest fill
    EXPECT_EQ(algorithm->features.back(), (std::vector<double>{2.5, 1, 11, 0, 0, 0, 7}));
    EXPECT_EQ(stored("ps_preload_count_pool_a_1"), 11);
    EXPECT_EQ(stored("ps_preload_success_count_pool_a_1"), 2);
    EXPECT_EQ(stored("ps_max_preload_success_idx_pool_a_1"), 8);
    EXPECT_EQ(stored("ps_last_max_filled_price_key_pool_a_1"), 8);
    RequestInfo info;
    dynamic->makeRequestEndInfo(info);
    EXPECT_FLOAT_EQ(info.startValue, 2.5f);
    // `floorIndexes` holds the whole ladder, including floor 2, which this pass never asked;
    // `requestedIndexes` holds just the positions asked, in order.
    EXPECT_EQ(info.floorIndexes, (std::vector<int32_t>{2, 5, 8}));
    EXPECT_EQ(info.requestedIndexes, (std::vector<int32_t>{5, 8}));
    EXPECT_EQ(info.maxFilledIndex, 8);
    EXPECT_EQ(info.features, std::vector<float>{1.5f});
    EXPECT_EQ(info.algorithmValue, 4);

    // A pass that loads nothing feeds the next one -1 and keeps the stored highest fill.
    EXPECT_EQ(drive(*dynamic, {}), (Positions{5, 2}));
    dynamic->makeRequestEndInfo(info);
    EXPECT_EQ(info.maxFilledIndex, -1);
    EXPECT_EQ(drive(*dynamic, {}), (Positions{5, 2}));
    // Third pass, with no price given: 10 seeded preloads plus 3 starts make 13, and the 2 loads
    // of the first pass and 2 failures of the second are counted. The highest success stays 8,
    // while the last fill is -1 because the second pass loaded nothing.
    EXPECT_EQ(algorithm->features.back(), (std::vector<double>{0, 3, 13, 2, 2, 8, -1}));
    // The third pass adds its own two failures to the 2 it was started with.
    EXPECT_EQ(stored("ps_preload_fail_count_pool_a_1"), 4);
    EXPECT_EQ(stored("ps_last_max_filled_price_key_pool_a_1"), 8);

    // Another show type of the same name keeps counters of its own.
    engine::RefPtr<PreloadStrategyDynamic> video(PreloadStrategyDynamic::create(
        VIDEO, "pool_a", keysOf(10), engine::RefPtr<LadderAlgorithm>::adopt(new LadderAlgorithm({1})).get()));
    // The temporary handle to the algorithm is gone by now, so this pass depends on the strategy
    // holding a reference of its own.
    drive(*video, {1});
    EXPECT_EQ(stored("ps_preload_count_pool_a_2"), 1);
    EXPECT_EQ(stored("ps_preload_count_pool_a_1"), 13);
}

TEST_F(DynamicStrategy, TheHousePoolAsksItsFirstKeyOncePerPassOnTheMainThread) {
    AdConfig::_dyPricingAlgorithm = 2;
    // No algorithm is passed, so the strategy chooses one itself. The same setting gives the
    // "admob" video pool in a later test an algorithm that needs a worker thread, but not this
    // pool.
    engine::RefPtr<PreloadStrategyDynamic> house(PreloadStrategyDynamic::create(INTERSTITIAL, "tarvenn", keysOf(4)));
    EXPECT_FALSE(house->isNeedSubThread());
    EXPECT_EQ(drive(*house, {}), (Positions{0}));
    EXPECT_EQ(drive(*house, {0}), (Positions{0}));
}

TEST_F(DynamicStrategy, APoolPreloaderRunsAStartThatNeedsAWorkerOffTheMainThread) {
    table.defineConstant(java::kPlatform, "isNetworkAvailable", true);
    const auto keys = keysOf(6);
    auto* factory = AdAdapterFactory::getInstance();
    // The units must be registered first: the loop below looks each one up by key and dereferences
    // it without a check.
    for (const auto& key : keys) factory->getOrCreateAdapter(INTERSTITIAL, key, "other");
    auto algorithm = engine::RefPtr<LadderAlgorithm>::adopt(new LadderAlgorithm({1, 3, 5}, true));
    engine::RefPtr<PreloadStrategyDynamic> dynamic(
        PreloadStrategyDynamic::create(INTERSTITIAL, "other", keys, algorithm.get()));
    ASSERT_TRUE(dynamic->isNeedSubThread());
    engine::RefPtr<AdPoolPreloader> preloader(AdPoolPreloader::create(INTERSTITIAL, "other", dynamic.get(), ""));
    int finished = 0;
    preloader->start(
        0, [&](const AdPoolPreloader::Loaded&) { ++finished; }, [] {});
    std::vector<std::string> asked;
    // Bounded, so that a preloader that never finishes fails the expectation below instead of
    // hanging.
    for (int step = 0; step < 200 && finished == 0; ++step) {
        // The start runs on the worker queue, so it is waited for before the main loop is run to
        // let the preloader go on to its request.
        engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Other);
        support::runFor(0.1);
        for (const auto& key : keys) {
            AdAdapter* unit = factory->getAdapter(key);
            // A listener is set while a unit has a request waiting for an answer; clearing it
            // after the answer keeps the next round from answering the same request again.
            if (!unit->preloadListener) continue;
            asked.push_back(key);
            unit->sdkCallbackOnAdLoadError(0, "no fill");
            unit->preloadListener = nullptr;
        }
    }
    EXPECT_EQ(finished, 1);
    // The ladder 1, 3, 5 starts at its middle floor, 3, and steps down to 1 on failure. The next
    // step leaves the ladder, so the pass ends with one "0" per failed request.
    EXPECT_EQ(asked, (std::vector<std::string>{"d3", "d1"}));
    EXPECT_EQ(preloader->getPreloadResults(), "00");
}

TEST_F(DynamicStrategy, PoolsWithoutAGivenAlgorithmUseTheConfiguredOne) {
    configure("");
    // Five floors priced 1 to 5 and a row that makes a floor's fill level a tenth of its price: the best single floor
    // over the whole list is the middle one.
    support::writeAsset("dynamic_ad/config_channel_idx.json", R"({"admob": {"a": 1, "b": 2, "c": 3, "d": 4, "e": 5}})");
    support::writeAsset("dynamic_ad/config_dc.json", R"({"video": {"admob": {"Max_layer": 1, "Parameters": {
        "0": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]}}}})");
    AdConfig::_dyPricingAlgorithm = 2;
    // Loaded only after both files are written, because the algorithm chosen for the pool works
    // from this configuration.
    StrategyConfigUtils::getInstance()->initConfigFile();
    engine::RefPtr<PreloadStrategyDynamic> video(PreloadStrategyDynamic::create(VIDEO, "admob", keysOf(5)));
    EXPECT_TRUE(video->isNeedSubThread());
    EXPECT_EQ(drive(*video, {}, 1), (Positions{2}));
    EXPECT_EQ(StrategyConfigUtils::getInstance()->getMaxFloor(VIDEO), 2);

    // Interstitials under the release-candidate choice find no model here: the default ladder, less what the pool
    // lacks, is asked.
    engine::RefPtr<PreloadStrategyDynamic> inter(PreloadStrategyDynamic::create(INTERSTITIAL, "admob", keysOf(9)));
    // Positions 0 to 8 leave 4, 6 and 8 of the default ladder, and the walk starts in the middle.
    // Unlike the fake algorithm, this one never steps off the front, so it is the limit of three
    // results that ends the pass.
    EXPECT_EQ(drive(*inter, {}, 1), (Positions{6, 4, 4}));  // of 4, 6, 8: failures walk down to the first and stay
}

TEST(AlgoBase, RepairsALadderIntoAnAscendingOneWithinItsRange) {
    // The overrides are stubs; the test calls nothing but `_genValidResult`.
    struct Repair : AlgoBase {
        void init(AdShowType, std::string) override {}
        int getNextIndexWithSuccess(int, int) override { return -1; }
        int getNextIndexWithFailure(int, int) override { return -1; }
        int getStartIndex(int) override { return 0; }
    } repair;
    // A value not above the one before it becomes that one plus 1: 5, 1, 1, 9 turns into 5, 6, 7,
    // 9. Values over the upper bound are pulled down to it and push earlier ones below them: 5, 9,
    // 30, 30 with a top of 20 gives 5, 9, 19, 20. An empty ladder gets the default one, and a
    // range whose low end exceeds its high end gives none.
    const struct {
        std::vector<int> ladder;
        int low, high;
        std::vector<int> repaired;
    } cases[] = {
        {{}, 0, 30, {4, 6, 8, 10, 15, 21, 27}},
        {{3, 3, 3}, 2, 4, {2, 3, 4}},  // a range no wider than the ladder: all of it
        {{5, 1, 1, 9}, 0, 20, {5, 6, 7, 9}},
        {{5, 9, 30, 30}, 0, 20, {5, 9, 19, 20}},
        {{7}, 0, 5, {5}},
        {{1, 2}, 5, 3, {}},
    };
    // Taken by value because the repair rewrites the ladder in place and the cases are const.
    for (auto c : cases) {
        repair._genValidResult(c.ladder, c.low, c.high);
        EXPECT_EQ(c.ladder, c.repaired);
    }
}

// The result is the index of the highest price that does not exceed the given one. In 1, 2, 4 a
// price of 3 gives index 1, and 4 gives 2 since an equal price counts. A price below the whole
// list, or an empty list, gives -1.
TEST_F(DynamicStrategy, FindsTheHighestPriceIndexAlreadyLoaded) {
    const std::vector<float> prices{1, 2, 4};
    EXPECT_EQ(PreloadStrategyDynamic::_getNowMaxLoadedPriceIdx(3, prices), 1);
    EXPECT_EQ(PreloadStrategyDynamic::_getNowMaxLoadedPriceIdx(4, prices), 2);
    EXPECT_EQ(PreloadStrategyDynamic::_getNowMaxLoadedPriceIdx(9, prices), 2);
    EXPECT_EQ(PreloadStrategyDynamic::_getNowMaxLoadedPriceIdx(0.5f, prices), -1);
    EXPECT_EQ(PreloadStrategyDynamic::_getNowMaxLoadedPriceIdx(3, {}), -1);

    // The pool's own list in the strategy configuration, sorted there; a pool without one reads that of "admob".
    configure("");
    support::writeAsset("dynamic_ad/config_channel_idx.json",
                        R"({"admob": {"a": 4, "b": 1, "c": 2}, "unity": {"a": 8}})");
    StrategyConfigUtils::getInstance()->initConfigFile();
    const auto algorithm = engine::RefPtr<LadderAlgorithm>::adopt(new LadderAlgorithm({0}));
    engine::RefPtr<PreloadStrategyDynamic> unity(
        PreloadStrategyDynamic::create(INTERSTITIAL, "unity", keysOf(1), algorithm.get()));
    engine::RefPtr<PreloadStrategyDynamic> other(
        PreloadStrategyDynamic::create(INTERSTITIAL, "other", keysOf(3), algorithm.get()));
    // The "unity" list holds just 8, so 3 reaches nothing and 8 reaches index 0. "other" falls
    // back to 4, 1, 2, sorted to 1, 2, 4, where 3 gives index 1; unsorted, that index would not
    // mean the second-lowest price.
    EXPECT_EQ(unity->_getNowMaxLoadedPriceIdx(3), -1);
    EXPECT_EQ(unity->_getNowMaxLoadedPriceIdx(8), 0);
    EXPECT_EQ(other->_getNowMaxLoadedPriceIdx(3), 1);
}

}  // namespace
