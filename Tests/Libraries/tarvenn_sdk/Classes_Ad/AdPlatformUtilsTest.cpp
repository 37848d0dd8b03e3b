/*
 * Checks the calls between the C++ ad layer and Java in both directions. The fixture defines the
 * Java ad calls as recorders that append to one list, so a test can compare names, texts and order
 * in a single expectation. In the other direction the AdJniHelper functions are called from a
 * second thread, and their effect on units and bidders is checked after a step of the main loop.
 * Outgoing preloads and price queries share a queue that lets one call through per 0.6 s. The last
 * test needs no fixture: one thread reads the AppLovin ids while another adds to them.
 */
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AppLovinPoolConfig.h"

namespace {

using namespace ad;
using Strings = std::vector<std::string>;

/// The Java ad layer, recording every call by name and first text.
class AdBridgeTest : public SdkFixture {
protected:
    AdBridgeTest() {
        for (const char* name : {"show", "showBanner", "hideBanner", "preload", "bidQueryPrice", "destructCallback"}) {
            table.define(kAdJava, name,
                         [this, name](const std::string& id) { heard.push_back(std::string(name) + " " + id); });
        }
        // This definition with two texts stands beside the one-text preload from the loop: the
        // queue test expects both "preload a" and "preload b pool-7" in the list.
        table.define(kAdJava, "preload", [this](const std::string& id, const std::string& pool) {
            heard.push_back("preload " + id + " " + pool);
        });
        table.define(kAdJava, "notifyAddRequestTiming", [this](const std::string& id, int showType) {
            heard.push_back("timing " + id + " " + std::to_string(showType));
        });
    }

    Strings heard;
};

TEST_F(AdBridgeTest, BannersAndVideosUseTheirOwnJavaCalls) {
    AdPlatformUtils::showBanner("b");
    AdPlatformUtils::visibleShowBanner("b");
    AdPlatformUtils::visibleHideBanner("b");
    AdPlatformUtils::showVideo("v");
    AdPlatformUtils::show("i");
    AdPlatformUtils::notifyAddRequestTiming("s", VIDEO);
    EXPECT_EQ(heard, (Strings{"show b", "showBanner b", "hideBanner b", "show v", "show i", "timing s 2"}));
}

TEST_F(AdBridgeTest, PreloadsAndPriceQueriesWaitTheirTurn) {
    AdPlatformUtils::preload("a");
    AdPlatformUtils::bidQueryPrice("q");
    AdPlatformUtils::preload("b", "pool-7");
    AdPlatformUtils::preload("c");
    EXPECT_TRUE(heard.empty());
    const Strings order{"preload a", "bidQueryPrice q", "preload b pool-7", "preload c"};
    // Comparing the whole list with the first i entries catches a call that comes early as well as
    // one that is late: after the second wait it must be exactly preload a, bidQueryPrice q.
    for (size_t i = 1; i <= order.size(); ++i) {
        support::runFor(0.6);
        EXPECT_EQ(heard, Strings(order.begin(), order.begin() + i)) << "one per 0.6 s tick";
    }
}

TEST_F(AdBridgeTest, EventsFromAnyThreadReachTheirUnitOnTheMainThread) {
    AdAdapter* unit = AdAdapterFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "unit-1", "admob");
    AdBidder* bidder = AdBidderFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "pangle", "bid-1");
    bidder->requestPrice(nullptr);
    // Joining the thread before the first check means that all five calls have returned, so a unit
    // that is still not ready shows that the work was queued for a later step.
    std::thread([] {
        AdJniHelper::nativeOnAdLoaded("unit-1");
        AdJniHelper::nativeOnAdLoaded("nobody");  // no unit has that id: dropped
        AdJniHelper::nativeCallbackOnPriceReady("bid-1", 1.25f);
        AdJniHelper::nativeCallbackOnPriceReady("nobody", 9);
        AdJniHelper::nativeOnPauseGameByAd();
    }).join();
    EXPECT_FALSE(unit->isReady()) << "nothing happens on the Java thread";
    support::step();
    EXPECT_TRUE(unit->isReady());
    EXPECT_FLOAT_EQ(bidder->convertedPrice, 1.25f);
    EXPECT_FALSE(AdConditionGameResume::shared()->isResumeCanShow());

    AdJniHelper::nativeOnAdLoadError("unit-1", true, "");
    support::step();
    EXPECT_FALSE(unit->isReady());
}

TEST_F(AdBridgeTest, APriceThatIsNoNumberOrInfiniteReadsAsZero) {
    AdBidder* bidder = AdBidderFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "pangle", "bid-1");
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (const float price : {std::numeric_limits<float>::quiet_NaN(), kInfinity, -kInfinity}) {
        SCOPED_TRACE(price);
        bidder->requestPrice(nullptr);
        std::thread([price] { AdJniHelper::nativeCallbackOnPriceReady("bid-1", price); }).join();
        support::step();
        EXPECT_EQ(bidder->convertedPrice, 0);
    }
}

TEST(AdBridge, TheAppLovinPoolIdsAreReadWhileTheListGrows) {
    EXPECT_EQ(AdJniHelper::getAppLovinPoolAdIds(), "");
    std::thread reader([] {
        for (int i = 0; i < 2000; ++i) {
            const std::string ids = AdJniHelper::getAppLovinPoolAdIds();
            // The reader may see no ids yet or some of them, but a text that is not empty has to
            // start with the first id added.
            ASSERT_TRUE(ids.empty() || ids.starts_with("max-0"));
        }
    });
    for (int i = 0; i < 200; ++i) AppLovinPoolConfig::getInstance()->addAppLovinPoolAdId("max-" + std::to_string(i));
    reader.join();
    EXPECT_TRUE(AdJniHelper::getAppLovinPoolAdIds().starts_with("max-0,max-1,"));
}

}  // namespace
