#include <algorithm>

#include "Libraries/tarvenn_sdk/Classes_Ad/AdConfigFixture.h"
#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "base/Files.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCheckChain.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsReader.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

using namespace ad;
using Strings = std::vector<std::string>;

class AdFacade : public SdkFixture {
protected:
    AdFacade() {
        // The front ends report what they cannot show to analytics, which reads these.
        configure("");
        support::writeAsset("sdk_event.json", R"({"activated": {}})");
        support::writeAsset("ad.json", kAdJson);
    }
    // The flag is static and some tests set it; left on, it would lengthen the start delay in
    // whichever test ran next.
    ~AdFacade() override { AdConfig::_isDynamic = false; }

    /// The messages of the blocking assertions shown so far.
    Strings assertions() const {
        Strings messages;
        // The second argument of showDialog is the message text. startRecording() begins a new
        // list, which lets the table tests judge one row at a time.
        for (const Arguments& call : table.callsOf("showDialog")) messages.push_back(std::get<std::string>(call[1]));
        return messages;
    }

    // Fetched before the constructor body runs and before a test can switch the system off, so it
    // stays the real facade even when shared() later returns the disabled one.
    AdUtils* ads = AdUtils::shared();
};

TEST(AdVersion, ComparesDottedPartsAsNumbers) {
    // The flag is true when the version equals or exceeds the minimum. Parts compare as numbers,
    // so "9.2.10" passes "9.2.2" although it sorts lower as text. Missing or unreadable parts
    // count as 0: "10" equals "10.0", while "" and "x.1" start with 0 and stay below 10.
    const struct {
        const char* version;
        const char* minimum;
        bool notLower;
    } cases[] = {
        {"10.0", "10.0", true},     {"9.9", "10.0", false},   {"10.1", "10.0", true},   {"11", "10.0", true},
        {"10", "10.0", true},       {"10.0.0", "10.0", true}, {"10.0.3", "10.0", true}, {"9.9.9", "10.0", false},
        {"10.0.-1", "10.0", false},  // a missing part of the minimum counts as 0
        {"", "10.0", false},        {"x.1", "10.0", false},   {"9.2.2", "9.2.2", true}, {"9.2.10", "9.2.2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(AdUtils::compareWithMinVersion(c.version, c.minimum), c.notLower);
    }
    // Parts are read as leniently as the C library reads a number, and one past the largest int stays past every
    // smaller part, where it wrapped to -1 or 0.
    EXPECT_TRUE(AdUtils::compareWithMinVersion(" +10. 2x", "10.2"));
    EXPECT_TRUE(AdUtils::compareWithMinVersion("1.99999999999999999999", "1.5"));
    EXPECT_FALSE(AdUtils::compareWithMinVersion("2.7", "2.99999999999999999999"));
    // A huge negative part must stay below 0 as well; wrapping round could turn it into a passing
    // number.
    EXPECT_FALSE(AdUtils::compareWithMinVersion("2.-99999999999999999999", "2.0"));
}

TEST_F(AdFacade, ReadsTheTopOfTheConfigurationAndStopsAtItsFirstFault) {
    const struct {
        const char* name;
        std::string json;
        // Null marks a row where reading must stop without a dialog: a file with no "ad" section
        // leaves the system uninitialised but is not reported.
        const char* message;
    } faults[] = {
        {"old", R"({"version": "9.9", "ad": {}})", "ad.json 配置文件version低于最低版本号"},
        {"version not a text", R"({"version": 10, "ad": {}})", "ad.json 配置文件version低于最低版本号"},
        {"no ad", R"({"version": "10.0", "package": "com.tarvenn.bubble"})", nullptr},
        {"no platforms", R"({"version": "10.0", "ad": {"global": {}}})", "没有platform配置"},
        {"no global", R"({"version": "10.0", "ad": {"platform_ids": []}})", "没有全局配置信息"},
        {"no banners", R"({"version": "10.0", "ad": {"platform_ids": [], "global": {"showGap": 1, "bci": 2}}})",
         "没有Banner配置"},
        {"no videos",
         R"({"version": "10.0", "ad": {"platform_ids": [], "global": {"showGap": 1, "bci": 2}, "banners": {},
             "interstitials": {}}})",
         "没有奖励视频配置"},
        {"no gaps", R"({"version": "10.0", "ad": {"platform_ids": [], "global": {"preload_type": "fast"}}})",
         "没有插屏展示间隔配置"},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.name);
        // Dialogs of the previous row must not satisfy the check of this one.
        table.startRecording();
        support::writeAsset("ad.json", c.json);
        ads->initAdUitls();
        EXPECT_FALSE(ads->isInitialised());
        const Strings shown = assertions();
        if (c.message) {
            ASSERT_FALSE(shown.empty());
            EXPECT_THAT(shown, testing::Contains(c.message)) << "the sections read before it report their own faults";
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
    // The rows so far named no known type, so the value is still parallel. Reading the full
    // example below moves it to serial, which shows that a known name does take effect.
    EXPECT_EQ(ads->getAdPreloaderType(), AdUtils::kPreloadParallel) << "an unknown preload type keeps the last one";

    table.startRecording();
    support::writeAsset("ad.json", kAdJson);
    // The same facade reads again after the failures above, so a failed read must not block a
    // later good one.
    ads->initAdUitls();
    EXPECT_TRUE(ads->isInitialised());
    // Only the faults the example's interstitial pools carry on purpose.
    EXPECT_THAT(assertions(), testing::ElementsAre("池admob缺少预加载策略", "池pangle缺少预加载策略"));
    EXPECT_EQ(ads->getShowGap(), 20);
    EXPECT_EQ(ads->getBannerRefreshInterval(), 40);
    EXPECT_EQ(ads->getAnyAdShowGap(), 7);
    EXPECT_EQ(ads->getRequestTimeOut(), 45);
    EXPECT_EQ(ads->getAdPreloaderType(), AdUtils::kPreloadSerial);
    EXPECT_EQ(AdConfig::_facebookAppId, "meta-app");
}

TEST_F(AdFacade, AGlobalBlockWithoutItsGapsReportsThemAndStartsWithTheDefaults) {
    std::string json = kAdJson;
    const std::string gaps = R"("showGap": 20, "bci": 40, )";
    // Guards the edit below: if the text of kAdJson changed, find() would give npos and erase()
    // would throw instead of failing with a clear message.
    ASSERT_NE(json.find(gaps), std::string::npos);
    json.erase(json.find(gaps), gaps.size());
    support::writeAsset("ad.json", json);
    ads->initAdUitls();
    EXPECT_TRUE(ads->isInitialised());
    // A superset, because the example's interstitial pools report their own missing strategies in
    // the same list.
    EXPECT_THAT(assertions(), testing::IsSupersetOf({"没有插屏展示间隔配置", "没有banner刷新间隔配置"}));
    EXPECT_EQ(ads->getShowGap(), 5);
    EXPECT_EQ(ads->getBannerRefreshInterval(), 50);
    EXPECT_EQ(ads->getAnyAdShowGap(), 7) << "the rest of the block is read";
}

TEST_F(AdFacade, ABannerIntervalBelowTheLeastIsKeptToItWithTheMessageOfAMissingOne) {
    const struct {
        // Kept as JSON text so that a row can hold a fraction or the lowest int exactly as a
        // configuration would spell it. 0.5 is raised to the least interval just like 0, while 1
        // is accepted unchanged and unreported.
        const char* bci;
        int interval;
        bool reported;
    } cases[] = {
        {"0", AdUtils::kLeastBannerRefreshInterval, true},
        {"-5", AdUtils::kLeastBannerRefreshInterval, true},
        {"0.5", AdUtils::kLeastBannerRefreshInterval, true},
        {"-2147483648", AdUtils::kLeastBannerRefreshInterval, true},
        {"1", 1, false},
        {"7", 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bci);
        std::string json = kAdJson;
        const std::string gap = R"("bci": 40)";
        ASSERT_NE(json.find(gap), std::string::npos);
        json.replace(json.find(gap), gap.size(), std::string(R"("bci": )") + c.bci);
        // Recording restarts for each value, so the count below is exactly one dialog for a raised
        // interval and none for an accepted one.
        table.startRecording();
        support::writeAsset("ad.json", json);
        ads->initAdUitls();
        EXPECT_EQ(ads->getBannerRefreshInterval(), c.interval);
        // The banner part holds its own copy of the refresh time, which must follow the corrected
        // value and not the raw one.
        EXPECT_EQ(ads->getBannerAdUtils()->getBannerRefreshTime(), c.interval);
        EXPECT_EQ(std::ranges::count(assertions(), "没有banner刷新间隔配置"), c.reported ? 1 : 0);
    }
}

/// The example of the SDK guide, which must stay a working ad file.
std::string guideExample() {
    // An unreadable guide becomes empty text, the marker is then not found, and the empty result
    // makes the caller's first assertion fail.
    const std::string guide = base::readFile(support::sourceFolder() / "Docs" / "sdk.md").value_or("");
    const std::string start = "<!-- ad.json example -->\n```json\n";
    const size_t begin = guide.find(start);
    if (begin == std::string::npos) return {};
    const size_t from = begin + start.size();
    // The length stops before the newline of the closing fence. With no closing fence, npos - from
    // is still larger than what remains, so substr() returns the rest of the guide.
    return guide.substr(from, guide.find("\n```", from) - from);
}

TEST_F(AdFacade, TheGuidesExampleStartsTheAdSystem) {
    const std::string example = guideExample();
    ASSERT_FALSE(example.empty());
    support::writeAsset("ad.json", example);
    ads->initWithGDPRSkip(true);
    // Skipping consent with no delay set and dynamic pricing off starts the system inside this
    // call, so no time has to run before the checks.
    EXPECT_TRUE(ads->isInitialised());
    EXPECT_THAT(assertions(), testing::IsEmpty());
    EXPECT_EQ(ads->getShowGap(), 30);
    EXPECT_EQ(AdConfig::_facebookAppId, "example-meta-app");

    AdUtilsReader::Items items;
    AdUtilsReader::Pools pools;
    AdUtilsReader::Bidders bidders;
    AdUtilsReader::Pages pages;
    int lowest = 2147483647;
    // Reads the interstitial section a second time without the facade, to see the parsed pieces
    // themselves. The order is fixed by the data: pools and bidders must be filled before
    // readPageInfo(), which takes both.
    AdUtilsReader reader(INTERSTITIAL, base::Json::parse(example)["ad"]["interstitials"].asObject());
    ASSERT_TRUE(reader.readPoolInfo(items, pools));
    reader.readBiddersInfo(bidders);
    ASSERT_TRUE(reader.readPageInfo(pools, bidders, pages, lowest));
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(lowest, 3);
    EXPECT_EQ(items.size(), 2u);
}

TEST_F(AdFacade, StartsOnlyAfterConsentAndOnce) {
    // The remote configuration alone must not begin a start; the consent call after it does.
    ads->remoteConfigUpdateCompleted();
    EXPECT_FALSE(ads->isStartBegun()) << "no consent yet";
    ads->passGDPRCheck();
    EXPECT_TRUE(ads->isInitialised()) << "no delay asked for: at once";
    EXPECT_EQ(AdGlobalData::getInstance()->launchTime, kNoon);
}

TEST_F(AdFacade, AFirstLaunchWithDynamicPricingWaitsAMinuteForTheRemoteConfiguration) {
    AdConfig::_isDynamic = true;
    // The 30 s asked for here give way to the minute for dynamic pricing. The repeated consent and
    // the finished remote configuration must not shorten that wait either: nothing has started at
    // 59.9 s, and 60.1 s is past the end.
    ads->setStartDelay(true, 30);
    ads->passGDPRCheck();
    ads->passGDPRCheck();
    ads->remoteConfigUpdateCompleted();
    support::runFor(59.9);
    EXPECT_FALSE(ads->isInitialised());
    support::runFor(0.2);
    EXPECT_TRUE(ads->isInitialised());
}

TEST_F(AdFacade, TheGamesDelegateDelaysTheStart) {
    ads->setStartDelay(true, 30);
    ads->passGDPRCheck();
    support::runFor(29.9);
    EXPECT_FALSE(ads->isInitialised());
    support::runFor(0.2);
    EXPECT_TRUE(ads->isInitialised());
}

TEST_F(AdFacade, AStartThatSkipsConsentWaitsOnlyOnAFirstLaunchWithDynamicPricing) {
    ads->setStartDelay(true, 30);  // not consulted
    AdConfig::_isDynamic = true;
    // Passing false does not begin a start here, even though dynamic pricing is on. The call with
    // true begins one without consent and waits 15 s, bracketed by checks at 14.9 s and 15.1 s.
    ads->initWithGDPRSkip(false);
    EXPECT_FALSE(ads->isStartBegun());
    ads->initWithGDPRSkip(true);
    support::runFor(14.9);
    EXPECT_FALSE(ads->isInitialised());
    support::runFor(0.2);
    EXPECT_TRUE(ads->isInitialised());
}

TEST_F(AdFacade, TheReturnToTheForegroundShowsTheResumePageOnceAndOnlyInTime) {
    Strings shown;
    ads->setOnResumePage("I-OnResume");
    // The callback receives the page name in place of a real ad, so the size of the list counts
    // how often the resume page was asked for.
    ads->setCustomOnResume([&](std::string& page) { shown.push_back(page); });
    ads->onResume();
    support::runFor(1);
    EXPECT_TRUE(shown.empty()) << "not initialised";

    ads->initWithGDPRSkip(true);
    ads->onResume();
    support::runFor(1);
    EXPECT_TRUE(shown.empty()) << "no background before";

    ads->onPause();
    // The showing flag is cleared by onResume() itself, before its timer fires, so an ad that was
    // left marked as showing does not hold back the resume page.
    ads->setAdShowing(true);
    ads->onResume();
    EXPECT_FALSE(ads->getAdShowing());
    // The page comes from a short timer, not from onResume() directly: nothing at 0.25 s, shown by
    // 0.35 s.
    support::runFor(0.25);
    EXPECT_TRUE(shown.empty());
    support::runFor(0.1);
    EXPECT_EQ(shown, Strings{"I-OnResume"});

    // A blocked main thread: the timer fires more than 4 s after the return.
    ads->onPause();
    ads->onResume();
    // Moves the clock without running timers, so the pending one finds more than 5 s gone when it
    // fires and shows nothing.
    base::WallClock::advance(5);
    support::runFor(0.5);
    EXPECT_EQ(shown.size(), 1u);

    // The SDK sent the player to a store page: that return shows nothing, the next one does.
    TarvennPlatform::showMarket("com.example.other");
    ads->onPause();
    ads->onResume();
    support::runFor(0.5);
    EXPECT_EQ(shown.size(), 1u);
    ads->onPause();
    ads->onResume();
    support::runFor(0.5);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(AdFacade, ADelayedStartWhileSwitchedOffSetsUpTheFacadeByItsOwnConfiguration) {
    ads->getBannerAdUtils()->setRefreshFacebook(true);
    ads->setStartDelay(true, 30);
    ads->passGDPRCheck();
    ads->disableAdSystem(false);
    support::runFor(30.1);
    ASSERT_TRUE(ads->isInitialised()) << "the delayed start runs all the same";
    ASSERT_NE(AdUtils::shared(), ads);
    // Both are fixed for the process: they must not come from the disabled facade that stands in meanwhile.
    EXPECT_NE(dynamic_cast<AdPreloaderTemp*>(AdPreloader::shared(INTERSTITIAL)), nullptr) << "\"serial\"";
    EXPECT_FALSE(AdBidderFactory::getInstance()->getOrCreateAdapter(BANNER, "facebook", "ban-fb")->onlyWithinLevel)
        << "the Meta banner refreshes";
}

TEST_F(AdFacade, InterstitialPagesBuiltWhileSwitchedOffTakeTheGapsOfTheConfiguration) {
    ads->setStartDelay(true, 30);
    ads->passGDPRCheck();
    ads->disableAdSystem(false);
    support::runFor(30.1);
    ASSERT_TRUE(ads->isInitialised());
    ASSERT_NE(AdUtils::shared(), ads);
    // As the start builds a page's chain; "global" asks for 20 s after an interstitial and 7 s after any ad.
    const auto chain = engine::RefPtr<AdCheckChain>(AdCheckChain::create());
    // An empty page object sets no gaps of its own, so the results below come from the global
    // ones.
    chain->initForIntersitialPage(base::Json::parse("{}"));
    AdGlobalData& shows = *AdGlobalData::getInstance();
    // Read once, and no time runs in the loop. The show times are moved back from it instead,
    // which keeps the distances exact.
    const int64_t now = base::WallClock::nowMs();
    const struct {
        int64_t sinceInterstitial, sinceAny;
        bool passes;
    } cases[] = {{10'000, 10'000, false}, {21'000, 5'000, false}, {21'000, 8'000, true}};
    // Both gaps must have passed. 10 s after both fails on the 20 s gap although 7 s are over, 21
    // s and 5 s fails on the 7 s gap, and 21 s and 8 s clears the two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sinceInterstitial);
        shows.lastInterstitialShowMs = now - c.sinceInterstitial;
        shows.lastAnyShowMs = now - c.sinceAny;
        EXPECT_EQ(chain->check(), c.passes);
    }
}

TEST_F(AdFacade, TheStoredSwitchHandsOutTheDisabledFacade) {
    ads->disableAdSystem(true);
    // The fallback is true, so reading false proves that the switch was written.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(AdUtils::kEnabledKey, true));
    AdUtils* disabled = AdUtils::shared();
    ASSERT_NE(disabled, ads);
    EXPECT_NE(dynamic_cast<AdUtilsDisabledProxy*>(disabled), nullptr);
    EXPECT_EQ(disabled->getAvgPriceOfAdShow(VIDEO, 3), -1);
    EXPECT_EQ(disabled->getCurrentMaxReadyPrice(VIDEO, "V-MapAddCoins"), -1);
    disabled->passGDPRCheck();
    EXPECT_FALSE(ads->isStartBegun()) << "consent is kept, but a disabled system does not start";
    disabled->enableAdSystem(false);
    EXPECT_EQ(AdUtils::shared(), ads);
    EXPECT_TRUE(ads->isInitialised()) << "enabling starts it, consent having passed";
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(AdUtils::kEnabledKey, true)) << "not saved";
}

}  // namespace
