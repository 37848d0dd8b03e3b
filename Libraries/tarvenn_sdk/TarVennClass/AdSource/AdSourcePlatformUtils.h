#pragma once

#include <string>

#include "java/Class.h"

namespace adsource {

/// The app's attribution class: the store's install referrer, the social network's referrer and content provider,
/// and the server date.
inline constexpr java::Class kAdSourceJava{"com/facebook/appevents/b/AdSourceUtils"};

/// Calls into the attribution class. Each asks for an answer that may come later through `AdSourceCallNative`, or
/// never. Main thread.
class AdSourcePlatformUtils {
public:
    static void callFacebookApi();
    static void callGoogleReferrerApi();
    static void requestGoogleReferrerBroadcast();
    static void callFacebookContentProvider();
    static void sendUserRetain();
    /// The date arrives in the platform's key-value store, where the log upload looks for it next time.
    static void requestServerDate();
};

/// The attribution class's callbacks. Any thread: each copies its arguments and goes on on the main thread.
namespace AdSourceCallNative {
void receiveGoogleReferrerApi(const std::string& referrer);
void receiveGoogleReferrerBroadcast(const std::string& referrer);
void receiveFacebookApi(const std::string& text);
void receiveFacebookContentProvider(const std::string& campaignId, const std::string& subChannelFrom);
void nativeCallS2S();
void nativeSendLog();
void receiveAdjustAdSource(const std::string& channel, const std::string& subChannelFrom,
                           const std::string& subChannelCreative, double price);
}  // namespace AdSourceCallNative

}  // namespace adsource
