#include "tarvenn_sdk/TarVennClass/AdSource/AdSourcePlatformUtils.h"

#include <cmath>

#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"

namespace adsource {
namespace {

void onMainThread(std::function<void(AdSourceUtils&)> task) {
    engine::Scheduler::getInstance()->post([task = std::move(task)] { task(*AdSourceUtils::getInstance()); });
}

}  // namespace

void AdSourcePlatformUtils::callFacebookApi() {
    kAdSourceJava.call("callFacebookApi_engine");
}
void AdSourcePlatformUtils::callGoogleReferrerApi() {
    kAdSourceJava.call("callGoogleReferrerApi");
}
void AdSourcePlatformUtils::requestGoogleReferrerBroadcast() {
    kAdSourceJava.call("requestGoogleReferrerBroadcast");
}
void AdSourcePlatformUtils::callFacebookContentProvider() {
    kAdSourceJava.call("callFacebookContentProvider");
}
void AdSourcePlatformUtils::sendUserRetain() {
    kAdSourceJava.call("sendUserRetain");
}
void AdSourcePlatformUtils::requestServerDate() {
    kAdSourceJava.call("requestServerDate");
}

namespace AdSourceCallNative {

void receiveGoogleReferrerApi(const std::string& referrer) {
    onMainThread([referrer](AdSourceUtils& utils) { utils.platformCallback_onGoogleReferrerApiGot(referrer); });
}

void receiveGoogleReferrerBroadcast(const std::string& referrer) {
    onMainThread([referrer](AdSourceUtils& utils) { utils.platformCallback_onGoogleReferrerBroadcastGot(referrer); });
}

void receiveFacebookApi(const std::string& text) {
    onMainThread([text](AdSourceUtils& utils) { utils.platformCallback_onFacebookApiGot(text); });
}

void receiveFacebookContentProvider(const std::string& campaignId, const std::string& subChannelFrom) {
    onMainThread([campaignId, subChannelFrom](AdSourceUtils& utils) {
        utils.platformCallback_onFacebookContentProvider(campaignId, subChannelFrom);
    });
}

void nativeCallS2S() {
    onMainThread([](AdSourceUtils& utils) { utils.callS2SApi(); });
}

void nativeSendLog() {
    onMainThread([](AdSourceUtils& utils) { utils.sendLogs(); });
}

void receiveAdjustAdSource(const std::string& channel, const std::string& subChannelFrom,
                           const std::string& subChannelCreative, double price) {
    // The singleton and the settings store belong to the main thread, so even getting it waits for the post. Posted
    // once, like the other answers, so that all of them are taken in the order in which they came.
    // A price that is no number, or that no float holds, is read as a price text that is no number or too large.
    const float narrowed = std::isfinite(price) ? base::narrowToFloat(price) : 0;
    onMainThread([=](AdSourceUtils& utils) {
        utils.receiveAdjustSource(channel, subChannelFrom, subChannelCreative, narrowed);
    });
}

}  // namespace AdSourceCallNative
}  // namespace adsource
