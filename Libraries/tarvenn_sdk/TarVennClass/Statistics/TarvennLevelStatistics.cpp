#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"

#include <ctime>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine_ext/util/UrlEncodeHelper.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdTimeCountUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Conversion/UnityEventManager.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LevelActionStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthRequestController.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

constexpr const char* kFirstTimeKey = "UploadReplayFirstTime";
constexpr int kRetries = 1;
constexpr int kRetryDelaySec = 5;

/// The gateway's body: the JSON text percent-encoded between brackets that stay as they are.
std::string bodyOf(const char* act, const base::Json& record) {
    return std::string("act=") + act + "&data=[" + UrlEncodeHelper::url_encode(record.dump()) + "]&test=1";
}

bool isAccepted(const std::string& reply) {
    const base::Json answer = base::Json::parse(reply);
    return answer["status"].isNumber() && answer["status"].asDouble() == 1;
}

bool isSampled() {
    return TarvennFile::getInstance()->getLevelStatisticsUserState() >= 1;
}

}  // namespace

TarvennLevelStatistics* TarvennLevelStatistics::getInstance() {
    static auto* instance = new TarvennLevelStatistics;
    return instance;
}

void TarvennLevelStatistics::levelStart_statistics(int levelType, int level) {
    _levelInfoEvent(levelType, level, LEVEL_STATE_START, {}, "", level, {});
    _levelAction_statistics(levelType, level, LEVEL_STATE_START);
}

void TarvennLevelStatistics::levelFinish_statistics(int levelType, int level, int shots, int score, int stars,
                                                    int skill, int totalSkill, const std::string& text,
                                                    const Params& params) {
    _levelInfoEvent(levelType, level, LEVEL_STATE_WIN, {shots, score, stars, skill, totalSkill}, text, level, params);
    _levelAction_statistics(levelType, level, LEVEL_STATE_WIN);
}

void TarvennLevelStatistics::levelFail_statistics(int levelType, int level, int skill, int totalSkill,
                                                  const std::string& text, const Params& params) {
    _levelInfoEvent(levelType, level, LEVEL_STATE_FAIL, {.value4 = skill, .value5 = totalSkill}, text, level, params);
    _levelAction_statistics(levelType, level, LEVEL_STATE_FAIL);
}

void TarvennLevelStatistics::levelQuit_statistics(int levelType, int level, int skill, int totalSkill,
                                                  const std::string& text, const Params& params) {
    _levelInfoEvent(levelType, level, LEVEL_STATE_QUIT, {.value4 = skill, .value5 = totalSkill}, text, level, params);
    _levelAction_statistics(levelType, level, LEVEL_STATE_QUIT);
}

void TarvennLevelStatistics::levelReplay_statistics(int levelType, int level, int skill, int totalSkill,
                                                    const std::string& text, const Params& params) {
    _levelInfoEvent(levelType, level, LEVEL_STATE_REPLAY, {.value4 = skill, .value5 = totalSkill}, text, level, params);
    _levelAction_statistics(levelType, level, LEVEL_STATE_REPLAY);
}

void TarvennLevelStatistics::statistics_event_with_level(int levelType, int level) {
    _levelInfoEvent(levelType, level, LEVEL_STATE_START, {}, "", level, {});
}

void TarvennLevelStatistics::_levelAction_statistics(int levelType, int level, LEVEL_STATE state) {
    LevelActionStatistics::getInstance()->levelActionHandle(levelType, level, state);
}

void TarvennLevelStatistics::_levelInfoEvent(int levelType, int level, LEVEL_STATE eventType, const Values& values,
                                             std::string text, int rl, const Params& params) {
    const int playTime = _bookEvent(level, eventType, values, params);
    if (!isSampled()) return;
    _postLevelRecord(levelType, level, eventType, values, std::move(text), rl, playTime);
    UnityEventManager::GetUnityEventManager()->scanUnityEventLogSend();
}

int TarvennLevelStatistics::_bookEvent(int level, LEVEL_STATE eventType, const Values& values, const Params& params) {
    auto* file = TarvennFile::getInstance();
    auto* user = gtuser2::GTUser::getInstance();
    switch (eventType) {
        case LEVEL_STATE_START:
            file->aLSN();
            ad::AdUtils::shared()->setAdShowing(false);
            ad::AdUtils::shared()->setAdShowingVideo(false);
            user->addStartLevel(level);
            ad::AdWorthRequestController::getInstance()->onLevelStart(level);
            if (ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerAdUtils();
                banner && !banner->isRefreshFacebook()) {
                banner->onLevelStartCheckIsShowOnlyInLevelReady();
            }
            break;
        case LEVEL_STATE_WIN:
            file->aLFN();
            user->addWinLevel(level, values.value1, params);
            if (TarvennUserData::getMaxLevel() <= level) user->setMaxLv(level + 1);
            file->setMaxLevel(level + 1);
            ad::AdUtils::shared()->preloadAllAdWithPageCheckFalse();
            break;
        case LEVEL_STATE_FAIL: user->addFailLevel(level, params); break;
        case LEVEL_STATE_QUIT: user->addQuitLevel(level, params); break;
        case LEVEL_STATE_REPLAY: user->addReplayLevel(level, params); break;
        default: break;
    }
    if (eventType != LEVEL_STATE_WIN) {
        if (TarvennUserData::getMaxLevel() < level) user->setMaxLv(level);
        file->setMaxLevel(level);
    }

    TarvennUserData::setCurLevel(level);
    const int64_t now = TarvennTool::getCurTimeSec();
    if (eventType == LEVEL_STATE_START) {
        _entrySecond = now;
        TarvennSdk::getInstance()->levelStart(level);
        ad::AdTimeCountUtils::getInstance()->setLevelStartTime();
        return 0;
    }
    // An end with no start has no play time to report.
    const int playTime = _entrySecond == -1 ? 0 : base::saturate<int>(now - _entrySecond);
    ad::AdTimeCountUtils::getInstance()->countLevelStartTime();
    if (eventType == LEVEL_STATE_WIN) TarvennSdk::getInstance()->levelEnd(level, 1);
    if (eventType == LEVEL_STATE_FAIL) TarvennSdk::getInstance()->levelEnd(level, 2);
    if (eventType == LEVEL_STATE_QUIT) TarvennSdk::getInstance()->levelEnd(level, 3);
    _entrySecond = -1;
    ad::event::AdWorthEventDataUtils::getInstance()->updatetLastStartLevelTimeStampSeconds();
    if (eventType == LEVEL_STATE_FAIL) TarvennFile::addLevelFailNum(level);
    if (eventType == LEVEL_STATE_QUIT) TarvennFile::addLevelQuitNum(level);
    return playTime;
}

void TarvennLevelStatistics::_postLevelRecord(int levelType, int level, LEVEL_STATE eventType, const Values& values,
                                              std::string text, int rl, int playTime) {
    auto* file = TarvennFile::getInstance();
    const int previous = level - 1;
    const int version = TarvennUserData::getAppVersion();
    const int sinceFirstLaunch = TarvennTool::getIntervalSecForFirstLaunch();
    const int adClicks = TarvennFile::getLevelAdClick(previous);

    base::Json::Array f{level,
                        version,
                        levelType,
                        static_cast<int>(eventType),
                        TarvennFile::getFirstLevelState(levelType, level, eventType) ? 1 : 0,
                        playTime,
                        sinceFirstLaunch,
                        values.value1,
                        values.value2,
                        values.value3,
                        values.value4,
                        values.value5,
                        TarvennFile::getLevelFailNum(previous) < 1 ? TarvennFile::getLevelFailNum(previous) : 1,
                        adClicks,
                        adClicks >= 1 && !TarvennFile::getLevelAdClickSend(previous) ? 1 : 0,
                        0,
                        TarvennFile::getLevelQuitNum(previous) < 1 ? TarvennFile::getLevelQuitNum(previous) : 1,
                        0,
                        0,
                        0};
    f.insert(f.end(), _levelSpare.begin(), _levelSpare.end());

    base::Json::Array g{TarvennUserData::getRandomUUID(),
                        file->getMaxLevel(),
                        file->getTotalAdShowNum(),
                        file->getTotalInterstitialAdClickNum(),
                        values.value5,
                        version,
                        sinceFirstLaunch,
                        0,
                        file->getTotalBannerAdClickNum(),
                        file->getTotalInterstitialAdValidClickNum(),
                        file->getTotalInterstitialAdValidClickNum_admob(),
                        file->getTotalInterstitialAdValidClickNum_facebook(),
                        file->getTotalInterstitialAdClickNum_admob()};
    g.insert(g.end(), _playerSpare.begin(), _playerSpare.end());
    g.insert(g.end(), {static_cast<double>(getUpladReplayFirstTime()), levelType, TarvennUserData::getFirstAppVersion(),
                       file->getTotalInterstitialAdClickNum_facebook(), 0});

    if (TarvennFile::isSendScreenRecordFinished(level)) {
        text.clear();
    } else if (!text.empty()) {
        text = TarvennTool::compress(text);
    }

    base::Json::Object record{{"p", TarvennPlatform::getPackageName()}, {"f", f}, {"g", g}, {"rl", rl}};
    if (!file->isDeviceInfoSendFinished_levelStatistics()) {
        record["h"] = base::Json::Array{TarvennUserData::getAndroidVersion(), TarvennUserData::getDeviceName(),
                                        TarvennUserData::getDeviceResolution(),
                                        TarvennUserData::getCurrentLanguageCode(), TarvennUserData::getCountryCode()};
    }
    if (!text.empty()) record["r"] = text;

    const auto onReply = [levelType, level, eventType](const std::string& reply) {
        if (!isAccepted(reply)) return;
        TarvennFile::setFirstLevelState(levelType, level, eventType);
        TarvennFile::setLevelAdClickSendFinished(level - 1);
        TarvennFile::setLevelAdClick(level - 1, 0);
        TarvennFile::getInstance()->setDeviceInfoSendFinish_levelStatistics(true);
    };
    TarvennNet::getInstance()->post(NET_ACT_LEVEL_INFO, bodyOf("203", record), onReply, kRetries, kRetryDelaySec);
}

void TarvennLevelStatistics::statistics_uploadReplay(int levelType, int level, REPLAY_STATE state,
                                                     const std::string& replay, int number1, int number2, int number3,
                                                     int number4, int number5, int number6, int number7, int number8) {
    if (!isSampled()) return;
    const base::Json::Array playInfo{static_cast<double>(getUpladReplayFirstTime()),
                                     TarvennUserData::getRandomUUID(),
                                     TarvennUserData::getAppVersion(),
                                     levelType,
                                     level,
                                     static_cast<int>(state),
                                     number2,
                                     number1,
                                     number3,
                                     number4,
                                     number5,
                                     number6,
                                     number7,
                                     number8};
    const base::Json::Object record{{"p", TarvennPlatform::getPackageName()},
                                    {"p_i", playInfo},
                                    {"r", replay.empty() ? std::string() : TarvennTool::compress(replay)}};
    // The server's "status" decides nothing here.
    TarvennNet::getInstance()->post(
        NET_ACT_LEVEL_REPLAY, bodyOf("301", record), [](const std::string& reply) { (void)isAccepted(reply); },
        kRetries, kRetryDelaySec);
}

int64_t TarvennLevelStatistics::getUpladReplayFirstTime() {
    // The platform keeps 32 bits, wrapped from 2038 on.
    const int64_t stored = base::fromStoredSeconds(TarvennPlatform::getLongForKey(kFirstTimeKey, 0));
    if (stored != 0) return stored;
    std::tm today = base::WallClock::local(TarvennTool::getCurTimeSec());
    today.tm_hour = today.tm_min = today.tm_sec = 0;
    today.tm_isdst = -1;
    const int64_t midnight = std::mktime(&today);
    TarvennPlatform::setLongForKey(kFirstTimeKey, base::toStoredSeconds(midnight));
    return midnight;
}

void TarvennLevelStatistics::setLevelGameSpareForIndex(int index, int value) {
    if (static_cast<unsigned>(index) < _levelSpare.size()) _levelSpare[index] = value;
}

void TarvennLevelStatistics::setPlayerGameSpareForIndex(int index, int value) {
    if (static_cast<unsigned>(index) < _playerSpare.size()) _playerSpare[index] = value;
}
