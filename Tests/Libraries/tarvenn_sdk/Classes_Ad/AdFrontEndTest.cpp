/*
 * Runs the interstitial, video and banner front ends against a scripted platform table and small
 * JSON configs. A test usually calls start(), marks units as loaded by firing their adapters'
 * callbacks, asks for a show, then plays the show, click, reward and close callbacks by hand.
 * Results are read from the callbacks, the events and Java calls recorded in the table, and the
 * preload request counts. Files and stored values that change prices, rules or intervals are put
 * in place before start(). Timers are driven with support::runFor, often with 0.1 s extra to get
 * past a deadline.
 */
#include <string>
#include <vector>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCheckChain.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPage.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsInterstitial.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsVideo.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using namespace ad;
using Strings = std::vector<std::string>;

/// One Static "admob" pool a section, a page that always may show and one that needs level 10.
const char* const kFrontEndJson = R"({
  "version": "10.0", "package": "com.tarvenn.bubble",
  "ad": {
    "platform_ids": [],
    "global": {"showGap": 5, "bci": 30},
    "banners": {"pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["b0", "b1"]}},
                "pages": {"banner": {"ctrl": {}, "pools": ["admob"]}}},
    "interstitials": {"pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["i0", "i1"]}},
                      "pages": {"I-LevelFinish": {"ctrl": {"msg": 0}, "pools": ["admob"]},
                                "I-Late": {"ctrl": {"level": 10}, "pools": ["admob"]}}},
    "videos": {"pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["v0"]}},
               "pages": {"V-MapAddCoins": {"ctrl": {}, "pools": ["admob"]},
                         "V-Late": {"ctrl": {"level": 10}, "pools": ["admob"]}}}
  }
})";

// The constructor writes the default files but does not start the ads, so a test can first replace
// a file or probe the state before the start.
class AdFrontEndTest : public SdkFixture {
protected:
    AdFrontEndTest() {
        configure("");
        support::writeAsset("sdk_event.json", R"({"activated": {"AdShowFail": true}})");
        support::writeAsset("ad.json", kFrontEndJson);
        online(true);
    }

    // Redefines the answer of the Java network query, so a test can lose the network halfway
    // through.
    void online(bool available) { table.defineConstant(java::kPlatform, "isNetworkAvailable", available); }

    /// Starts with the banner refresh interval "bci" set to `bci`, and shows the first banner, of the unit "b0".
    void showFirstBannerEvery(const char* bci) {
        std::string json = kFrontEndJson;
        const std::string interval = R"("bci": 30)";
        // Needs the exact text "bci": 30 in kFrontEndJson. If that spelling changes, find()
        // returns npos and replace() throws std::out_of_range.
        json.replace(json.find(interval), interval.size(), std::string(R"("bci": )") + bci);
        support::writeAsset("ad.json", json);
        start();
        loaded("b0");
        // Nothing is loaded while start() runs, so the banner appears only at the first refresh
        // after the unit has loaded.
        support::runFor(AdUtilsBanner::kFirstRefresh + 0.1);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(banner->getCurrentBanner(), unit("b0"));
    }
    void start() { ads->initAdUitls(); }

    static AdAdapter* unit(const char* id) { return AdAdapterFactory::getInstance()->getAdapter(id); }
    // Fires the loaded callback directly, with no network taking part. The adapter is used without
    // a null check, so the id must be one the factory hands out.
    static AdAdapter* loaded(const char* id) {
        AdAdapter* adapter = unit(id);
        adapter->sdkCallbackOnAdLoaded();
        return adapter;
    }

    /// The "fail_type" of every "AdShowFail" sent so far.
    Strings showFailures() const {
        Strings types;
        for (const Arguments& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            // Other events go through the same Java call; the first argument is the event name,
            // the second its JSON body.
            if (std::get<std::string>(call[0]) != "AdShowFail") continue;
            types.push_back(base::Json::parse(std::get<std::string>(call[1]))["vuzctm_fail_type"].asString());
        }
        return types;
    }

    // The tests compare this count with a value taken just before a step, so requests made earlier
    // do not disturb them.
    static int requests(AdShowType type) { return TarvennUserData::getInstance()->getLaunchAdRequestCount(type); }

    AdUtils* ads = AdUtils::shared();
    AdUtilsInterstitial* interstitials = ads->getInterstitialUtils();
    AdUtilsVideo* videos = ads->getVideoUtils();
    AdUtilsBanner* banner = ads->getBannerAdUtils();
};

// Collects the answers to a show in order of arrival. The callback captures this object's address,
// so the object must stay in place for as long as an answer can still come.
struct Answers {
    std::vector<InterstitialShowResult> results;
    AdUtilsInterstitial::ResultCallback callback() {
        return [this](InterstitialShowResult result) { results.push_back(result); };
    }
    // Gives -1 when no such answer has arrived, so a missing answer fails the comparison instead
    // of reading past the end.
    int code(size_t i = 0) const { return i < results.size() ? results[i].code : -1; }
};

// The codes met here are 2 before the start, 9 for an unknown page, 5 for a failed page check, 6
// for nothing loaded and 3 for a disabled page.
TEST_F(AdFrontEndTest, InterstitialGatesAnswerWithTheirOwnCodes) {
    Answers answers;
    interstitials->onPause();  // before the ad system starts: nothing to report yet, and nothing breaks
    interstitials->show("I-LevelFinish", answers.callback());
    EXPECT_EQ(answers.code(), 2);
    EXPECT_FLOAT_EQ(interstitials->getMaxReadyPrice("I-LevelFinish"), 0);

    start();
    const struct {
        const char* page;
        int code;
        const char* message;
    } gates[] = {
        {"nowhere", 9, "AdPage not found"},
        {"I-Late", 5, "AdPage is disabled"},  // its level check fails
        {"I-LevelFinish", 6, "No loaded"},
    };
    for (const auto& gate : gates) {
        SCOPED_TRACE(gate.page);
        // A fresh collector for each gate lets the size check prove that the page answered exactly
        // once.
        Answers one;
        interstitials->show(gate.page, one.callback());
        ASSERT_EQ(one.results.size(), 1u);
        EXPECT_FALSE(one.results[0].success);
        EXPECT_EQ(one.code(), gate.code);
        EXPECT_EQ(one.results[0].message, gate.message);
    }
    EXPECT_FALSE(interstitials->isShowing()) << "a failure clears the showing flag";
    EXPECT_FLOAT_EQ(interstitials->getMaxReadyPrice("nowhere"), 0);

    // Two shows follow, but the count rises by one: I-Late is stopped by its level check and asks
    // for no preload, while I-LevelFinish passes its checks and finds nothing ready.
    const int before = requests(INTERSTITIAL);
    online(false);
    interstitials->show("I-Late", AdUtilsInterstitial::ResultCallback{});  // refused with no callback at all
    Answers noNetwork;
    interstitials->show("I-LevelFinish", noNetwork.callback());
    EXPECT_EQ(noNetwork.results[0].message, "No network");
    EXPECT_EQ(requests(INTERSTITIAL), before + 1) << "nothing ready asks for a preload";
    // The banner's start found nothing loaded either.
    EXPECT_EQ(showFailures(), (Strings{"no_loaded", "show_condition_check_fail", "No loaded",
                                       "show_condition_check_fail", "No network"}));

    interstitials->disableAdPage("I-LevelFinish");
    Answers disabled;
    int failed = 0;
    interstitials->show("I-LevelFinish", disabled.callback());
    // The overload with separate success and failure callbacks must take the same refusal to the
    // second one, once.
    interstitials->show(
        "I-LevelFinish", [] { FAIL() << "refused"; }, [&] { ++failed; });
    EXPECT_EQ(disabled.code(), 3);
    EXPECT_EQ(failed, 1);
}

TEST_F(AdFrontEndTest, AnInterstitialEndsInClosedAndAShowFromItsCallbackKeepsItsOwn) {
    start();
    AdAdapter* first = loaded("i0");
    Answers outer;
    Answers inner;
    Answers refused;
    // The answer comes while the first ad's close is still being handled, so this nested show
    // starts before that close has finished.
    interstitials->show("I-LevelFinish", [&](InterstitialShowResult result) {
        outer.results.push_back(result);
        // The next level's interstitial, asked for from inside the answer.
        interstitials->show("I-LevelFinish", inner.callback());
    });
    ASSERT_EQ(first->intersitialShowListener, interstitials);
    EXPECT_TRUE(ads->getAdShowing());
    interstitials->show("I-LevelFinish", refused.callback());
    // The code is the same 5 that a failed page check gives, so the code alone does not tell the
    // two cases apart.
    EXPECT_EQ(refused.code(), 5) << "one interstitial at a time";

    first->sdkCallbackOnAdShow();
    EXPECT_EQ(interstitials->getCurrentShowingPageName(), "I-LevelFinish");
    EXPECT_TRUE(outer.results.empty());
    // The second unit has to be loaded before the first closes, because the nested show looks for
    // a ready unit during that close. Otherwise it would end with "No loaded".
    AdAdapter* second = loaded("i1");
    first->sdkCallbackOnAdClosed();
    ASSERT_EQ(outer.results.size(), 1u);
    EXPECT_TRUE(outer.results[0].success);
    EXPECT_EQ(outer.code(), 1);
    EXPECT_EQ(second->intersitialShowListener, interstitials) << "the inner show went on";
    EXPECT_TRUE(inner.results.empty());

    second->sdkCallbackOnAdShow();
    second->sdkCallbackOnAdClosed();
    // Clearing the stored callback after running it, rather than before, would wipe the one the
    // nested show has just set, and this answer would never come.
    EXPECT_EQ(inner.code(), 1) << "the inner show's own callback answered its close";
    EXPECT_EQ(outer.results.size(), 1u);
    EXPECT_FALSE(ads->getAdShowing());
}

TEST_F(AdFrontEndTest, AClickLongBeforeTheCloseIsValidAndADelayedStartPostponesThePreload) {
    start();
    TarvennFile* file = TarvennFile::getInstance();
    // validClicks is the running total, not the count for one show: the middle row has no click
    // and stays at 1, and the third row brings it to 2.
    const struct {
        bool click;
        bool delayed;
        int validClicks;
    } shows[] = {{true, false, 1}, {false, true, 1}, {true, false, 2}};
    const char* units[] = {"i0", "i1", "i0"};
    for (size_t i = 0; i < std::size(shows); ++i) {
        SCOPED_TRACE(i);
        // Set anew on each pass, so the delay of the second show does not carry over into the
        // third.
        ads->setStartDelay(shows[i].delayed, 30);
        AdAdapter* unitShown = loaded(units[i]);
        Answers answers;
        interstitials->show("I-LevelFinish", answers.callback());
        ASSERT_EQ(unitShown->intersitialShowListener, interstitials);
        unitShown->sdkCallbackOnAdShow();
        if (shows[i].click) unitShown->sdkCallbackOnAdClicked();
        // Ten seconds pass between the click and the close, which is what makes the click count as
        // valid.
        support::runFor(10);
        const int before = requests(INTERSTITIAL);
        unitShown->sdkCallbackOnAdClosed();
        EXPECT_EQ(answers.code(), 1);
        EXPECT_EQ(file->getTotalInterstitialAdValidClickNum(), shows[i].validClicks);
        EXPECT_EQ(file->getTotalInterstitialAdValidClickNum_admob(), shows[i].validClicks) << "an admob unit";
        // Without the delay the preload is requested during the close itself; with it the count
        // has not moved yet.
        EXPECT_EQ(requests(INTERSTITIAL), before + (shows[i].delayed ? 0 : 1));
        // The second look, after the delay, proves both that the postponed preload came and that
        // the immediate one was not repeated.
        support::runFor(AdUtilsInterstitial::kDelayedPreload + 0.1);
        EXPECT_EQ(requests(INTERSTITIAL), before + 1) << "one preload after each close";
    }
    EXPECT_EQ(file->getTotalInterstitialAdClickNum(), 2);
}

TEST_F(AdFrontEndTest, VideoAnswersEveryTakenRequestThroughClosedOnce) {
    int rewards = 0;
    int closes = 0;
    const auto reward = [&] { ++rewards; };
    const auto closed = [&] { ++closes; };
    videos->onPause();
    videos->showVideo("V-MapAddCoins", reward, closed);
    // The caller gets its closed callback even when no video can be shown, so code waiting for the
    // end of the video is not left hanging.
    EXPECT_EQ(closes, 1) << "not started: closed at once";

    start();
    EXPECT_FALSE(videos->hasVideo("nowhere"));
    EXPECT_FALSE(videos->hasVideo("V-MapAddCoins"));
    const int before = requests(VIDEO);
    for (const char* page : {"nowhere", "V-Late", "V-MapAddCoins"}) {  // unknown, failed check, nothing ready
        SCOPED_TRACE(page);
        // Reset for each page, so that the check means one close per request rather than a total.
        closes = 0;
        videos->showVideo(page, reward, closed);
        EXPECT_EQ(closes, 1);
    }
    EXPECT_EQ(requests(VIDEO), before + 1) << "only nothing ready asks for a preload";
    EXPECT_EQ(rewards, 0);

    AdAdapter* video = loaded("v0");
    EXPECT_TRUE(videos->hasVideo("V-MapAddCoins"));
    std::vector<std::string> order;
    videos->showVideo(
        "V-MapAddCoins", [&] { order.push_back("reward"); }, [&] { order.push_back("closed"); });
    // closes still stands at 1 from the last pass of the loop, and rewards at 0; both are compared
    // at the end to show that this request got no answer.
    videos->showVideo("V-MapAddCoins", reward, closed);  // while one shows: ignored, never answered
    video->sdkCallbackOnAdShow();
    video->sdkCallbackOnAdVideoAdRewardGot();
    EXPECT_EQ(order, (Strings{"reward"}));
    EXPECT_FALSE(ads->getAdShowingVideo()) << "the reward already ends the show";
    video->sdkCallbackOnAdClosed();
    // The close is reported twice on purpose: the order below must hold a single "closed".
    video->sdkCallbackOnAdClosed();
    EXPECT_EQ(order, (Strings{"reward", "closed"}));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdFrontEndTest, TheDesktopNetworkFillsAVideoThatRewardsAfterThreeSeconds) {
    start();
    EXPECT_FALSE(videos->hasVideo("V-MapAddCoins"));
    support::runFor(AdPreloader::kFirstPassDelay + 1);  // the first pass, and its preload's turn in the limiter
    ASSERT_TRUE(videos->hasVideo("V-MapAddCoins"));
    EXPECT_FALSE(interstitials->getPage("I-LevelFinish")->isReady()) << "interstitials get no fill";
    Strings order;
    videos->showVideo(
        "V-MapAddCoins", [&] { order.push_back("reward"); }, [&] { order.push_back("closed"); });
    // 2.9 s and then 0.2 s bracket the three-second mark: nothing at 2.9, both callbacks by 3.1.
    support::runFor(2.9);
    EXPECT_TRUE(order.empty());
    support::runFor(0.2);
    EXPECT_EQ(order, (Strings{"reward", "closed"}));
}

TEST_F(AdFrontEndTest, AVideoStartedFromAClosedCallbackKeepsItsCallbacks) {
    start();
    AdAdapter* video = loaded("v0");
    int innerClosed = 0;
    videos->showVideo("V-MapAddCoins", nullptr, [&] {
        // The section has only the unit v0, so it must be loaded again before the nested show can
        // find anything ready.
        video->sdkCallbackOnAdLoaded();
        videos->showVideo("V-MapAddCoins", nullptr, [&] { ++innerClosed; });
    });
    video->sdkCallbackOnAdShow();
    video->sdkCallbackOnAdClosed();
    EXPECT_EQ(innerClosed, 0);
    // The outer close must not reset the showing state that the nested show has just set.
    EXPECT_TRUE(videos->isShowing());
    video->sdkCallbackOnAdShow();
    video->sdkCallbackOnAdClosed();
    EXPECT_EQ(innerClosed, 1);

    video->sdkCallbackOnAdLoaded();
    videos->showVideo("V-MapAddCoins", nullptr, [&] { ++innerClosed; });
    // Drops the callback only; the show itself still runs through its show and close below.
    videos->cancelVideoCallback();
    video->sdkCallbackOnAdShow();
    video->sdkCallbackOnAdClosed();
    EXPECT_EQ(innerClosed, 1) << "the dropped callback is not called at the close";
}

TEST_F(AdFrontEndTest, TheBannerShowsTheFirstReadyAdThenRefreshes) {
    start();
    // start() tries to show a banner at once. With nothing loaded it reports the failure and
    // leaves the first show pending.
    EXPECT_EQ(showFailures(), (Strings{"no_loaded"}));
    EXPECT_TRUE(banner->isFirstShowPending());
    // -1 means that no regular refresh is scheduled yet; after the first show it becomes 30, the
    // "bci" of the config.
    EXPECT_EQ(banner->getScheduledInterval(), -1);
    AdAdapter* b0 = loaded("b0");
    support::runFor(AdUtilsBanner::kFirstRefresh + 0.1);
    EXPECT_EQ(banner->getCurrentBanner(), b0);
    EXPECT_FALSE(banner->isFirstShowPending());
    EXPECT_EQ(banner->getScheduledInterval(), 30);

    banner->visibleHide();
    EXPECT_FALSE(banner->isBannerVisible());
    // The refresh timer keeps running while the banner is hidden; its turn ends in a
    // "banner_set_hide" failure.
    support::runFor(30.1);
    EXPECT_EQ(showFailures().back(), "banner_set_hide");
    banner->visibleShow();
    banner->_setHide();
    EXPECT_FALSE(banner->isBannerVisible());
    banner->_setShow();
    EXPECT_TRUE(banner->isBannerVisible());
}

TEST_F(AdFrontEndTest, ABannerIntervalOfNoTimeRefreshesAtTheLeastInterval) {
    // A negative interval is raised to the least one, since a timer with no wait would fire on
    // every frame.
    showFirstBannerEvery("-5");
    EXPECT_EQ(banner->getScheduledInterval(), AdUtils::kLeastBannerRefreshInterval);
    // Counted after the first show, so the difference holds only the refreshes of the next five
    // intervals.
    const size_t before = table.callsOf("show").size();
    support::runFor(5 * AdUtils::kLeastBannerRefreshInterval + 0.1);
    EXPECT_EQ(table.callsOf("show").size() - before, 5u) << "one show a tick, where every frame showed it";
}

TEST_F(AdFrontEndTest, TheLargestBannerIntervalIsKeptAsItIs) {
    // 2147483647 becomes 2147483648 as a float, and converting that back to int is undefined, so
    // the interval has to be kept as an integer beside the timer.
    showFirstBannerEvery("2147483647");
    // The timer takes the interval as a float, 2^31, which no int holds.
    EXPECT_EQ(banner->getScheduledInterval(), 2147483647);
}

TEST_F(AdFrontEndTest, ARefreshHidesTheCurrentBannerOnlyForAnotherUnit) {
    engine::UserDefault::getInstance()->setStringForKey("awu_2oi2_ci1", "US");
    // The prices make b1 worth more than b0. With equal prices the unit gathered first would win,
    // and b1 would not take over below.
    support::writeAsset("ad_worth.json", R"({"package": ")" + TarvennPlatform::getPackageName() +
                                             R"(", "countries": {"US": {"b0": 1.0, "b1": 2.0}}})");
    start();
    const auto shown = [this](const char* id) {
        int count = 0;
        // The first argument of the Java call is the unit id; each match adds 1.
        for (const Arguments& call : table.callsOf("show")) count += std::get<std::string>(call[0]) == id;
        return count;
    };
    const auto hidden = [this] { return table.callsOf("hideBanner").size(); };
    loaded("b0");
    support::runFor(AdUtilsBanner::kFirstRefresh + 0.1);
    ASSERT_EQ(banner->getCurrentBanner(), unit("b0"));
    AdPool* pool = banner->getBannerPage()->getPools().at("admob").get();
    EXPECT_EQ(pool->showsSinceWin, 0) << "the shown unit's own pool starts again";

    support::runFor(30.1);
    EXPECT_EQ(shown("b0"), 2) << "the same unit is asked to show again";
    EXPECT_EQ(hidden(), 0u) << "without hiding it first";

    // Loaded only now, so the earlier refresh had no choice but b0, and the next one finds a unit
    // at 2.0 against 1.0.
    loaded("b1");
    support::runFor(30.1);
    EXPECT_EQ(banner->getCurrentBanner(), unit("b1"));
    EXPECT_EQ(hidden(), 1u) << "the dearer unit takes the place of the shown one";
    EXPECT_EQ(shown("b1"), 1);
}

TEST_F(AdFrontEndTest, ABannerThatTheRulesStopIsNoFirstShow) {
    // The rule pauses shows of the type BANNER, so a loaded unit alone is not enough to get one on
    // screen.
    support::writeAsset("ad_rule.json", R"({"version": "1", "global_config": {}, "groups": [{"name": "g",
        "ruleSets": ["r"]}], "ruleSet": {"r": {"PauseShow": {"pause_show_type_normal": {"showTypes": ["BANNER"]}}}}})");
    AdRule::getInstance()->init();
    start();
    loaded("b0");
    // If the refused attempt counted as the first show, the pending flag would already be cleared
    // here.
    AdAuction::shared(BANNER)->onAdPoolPreloadFinish();  // the banner auction's end offers the ad
    EXPECT_TRUE(banner->isFirstShowPending());
    EXPECT_EQ(banner->getCurrentBanner(), nullptr);
}

TEST_F(AdFrontEndTest, SectionsWithoutPoolsOrPagesLeaveFrontEndsThatAnswerAsIfTheyHadNoPage) {
    // Each section lacks something different: the banners have no pools, the interstitials have no
    // pages, and the videos have a pool with an unknown strategy and a page with an empty block.
    support::writeAsset("ad.json", R"({"version": "10.0", "package": "com.tarvenn.bubble", "ad": {
        "platform_ids": [], "global": {"showGap": 5, "bci": 30},
        "banners": {"pages": {"banner": {"ctrl": {}, "pools": []}}},
        "interstitials": {"pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["i0"]}}},
        "videos": {"pools": {"admob": {"preload_strategy": "Nope", "ad_unit_list": ["v0"]}},
                   "pages": {"V-MapAddCoins": {"ctrl": {}, "pools": ["admob"]}, "V-Bare": {}}}}})");
    start();
    ASSERT_TRUE(ads->isInitialised());
    Answers answers;
    interstitials->show("I-LevelFinish", answers.callback());
    EXPECT_EQ(answers.code(), 9);
    // Without pages there is no preloader, so the calls that follow must cope with a null one.
    EXPECT_EQ(interstitials->getPreloader(), nullptr);
    interstitials->preloadAllAdWithPageCheckFalse();
    ads->onPause();

    EXPECT_EQ(videos->getPage("V-Bare"), nullptr) << "a page without ctrl or pools is left out";
    int closes = 0;
    videos->showVideo("V-MapAddCoins", nullptr, [&] { ++closes; });
    EXPECT_EQ(closes, 1) << "a pool with an unknown strategy preloads nothing";
    // Even after the first preload pass has had its time, the pool with the unknown strategy
    // offers no video.
    support::runFor(AdPreloader::kFirstPassDelay + 1);
    videos->reloadModel();
    EXPECT_FALSE(videos->hasVideo("V-MapAddCoins"));

    EXPECT_EQ(banner->getBannerPage(), nullptr);
    EXPECT_FLOAT_EQ(banner->getMaxReadyPrice("banner"), 0);
    // Visibility and level calls still arrive when there is no banner page; they have to leave the
    // current banner null.
    banner->visibleShow();
    banner->onLevelStartCheckIsShowOnlyInLevelReady();
    support::runFor(AdUtilsBanner::kFirstRefresh + 0.1);
    EXPECT_EQ(banner->getCurrentBanner(), nullptr);
}

TEST_F(AdFrontEndTest, PagesPickTheirBestReadyUnit) {
    start();
    AdPage* page = interstitials->getPage("I-LevelFinish");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getMaxPriceBiddable().adapter, nullptr);
    EXPECT_FALSE(page->isReady());
    AdAdapter* first = loaded("i0");
    loaded("i1");
    // No price table is written in this test, so i0 and i1 tie and the later one must not replace
    // the earlier.
    EXPECT_EQ(page->getMaxPriceBiddable().adapter, first) << "equal prices: the one gathered first";
    EXPECT_TRUE(page->isReady());

    // The page shares pools that already hold loaded units, so the missing check chain is the only
    // thing that keeps it from being ready.
    auto noChain = engine::RefPtr<AdPage>(AdPage::create());
    noChain->init("q", nullptr, page->getPools(), {});
    EXPECT_FALSE(noChain->isCheckChainOK());
    EXPECT_FALSE(noChain->isReady());
}

TEST_F(AdFrontEndTest, ALoadedBidderBeatsADearerUnitAndUnitsMustReachTheBoundPrice) {
    engine::UserDefault::getInstance()->setStringForKey("awu_2oi2_ci1", "US");
    support::writeAsset("ad_worth.json", R"({"package": ")" + TarvennPlatform::getPackageName() +
                                             R"(", "countries": {"US": {"i0": 1.2, "i1": 0.3}}})");
    // Sets a lowest price of 0.5 for interstitials from active day 0, so i1 at 0.3 falls below it
    // and i0 at 1.2 passes.
    support::writeAsset("ad_rule.json", R"({"version": "1", "global_config": {}, "groups": [{"name": "g",
        "ruleSets": ["r"]}], "ruleSet": {"r": {"BoundPrice": [{"type": "ActiveDayFix",
        "target": {"adShowType": "INTERSTITIAL"}, "value": [{"activeDay": 0, "bound": 0.5}]}]}}})");
    AdRule::getInstance()->init();
    start();
    AdPage* page = interstitials->getPage("I-LevelFinish");
    loaded("i1");
    EXPECT_EQ(page->getMaxPriceBiddable().adapter, nullptr) << "0.3 is below the bound of 0.5";
    AdAdapter* dear = loaded("i0");
    EXPECT_EQ(page->getMaxPriceBiddable().adapter, dear);
    EXPECT_FLOAT_EQ(interstitials->getMaxReadyPrice("I-LevelFinish"), 1.2f);

    AdBidder* bidder = AdBidderFactory::getInstance()->getOrCreateAdapter(INTERSTITIAL, "pangle", "bid-1");
    auto withBidder = engine::RefPtr<AdPage>(AdPage::create());
    // The pools still hold i0 at 1.2, so the bidder set to 0.5 below wins although it is cheaper.
    withBidder->init("p", AdCheckChain::create(), page->getPools(), {engine::RefPtr<AdBidder>(bidder)});
    // The bidder is made ready by hand: its own state, its price and the loaded state of its
    // adapter are all set before the page is asked.
    bidder->state = AD_READY;
    bidder->convertedPrice = 0.5f;
    bidder->adapter->sdkCallbackOnAdLoaded();
    EXPECT_EQ(withBidder->getMaxPriceBiddable().bidder, bidder) << "a loaded bidder comes before any unit";
}

TEST_F(AdFrontEndTest, CheckChainsReadTheirBlock) {
    start();
    // Builds a chain from a JSON block alone, with no page around it. The flag picks the
    // interstitial or the video setup, which differ in the gap checks.
    const auto chain = [](const char* block, bool interstitial) {
        auto made = engine::RefPtr<AdCheckChain>(AdCheckChain::create());
        const base::Json json = base::Json::parse(block);
        if (interstitial) {
            made->initForIntersitialPage(json);
        } else {
            made->initForVideoPage(json);
        }
        return made;
    };
    EXPECT_EQ(chain("{}", true)->getCheckerCount(), 2u) << "the two gaps are always checked";
    EXPECT_EQ(chain("{}", false)->getCheckerCount(), 0u);
    EXPECT_TRUE(chain("{}", true)->check()) << "the first interstitial passes the gaps";
    EXPECT_FALSE(chain(R"({"d": 2})", false)->check()) << "the first day of the install";
    // Read as 0, the day limit holds nothing back, so a wrong type in the config lets the page
    // through rather than blocking it.
    EXPECT_TRUE(chain(R"({"d": "two"})", false)->check()) << "not a number reads as 0";

    // The limit is inclusive: a highest level of 9 fails and 10 passes.
    TarvennFile::getInstance()->setMaxLevel(9);
    EXPECT_FALSE(chain(R"({"level": 10})", false)->check());
    TarvennFile::getInstance()->setMaxLevel(10);
    EXPECT_TRUE(chain(R"({"level": 10})", false)->check());

    // Stamps the present moment as the last interstitial, so the config's "showGap" of 5 blocks
    // the next one.
    AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
    EXPECT_FALSE(chain("{}", true)->check()) << "5 s since the last interstitial";
    // A "msg" of 0 lifts the gap for this block. I-LevelFinish carries it too, which lets other
    // tests show two interstitials back to back.
    EXPECT_TRUE(chain(R"({"msg": 0})", true)->check());
    support::runFor(5.1);
    EXPECT_TRUE(chain("{}", true)->check());
}

}  // namespace
