#include "tarvenn_sdk/TarVennClass/UserBehavior/UserBehaviorData.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

/// The only level type whose players are reported.
constexpr int kReportedLevelType = 6;
/// Only early players are reported.
constexpr int kLastReportedLevel = 10;
constexpr int kPlayKeyFactor = 10000;
constexpr float kAreaFarOut = 10000;
constexpr int kRetries = 1;
constexpr int kRetryDelaySec = 5;
constexpr long kSecondsPerDay = 86400;
/// The second-day-login flag before anything was stored.
constexpr int kUndecided = -2;
constexpr const char* kSkipAnimMark = "ClickSkipAnimTime";

void send(NET_ACT act, const base::Json::Object& report, const GatewayClient::Callback& callback) {
    const std::string data = TarvennTool::encrypt(base::Json(report).dump()) + "&test=1";
    TarvennNet::getInstance()->sendHttp(act, data, callback, kRetries, kRetryDelaySec);
}

}  // namespace

UserBehaviorData* UserBehaviorData::getInstance() {
    static auto* instance = new UserBehaviorData;
    return instance;
}

bool UserBehaviorData::_isOn() const {
    return TarvennSdk::getInstance()->isUserBehaviorData() && _levelType == kReportedLevelType;
}

int UserBehaviorData::_secondDayLogin() {
    TarvennFile* file = TarvennFile::getInstance();
    const int stored = file->getIs2DayLoginUser();
    if (stored != kUndecided) return stored;
    const long days = TarvennTool::getCurTimeSec() / kSecondsPerDay - file->getFirstLaunchSec() / kSecondsPerDay;
    if (days == 1) {
        file->setIs2DayLoginUser(1);
        return 1;
    }
    // The first day leaves the question open; a later first return answers it with no.
    if (days > 1) file->setIs2DayLoginUser(0);
    return 0;
}

void UserBehaviorData::sendUserInfo() {
    if (!_isOn()) return;
    TarvennFile* file = TarvennFile::getInstance();
    const long now = TarvennTool::getCurTimeSec();
    const int64_t firstLaunch = file->getFirstLaunchSec();
    base::Json::Object report{
        {"createTime", firstLaunch},
        {"firstVersion", TarvennUserData::getFirstAppVersion()},
        {"packname", TarvennPlatform::getPackageName()},
        {"uuid", file->getRandomUUID()},
    };
    if (!file->isDeviceInfoSendFinished()) {
        report["deviceInfo"] = fmt::format("{},{},{},{},{}", TarvennPlatform::getDeviceName(),
                                           TarvennPlatform::getDeviceResolution(), TarvennPlatform::getAndroidVersion(),
                                           TarvennTool::getCurrentLanguageCode(), TarvennPlatform::getCountryCode());
    }
    const int secondDay = _secondDayLogin();
    report["usInfo"] = fmt::format("{},{},{},{},{},{},{}", now, TarvennUserData::getLoginGameNum(), now - firstLaunch,
                                   TarvennUserData::getGameTotalTimeSec(), TarvennUserData::getLevelTotalTimeSec(),
                                   file->getMaxLevel(), secondDay);
    send(NET_ACT_BEHAVIOR_DEVICE, report, [](const std::string& reply) {
        const base::Json answer = base::Json::parse(reply);
        const base::Json& status = answer["status"];
        if (!status.isNumber() || status.asDouble() != 1) return;
        if (!TarvennFile::getInstance()->isDeviceInfoSendFinished()) {
            TarvennFile::getInstance()->setDeviceInfoSendFinish(true);
        }
    });
}

void UserBehaviorData::sendGameOutInfo(bool arm) {
    if (!_isOn()) return;
    if (arm) {
        if (TarvennFile::getInstance()->getMaxLevel() > kLastReportedLevel) return;
        _gameOutArmed = true;
    } else if (!_gameOutArmed) {
        return;
    }
    auto* user = TarvennUserData::getInstance();
    const base::Json::Object report{
        {"createTime", user->getCurLoginGameTimeSec()},
        {"loginId", TarvennUserData::getLoginGameNum()},
        {"loginInfo", fmt::format("{},{},{},{},{}", _startButtonMs, _clicksBeforeStart, _skipAnimPosition, _skipAnimMs,
                                  user->getCurPlayGameTimeSec())},
        {"packname", TarvennPlatform::getPackageName()},
        {"uuid", TarvennFile::getInstance()->getRandomUUID()},
    };
    send(NET_ACT_BEHAVIOR_SESSION, report, [](const std::string&) {});
}

void UserBehaviorData::sendPlayLevelInfo() {
    if (!_isOn()) return;
    const int level = TarvennUserData::getCurLevel();
    if (level > kLastReportedLevel) return;
    const int64_t entered = TarvennUserData::getCurEnterLevelTimeSec();
    if (entered == -1) return;
    const int play = TarvennUserData::getPlayNumForLevel(level);
    const base::Json::Object report{
        {"createTime", entered},
        {"loginId", TarvennUserData::getLoginGameNum()},
        {"lvId", level},
        {"lvInfo", getLevelInfoForShootStep(level, play) + fmt::format("{},{},{},{},{}", _gameState, _levelSeconds,
                                                                       _stars, _shotBubbles, _remainingBubbles)},
        {"packname", TarvennPlatform::getPackageName()},
        {"playId", play},
        {"uuid", TarvennFile::getInstance()->getRandomUUID()},
    };
    send(NET_ACT_BEHAVIOR_LEVEL, report, [](const std::string&) {});
}

void UserBehaviorData::setStartButtonTimeMsec(int ms) {
    if (_startButtonMs == -1) _startButtonMs = ms;
}

void UserBehaviorData::addClickNumBeforeStartButton() {
    if (_startButtonMs == -1) ++_clicksBeforeStart;
}

void UserBehaviorData::setSkipStartAnimPosition(int position) {
    _skipAnimPosition = position;
    _skipAnimMs = TarvennTool::getIntervalTimeMsecForStart(kSkipAnimMark);
}

void UserBehaviorData::addCurMoveTimeMsecString(int ms) {
    _moveTimes += std::to_string(ms) + ",";
}

void UserBehaviorData::resetCurAreaVer2() {
    _areaMin = {kAreaFarOut, kAreaFarOut};
    _areaMax = {0, 0};
}

void UserBehaviorData::setCurAreaVec2(const engine::Vec2& point) {
    _areaMin = {std::min(_areaMin.x, point.x), std::min(_areaMin.y, point.y)};
    _areaMax = {std::max(_areaMax.x, point.x), std::max(_areaMax.y, point.y)};
}

void UserBehaviorData::addLevelInfoForShootStep(int level, int playCount, const std::string& record) {
    _shotRecords[level + playCount * kPlayKeyFactor] += record;
}

std::string UserBehaviorData::getLevelInfoForShootStep(int level, int playCount) {
    return _shotRecords[level + playCount * kPlayKeyFactor] + "@";
}
