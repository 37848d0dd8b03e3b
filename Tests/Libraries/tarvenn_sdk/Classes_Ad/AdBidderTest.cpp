/*
 * Takes a bidder by hand through price request, answer, auction, preload and show, and checks its
 * state after each step. The tests call the native callbacks themselves and move time with
 * support::runFor, so an answer can come early, late or not at all. The flow log gives a second
 * view of the same run: a text with one entry for each logged step, which also shows steps that
 * the final state would hide.
 */
#include <cmath>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBiddable.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"

namespace {

using namespace ad;
using Events = std::vector<std::string>;

// The end of a preload is only counted, so a second report would show up as 2. Show events are
// kept as a list instead, because their order matters: closing has to follow showing.
class Finishes : public AdPreloadListener, public AdIntersitialShowListener {
public:
    int finished = 0;
    Events shows;
    void onAdBidderPreloadFinish() override { ++finished; }
    void onIntersitialAdShown(AdAdapter*) override { shows.emplace_back("shown"); }
    void onIntersitialAdClosed(AdAdapter*) override { shows.emplace_back("closed"); }
};

class AdBidderTest : public SdkFixture {
protected:
    AdBidderTest() {
        // The trail and the request times that the tests read back come from the flow log, so it
        // is switched on before a bidder is made.
        AdFlowLogHandle::setFlowLogMode(true);
        engine::UserDefault::getInstance()->setBoolForKey("ana20201231_k1reg", true);
    }

    // The fixture keeps a reference to the adapter while the bidder gets the bare pointer, so the
    // adapter outlives a bidder held by the test. Request times are filed under the platform word,
    // as in times.at("admob"), so it has to fit the type.
    engine::RefPtr<AdBidder> makeBidder(AdType type = AdType_Interstitial_Admob_Bid,
                                        const std::string& platform = "admob") {
        adapters.emplace_back(AdAdapter::create(type, "unit", "bid_key", platform));
        return engine::makeRef<AdBidder>(adapters.back().get());
    }

    /// Calls of the price callback.
    std::function<void()> counting() {
        // The lambda captures the fixture and not a copy of the count, so it must not be called
        // once the test object is gone.
        return [this] { ++callbacks; };
    }

    // With nothing logged this gives an empty text, so the test fails at its comparison and not on
    // texts[0]. Entries are joined by "*", and the middle number is the ad type: 114 is the
    // default of makeBidder.
    static std::string trail(AdShowType type = INTERSTITIAL) {
        const auto texts = AdFlowLogHandle::share(type)->getAdFlowInfo(true);
        return texts.empty() ? "" : texts[0];
    }

    std::vector<engine::RefPtr<AdAdapter>> adapters;
    int callbacks = 0;
};

// Of these rows only the price above zero becomes a bid. The raw value is kept apart from the
// converted one: -1 leaves lastPrice at -1 and convertedPrice at 0. NaN is stored as 0 in both,
// and the comparison relies on that, since NaN equals nothing.
TEST_F(AdBidderTest, APriceAnswerDecidesItsStateOnce) {
    const struct {
        const char* name;
        float price;
        int state;
        float converted, last;
        const char* flows;
    } cases[] = {
        {"a bid", 1.5f, PRICE_READY, 1.5f, 1.5f, "1_114_-1*2_114_-1"},
        {"nothing", 0, REQUEST_PRICE_ERROR, 0, 0, "1_114_-1*3_114_-1"},
        {"negative", -1, REQUEST_PRICE_ERROR, 0, -1, "1_114_-1*3_114_-1"},
        {"no number", NAN, REQUEST_PRICE_ERROR, 0, 0, "1_114_-1*3_114_-1"},  // where it was a bid that ranked anywhere
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = 0;
        auto bidder = makeBidder();
        bidder->requestPrice(counting());
        EXPECT_EQ(bidder->getStateString(), "REQUETING_PRICE");
        // These two seconds come back as the 2 in each "-1:2_1;" entry read after the loop.
        support::runFor(2);
        bidder->nativeCallbackOnPriceReady(c.price);
        support::runFor(200, 1);  // the time-out was cancelled
        EXPECT_EQ(bidder->state, c.state);
        EXPECT_FLOAT_EQ(bidder->convertedPrice, c.converted);
        EXPECT_FLOAT_EQ(bidder->lastPrice, c.last);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(trail(), c.flows);
    }
    const auto times = AdFlowLogHandle::share(INTERSTITIAL)->getRequestPriceRequestTimeInfo();
    EXPECT_EQ(times.at("admob"), "-1:2_1;-1:2_1;-1:2_1;-1:2_1;");
}

// An answer without a request still moves the state; it just has nobody to call. Once a request
// was made the callback stays in place: the error brings the count to 1, and the unlisted price
// point, without a new request, to 2.
TEST_F(AdBidderTest, AnErrorAndAnAnswerForABidderThatNeverAskedCallNothing) {
    auto bidder = makeBidder();
    bidder->nativeCallbackOnPriceReady(2.0f);
    EXPECT_EQ(bidder->state, PRICE_READY);
    bidder->nativeCallbackOnPriceError("late");
    EXPECT_EQ(bidder->state, REQUEST_PRICE_ERROR);
    EXPECT_EQ(bidder->lastPrice, 0);

    bidder->requestPrice(counting());
    bidder->nativeCallbackOnPriceError("no bid");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(bidder->state, REQUEST_PRICE_ERROR);
    bidder->nativeCallbackOnGotEncryptCPM("unlisted");  // an unknown price point is a price error
    EXPECT_EQ(bidder->encryptCpm, "unlisted");
    EXPECT_EQ(bidder->state, REQUEST_PRICE_ERROR);
    EXPECT_EQ(callbacks, 2);
}

// Two bidders start together and part after the hang-up. On the test's clock the hang-up is seen
// at 40.1, the late answer comes at 60.1, and the last check is at 140.2, just past the 140 at
// which recovery is due.
TEST_F(AdBidderTest, SilenceHangsUpAfter40SecondsAndRecovers100SecondsLater) {
    auto late = makeBidder();
    auto silent = makeBidder();
    late->requestPrice(counting());
    silent->requestPrice(counting());
    support::runFor(40.1);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(late->getStateString(), "HANG_UP");
    EXPECT_FALSE(late->isCanRequestPrice());
    // A bidder that hung up ignores this request, so the trail below has two entries starting with
    // 1 and not three.
    late->requestPrice(counting());
    support::runFor(20);
    late->nativeCallbackOnPriceReady(1.2f);
    EXPECT_EQ(late->state, PRICE_READY);
    EXPECT_FLOAT_EQ(late->convertedPrice, 1.2f);
    support::runFor(80.1);
    EXPECT_EQ(callbacks, 2) << "a late answer calls nobody again";
    EXPECT_EQ(late->state, PRICE_READY) << "and the recovery was cancelled";
    EXPECT_EQ(silent->state, INIT);
    // Two entries start with 7 but only one pair of 8 and 0 follows, since the silent bidder alone
    // went through recovery.
    EXPECT_EQ(trail(), "1_114_-1*1_114_-1*7_114_-1*7_114_-1*2_114_-1*8_114_-1*0_114_-1");
}

// Runs two auctions on one bidder. The lost one leaves it free to ask again at once; the won one
// goes on through preload, load and show, until the show callback sets the state and both prices
// back.
TEST_F(AdBidderTest, WinAndLossNoticesAndShowsResetTheBidder) {
    auto bidder = makeBidder();
    bidder->requestPrice(counting());
    bidder->nativeCallbackOnPriceReady(2.5f);
    bidder->auctionLoss(2.0f);
    EXPECT_EQ(bidder->state, AUCTION_LOSS);
    EXPECT_FLOAT_EQ(bidder->auctionPrice, 2.0f);
    EXPECT_TRUE(bidder->isCanRequestPrice());

    Finishes front;
    bidder->requestPrice(counting());
    bidder->nativeCallbackOnPriceReady(2.5f);
    bidder->auctionWin(2.2f);
    EXPECT_EQ(bidder->state, PRICE_READY) << "the win is told at show time";
    bidder->preloadAd(&front);
    EXPECT_EQ(bidder->state, PRELOADING_AD);
    bidder->requestPrice(counting());
    EXPECT_EQ(bidder->state, PRELOADING_AD) << "no price request while preloading";
    bidder->adapter->sdkCallbackOnAdLoaded();
    EXPECT_EQ(bidder->state, AD_READY);
    EXPECT_TRUE(bidder->isCanShow());
    // A loaded bidder is past the auction: the wrapper offers it for showing but no longer for
    // bidding.
    EXPECT_TRUE(AdBiddable(bidder.get()).isCanShow());
    EXPECT_FALSE(AdBiddable(bidder.get()).isCanAuction());
    bidder->auctionLoss(1.0f);
    EXPECT_EQ(bidder->state, AD_READY) << "only a price at hand can lose";

    bidder->showAd(&front);
    EXPECT_EQ(bidder->state, AUCTION_WIN);
    bidder->adapter->sdkCallbackOnAdShow();
    EXPECT_EQ(bidder->state, INIT);
    EXPECT_EQ(bidder->auctionPrice, 0);
    EXPECT_EQ(bidder->lastPrice, 0);
    bidder->adapter->sdkCallbackOnAdClosed();
    EXPECT_EQ(front.shows, (Events{"shown", "closed"}));
    EXPECT_EQ(front.finished, 1);
}

// The hang-up already told the listener that the preload ended, so the load that follows changes
// the state alone. The ad is still there 101 seconds later, past the 100 second recovery, and gone
// after 1200 more.
TEST_F(AdBidderTest, APreloadThatHangsUpFinishesOnceAndTakesALateLoad) {
    auto bidder = makeBidder();
    Finishes listener;
    bidder->preloadAd(&listener);
    support::runFor(40.1);
    EXPECT_EQ(bidder->state, HANG_UP);
    EXPECT_EQ(listener.finished, 1);
    bidder->adapter->sdkCallbackOnAdLoaded();
    EXPECT_EQ(bidder->state, AD_READY);
    EXPECT_EQ(listener.finished, 1);
    support::runFor(101, 1);
    EXPECT_EQ(bidder->state, AD_READY) << "the late load cancelled the recovery";

    // The adapter expiring resets the bidder.
    support::runFor(1200, 10);
    EXPECT_FALSE(bidder->isCanShow());
    EXPECT_EQ(bidder->state, INIT);
}

TEST_F(AdBidderTest, AnAdmobBiddersLoadOutcomeIsReported) {
    support::writeAsset("sdk_event.json",
                        R"({"activated": {"ABLoadingSuccess": true, "ABLoadingFailure": true, "RequestTime": true}})");
    auto admob = makeBidder(AdType_Interstitial_Admob_Bid, "admob");
    auto meta = makeBidder(AdType_Interstitial_Facebook_Bid, "facebook");
    // Both bidders get one load and one failure, without a listener. Admob sends RequestTime and
    // an outcome each time, Meta RequestTime alone: four events, then two.
    for (auto* bidder : {admob.get(), meta.get()}) {
        bidder->preloadAd(nullptr);
        bidder->adapter->sdkCallbackOnAdLoaded();
        bidder->preloadAd(nullptr);
        bidder->adapter->sdkCallbackOnAdLoadError(1, "");
    }
    Events names;
    for (const Arguments& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
        names.push_back(std::get<std::string>(call[0]));
    }
    EXPECT_EQ(names, (Events{"RequestTime", "ABLoadingSuccess", "RequestTime", "ABLoadingFailure", "RequestTime",
                             "RequestTime"}));
    // Argument 0 of a call is the event name and argument 1 its parameters as JSON text. Index 1
    // is the success event, index 0 the time event before it.
    const auto success = base::Json::parse(std::get<std::string>(table.callsOf("SendGoogleAnalyticsEventLog")[1][1]));
    EXPECT_EQ(success["vuzctm_ad_id"].asString(), "bid_key");
    EXPECT_EQ(success["vuzctm_ad_type"], 114);
    const auto time = base::Json::parse(std::get<std::string>(table.callsOf("SendGoogleAnalyticsEventLog")[0][1]));
    EXPECT_EQ(time["vuzctm_type"].asString(), "bid_preload");
    EXPECT_EQ(time["vuzctm_adShowType"].asString(), "inter");
    // The 0 is the time waited: the load is reported without moving the clock.
    EXPECT_EQ(time["vuzctm_admob"].asString(), "-1:0_1;");
}

// Valid numbers run from 1 to 10, and the neighbour on either side gives an empty text.
TEST_F(AdBidderTest, StateNames) {
    EXPECT_EQ(AdBidder::stateName(0), "");
    EXPECT_EQ(AdBidder::stateName(1), "INIT");
    EXPECT_EQ(AdBidder::stateName(10), "HANG_UP");
    EXPECT_EQ(AdBidder::stateName(11), "");
}

}  // namespace
