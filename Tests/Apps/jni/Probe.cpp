// The native half of BridgeCheck.java: makes requests as the game would, and notes the answers as lines of text.

#include <fmt/ranges.h>

#include <thread>

#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "java/Class.h"
#include "java/JniConvert.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceData.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourcePlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AppLovinPoolConfig.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/core/VuzGoogleRemoteConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

// Guards notes, which callWithEveryType fills from a thread of its own while the other functions
// run on their callers' threads.
std::mutex notesMutex;
// The lines noted since takeNotes last emptied the list, oldest first.
java::Strings notes;

// Joins the arguments with single spaces into one line, so note("permission", true) adds
// "permission true". The text is built under the lock, so an argument must not itself call note.
template <class... Args>
void note(const Args&... args) {
    const std::lock_guard lock(notesMutex);
    notes.push_back(fmt::format("{}", fmt::join(std::tie(args...), " ")));
}

// Turns data into a list, which note writes byte by byte. Zeros and bytes that are not text thus
// stay visible in the line.
java::Bytes bytesOf(const std::string& data) {
    return {data.begin(), data.end()};
}

// Notes the text of each house ad callback that the SDK makes.
struct Delegate : TarvennDelegate {
    void tarvennInterstitialAdCallback(std::string text) override { note("house ad", text); }
};

// Sends each kind of value across to Java and notes what comes back. The texts are chosen to be
// hard to convert between UTF-8 and Java's UTF-16.
void callWithEveryType() {
    using P = TarvennPlatform;
    // The emoji takes two UTF-16 units, the explicit length of 7 keeps the zero and the "off"
    // behind it, and \xFF is not valid UTF-8.
    P::getInstance()->showDialog("泡泡😀", std::string("cut\0off", 7), {"是", "bad \xFF"}, {});
    // 1L << 40 does not fit in 32 bits, so a long cut short on the way would show. The data holds
    // a zero and a byte that is not text, and must travel as bytes.
    P::getInstance()->saveSnapshot(true, "n", "d", 1L << 40, std::string("a\0\xFF", 3), 2, 3, {});
    P::scheduleNotification("id", "t", "b", 3600, 0, {{"键", "🎈"}});
    // 1.5 and 2.25 have exact binary forms, so they can be compared as printed. The array goes
    // both ways, as argument and as result.
    note("echo", java::kPlatform.call<double>("echo", true, -7, 1.5f, 2.25),
         java::kPlatform.call<java::Ints>("reverse", java::Ints{1, 2}));
    note("results", P::getDeviceName(), P::getLongForKey("k", 7), P::getLongForKey("k"), P::isNetworkAvailable());
    // The size is noted in place of the text, since an empty text would leave nothing to see in
    // the line.
    note("null, absent, thrown:", P::getStringForKey("k").size(), P::getIntForKey("k", 7), P::getAppVersion());
}

}  // namespace

extern "C" {

// The thread is joined, so the notes made by the calls themselves are complete when this returns.
JNIEXPORT void Java_BridgeCheck_callJava(JNIEnv*, jclass) {
    // On a thread that the virtual machine does not know.
    std::thread(callWithEveryType).join();
}

// Comes before the other requests: it sets the content folder and the headless director, then
// starts the SDK and registers the listeners. Nothing here removes them again.
JNIEXPORT void Java_BridgeCheck_start(JNIEnv* env, jclass, jstring content) {
    engine::FileUtils::getInstance()->setContentFolder(java::jni::toString(env, content));
    engine::Director::getInstance()->setHeadless({640, 1136});
    // Static, because the SDK is given its address and may call it after this function has
    // returned.
    static Delegate delegate;
    TarvennSdk::getInstance()->init(&delegate, 1, 1);
    engine::EventDispatcher::getInstance()->addListener(
        "消息", [](auto& event) { note("message", *static_cast<std::string*>(event.userData)); });
    vuzgoogle::VuzGoogleRemoteConfig::getInstance()->registeFetchCallBack([] { note("fetched"); });
    TarvennPlatform::getInstance()->setNotificationClickedCallback([](const auto& id, const auto& extras) {
        // Only the last of the extras is noted, and "-" stands for none, as there is no last
        // element to read in an empty collection.
        note("clicked", id, extras.size(), extras.empty() ? "-" : extras.rbegin()->second);
    });
}

// Puts a handler in each slot without making the request that would normally fill it, so that
// answers sent from Java have somewhere to arrive.
JNIEXPORT void Java_BridgeCheck_awaitAnswers(JNIEnv*, jclass) {
    auto& waiting = TarvennPlatform::getInstance()->handlers();
    waiting.dialog.store([](int button) { note("button", button); });
    waiting.saveSnapshot.store([](const auto& r) {
        note("saved", r.success, r.message, r.code, r.hasConflict, bytesOf(r.data), r.description, r.modifiedTime,
             r.playedTime, r.progress);
    });
    waiting.loadSnapshot.store([](const auto& r) {
        note("loaded", r.success, r.message, r.name, r.description, r.playedTime, r.progress, bytesOf(r.data));
    });
    waiting.gameServiceLogin.store([](const auto& r) { note("login", r.isLoggedIn, r.message); });
    waiting.notificationPermission.store([](bool granted) { note("permission", granted); });
    // Takes the answer's fields whatever their number and types, and notes them in order.
    waiting.notificationQuery.store([](const auto&... fields) { note("query", fields...); });
    waiting.allNotifications.store([](const auto& all) {
        // The list's length and its last entry are noted; "-" takes the entry's place when the
        // list is empty, where back() would be undefined.
        note("all", all.size(), all.empty() ? "-" : fmt::format("{}", fmt::join(all.back(), " ")));
    });
}

// Creates an ad unit and a bidder under known ids and notes each of their events, so that events
// sent from Java for those ids can be followed to their callbacks.
JNIEXPORT void Java_BridgeCheck_prepareAds(JNIEnv*, jclass) {
    ad::AdAdapter* unit = ad::AdAdapterFactory::getInstance()->getOrCreateAdapter(ad::INTERSTITIAL, "unit-1", "admob");
    unit->registOnAdStartLoad("probe", [] { note("start unit-1"); });
    unit->registOnAdLoaded("probe", [] { note("loaded unit-1"); });
    unit->registOnAdLoadFailed("probe", [] { note("failed unit-1"); });
    unit->registOnAdShow([] { note("shown unit-1"); });
    unit->registOnAdClicked([] { note("clicked unit-1"); });
    unit->registOnAdClosed([] { note("closed unit-1"); });
    // The order differs from the adapter's above: here the network's name comes before the id.
    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::INTERSTITIAL, "pangle", "bid-1");
    // The price is read from the bidder when the answer comes, not when it is asked for, so the
    // bidder must still exist then.
    bidder->requestPrice([bidder] { note("price bid-1", bidder->convertedPrice); });
    for (const char* id : {"max-1", "max-2"}) ad::AppLovinPoolConfig::getInstance()->addAppLovinPoolAdId(id);
}

// Makes each channel's request once and notes nothing; noteSources reads the outcome later.
JNIEXPORT void Java_BridgeCheck_askEveryChannel(JNIEnv*, jclass) {
    using Calls = adsource::AdSourcePlatformUtils;
    Calls::callFacebookApi();
    Calls::callGoogleReferrerApi();
    Calls::requestGoogleReferrerBroadcast();
    Calls::callFacebookContentProvider();
    Calls::sendUserRetain();
    Calls::requestServerDate();
}

// Call it once the channels have answered. The sources are used without a check for null, so each
// one read here must exist.
JNIEXPORT void Java_BridgeCheck_noteSources(JNIEnv*, jclass) {
    using namespace adsource;
    auto* data = AdSourceData::getInstance();
    note("broadcast", data->getSource(FROM_GOOGLE_REFERRER_BROADCAST)->channel);
    // The last referrer answer was null, which arrives as an empty text.
    note("referrer", data->getSource(FROM_GOOGLE_REFERRER_API)->channel);
    // This channel is asked only whether its request has finished, not what it found.
    note("social asked", data->isSourceRequestFinished(FROM_FACEBOOK_API));
    const AdSource* provider = data->getSource(FROM_FACEBOOK_CONTENT_PROVIDER);
    note("provider", provider->channel, provider->campaignId, provider->subChannelFrom);
    const AdSource* adjust = data->getSource(FROM_ADJUST);
    note("adjust", adjust->channel, adjust->subChannelFrom, adjust->subChannelCreative,
         static_cast<double>(adjust->price));
    note("best", data->getMaxPrioritySource()->fromType);
}

// Runs one scheduler update with no time passing, so work waiting for the next update gets its
// turn without moving timers forward.
JNIEXPORT void Java_BridgeCheck_step(JNIEnv*, jclass) {
    engine::Scheduler::getInstance()->update(0);
}

// Hands over the notes and leaves the list empty, all under the lock, so each note is given out
// once and none added meanwhile is lost.
JNIEXPORT jobjectArray Java_BridgeCheck_takeNotes(JNIEnv* env, jclass) {
    const std::lock_guard lock(notesMutex);
    return java::jni::createJavaStringArray(env, std::exchange(notes, {}));
}

}  // extern "C"
