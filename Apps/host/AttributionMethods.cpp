#include "base/Clock.h"
#include "engine/core/UserDefault.h"
#include "host/Methods.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourcePlatformUtils.h"

namespace host {
namespace {

using adsource::kAdSourceJava;
namespace callNative = adsource::AdSourceCallNative;

constexpr const char* kServerDateKey = "ReturnServerLoginDate2";

}  // namespace

/// As a desktop install would answer: nobody referred it, no social app is there to ask, and no broadcast ever comes.
void defineAttributionMethods(JavaTable& table, const DesktopOptions& options) {
    table.define(kAdSourceJava, "callGoogleReferrerApi",
                 [] { answerLater([] { callNative::receiveGoogleReferrerApi(""); }); });
    table.define(kAdSourceJava, "callFacebookApi_engine",
                 [] { answerLater([] { callNative::receiveFacebookApi("null"); }); });
    table.defineIgnored(kAdSourceJava, "requestGoogleReferrerBroadcast");
    table.defineIgnored(kAdSourceJava, "callFacebookContentProvider");
    table.defineIgnored(kAdSourceJava, "sendUserRetain");
    // There is no date server to ask, so the clock gives the login time, in the seconds that the retention gateway's
    // own answer is kept in.
    table.define(kAdSourceJava, "requestServerDate", [] {
        java::kPlatform.call("setLongForKey", std::string(kServerDateKey),
                             base::toStoredSeconds(base::WallClock::nowSeconds()));
    });
    if (!options.advertisingId.empty()) {
        auto* settings = engine::UserDefault::getInstance();
        for (const char* key : {"adsource_idfa", "adsource_idfa_real"})
            settings->setStringForKey(key, options.advertisingId);
    }
}

}  // namespace host
