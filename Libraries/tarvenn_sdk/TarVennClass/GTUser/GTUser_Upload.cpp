/*
 * Saves the user statistics and, when the pacing allows, uploads them as one JSON body.
 * _sendDataToServer() is the way in: it saves, passes the checks, picks the days to send, builds
 * the body and posts it encrypted. _pendingBody holds the body on its way; only an accepted reply
 * makes it _lastSentBody and moves _lastSendTime. Accepted uploads are counted per day, and those
 * counts decide which past days still go along.
 */
#include <cmath>

#include "base/Numbers.h"

#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Retained/DeviceIdUtils.h"
#include "tarvenn_sdk/TarVennClass/Retained/TarvennRetained.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"
#include "tarvenn_sdk/TarVennClass/net/ServerSendController.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;

namespace gtuser2 {
namespace {

constexpr int kFormatVersion = 203;
constexpr int kSecondsBetweenUploads = 120;
/// After more accepted uploads than this in a day, past days stay behind.
constexpr int kFullUploadsPerDay = 5;
constexpr int kRetryDelay = 5;

}  // namespace

void GTUser::neworkIsOk(const std::function<void(std::string)>& callback) {
    GameToolNet::getInstance()->sendHttp(NET_ACT_NETWORK_PROBE, "", callback, 3, kRetryDelay);
}

// A state of 0 or below keeps the user out of the uploads.
bool GTUser::_isGTStatisticsUser() {
    return TarvennFile::getInstance()->getGTStatisticsUserState() > 0;
}

void GTUser::_sendDataToServer() {
    _checkUserTimeAndCount();
    // Comes before the checks, so a change is on file even when no upload follows.
    _saveToFile();
    if (!_loadCurrentDayIndex()) return;
    if (!ServerSendController::getInstance()->isSendCheckOk(ServerSendController::USER_STATISTICS)) return;
    // Written for users outside the uploads too, since their state is asked only further down.
    _writeMirrorKeys();
    // Every run that passes the pacing asks for a fresh retention report.
    TarvennRetained::getInstance()->resetSendDay();
    TarvennRetained::getInstance()->handSendRequest();
    if (!_isGTStatisticsUser()) return;

    const std::vector<int> days = _takeSendDayIndex();
    _pendingBody = _makeBody(days);
    // Day 0 is exempt from the wait. From day 1 on, 119 seconds after the last accepted upload is
    // too soon and 120 is not.
    const bool isTooSoon = _todayIndex > 0 && getTime() - _lastSendTime < kSecondsBetweenUploads;
    if (_pendingBody == _lastSentBody || isTooSoon) return _pendingBody.clear();

    // The day and the list of days are captured by value: by the time of the reply _todayIndex may
    // have moved on, and the count must go by what was sent.
    const auto onReply = [this, sentOnDay = _todayIndex, days](const std::string& reply) {
        // A failed upload counts nothing and leaves _lastSendTime as it was, so it does not start
        // a new wait.
        if (Json::parse(reply)["status"] != 1) return _pendingBody.clear();
        _addSubmitCount(sentOnDay, days);
        _lastSentBody = _pendingBody;
        _lastSendTime = getTime();
        _saveToFile();
        ServerSendController::getInstance()->onSendSuccess(ServerSendController::USER_STATISTICS);
    };
    GameToolNet::getInstance()->sendHttp(NET_ACT_USER_RECORD, GameToolNet::encrypt(_pendingBody), onReply, 0,
                                         kRetryDelay);
}

void GTUser::_writeMirrorKeys() const {
    engine::UserDefault& settings = *engine::UserDefault::getInstance();
    settings.setIntegerForKey("gtu2128919_r_1", getUserTotalUseCount());
    settings.setIntegerForKey("gtu2128919_r_2", getUserTotalUseDays());
    // Cuts to thousandths without rounding: 4.9996 becomes 4999.6, then 4999, and is stored as
    // 4.999.
    settings.setFloatForKey("gtu2128919_r_3", std::trunc(getUserTotalPaySum() * 1000) / 1000);
    settings.setIntegerForKey("gtu2128919_r_4", getUserTotalPayCount());
    settings.setIntegerForKey("gtu2128919_r_5", getUserTotalCostGems());
    settings.setIntegerForKey("gtu2128919_r_6", getUserTotalGotGems());
}

std::vector<int> GTUser::_takeSendDayIndex() const {
    // At 5 accepted uploads the past days still go along; at 6 only today does.
    if (_todaySendCount > kFullUploadsPerDay) return {_todayIndex};
    std::vector<int> days;
    for (int day = 0; day <= _todayIndex; ++day) {
        // A past day drops out once its count reaches kFinishedSubmitCount. _addSubmitCount()
        // leaves today's own count alone, so that today is not finished by its own uploads.
        if (_userData.submitCounts[day] < kFinishedSubmitCount) days.push_back(day);
    }
    return days;
}

Json GTUser::_makeSendDaysData(const std::vector<int>& days) const {
    Json::Object texts;
    for (const int day : days) {
        // Days without activity are left out, so the result can hold fewer days than were asked
        // for. Each value is the day's JSON as a text, not as a nested object.
        if (const GTDataDay& record = _dayOrEmpty(day); record.isActive)
            texts[std::to_string(day)] = record.toJsonString();
    }
    return texts;
}

std::string GTUser::_makeBody(const std::vector<int>& days) {
    GTDataUser& user = _userData;
    const auto* source = adsource::AdSourceUtils::getInstance();
    // Ad values come from the networks; one beyond what thousandths in an int hold saturates.
    const auto thousandths = [](float value) { return base::truncate(value * 1000); };
    // Holds the user's state at the moment of the call. The two ad values go as whole thousandths,
    // so 0.0127 is sent as 12.
    Json::Object body{
        {"ci1", thousandths(ad::event::AdWorthEventDataUtils::getInstance()->getSumOfTheDailyValue())},
        {"ci2", thousandths(ad::AdWorthDataUtils::getInstance()->getUserTotalAdWorth())},
        {"cnt", ad::AdWorthUtils::getInstance()->getCountry()},
        {"days", _makeSendDaysData(days)},
        {"channel", source->getCurrentChannel()},
        {"dbg", user.dbgInfo},
        {"dcl", user.getCustomIntsString()},
        {"device", user.deviceName},
        {"di", DeviceIdUtils::getDeviceId()},
        {"flt", user.firstLoginTime},
        {"fpl", user.firstPayLevel},
        {"fst", user.firstAppVersion},
        {"gc", user.gemCount},
        {"lg", user.languageCode},
        {"llt", getTime()},
        {"lst", user.appVersion},
        {"lv", user.maxLevel},
        {"md", user.currentDayIndex},
        {"osVersion", user.androidVersion},
        {"pck", user.packageName},
        {"pps", user.getPropsString()},
        {"ruid", user.randomUUID},
        {"sc", source->getCurrentSubChannelFrom()},
        {"screen", user.deviceResolution},
        {"tas", user.totalAdShow},
        {"tcg", user.totalCostGem},
        {"tm", user.totalGameTime / 60.0},
        {"tp", user.totalPay},
        {"tpc", user.totalPayCount},
        {"tuc", user.totalUseCount},
        {"up", user.userGroup},
        {"v", kFormatVersion},
    };
    // Starts at 3 because ci1 and ci2 above hold the ad values, which a loop from 1 would
    // overwrite.
    for (int position = 3; position <= GTDataUser::kCustomIntCount; ++position)
        body["ci" + std::to_string(position)] = user.customInt(position);
    return Json(std::move(body)).dump();
}

void GTUser::_addSubmitCount(int sentOnDay, const std::vector<int>& days) {
    // A reply that arrives after the day has changed is not counted, as _todaySendCount then
    // belongs to another day.
    if (sentOnDay != _todayIndex) return;
    // Kept from before the increment, after which the first upload of the day could no longer be
    // told from the others.
    const int sentBefore = _todaySendCount;
    base::addToCount(_todaySendCount, 1, "the day's uploads");
    // Only the first accepted upload of a day credits the past days it carried. A past day thus
    // gains at most one a day, however often it is sent, and goes out on several days before it is
    // finished.
    if (sentBefore == 0) {
        for (const int day : days) {
            if (day != _todayIndex) base::addToCount(_userData.submitCounts[day], 1, "the day's reports sent");
        }
    }
    _saveTodaySendCount();
}

}  // namespace gtuser2
