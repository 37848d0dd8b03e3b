/*
 * Drives AdAdapter and its banner variant by hand: each test creates an adapter, plays the SDK's
 * answers through the sdkCallback methods, and lets time pass with support::runFor. What the
 * adapter reports comes back by two routes, the listeners handed to preload or showVideo and the
 * callbacks registered on the adapter, and the tests compare both as ordered lists of words. State
 * is read directly from the adapter between steps. The times chosen sit just before and just after
 * each limit, so a changed limit shows up as a missing or early event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"

namespace {

using namespace ad;
using Events = std::vector<std::string>;

/// Writes down every load event it hears; a script may run on the next one.
class ScriptedListener : public AdPreloadListener, public AdIntersitialShowListener, public AdVideoShowListener {
public:
    Events events;
    // Runs once at most: hear() takes the script out before calling it, so an event raised from
    // inside the script is written down but does not start it again.
    std::function<void(AdAdapter*)> onNext;

    void onLoadSuccess(AdAdapter* a) override { hear("success", a); }
    void onLoadDelay(AdAdapter* a) override { hear("delay", a); }
    void onLoadTimeout(AdAdapter* a) override { hear("timeout", a); }
    void onLoadFail(AdAdapter* a) override { hear("fail", a); }
    void onExpired(AdAdapter* a) override { hear("expired", a); }
    void onIntersitialAdShown(AdAdapter* a) override { hear("inter shown", a); }
    void onIntersitialAdClosed(AdAdapter* a) override { hear("inter closed", a); }
    void onVideoAdShown(AdAdapter* a) override { hear("video shown", a); }
    void onVideoAdRewardGot(AdAdapter* a) override { hear("reward", a); }
    void onVideoAdClosed(AdAdapter* a) override { hear("video closed", a); }

private:
    void hear(const char* event, AdAdapter* adapter) {
        // The event is recorded before the script runs, so events that the script causes come
        // after it in the list.
        events.emplace_back(event);
        if (auto script = std::exchange(onNext, nullptr)) script(adapter);
    }
};

// The id is built from the number of the type, so AdType_Interstitial_Admob gives "unit-100". The
// platform word stays "admob" unless the caller passes another, even for Smaato and Pangle types.
engine::RefPtr<AdAdapter> makeAdapter(AdType type, const std::string& platform = "admob") {
    return engine::RefPtr<AdAdapter>(AdAdapter::create(type, "unit-" + std::to_string(type), "key", platform));
}

TEST(AdAdapter, CreatesTheVariantOfItsTypeReadyToLoad) {
    auto interstitial = makeAdapter(AdType_Interstitial_Admob);
    auto banner = makeAdapter(AdType_Banner_Admob);
    support::step();  // the pool lets go; the pointers keep them
    EXPECT_EQ(dynamic_cast<AdAdapterBanner*>(interstitial.get()), nullptr);
    ASSERT_NE(dynamic_cast<AdAdapterBanner*>(banner.get()), nullptr);
    EXPECT_EQ(interstitial->getStateString(), "Inited");
    EXPECT_EQ(interstitial->adId, "unit-100");
    EXPECT_EQ(interstitial->adKey, "key");
    EXPECT_EQ(AdAdapter::stateName(11), "Unavailable");
    EXPECT_EQ(AdAdapter::stateName(12), "");
    EXPECT_EQ(AdAdapter::stateName(-1), "");

    // Smaato banners and Pangle units that do not bid need a known country and an eCPM, which are not known here.
    const struct {
        AdType type;
        bool canLoad;
    } cases[] = {
        {AdType_Banner_Smaato, false},          {AdType_Interstitial_Pangle, false}, {AdType_Video_Pangle, false},
        {AdType_Banner_Pangle, false},          {AdType_Banner_Admob, true},         {AdType_Video_Pangle_Bid, true},
        {AdType_Interstitial_Pangle_Bid, true},
    };
    // The trace names the type in a failure message, since the expectation itself is the same for
    // each row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(makeAdapter(c.type)->isCanLoad(), c.canLoad);
    }
}

TEST(AdAdapter, APreloadTimesOutAfter45SecondsAndStillTakesALateLoad) {
    auto adapter = makeAdapter(AdType_Interstitial_Admob);
    ScriptedListener listener;
    adapter->preload(&listener);
    // 44.9 seconds is just short of the limit; the 0.2 added next makes 45.1 and crosses it.
    support::runFor(44.9);
    EXPECT_TRUE(listener.events.empty());
    support::runFor(0.2);
    EXPECT_EQ(listener.events, Events{"timeout"});
    EXPECT_EQ(adapter->state, kAdapterLoadFailed);
    support::runFor(5);
    // The time-out only marks the load as failed and does not close the request, so an answer
    // about 50 seconds after the preload still turns the state to loaded and reaches the same
    // listener.
    adapter->sdkCallbackOnAdLoaded();
    EXPECT_EQ(adapter->state, kAdapterLoadSuccessed);
    EXPECT_EQ(listener.events, (Events{"timeout", "success"}));

    // A null listener keeps the previous one, and an answer in time cancels the time-out.
    adapter->preload(nullptr);
    support::runFor(5);
    adapter->sdkCallbackOnAdLoadError(3, "no fill");
    // The error came after 5 seconds. Another 60 go well past 45, so a time-out left running would
    // add a second "timeout" here.
    support::runFor(60);
    EXPECT_EQ(listener.events, (Events{"timeout", "success", "fail"}));
    EXPECT_EQ(adapter->state, kAdapterLoadFailed);
}

TEST(AdAdapter, TheDelayCheckSpeaksOnceAfterTenSecondsUnlessAnAnswerCameFirst) {
    auto adapter = makeAdapter(AdType_Interstitial_Admob);
    ScriptedListener listener;
    Events calls;
    adapter->preload(&listener);
    // Three rules are set up at once: a key that is taken refuses a second callback, an
    // unregistered key stays silent, and delay and time-out callbacks are kept apart. Only "a" may
    // be left in calls at the end.
    adapter->registOnRequestDelayed("a", [&] { calls.emplace_back("a"); });
    adapter->registOnRequestDelayed("a", [&] { calls.emplace_back("second a"); });  // the first one stays
    adapter->registOnRequestDelayed("b", [&] { calls.emplace_back("b"); });
    adapter->unregistOnRequestDelayed("b");
    adapter->registOnRequestTimeout("t", [&] { calls.emplace_back("t"); });
    adapter->unregistOnRequestTimeout("t");
    adapter->scheduleRequestDelayChecker();
    support::runFor(9.9);
    EXPECT_TRUE(listener.events.empty());
    support::runFor(0.2);
    EXPECT_EQ(adapter->state, kAdapterLoadingDelayed);
    EXPECT_EQ(listener.events, Events{"delay"});
    // 10.1 seconds have passed, so 40 more reach 50.1: the time-out at 45 fires as usual after a
    // delay, and the delay is not reported again.
    support::runFor(40);
    EXPECT_EQ(listener.events, (Events{"delay", "timeout"}));
    EXPECT_EQ(calls, Events{"a"});

    adapter->preload();
    adapter->scheduleRequestDelayChecker();
    // The load answers at once, so the 11 seconds that follow pass the ten-second check without a
    // "delay".
    adapter->sdkCallbackOnAdLoaded();
    support::runFor(11);
    EXPECT_EQ(listener.events, (Events{"delay", "timeout", "success"}));
}

// The old request's timer has to be cancelled before the listener is told. In the other order, the
// cancel would hit the timer that the listener's own preload had just started, and the final
// "timeout" would be missing.
TEST(AdAdapter, AListenerThatPreloadsAgainAtOnceKeepsItsTimeout) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        auto adapter = makeAdapter(AdType_Video_Admob);
        ScriptedListener listener;
        adapter->preload(&listener);
        listener.onNext = [](AdAdapter* a) { a->preload(); };
        if (loaded)
            adapter->sdkCallbackOnAdLoaded();
        else
            adapter->sdkCallbackOnAdLoadError(0, "");
        support::runFor(45.1);
        EXPECT_EQ(listener.events, (Events{loaded ? "success" : "fail", "timeout"}));
    }
}

TEST(AdAdapter, ALoadExpiresAfter1200SecondsWhateverTheStateAndSaysSoEachTime) {
    auto adapter = makeAdapter(AdType_Interstitial_Admob);
    ScriptedListener listener;
    adapter->preload(&listener);
    adapter->sdkCallbackOnAdLoaded();
    // One second short of the limit the ad is ready; the next second makes exactly 1200, which
    // already counts as expired.
    support::runFor(1199, 1);
    EXPECT_TRUE(adapter->isReady());
    support::runFor(1, 1);
    EXPECT_FALSE(adapter->isReady());
    EXPECT_EQ(adapter->getStateString(), "Expired");
    // Asking again is deliberate: two refusals go with two "expired" events, so a listener must
    // cope with hearing it more than once for the same load.
    EXPECT_FALSE(adapter->isReady());
    EXPECT_EQ(listener.events, (Events{"success", "expired", "expired"}));

    // A new load renews it; a shown and closed ad expires as well.
    adapter->sdkCallbackOnAdLoaded();
    adapter->sdkCallbackOnAdShow();
    adapter->sdkCallbackOnAdClosed();
    EXPECT_EQ(adapter->state, kAdapterClosed);
    // The age counts from the load, not from the show or the close, and the closed state does not
    // stop it.
    support::runFor(1200, 1);
    EXPECT_TRUE(adapter->isExpired());

    auto never = makeAdapter(AdType_Interstitial_Admob);
    // Without a load there is no moment to count from, so 1300 seconds do not make the adapter
    // expired.
    support::runFor(1300, 1);
    EXPECT_FALSE(never->isExpired()) << "never loaded";
}

TEST(AdAdapter, AVideoRunsItsCallbacksAndListenersThroughRewardAndClose) {
    auto adapter = makeAdapter(AdType_Video_Admob);
    ScriptedListener listener;
    Events calls;
    adapter->registOnAdShow([&] { calls.emplace_back("on show"); });
    adapter->registOnAdClosed([&] { calls.emplace_back("on closed"); });
    adapter->showVideo(&listener);
    // This second call adds the reward and close callbacks without displacing the listener given
    // just before; both are served below.
    adapter->showVideo([&] { calls.emplace_back("reward"); }, [&] { calls.emplace_back("closed"); });
    adapter->sdkCallbackOnAdShow();
    adapter->sdkCallbackOnAdVideoAdRewardGot();
    // The reward alone already puts the adapter in the closed state, before the SDK reports the
    // close. The callback from registOnAdClosed therefore runs twice for one video, and must
    // tolerate that.
    EXPECT_EQ(adapter->state, kAdapterClosed);
    adapter->sdkCallbackOnAdClosed();
    EXPECT_EQ(calls, (Events{"on show", "on closed", "reward", "on closed", "closed"}));
    EXPECT_EQ(listener.events, (Events{"video shown", "reward", "video closed"}));
    EXPECT_EQ(adapter->state, kAdapterClosed);
}

TEST(AdAdapter, KeyedRegistrationsKeepTheFirstAndMayChangeWhileTheyRun) {
    auto adapter = makeAdapter(AdType_Interstitial_Admob);
    Events calls;
    adapter->registOnAdLoaded("k", [&] { calls.emplace_back("a"); });
    adapter->registOnAdLoaded("k", [&] { calls.emplace_back("b"); });
    adapter->registOnAdLoaded("j", [&] {
        calls.emplace_back("j");
        // Removes "k" while the callbacks are being run. "j" sorts before "k", yet "a" is still
        // called in this round because the round works on a copy; the removal counts from the next
        // load.
        adapter->unregistOnAdLoaded("k");
    });
    adapter->sdkCallbackOnAdLoaded();
    EXPECT_EQ(calls, (Events{"j", "a"})) << "in key order, from a copy";
    adapter->unregistOnAdLoaded("j");
    adapter->unregistOnAdLoaded("absent");
    // Both keys are gone by now, so the count stays at the two calls of the first load. Removing a
    // key that was not there changed nothing.
    adapter->sdkCallbackOnAdLoaded();
    EXPECT_EQ(calls.size(), 2u);

    // Continue cancels the time-out and runs the failure callbacks, telling no listener.
    ScriptedListener listener;
    adapter->registOnAdLoadFailed("f", [&] { calls.emplace_back("failed"); });
    adapter->registOnRequestTimeout("t", [&] { calls.emplace_back("timed out"); });
    adapter->preload(&listener);
    adapter->sdkCallbackOnSdkAdContinue();
    support::runFor(46);
    EXPECT_EQ(calls.back(), "failed");
    EXPECT_TRUE(listener.events.empty());
    // The same registrations serve a second preload. This time nothing answers, so the time-out
    // callback runs, which shows that it was the continue that held it back before.
    adapter->preload(&listener);
    support::runFor(46);
    EXPECT_EQ(calls.back(), "timed out");
}

TEST(AdAdapter, ABannerIsReadyFromItsLoadUntilItIsShown) {
    auto adapter = makeAdapter(AdType_Banner_Admob);
    auto* banner = static_cast<AdAdapterBanner*>(adapter.get());
    banner->preload();
    EXPECT_EQ(banner->state, kAdapterLoading);
    support::runFor(50);
    EXPECT_EQ(banner->state, kAdapterLoading) << "a plain banner preload has no time-out";
    EXPECT_FALSE(banner->isReady());
    banner->sdkCallbackOnAdLoaded();
    // These steps change what a loaded banner is doing but not whether it is ready. They are
    // called through pointers to AdAdapter's methods, and the state name is printed if one of them
    // spoils it.
    for (auto step :
         {&AdAdapter::pauseBanner, &AdAdapter::visibleHide, &AdAdapter::visibleShow, &AdAdapter::resumeBanner}) {
        (banner->*step)();
        EXPECT_TRUE(banner->isReady()) << banner->getStateString();
    }
    banner->sdkCallbackOnAdShow();
    EXPECT_FALSE(banner->isReady());

    // Each block from here loads the banner again first, so the refusal that follows can only come
    // from the one step in between.
    banner->sdkCallbackOnAdLoaded();
    banner->state = kAdapterUnavailable;
    EXPECT_FALSE(banner->isReady());
    banner->sdkCallbackOnAdLoaded();
    banner->sdkCallbackChangeLoadedState2Failed();
    EXPECT_FALSE(banner->isReady());
    banner->sdkCallbackOnAdLoaded();
    banner->releaseRes();
    EXPECT_FALSE(banner->isReady());
    EXPECT_EQ(banner->state, kAdapterInited);
}

TEST(AdAdapter, WritesItsStepsIntoTheFlowLogOfItsShowType) {
    // The mode is switched on before the adapter takes its first step, so that the whole flow is
    // recorded. The logs are shared objects, one for each show type, not part of the adapter.
    AdFlowLogHandle::setFlowLogMode(true);
    auto adapter = makeAdapter(AdType_Banner_Admob);
    adapter->sdkCallbackOnAdStartLoading();
    adapter->sdkCallbackOnAdLoaded();
    adapter->pauseBanner();
    adapter->resumeBanner();
    adapter->sdkCallbackOnAdShow();
    adapter->sdkCallbackOnAdClosed();
    adapter->sdkCallbackChangeLoadedState2Failed();
    // The show's analytics event took the flow that led to it, up to the show itself.
    EXPECT_EQ(AdFlowLogHandle::share(BANNER)->getAdFlowInfo(true), std::vector<std::string>{"14_400_-1*6_400_-1"});
    // The banner's steps must not leak into the log of another show type.
    EXPECT_TRUE(AdFlowLogHandle::share(INTERSTITIAL)->getAdFlowInfo(false).empty());
}

}  // namespace
