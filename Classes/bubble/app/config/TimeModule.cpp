#include "bubble/app/config/TimeModule.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "bubble_sdk/Utils/CoreFunc_Timing.h"
#include "engine/core/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"

namespace {

constexpr char kSaveFile[] = "file_for_timemodule.dat";

// In seconds.
constexpr int kClockJump = 180;
constexpr float kRequestInterval = 360;
constexpr float kUrgentRequestDelay = 3;
constexpr float kRetryDelay = 5;

constexpr int kRetries = 3;
constexpr int kHttpOk = 200;

/// The last second of the year 9999, the furthest that a date of the calendar reaches. A server time is kept within
/// 1970 and this, so that the distance from the device clock and the time it gives stay well inside 64 bits.
constexpr int64_t kLatestTime = 253'402'300'799;

/// The time within what a clock can show, with a line naming `what` when it was not.
int64_t withinCalendar(int64_t time, const char* what) {
    const int64_t bounded = std::clamp<int64_t>(time, 0, kLatestTime);
    if (bounded != time) base::logWarning("{} {} lies outside 1970 to 9999, and is read as {}", what, time, bounded);
    return bounded;
}

/// Empty while the gateway has no address, so that the game runs on device time.
std::string timeUrl() {
    const std::string gateway = TarvennAppConfig::getInstance()->getServiceAddress("retention");
    return gateway.empty() ? gateway : gateway + "/remain/www/wwwroot/gateway.php?act=302&data=1&test=1";
}

}  // namespace

TimeModule* TimeModule::getInstance() {
    static auto* instance = new TimeModule;
    return instance;
}

TimeModule::TimeModule()
    : _serverTime(getLocalTime()),
      _serverTimeTakenAt(_serverTime),
      _savedState(std::make_unique<ProtoCommon::TimeModuleData>()) {
    CoreFunc::protobufLoad(kSaveFile, _savedState.get());
    // Only times that a server gave are stored, so one outside the calendar is damage.
    _savedState->set_maxservertime(withinCalendar(_savedState->maxservertime(), "The largest server time stored,"));
}

void TimeModule::timeTick(float dt) {
    const int64_t now = getLocalTime();
    if (std::abs(now - _lastTickTime) >= kClockJump) requestServerTimeimmediately(true);
    _lastTickTime = now;

    _countdown -= dt;
    if (_countdown > 0) return;
    _countdown = kRequestInterval;
    getTimeFromServer(kRetries, [this](long time) { onServerTime(time); });
}

void TimeModule::requestServerTimeimmediately(bool resetStatus) {
    _countdown = std::min(_countdown, kUrgentRequestDelay);
    if (resetStatus) _setServerTimeOK(false);
}

void TimeModule::getTimeFromServer(int tries, std::function<void(long)> onTime) {
    engine::HttpRequest request;
    request.url = timeUrl();
    engine::HttpClient::getInstance()->send(request, [this, tries, onTime](const engine::HttpResponse& response) {
        const bool answered = response.succeeded && response.status == kHttpOk;
        const base::Json answer = base::Json::parse(response.body);
        if (answered && answer["status"] == base::Json(1)) {
            onTime(answer["data"].asInt64());
        } else if (tries > 0) {
            base::logInfo("{}", answered ? "sendHttp_url:网络发送失败(自己协议通信数据格式错误)重发"
                                         : "sendHttp_url:网络发送失败(基本http通信不成功)重发");
            CoreFunc::delaySchedule([this, tries, onTime](float) { getTimeFromServer(tries - 1, onTime); }, this,
                                    kRetryDelay);
        }
    });
}

void TimeModule::onServerTime(long answer) {
    const int64_t time = withinCalendar(answer, "The server's time,");
    if (time > _savedState->maxservertime()) {
        _savedState->set_maxservertime(time);
        CoreFunc::protobufSave(kSaveFile, _savedState.get());
        _serverTime = time;
    } else {
        _serverTime = std::max(_serverTime, _savedState->maxservertime());
    }
    _serverTimeTakenAt = getLocalTime();
    _setServerTimeOK(true);
}

void TimeModule::_setServerTimeOK(bool ok) {
    _serverTimeOK = ok;
    engine::EventDispatcher::getInstance()->dispatch(kStatusChangedEvent);
}

bool TimeModule::isDebugMode() const {
    return _savedState->debugmode();
}

void TimeModule::setDebugMode(bool on) {
    _savedState->set_debugmode(on);
    CoreFunc::protobufSave(kSaveFile, _savedState.get());
}

int64_t TimeModule::getServerTime(Date* date) const {
    const int64_t time = getLocalTime() + (isDebugMode() ? 0 : _serverTime - _serverTimeTakenAt);
    getTimeDate(time, date);
    return time;
}

int64_t TimeModule::getLocalTime(Date* date) {
    const int64_t time = base::WallClock::nowSeconds();
    getTimeDate(time, date);
    return time;
}

void TimeModule::getTimeDate(const int64_t& time, Date* date) {
    if (!date) return;
    const std::tm local = base::WallClock::local(time);
    *date = {.year = local.tm_year + 1900,
             .month = local.tm_mon + 1,
             .day = local.tm_mday,
             .hour = local.tm_hour,
             .minute = local.tm_min,
             .second = local.tm_sec,
             .weekday = local.tm_wday};
}

void TimeModule::formatTime(long secs, int& h, int& m, int& s) {
    secs = std::max(secs, 0L);
    // The minutes and seconds are below 60; only the hours of a span of decades are beyond an int, and stop at its end.
    h = base::saturate<int>(secs / kHour);
    m = static_cast<int>(secs % kHour / kMinute);
    s = static_cast<int>(secs % kMinute);
}

void TimeModule::formatTime(long secs, int& d, int& h, int& m, int& s) {
    d = base::saturate<int>(secs / kDay);
    formatTime(secs % kDay, h, m, s);
}
