#include "base/Clock.h"
#include "engine/core/UserDefault.h"
#include "host/Methods.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourcePlatformUtils.h"

namespace host {
namespace {

using adsource::kAdSourceJava;
namespace callNative = adsource::AdSourceCallNative;

constexpr const char* kServerDateKey = "ReturnServerLoginDate2";

/// 20261228 for that day, in UTC.
int dateNumber(long seconds) {
    const std::time_t time = seconds;
    std::tm parts{};
    gmtime_r(&time, &parts);
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

}  // namespace

/// As a desktop install would answer: nobody referred it, no social app is there to ask, and no broadcast ever comes.
void defineAttributionMethods(JavaTable& table, const DesktopOptions& options) {
    table.define(kAdSourceJava, "callGoogleReferrerApi", [] { answerLater([] { callNative::receiveGoogleReferrerApi(""); }); });
    table.define(kAdSourceJava, "callFacebookApi_engine", [] { answerLater([] { callNative::receiveFacebookApi("null"); }); });
    table.defineIgnored(kAdSourceJava, "requestGoogleReferrerBroadcast");
    table.defineIgnored(kAdSourceJava, "callFacebookContentProvider");
    table.defineIgnored(kAdSourceJava, "sendUserRetain");
    // There is no date server to ask, so the clock's date is the login date.
    table.define(kAdSourceJava, "requestServerDate", [] {
        java::kPlatform.call("setLongForKey", std::string(kServerDateKey), dateNumber(base::WallClock::nowSeconds()));
    });
    if (!options.advertisingId.empty()) {
        auto* settings = engine::UserDefault::getInstance();
        for (const char* key : {"adsource_idfa", "adsource_idfa_real"}) settings->setStringForKey(key, options.advertisingId);
    }
}

}  // namespace host
