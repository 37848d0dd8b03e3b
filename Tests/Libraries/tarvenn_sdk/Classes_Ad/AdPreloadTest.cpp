/*
 * Checks how ad units are loaded ahead of time, from the order in which one pool is asked up to
 * passes over several pools and bidders. A strategy names the next key, a pool preloader requests
 * that unit and tells the strategy the result, and the pass ends a little later with the list of
 * units it loaded. AdPreloader starts the pools and the bidders side by side or one after the
 * other, depending on its variant, and the auction takes the prices. The tests give the answers by
 * hand through the SDK callbacks and move game time themselves.
 */
#include <fmt/format.h>

#include <limits>
#include <vector>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyStatic.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

namespace {

using namespace ad;
using Keys = std::vector<std::string>;

/// Runs one static walk over the keys, answering each request from `results` ('1' loads, '0' fails), and gives the
/// keys asked in order.
Keys walk(const Keys& keys, const std::string& results) {
    auto strategy = engine::RefPtr<PreloadStrategyStatic>(PreloadStrategyStatic::create(INTERSTITIAL, "p", keys));
    strategy->start(7.5f);
    Keys asked;
    // Results beyond the end of the walk are left unused, which lets the case with the repeated
    // key offer six failures and still expect two keys.
    for (char result : results) {
        if (!strategy->hasNext) break;
        asked.push_back(strategy->getCurrentAdKey());
        if (result == '1') {
            strategy->onAdPreloadSuccess("ignored");
        } else {
            strategy->onAdPreloadFailed("ignored");
        }
    }
    EXPECT_FALSE(strategy->hasNext) << "the walk should have ended within the results given";
    return asked;
}

TEST(PreloadStrategyStatic, WalksOneWayFromTheMiddle) {
    // The walk starts at index (n - 1) / 2, so at 2 of five keys, 1 of four and 0 of two. The
    // first result picks the direction: a load goes up the list, a failure goes down. The walk
    // ends at the end of the list or when the result changes: with "10", k2 loads, k3 fails, and
    // nothing below k2 is asked.
    const Keys five{"k0", "k1", "k2", "k3", "k4"};
    const struct {
        Keys keys;
        const char* results;
        Keys asked;
    } cases[] = {
        {five, "111", {"k2", "k3", "k4"}},
        {five, "10", {"k2", "k3"}},
        {five, "000", {"k2", "k1", "k0"}},
        {five, "01", {"k2", "k1"}},
        {{"k0"}, "1", {"k0"}},
        {{"k0"}, "0", {"k0"}},
        {{"k0", "k1"}, "11", {"k0", "k1"}},
        {{"k0", "k1"}, "0", {"k0"}},
        {{"k0", "k1", "k2", "k3"}, "111", {"k1", "k2", "k3"}},
        {{"k0", "k1", "k2", "k3"}, "00", {"k1", "k0"}},
        {{}, "", {}},
        // A key listed twice below the middle leads the walk back to itself: the pass ends there.
        {{"a", "a", "b", "c", "d"}, "000000", {"b", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} keys, results {}", c.keys.size(), c.results));
        EXPECT_EQ(walk(c.keys, c.results), c.asked);
    }
}

/// A strategy that hands out its keys in turn, whatever the results, and remembers what it was told.
class ScriptedStrategy : public PreloadStrategy {
public:
    explicit ScriptedStrategy(Keys keys) : _keys(std::move(keys)) {}
    void saveDataBeforeStart() override { ++saves; }
    // An empty key list leaves hasNext false from the start, and then getCurrentAdKey must not be
    // called, as it indexes the list without a check.
    void start(float price) override {
        startedWith = price;
        _next = 0;
        hasNext = !_keys.empty();
    }
    std::string getCurrentAdKey() override { return _keys[_next]; }
    void onAdPreloadSuccess(std::string key) override { _advance("+" + key); }
    void onAdPreloadFailed(std::string key) override { _advance("-" + key); }
    // The 42 is an arbitrary mark: finding it in the flow log shows that the strategy was given
    // the pass's record to complete.
    void makeRequestEndInfo(RequestInfo& info) override { info.maxFilledIndex = 42; }
    bool isNeedSubThread() override { return false; }

    Keys told;
    int saves = 0;
    float startedWith = -1;

private:
    void _advance(const std::string& result) {
        told.push_back(result);
        // The index is raised before the comparison: with three keys the third result makes it 3,
        // so hasNext turns false and the preloader stops asking.
        hasNext = ++_next < _keys.size();
    }

    Keys _keys;
    size_t _next = 0;
};

class AdPoolPreloaderTest : public SdkFixture {
protected:
    AdPoolPreloaderTest() { AdFlowLogHandle::setAdRequestLogMode(true); }

    AdPoolPreloader* preloaderOf(Keys keys) {
        // The fixture keeps its own references to the strategy and the preloader, so a test can
        // look at both after the pass has ended. The strategy comes straight from new, which is
        // why its reference is adopted.
        strategy = engine::RefPtr<ScriptedStrategy>::adopt(new ScriptedStrategy(std::move(keys)));
        preloader = engine::RefPtr<AdPoolPreloader>(AdPoolPreloader::create(INTERSTITIAL, "admob", strategy.get(), ""));
        return preloader.get();
    }

    void start() {
        // finished gets one entry per ended pass, the size of its loaded list, so it tells both
        // how often a pass ended and how many units it brought.
        preloader->start(
            3.5f, [this](const AdPoolPreloader::Loaded& loaded) { finished.push_back(loaded.size()); },
            [this] { ++eachLoaded; });
    }

    static AdAdapter* unit(const std::string& id) { return AdAdapterFactory::getInstance()->getAdapter(id); }

    engine::RefPtr<ScriptedStrategy> strategy;
    engine::RefPtr<AdPoolPreloader> preloader;
    std::vector<size_t> finished;
    int eachLoaded = 0;
};

TEST_F(AdPoolPreloaderTest, ALoadedUnitAndOneThatCannotLoadAreAnsweredAtOnce) {
    auto* factory = AdAdapterFactory::getInstance();
    factory->getOrCreateAdapter(INTERSTITIAL, "ready", "admob")->sdkCallbackOnAdLoaded();
    // Made first under a pool that needs a country, which nobody knows: it cannot load.
    factory->getOrCreateAdapter(INTERSTITIAL, "stuck", "pangle");
    preloaderOf({"ready", "stuck", "asked"});
    start();
    EXPECT_EQ(strategy->saves, 1);
    EXPECT_FLOAT_EQ(strategy->startedWith, 3.5f);
    // There is one character per answered key: 1 for ready, 0 for stuck. The third key has been
    // asked but not answered, so it has none and the pass goes on.
    EXPECT_EQ(preloader->getPreloadResults(), "10");
    EXPECT_TRUE(preloader->isRunning());

    start();  // a second start during the pass changes nothing
    EXPECT_EQ(strategy->saves, 1);

    unit("asked")->sdkCallbackOnAdLoaded();
    EXPECT_EQ(preloader->getPreloadResults(), "101");
    EXPECT_EQ(strategy->told, (Keys{"+ready", "-stuck", "+asked"}));
    // The per-unit callback also counts the unit that was loaded before the pass, so it gives 2
    // where the final list holds 1.
    EXPECT_EQ(eachLoaded, 2);
    EXPECT_TRUE(finished.empty()) << "the pass ends on a later step";

    // A late or repeated answer in the 0.1 s before the end moves nothing.
    unit("asked")->sdkCallbackOnAdLoadError(0, "");
    unit("asked")->sdkCallbackOnAdLoaded();
    support::runFor(0.2);
    EXPECT_EQ(strategy->told.size(), 3u);
    EXPECT_EQ(finished, (std::vector<size_t>{1})) << "only the requested load is in the list";
    EXPECT_FALSE(preloader->isRunning());
    const RequestInfo info = AdFlowLogHandle::share(INTERSTITIAL)->getAdPlatformRequestInfo("admob");
    EXPECT_EQ(info.loadResults, "101");
    EXPECT_EQ(info.maxFilledIndex, 42);

    support::runFor(1);
    EXPECT_EQ(finished.size(), 1u) << "the pass ended once";
}

TEST_F(AdPoolPreloaderTest, ManyKeysAnsweredAtOnceAreAskedInTurnOnAFlatStack) {
    // The rules may list a pool of any length; each key here fails inside its request.
    AdAdapterFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "stuck", "pangle");
    constexpr size_t kKeys = 50'000;
    // All 50,000 entries name the same unit, so one adapter that cannot load answers the whole
    // list. If each answer asked for the next key from within itself, the calls would nest 50,000
    // deep.
    preloaderOf(Keys(kKeys, "stuck"));
    start();
    // Every answer is in when start returns, before any step; the assertion also guards the call
    // to back on the next line.
    ASSERT_EQ(strategy->told.size(), kKeys);
    EXPECT_EQ(strategy->told.back(), "-stuck");
    EXPECT_EQ(preloader->getPreloadResults(), std::string(kKeys, '0'));
    support::runFor(0.2);
    EXPECT_EQ(finished, (std::vector<size_t>{0}));
}

TEST_F(AdPoolPreloaderTest, ATimeOutFailsTheKeyAndOtherKeysAreIgnored) {
    preloaderOf({"t0", "t1"});
    start();
    AdAdapterFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "other", "admob")->sdkCallbackOnAdLoaded();
    EXPECT_EQ(preloader->getPreloadResults(), "");
    // The wait goes 0.1 s past the time-out of t0. The request for t1 goes out only after that
    // time-out, so its own time is still running and t1 has no result yet.
    support::runFor(AdAdapter::kRequestTimeout + 0.1);
    EXPECT_EQ(strategy->told, (Keys{"-t0"}));
    // The answer that comes after the time-out belongs to no request any more.
    unit("t0")->sdkCallbackOnAdLoaded();
    EXPECT_EQ(strategy->told, (Keys{"-t0"}));
    unit("t1")->sdkCallbackOnAdLoadError(0, "");
    support::runFor(0.2);
    EXPECT_EQ(preloader->getPreloadResults(), "00");
    EXPECT_EQ(finished, (std::vector<size_t>{0}));
}

TEST_F(AdPoolPreloaderTest, AStrategyWithNothingToAskEndsThePassEmpty) {
    preloaderOf({});
    start();
    // Even with no key to ask, the end is reported on a later step, so the finish callback does
    // not run inside start.
    EXPECT_TRUE(finished.empty());
    support::runFor(0.2);
    EXPECT_EQ(finished, (std::vector<size_t>{0}));
    EXPECT_EQ(preloader->getPreloadResults(), "");
}

TEST(PreloadLimiter, RunsOneTaskPerTickInOrderWhileWorkWaits) {
    PreloadLimiter* limiter = PreloadLimiter::getInstance();
    std::vector<std::pair<int, double>> ran;
    double now = 0;
    const auto task = [&](int id) { return [&ran, &now, id] { ran.emplace_back(id, now); }; };
    limiter->addTask(task(1));
    limiter->addTask([&] {
        ran.emplace_back(2, now);
        limiter->addTask(task(4));  // queued from inside a task: one tick later
    });
    limiter->addTask(task(3));
    EXPECT_TRUE(ran.empty()) << "a task never runs inside addTask";
    for (int i = 0; i < 300; ++i) {
        support::step(0.01f);
        // The clock is raised after the step, so a task that runs in the 60th step notes 0.59
        // rather than 0.60; the tolerance of 0.03 leaves room for this.
        now += 0.01;
    }
    ASSERT_EQ(ran.size(), 4u);
    // Task 4 joins the queue at 1.2 s, behind task 3, and so runs at 2.4 s. The loop covers 300
    // steps of 0.01 s, or 3 s, enough for four ticks.
    const double expected[] = {0.6, 1.2, 1.8, 2.4};
    for (size_t i = 0; i < ran.size(); ++i) {
        EXPECT_EQ(ran[i].first, static_cast<int>(i) + 1);
        EXPECT_NEAR(ran[i].second, expected[i], 0.03);
    }
    // An empty queue takes the limiter off the scheduler, and the next addTask puts it back on.
    EXPECT_FALSE(limiter->isScheduled());
    limiter->addTask(task(5));
    EXPECT_TRUE(limiter->isScheduled());
}

/// An interstitial preloader of the base variant over an "admob" pool, another pool and an "admob" bidder.
class AdPreloaderTest : public SdkFixture {
protected:
    AdPreloaderTest() {
        configure("");
        table.defineConstant(java::kPlatform, "isNetworkAvailable", true);
        for (const char* name : {"admob", "other"}) {
            engine::RefPtr<AdPool> pool(AdPool::create(name));
            pool->showType = INTERSTITIAL;
            pool->adKeys = {std::string(name) + "-0"};
            AdAdapterFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, pool->adKeys[0], name);
            pool->poolPreloader = AdPoolPreloader::create(
                INTERSTITIAL, name, PreloadStrategyStatic::create(INTERSTITIAL, name, pool->adKeys), "");
            pool->poolPreloader->retain();
            pools[name] = pool;
        }
        // The factory makes an "admob" bidder a server bidder, which never asks for a price: this one is priced on
        // the client.
        bidder = new AdBidder(AdAdapterFactory::getInstance()->getOrCreateBidderAdapter(
            AdType_Interstitial_Admob_Bid, "admob-bid", "admob-bid", "admob"));
        bidder->autorelease();
        bidders["admob"].emplace_back(bidder);
        auction = engine::RefPtr<AdAuction>(AdAuction::create(INTERSTITIAL));
        auction->init(pools, bidders);
        preloader = engine::RefPtr<AdPreloader>(AdPreloader::create(INTERSTITIAL));
        preloader->init(auction.get(), pools, bidders);
    }

    bool running(const char* pool) const { return !preloader->isPoolPreloadFinished(pool); }

    AdPreloader::Pools pools;
    AdPreloader::Bidders bidders;
    AdBidder* bidder = nullptr;
    engine::RefPtr<AdAuction> auction;
    engine::RefPtr<AdPreloader> preloader;
};

TEST_F(AdPreloaderTest, AStoredRequestNumberAtTheEndOfAnIntStaysThere) {
    engine::UserDefault::getInstance()->setIntegerForKey("1_TarvennAdPreloadIdx", std::numeric_limits<int>::max());
    // The constructor has already run init with nothing stored, so it runs again for the preloader
    // to work from the stored number. Adding one to the largest int would overflow, so the number
    // is held there.
    preloader->init(auction.get(), pools, bidders);
    preloader->firstPreloadAllPool();
    // The first pass does not start inside firstPreloadAllPool; the network test still counts no
    // request right after that call. The loop therefore runs for 5.1 s before anything is checked.
    support::runFor(5.1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("1_TarvennAdPreloadIdx"),
              std::numeric_limits<int>::max());
}

// No request number is below zero: one stored there is damage, and the numbers start again with a line.
TEST_F(AdPreloaderTest, AStoredRequestNumberBelowZeroStartsAgain) {
    engine::UserDefault::getInstance()->setIntegerForKey("1_TarvennAdPreloadIdx", -7);
    const support::LogCapture log;
    preloader->init(auction.get(), pools, bidders);
    preloader->firstPreloadAllPool();
    support::runFor(5.1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("1_TarvennAdPreloadIdx"), 1);
    EXPECT_EQ(log.count("The count of the preload requests' stored number is stored as -7"), 1);
}

TEST_F(AdPreloaderTest, TheAdmobPoolStandsInOnlyForAFailedAdmobPrice) {
    preloader->firstPreloadAllPool();
    support::runFor(5.1);
    EXPECT_TRUE(running("other"));
    EXPECT_FALSE(running("admob")) << "the admob bidder prices instead of the pool";
    EXPECT_EQ(bidder->state, REQUETING_PRICE);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("1_TarvennAdPreloadIdx"), 1);
    EXPECT_EQ(preloader->getOtherIdx(), "1_1_1");  // the first launch is session 1
    EXPECT_EQ(TarvennUserData::getInstance()->getLaunchAdRequestCount(INTERSTITIAL), 1);

    bidder->nativeCallbackOnPriceError("no fill");
    EXPECT_TRUE(running("admob"));

    // A later price instead takes the admob pool's units out of play.
    AdAdapterFactory::getInstance()->getAdapter("admob-0")->sdkCallbackOnAdLoadError(0, "");
    AdAdapterFactory::getInstance()->getAdapter("other-0")->sdkCallbackOnAdLoadError(0, "");
    // Both pools have failed, and the wait lets their passes end, so that the next call starts a
    // new pass instead of meeting a running one.
    support::runFor(0.2);
    preloader->preloadAllAd();
    bidder->nativeCallbackOnPriceReady(1.5f);
    EXPECT_EQ(AdAdapterFactory::getInstance()->getAdapter("admob-0")->state, kAdapterUnavailable);
    // The first two parts have gone up from 1 to 2 with the second pass, while the last is the
    // session and stays at 1.
    EXPECT_EQ(preloader->getOtherIdx(), "2_2_1");
}

TEST_F(AdPreloaderTest, APassReportsItsLoadedUnitsInValuesOfAboutAHundredCharactersAndTenPoolUnits) {
    support::writeAsset("sdk_event.json", R"({"activated": {"Ad_Request_Start": true, "CurrentAdPoolInfo": true}})");
    Keys keys;
    for (int i = 0; i < 16; ++i) {
        keys.push_back(fmt::format("admob-{:02}", i));
        AdAdapterFactory::getInstance()
            ->getOrCreateAdapter(INTERSTITIAL, keys.back(), "admob")
            ->sdkCallbackOnAdLoaded();
    }
    pools["admob"]->adKeys = keys;
    // The auction was set up while the pool had a single key, so it has to take in the sixteen new
    // ones before the pass.
    auction->updateAllBiddables();
    preloader->preloadAllAd();
    AdAdapterFactory::getInstance()->getAdapter("other-0")->sdkCallbackOnAdLoadError(0, "");
    support::runFor(0.2);

    const auto event = [this](const char* name) {
        for (const Arguments& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            if (std::get<std::string>(call[0]) == name) return base::Json::parse(std::get<std::string>(call[1]));
        }
        return base::Json();
    };
    const base::Json start = event("Ad_Request_Start");
    // Each unit adds seven characters, so fourteen make 98 and a fifteenth would make 105. The
    // remaining two of the sixteen go into the next value.
    std::string fourteen;
    for (int i = 0; i < 14; ++i) fourteen += "100_-1,";
    EXPECT_EQ(start["vuzctm_loaded_ad_0"].asString(), fourteen) << "a fifteenth text would pass 100 characters";
    EXPECT_EQ(start["vuzctm_loaded_ad_1"].asString(), "100_-1,100_-1,");
    EXPECT_FALSE(start.has("vuzctm_loaded_ad_2"));

    const base::Json info = event("CurrentAdPoolInfo");
    EXPECT_EQ(info["vuzctm_ad_info_0"].asString(), "100;admob-00;0.00");
    EXPECT_EQ(info["vuzctm_ad_info_9"].asString(), "100;admob-09;0.00");
    EXPECT_FALSE(info.has("vuzctm_ad_info_10")) << "ten units at most";
    EXPECT_EQ(info["vuzctm_pos"].asString(), "inter");
}

/// The same pools and bidder under one of the other two variants, which the global "preload_type" chooses.
class AdPreloaderVariantTest : public AdPreloaderTest {
protected:
    void use(const char* preloadType) {
        support::writeAsset("ad.json", fmt::format(R"({{"version": "10.0", "package": "com.tarvenn.bubble",
            "ad": {{"platform_ids": [], "global": {{"showGap": 5, "bci": 30, "preload_type": "{}"}}}}}})",
                                                   preloadType));
        AdUtils::shared()->initAdUitls();  // reads the global block; the missing sections make no front ends
        // The variant is picked when a preloader is created, so the one from the base constructor
        // is replaced after the settings have been read. The new one works on the same pools,
        // bidder and auction.
        preloader = engine::RefPtr<AdPreloader>(AdPreloader::create(INTERSTITIAL));
        preloader->init(auction.get(), pools, bidders);
    }

    static void fail(const char* unit) {
        AdAdapterFactory::getInstance()->getAdapter(unit)->sdkCallbackOnAdLoadError(0, "");
        support::runFor(0.2);  // the pool's pass ends a step later
    }
};

TEST_F(AdPreloaderVariantTest, TheSerialVariantAsksTheBiddersOnlyOnceThePoolsHaveEnded) {
    use("serial");
    preloader->preloadAllAd();
    EXPECT_TRUE(running("other"));
    EXPECT_FALSE(running("admob"));
    EXPECT_EQ(bidder->state, INIT) << "no price before the pools have ended";
    EXPECT_EQ(preloader->getRequestCount(), 1);

    // This was the last pool under way, so its end is what lets the serial variant ask for the
    // price.
    fail("other-0");
    EXPECT_EQ(bidder->state, REQUETING_PRICE);
    bidder->nativeCallbackOnPriceError("no fill");
    EXPECT_TRUE(running("admob")) << "a failed admob price falls back to the admob pool";
    EXPECT_FALSE(auction->isRunning());

    fail("admob-0");
    EXPECT_FALSE(running("admob"));
    // The second pass takes the other branch: the pool fails again, but now the price arrives, so
    // the admob pool is set aside and the bidder wins.
    preloader->preloadAllAd();
    fail("other-0");
    bidder->nativeCallbackOnPriceReady(1.5f);
    EXPECT_EQ(AdAdapterFactory::getInstance()->getAdapter("admob-0")->state, kAdapterUnavailable);
    EXPECT_EQ(auction->getWinner(), bidder) << "the price ends the pass in the auction";
    EXPECT_EQ(bidder->state, PRELOADING_AD);
}

TEST_F(AdPreloaderVariantTest, TheAdmobVariantAuctionsOnceTheAdmobPoolAndBiddersHaveAnswered) {
    use("parallel_and_auction_by_admob");
    preloader->preloadAllAd();
    EXPECT_TRUE(running("other"));
    EXPECT_TRUE(running("admob")) << "every pool, beside the admob bidder";
    EXPECT_EQ(bidder->state, REQUETING_PRICE);

    bidder->nativeCallbackOnPriceReady(1.5f);
    EXPECT_FALSE(auction->isRunning()) << "the admob pool is still loading";
    EXPECT_NE(AdAdapterFactory::getInstance()->getAdapter("admob-0")->state, kAdapterUnavailable)
        << "this variant keeps the admob pool in play";
    // The auction waits for the admob pool and the bidders but not for the other pool, whose
    // failure changes nothing here.
    fail("other-0");
    EXPECT_FALSE(auction->isRunning());
    fail("admob-0");
    EXPECT_EQ(auction->getWinner(), bidder);
    EXPECT_EQ(bidder->state, PRELOADING_AD);
}

TEST_F(AdPreloaderTest, TheNetworkComingBackStartsAPass) {
    preloader->firstPreloadAllPool();
    std::string online = "1";
    std::string offline = "0";
    auto* events = engine::EventDispatcher::getInstance();
    events->dispatch("NetworkOnChange", &online);
    EXPECT_EQ(preloader->getRequestCount(), 0) << "the state starts as available";
    events->dispatch("NetworkOnChange", &offline);
    // Going offline and online again is the one change that starts a pass; the second online in a
    // row repeats the known state.
    events->dispatch("NetworkOnChange", &online);
    events->dispatch("NetworkOnChange", &online);
    EXPECT_EQ(preloader->getRequestCount(), 1);

    table.defineConstant(java::kPlatform, "isNetworkAvailable", false);
    preloader->preloadAllAd();
    EXPECT_EQ(preloader->getRequestCount(), 1) << "no pass without a network";
    EXPECT_EQ(TarvennUserData::getInstance()->getLaunchAdRequestCount(INTERSTITIAL), 2) << "yet it was asked for";
}

}  // namespace
