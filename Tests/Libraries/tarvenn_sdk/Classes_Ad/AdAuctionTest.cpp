/*
 * Tests how AdAuction picks between bidders, which quote a price, and waterfall units, whose price
 * comes from a value table. A test registers bidders, passes them to init with the pools, plays
 * price answers with quote() or loads with the sdkCallback methods, and then calls doAuction. A
 * winning bidder still has to load its ad, so the auction stays running until that load answers or
 * times out, while a ready waterfall unit on top ends it at once. The adapters, bidders, rules and
 * user data are reached through shared instances, so ids such as "shared" mean the same unit
 * wherever they are looked up.
 */
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsReader.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

namespace {

using namespace ad;

TEST(AdAuctionPrices, StatisticPricesSnapToTheNearestPricePoint) {
    const struct {
        float price;
        float point;
    } cases[] = {
        {0.10f, 0.09f},  // as near as 0.11: the earlier wins
        {100, 89.02f},
        {0, 0.03f},
        {1.37f, 1.54f},
        {1.30f, 1.18f},
        {-5, 0.03f},
        {2.0f, 2.0f},
        // Past every entry, where each was infinitely far and none was taken.
        {INFINITY, 89.02f},
        {-INFINITY, 0.03f},
        {NAN, 0.03f},
        {std::numeric_limits<float>::max(), 89.02f},
    };
    // The distance decides, not rounding up or down: 1.37 is 0.17 from 1.54 and 0.19 from 1.18, so
    // it goes up, while 1.30 is only 0.12 from 1.18 and goes down.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_FLOAT_EQ(AdAuction::getStatisticPrice(c.price), c.point);
    }
    EXPECT_EQ(AdAuction::priceFloorVector.size(), 31u);
}

/// An interstitial auction over bidders and one pool of waterfall units, as a front end sets it up.
class AdAuctionTest : public SdkFixture {
protected:
    AdAuctionTest() {
        auction = engine::RefPtr<AdAuction>(AdAuction::create(INTERSTITIAL));
        pools["admob"] = engine::RefPtr<AdPool>(AdPool::create("admob"));
        pools["admob"]->adKeys = {"w1", "w2", "shared"};
        // The pool holds only keys; the adapters behind them are made here in the factory. They
        // must exist before a test calls unit(), and before bidder("shared"), which then finds
        // this adapter with its "admob" platform.
        for (const auto& key : pools["admob"]->adKeys) {
            AdAdapterFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, key, "admob");
        }
    }

    // The map entry holds a counted pointer, so the raw pointer returned stays valid while the
    // fixture lives. The tests call this before init, which receives the map.
    AdBidder* bidder(const char* id, const char* platform = "pangle") {
        AdBidder* made = AdBidderFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, platform, id);
        bidders[platform].emplace_back(made);
        return made;
    }

    // Plays a whole price round: the request first, then the answer the native side would give. No
    // callback is passed because the tests read the bidder's fields directly.
    static void quote(AdBidder* bidder, float price) {
        bidder->requestPrice(nullptr);
        bidder->nativeCallbackOnPriceReady(price);
    }

    static AdAdapter* unit(const char* id) { return AdAdapterFactory::getInstance()->getAdapter(id); }

    /// One always-active rule group with a floor for every interstitial.
    static void floor(float bound) {
        // The text goes through fmt, so doubled braces stand for single ones and the lone pair
        // takes the bound. init() comes after the write so that the rules are read from the new
        // file, which lets a test change the floor halfway.
        support::writeAsset("ad_rule.json", fmt::format(R"({{"version": "1", "global_config": {{}},
                                "groups": [{{"name": "g", "ruleSets": ["r"]}}],
                                "ruleSet": {{"r": {{"BoundPrice": [{{"type": "ActiveDayFix",
                                    "target": {{"adShowType": "INTERSTITIAL"}},
                                    "value": [{{"activeDay": 0, "bound": {}}}]}}]}}}}}})",
                                                        bound));
        AdRule::getInstance()->init();
    }

    // Members are destroyed in reverse order, so the auction lets go before the bidders and pools
    // it was set up with.
    AdAuction::Pools pools;
    AdAuction::Bidders bidders;
    engine::RefPtr<AdAuction> auction;
};

TEST_F(AdAuctionTest, TheDearestBidderWinsAtTheSecondPriceAndLoads) {
    AdBidder* a = bidder("bid-a");
    AdBidder* c = bidder("bid-c");
    auction->init(pools, bidders);
    EXPECT_EQ(AdAuction::shared(INTERSTITIAL), auction.get());
    quote(a, 2.0f);
    quote(c, 0.8f);
    // No value table prices w1 here, so it counts as 0 and cannot come second: the price a pays is
    // c's 0.8.
    unit("w1")->sdkCallbackOnAdLoaded();

    auction->doAuction();
    EXPECT_EQ(auction->getWinner(), a);
    EXPECT_EQ(a->state, PRELOADING_AD);
    EXPECT_FLOAT_EQ(a->auctionPrice, 0.8f) << "the next one's price";
    EXPECT_EQ(c->state, INIT);
    EXPECT_FLOAT_EQ(c->auctionPrice, 2.0f) << "told the winner's price";
    EXPECT_TRUE(auction->isRunning());
    EXPECT_TRUE(auction->hasReadyAd());
    EXPECT_EQ(auction->getBiddables().size(), 5u) << "two bidders and three pool units";

    // A second run now would ask the bidders again and could replace a winner whose ad is on its
    // way.
    auction->doAuction();  // ignored while the winner loads
    EXPECT_EQ(a->state, PRELOADING_AD);
    // The winner's load is what ends the auction and writes the request status and the deciding
    // price into the shared data.
    a->adapter->sdkCallbackOnAdLoaded();
    EXPECT_FALSE(auction->isRunning());
    EXPECT_TRUE(auction->hasReadyAd());
    EXPECT_EQ(TarvennUserData::getLastAdRequestStatus(INTERSTITIAL), 1);
    EXPECT_FLOAT_EQ(event::AdWorthEventDataUtils::getInstance()->getMaxAdRequestEcpm(INTERSTITIAL), 2.0f)
        << "the deciding unit's price";
    // The dearer unit comes first. The second part of each entry is the unit's position, which is
    // -1 because these pools were filled by hand and not read by AdUtilsReader.
    EXPECT_EQ(auction->getCurrentLoadedAdInfo(), (std::vector<std::string>{"112_-1", "100_-1"}));
}

/// A player in the US, where the value table prices the waterfall unit w1 at 1.2 and bidders of bid-d take no less
/// than 1.2.
class PricedAuction : public AdAuctionTest {
protected:
    PricedAuction() {
        // The base constructor has already created w1, so its price has to be found when it is
        // asked for, not when the adapter is made.
        engine::UserDefault::getInstance()->setStringForKey("awu_2oi2_ci1", "US");
        support::writeAsset("ad_worth.json", R"({"package": ")" + TarvennPlatform::getPackageName() + R"(",
            "countries": {"US": {"w1": 1.2, "smaato-1": 0.9}}, "bidder_default": {"US": {"bid-d": 1.2}}})");
        // Below each price used in these tests, so the floor is present but blocks nobody.
        floor(0.5f);
    }
};

TEST_F(PricedAuction, TheSecondPriceMayBeAWaterfallUnitsAndAWaterfallUnitOnTopDecidesAtOnce) {
    AdBidder* a = bidder("bid-a");
    AdBidder* c = bidder("bid-c");
    auction->init(pools, bidders);
    unit("w1")->sdkCallbackOnAdLoaded();
    quote(a, 2.0f);
    quote(c, 0.8f);
    // The order is a at 2.0, w1 at 1.2, c at 0.8. The winner pays the price just below its own,
    // whoever holds it, and the losing bidder is told the winner's 2.0.
    auction->doAuction();
    EXPECT_EQ(auction->getWinner(), a);
    EXPECT_FLOAT_EQ(a->auctionPrice, 1.2f) << "w1 came second";
    EXPECT_FLOAT_EQ(c->auctionPrice, 2.0f);
    // Ends the first auction. Without an answer to a's load it would still be running, and the
    // next doAuction would be ignored.
    a->adapter->sdkCallbackOnAdLoadError(0, "");

    // Without the dearer bid, the waterfall unit is on top: it decides, and the bidder below is told 0.
    quote(c, 0.8f);
    auction->doAuction();
    EXPECT_FALSE(auction->isRunning());
    EXPECT_TRUE(auction->hasReadyAd());
    // getWinner() names a bidder only; a null here goes together with a ready ad, so callers must
    // not read it as a lost auction.
    EXPECT_EQ(auction->getWinner(), nullptr);
    EXPECT_FLOAT_EQ(c->auctionPrice, 0);
    EXPECT_EQ(c->state, INIT);
    EXPECT_FLOAT_EQ(TarvennUserData::getLastAdPreloadSuccessEcpm(INTERSTITIAL), 1.2f);
}

TEST_F(PricedAuction, AKnownCountryAndPriceLetSmaatoLoadAndTheRegistryGivesPositions) {
    // Both units share the country, but only smaato-1 has a price in the table, 0.9. That makes
    // the price the deciding condition for smaato-2.
    EXPECT_TRUE(AdAdapterFactory::getInstance()->getOrCreateAdapter(BANNER, "smaato-1", "smaato")->isCanLoad());
    EXPECT_FALSE(AdAdapterFactory::getInstance()->getOrCreateAdapter(BANNER, "smaato-2", "smaato")->isCanLoad());

    AdUtilsReader::Items items;
    AdUtilsReader::Pools read;
    AdUtilsReader reader(INTERSTITIAL, base::Json::parse(R"({"pools": {"admob": {"preload_strategy": "Static",
        "ad_unit_list": ["r0", "r1", "r2"]}}})")
                                           .asObject());
    reader.readPoolInfo(items, read);
    auction->init(read, bidders);
    unit("r2")->sdkCallbackOnAdLoaded();
    // The unit loaded after init and no auction has run since, so the entries are refreshed by
    // hand. "r2" is third in the list, and counting from 0 gives position 2.
    auction->updateNewBiddables();
    EXPECT_EQ(auction->getCurrentLoadedAdInfo(), std::vector<std::string>{"100_2"});
}

TEST_F(PricedAuction, ABidBelowItsDefaultPriceIsNoBid) {
    AdBidder* d = bidder("bid-d");
    int callbacks = 0;
    d->requestPrice([&] { ++callbacks; });
    // 0.8 is under the 1.2 set for bid-d, so the bidder returns to INIT with a converted price of
    // 0. lastPrice still keeps the raw quote, and the callback runs even so, since the one who
    // asked is waiting for an answer.
    d->nativeCallbackOnPriceReady(0.8f);
    EXPECT_EQ(d->state, INIT);
    EXPECT_FLOAT_EQ(d->convertedPrice, 0);
    EXPECT_FLOAT_EQ(d->lastPrice, 0.8f);
    EXPECT_EQ(callbacks, 1);
    d->requestPrice([&] { ++callbacks; });
    d->nativeCallbackOnPriceReady(1.5f);
    EXPECT_EQ(d->state, PRICE_READY);
    EXPECT_FLOAT_EQ(d->convertedPrice, 1.5f);
}

TEST_F(AdAuctionTest, AWinnerThatFailsOrTimesOutLeavesNoReadyAd) {
    AdBidder* a = bidder("bid-a");
    auction->init(pools, bidders);
    // The same bidder goes through both endings in turn, which also shows that a failed round
    // leaves it able to quote and win again.
    for (bool timesOut : {false, true}) {
        SCOPED_TRACE(timesOut);
        quote(a, 1.5f);
        auction->doAuction();
        ASSERT_EQ(auction->getWinner(), a);
        if (timesOut) {
            // Just past 40 seconds, which is before the 45 seconds of the adapter's own preload
            // time-out, so the bidder is hung up first.
            support::runFor(40.1);
            EXPECT_EQ(a->state, HANG_UP);
        } else {
            a->adapter->sdkCallbackOnAdLoadError(0, "no fill");
        }
        EXPECT_FALSE(auction->isRunning());
        EXPECT_FALSE(auction->hasReadyAd());
        EXPECT_EQ(TarvennUserData::getLastAdRequestStatus(INTERSTITIAL), 0);
        support::runFor(101, 1);  // the hung-up bidder recovers
    }
}

TEST_F(AdAuctionTest, AFloorAboveTheTopPriceBlocksTheAuction) {
    floor(3.0f);
    AdBidder* a = bidder("bid-a");
    AdBidder* c = bidder("bid-c");
    auction->init(pools, bidders);
    quote(a, 2.0f);
    quote(c, 0.8f);
    // The top bid of 2.0 is under 3.0, so nobody wins or loads. Both bidders are told the floor as
    // the price they had to beat, not each other's bids, and both are free to quote again.
    auction->doAuction();
    EXPECT_EQ(auction->getWinner(), nullptr);
    EXPECT_FLOAT_EQ(a->auctionPrice, 3.0f);
    EXPECT_FLOAT_EQ(c->auctionPrice, 3.0f);
    EXPECT_EQ(a->state, INIT);
    EXPECT_EQ(c->state, INIT);
    EXPECT_FALSE(auction->isRunning());
    EXPECT_FALSE(auction->hasReadyAd());
}

TEST_F(AdAuctionTest, AReadyWaterfallUnitDecidesAtOnceUnderItsFloor) {
    auction->init(pools, bidders);
    unit("w2")->sdkCallbackOnAdLoaded();
    for (float bound : {0.0f, 0.5f}) {
        SCOPED_TRACE(bound);
        floor(bound);
        auction->doAuction();
        EXPECT_FALSE(auction->isRunning());
        // Until the value tables price the unit its eCPM is 0, below any floor.
        EXPECT_EQ(auction->hasReadyAd(), bound == 0);
    }
}

TEST_F(AdAuctionTest, NobodyLeftToDecideFinishesAtOnce) {
    AdAdapter* expired = unit("w1");
    auction->init(pools, bidders);
    // Calls the inner step with a list of its own, past the collecting that doAuction does. w1 was
    // not loaded in this test, which gives the same refusal as an expired ad.
    auction->_doAuction({AdBiddable(expired)});  // listed as ready, no longer so
    EXPECT_FALSE(auction->isRunning());
    EXPECT_FALSE(auction->hasReadyAd());
    // An auction left marked as running would make this call do nothing, and each one after it.
    auction->doAuction();
    EXPECT_FALSE(auction->isRunning()) << "later auctions run";
}

TEST_F(AdAuctionTest, ABidderKeepsItsEntryAndPricesAreAskedOfTheRightUnits) {
    AdBidder* shared = bidder("shared");  // also a unit of the pool, whose adapter came first
    AdBidder* meta = bidder("bid-fb", "facebook");
    auction->init(pools, bidders);
    auction->updateNewBiddables();
    // The pool offers "shared" too, and refreshing the entries must not turn the bidder's entry
    // into a plain unit, or its quotes would drop out of the auction.
    ASSERT_TRUE(auction->getBiddables().at("shared").isBidder);
    EXPECT_EQ(auction->getBiddables().at("shared").bidder, shared);

    quote(shared, 1.2f);
    quote(meta, 1.37f);
    EXPECT_FLOAT_EQ(meta->statisticPrice, 1.54f) << "Meta's statistic price snaps to a price point";
    EXPECT_FLOAT_EQ(meta->convertedPrice, 1.37f);
    // Compared and returned by converted price, so the answer is 1.37 and not the 1.54 kept for
    // statistics.
    const auto best = auction->getCurrentMaxLoadedAdPrice(false);
    EXPECT_FLOAT_EQ(best.first, 1.37f);
    EXPECT_EQ(best.second, "facebook");
    // The first creation decided the unit's platform word: the pool's.
    EXPECT_FLOAT_EQ(auction->getCurrentMaxReadyPriceWithPlatform("admob"), 1.2f);
    // The bidder was registered under "pangle", but the platform is taken from the adapter, so its
    // 1.2 counts for "admob" alone.
    EXPECT_FLOAT_EQ(auction->getCurrentMaxReadyPriceWithPlatform("pangle"), 0);

    // Equal prices keep their order.
    std::vector<AdBiddable> list{AdBiddable(unit("w2")), AdBiddable(shared), AdBiddable(unit("w1"))};
    // Only shared has a price, 1.2, and moves to the front. w2 and w1 both stand at 0 and stay in
    // the order they were given.
    AdAuction::sortPrice(list);
    EXPECT_EQ(list[0].bidder, shared);
    EXPECT_EQ(list[1].adapter, unit("w2"));
    EXPECT_EQ(list[2].adapter, unit("w1"));

    unit("w2")->sdkCallbackOnAdLoaded();
    // With true only units that are ready are listed, here w2; with false all three keys of the
    // pool are.
    EXPECT_EQ(AdAuction::poolsToBiddables(pools, true).size(), 1u);
    EXPECT_EQ(AdAuction::poolsToBiddables(pools, false).size(), 3u);
    // A show type without an auction gives null, so the caller has to check before using the
    // result.
    EXPECT_EQ(AdAuction::create(Unknown), nullptr);
}

}  // namespace
