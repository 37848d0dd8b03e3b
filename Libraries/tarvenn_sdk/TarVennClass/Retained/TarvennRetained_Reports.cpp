// The reporting side of the retention store: the server time, the retention report and the daily report.
#include <fmt/format.h>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine_ext/util/UrlEncodeHelper.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Retained/TarvennRetained.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/net/ServerSendController.h"
#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

constexpr long kSecondsPerDay = 86400;
/// A return within this many seconds of the last exit is the same visit.
constexpr int64_t kSameVisitSeconds = 120;
constexpr int kRetryDelaySec = 5;
constexpr int kServerTimeRetryDelaySec = 3;
constexpr int kReservedItems = 11;

constexpr const char* kSendDayKey = "ReturnIntervalSendDay2";
constexpr const char* kServerLoginDateKey = "ReturnServerLoginDate2";
constexpr const char* kLastLoginDayKey = "ReturnLastLoginDay";
constexpr const char* kExitGameKey = "ReturnExitGameSec";

int64_t now() {
    return base::WallClock::nowSeconds();
}

// Acceptance needs a status that is the number 1; the text "1" does not pass.
bool isAccepted(const std::string& reply) {
    const base::Json answer = base::Json::parse(reply);
    const base::Json& status = answer["status"];
    return status.isNumber() && status.asDouble() == 1;
}

// The values in "i" carry no names, so each is known by its place alone and the order in which the
// callers append them must stay as it is.
std::string reportText(base::Json::Array items) {
    return base::Json(base::Json::Object{{"i", std::move(items)}, {"p", TarvennPlatform::getPackageName()}}).dump();
}

}  // namespace

int TarvennRetained::_f2i_1000(float value) {
    // The total paid is stored: one beyond an int's thousandths, or no number, stops at an end or reads as 0.
    return base::truncate(value * 1000.0f);
}

void TarvennRetained::applicationOnResume() {
    if (isIntervalSendDayFinished()) {
        if (_hasServerLoginDate()) {
            sendRequest(true);
        } else {
            saveTimeForServer();
        }
    }
    enterGame();
}

void TarvennRetained::applicationOnPause() {
    exitGame();
    if (isIntervalSendDayFinished()) sendRequest(true);
}

void TarvennRetained::enterGame() {
    _enterGameTime = now();
    const int day = base::saturate<int>(_enterGameTime / kSecondsPerDay);
    // 0 stands for no login day yet, so there is no earlier day to report. In the other branch
    // _lastLoginDay stays as it is until the daily report is accepted, so an entry after a failed
    // report sends it again.
    if (_lastLoginDay == 0) {
        setLastLoginDay(day);
    } else if (_lastLoginDay != day) {
        sendEverydayRequest();
    }
    // With the last exit at 1000, an entry at 1120 continues the visit, and one at 1121 counts as
    // a new login.
    if (_enterGameTime - _exitGameTime > kSameVisitSeconds) addLoginNumForDay(day);
}

void TarvennRetained::exitGame() {
    _exitGameTime = now();
    // The store keeps 32 bits, wrapped from 2038 on as the platform narrows them.
    setLongForKey(kExitGameKey, base::toStoredSeconds(_exitGameTime));
    const int64_t stay = _exitGameTime - _enterGameTime;
    // A stay of zero or less, as after the clock was set back, is dropped, and so is one of a day
    // or more. The upper bound also catches an _enterGameTime that is still 0, where the
    // difference is the whole time since 1970. A stay from 23:50 to 00:10 UTC books all its 1200
    // seconds to the second day.
    if (stay >= 1 && stay < kSecondsPerDay) {
        addUseSecForDay(base::saturate<int>(_exitGameTime / kSecondsPerDay), static_cast<int>(stay));
    }
}

// True means that a report is due. With 20000 as the stored day, it turns true on day 20001.
bool TarvennRetained::isIntervalSendDayFinished() {
    return getSendDay() < today();
}

void TarvennRetained::handSendRequest() {
    if (isIntervalSendDayFinished()) sendRequest(true);
}

int TarvennRetained::getSendDay() {
    // -1 means not read yet. A store without the key gives day 0, which lies before today, so a
    // report is due.
    if (_sendDay == -1) _sendDay = static_cast<int32_t>(getLongForKey(kSendDayKey, 0));
    return _sendDay;
}

void TarvennRetained::setSendDay() {
    _sendDay = today();
    setLongForKey(kSendDayKey, _sendDay);
}

long TarvennRetained::getServerLoginDate() {
    // 0 stands for no server time, so the store is read again at each call until there is one.
    // Code that uses the _serverLoginDate member directly relies on this load having run.
    if (_serverLoginDate == 0) {
        _serverLoginDate = base::fromStoredSeconds(static_cast<int32_t>(getLongForKey(kServerLoginDateKey, 0)));
    }
    return static_cast<long>(_serverLoginDate);
}

void TarvennRetained::putServerLoginDate(long value) {
    _serverLoginDate = value;
    setLongForKey(kServerLoginDateKey, base::toStoredSeconds(value));
}

bool TarvennRetained::_hasServerLoginDate() {
    return getServerLoginDate() != 0;
}

// Gives 0 on the first login day itself, while no first day is known, and when the clock stands
// before that day.
int TarvennRetained::getCurIntervalLoginDay() const {
    const int days = today() - _clientLoginDay;
    return _clientLoginDay != 0 && days > 0 ? days : 0;
}

void TarvennRetained::setLastLoginDay(int day) {
    _lastLoginDay = day;
    setLongForKey(kLastLoginDayKey, day);
}

void TarvennRetained::saveTimeForServer() {
    // The flag stays up until the reply's handler is done, so a call in between returns without a
    // second request.
    if (std::exchange(_isSavingTimeForServer, true)) return;
    TarvennNet::getInstance()->sendHttp(
        NET_ACT_SERVER_TIME, "",
        [this](const std::string& reply) {
            const base::Json answer = base::Json::parse(reply);
            const base::Json& time = answer["data"];
            int64_t seconds = time.isNumber() ? time.asInt64() : 0;
            // The time is stored in 32 bits, wrapped from 2038 on: one that they do not bring back, being too far from
            // the clock, would come back as another time at the next launch. One before 1970 is no time of a server
            // either, and would be sent in every report.
            if (seconds < 0 || base::fromStoredSeconds(base::toStoredSeconds(seconds)) != seconds) {
                base::logWarning(
                    "The server time reply's data {} lies before 1970 or does not fit the stored time "
                    "and is refused",
                    time.dump());
                seconds = 0;
            }
            putServerLoginDate(seconds);
            // This must come before the flag is lowered. After a refused time the date is 0, so
            // sendRequest calls saveTimeForServer again, and the raised flag ends that call at
            // once instead of starting an endless chain of requests.
            sendRequest(true);
            _isSavingTimeForServer = false;
        },
        1, kServerTimeRetryDelaySec);
}

// Appends the values of the retention report in their fixed order. It reads _serverLoginDate
// directly, so sendRequest loads it first. `deviceId` hands back the identifier that was put in,
// or an empty one, so that the reply's handler knows whether this report carried it.
base::Json::Array TarvennRetained::_reportItems(bool markToday, std::string& deviceId) {
    base::Json::Array items{TarvennFile::getInstance()->getRandomUUID(), static_cast<double>(_serverLoginDate)};
    if (markToday) {
        createReturnArray();
    } else {
        const int days = getCurIntervalLoginDay();
        // The bitmap words in use: 0 to 32 days need one, 33 days need (33 - 1) / 32 + 1 = 2, and
        // beyond 320 days the count stays at 10, the size of the array.
        const int words = std::min(days > 0 ? (days - 1) / 32 + 1 : 1, kReturnWords);
        bool empty = true;
        for (int i = 0; i < words; ++i) empty = empty && _returnArray[i] == 0;
        if (empty) initReturnArray();
    }
    for (const int32_t word : _returnArray) items.emplace_back(word);
    items.emplace_back(_firstVersionCode);
    items.emplace_back(TarvennPlatform::getAppVersion());
    const bool describeDevice = _sendDeviceInfoFinished == 0;
    std::string country = TarvennPlatform::getCountryCode();
    if (country.empty()) country = TarvennPlatform::getDeviceCountryCode();
    for (const std::string& text :
         {TarvennPlatform::getDeviceName(), TarvennPlatform::getDeviceResolution(),
          TarvennTool::getCurrentLanguageCode(), country, TarvennPlatform::getAndroidVersion()}) {
        // An empty text still takes its place, so that the items after it do not shift.
        items.emplace_back(describeDevice ? text : std::string());
    }
    const auto* source = adsource::AdSourceUtils::getInstance();
    items.emplace_back(source->getCurrentChannel());
    // An identifier once delivered is not sent again.
    deviceId = isSendGoogleIdFinished() ? "" : TarvennFile::getInstance()->getDeviceId();
    items.emplace_back(deviceId);
    for (const std::string& text :
         {source->getCurrentSubChannelFrom(), source->getCurrentSubChannelCreative(), source->getCurrentCountry()}) {
        items.emplace_back(text);
    }
    items.emplace_back(static_cast<double>(source->getCurrentPrice()));
    items.emplace_back(ad::AdWorthUtils::getInstance()->getCountry());
    for (int i = 0; i < kReservedItems; ++i) items.emplace_back(0);
    for (const int figure : ad::AdWorthStatistic::getInstance()->reportFigures()) items.emplace_back(figure);
    auto* user = gtuser2::GTUser::getInstance();
    TarvennFile* file = TarvennFile::getInstance();
    for (const int value :
         {user->getUserTotalUseCount(), user->getUserTotalUseDays(), _f2i_1000(user->getUserTotalPaySum()),
          user->getUserTotalPayCount(), user->getUserTotalCostGems(), user->getUserTotalGotGems(), file->gLSN(),
          file->gLFN(), file->gASSN(), file->getTotalInterstitialAdClickNum(), _totalMemory,
          file->getGameTotalTimeSec(), file->getMaxLevel(), file->getTotalAdShowNum(), _group1_10}) {
        items.emplace_back(value);
    }
    return items;
}

void TarvennRetained::sendRequest(bool markToday) {
    if (!ServerSendController::getInstance()->isSendCheckOk(ServerSendController::RETENTION)) return;
    // The report carries the server time and cannot go without it. The time's reply calls this
    // method again with `markToday` set, whatever was passed here.
    if (!_hasServerLoginDate()) {
        saveTimeForServer();
        return;
    }
    std::string deviceId;
    const std::string text = reportText(_reportItems(markToday, deviceId));
    const std::string body = "act=304&data=[" + UrlEncodeHelper::url_encode(text) + "]&test=1";
    TarvennNet::getInstance()->post(
        NET_ACT_RETENTION, body,
        [this, markToday, deviceId](const std::string& reply) {
            if (!isAccepted(reply)) return;
            if (!isSendDeviceInfoFinished()) setSendDeviceInfoFinished();
            // A report without an identifier leaves the mark open, so that a later one can still
            // deliver it.
            if (!isSendGoogleIdFinished() && !deviceId.empty()) setSendGoogleIdFinished();
            if (markToday) setSendDay();
            ServerSendController::getInstance()->onSendSuccess(ServerSendController::RETENTION);
        },
        _reportRetryCount, kRetryDelaySec);
}

void TarvennRetained::sendEverydayRequest() {
    const int day = today();
    if (!_hasServerLoginDate()) return;
    // The server's time is outside input: near the last second that fits, the stamp stays at that second.
    const int64_t loginDate =
        base::addSaturated<int64_t>(_serverLoginDate, (int64_t{_lastLoginDay} - _clientLoginDay) * kSecondsPerDay);
    const base::Json::Array items{
        day,        static_cast<double>(loginDate), getUseSecForDay(_lastLoginDay), getLoginNumForDay(_lastLoginDay),
        _group1_10,
    };
    TarvennNet::getInstance()->sendHttp(
        NET_ACT_RETENTION_DAILY, reportText(items) + "]&test=1",
        [this, day](const std::string& reply) {
            // Stores the day of sending, so a reply that arrives after midnight does not skip
            // ahead to the new day.
            if (isAccepted(reply)) setLastLoginDay(day);
        },
        1, kRetryDelaySec);
}
