/*
 * Each notice becomes a map of named values marked by "id" and goes to `_addOneLog`, whose body in
 * the class is empty, so what outlasts a call is in UserDefault: the registered flag, the last log
 * index and the last country. The country and registration paths read their stored value first to
 * skip a repeat, and write it only after handing the record over. The index, time and post helpers
 * stand apart from the notices and can be called in any order.
 */
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthLogSender.h"

#include <climits>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace ad {
namespace {

// These names find values saved by earlier launches: changing one makes the install look
// unregistered, restarts the indexes at 1 or records the country again.
constexpr const char* kRegisteredKey = "adwls_w10";
constexpr const char* kLogIndexKey = "adwls_w11";
constexpr const char* kCountryKey = "adwls_w12";
/// Past this the next index is 0 again, so the last one handed out is this plus 1.
constexpr int kWrapAbove = INT_MAX - 3;
constexpr int kSdkVersion = 4;
constexpr int kHttpOk = 200;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

}  // namespace

AdWorthLogSender* AdWorthLogSender::getInstance() {
    static auto* instance = new AdWorthLogSender;
    return instance;
}

void AdWorthLogSender::onAdWorthCountryGot(const std::string& country) {
    const std::string last = settings().getStringForKey(kCountryKey);
    // "US", "US", "DE" gives two records. An empty country is never skipped, and storing it makes
    // the next country count as new.
    if (!last.empty() && last == country) return;
    _addOneLog({{"id", kCountry}, {"country", country}});
    settings().setStringForKey(kCountryKey, country);
}

void AdWorthLogSender::onAdSourceGot(const std::string& api, const std::string& channel,
                                     const std::string& subChannelFrom, const std::string& subChannelCreative,
                                     const std::string& country, float price, const std::string& info) {
    _addOneLog({{"id", kAdSource},
                {"api", api},
                {"channel", channel},
                {"sub_channel_from", subChannelFrom},
                {"sub_channel_creative", subChannelCreative},
                {"country", country},
                {"price", static_cast<double>(price)},
                {"info", info}});
}

void AdWorthLogSender::onGotIPAndServerTime(const std::string& ip, int64_t /*serverTime*/) {
    _addOneLog({{"id", kIp}, {"ip", ip}});
}

AdWorthLogSender::Record AdWorthLogSender::adLoadFailedRecord(const std::string& adId, bool flag,
                                                              const std::string& errMsg) {
    // Result 1 belongs to `adLoadedRecord`; here 2 comes without "err_msg" and 3 with it.
    Record record{{"id", kAdLoad}, {"ad_id", adId}, {"result", flag ? 2 : 3}};
    if (!flag) record.emplace("err_msg", errMsg);
    return record;
}

void AdWorthLogSender::_registUser() {
    if (settings().getBoolForKey(kRegisteredKey, false)) return;
    auto* file = TarvennFile::getInstance();
    _addOneLog({{"id", kRegistration},
                {"first_ver", file->getFirstVersionCode()},
                {"first_login_time", file->getFirstLaunchSec()},
                {"sdk_ver", kSdkVersion}});
    settings().setBoolForKey(kRegisteredKey, true);
}

int AdWorthLogSender::_logIndex() {
    // No index handed out is below zero: one that the store holds there is damage, and the indexes start again.
    const int last = base::storedCount(settings().getIntegerForKey(kLogIndexKey, 0), "the ad-worth log indexes");
    // Testing before adding keeps `last + 1` from overflowing: 2147483644 still gives 2147483645,
    // which then gives 0, as would a stored INT_MAX.
    const int index = last > kWrapAbove ? 0 : last + 1;
    settings().setIntegerForKey(kLogIndexKey, index);
    return index;
}

std::string AdWorthLogSender::_localTime() {
    const std::tm time = base::WallClock::local();
    char text[64];
    // The braces build the string from the buffer and the length `strftime` returns, so a result
    // of 0 gives an empty string and the unset buffer is not read.
    return {text, std::strftime(text, sizeof text, "%Y-%m-%d %X", &time)};
}

void AdWorthLogSender::_postDataToServer(const std::string& url, const std::string& body,
                                         std::function<void()> onSuccess, std::function<void()> onFailure) {
    engine::HttpRequest request{.method = engine::HttpRequest::Method::Post, .url = url, .body = body};
    // The handlers move into the callback because the reply can come after this call has returned.
    engine::HttpClient::getInstance()->send(
        std::move(request), [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const auto& response) {
            // The body is compared whole, so a 200 with "ok" and a line break counts as a failure.
            const bool accepted = response.succeeded && response.status == kHttpOk && response.body == "ok";
            const auto& handler = accepted ? onSuccess : onFailure;
            if (handler) handler();
        });
}

}  // namespace ad
