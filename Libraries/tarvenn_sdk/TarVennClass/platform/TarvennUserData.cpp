/*
 * Answers questions about the player, the device and the run, mostly by passing each one on to the
 * class that holds the answer: TarvennFile for saved progress, TarvennPlatform for device facts,
 * TarvennLevelStatistics for the current level. Two ad values per `showType` go straight to
 * `engine::UserDefault`, under keys built by the helpers below. The request and show counts live
 * only in this object's map and end with the process. Some getters write as well, since
 * TarvennFile stores a first version or first launch time when none is saved yet.
 */
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

#include "base/Strings.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

// The getter and the setter must build the same key, so both come here: type 3 gives
// "ad_rule_last_request_status_3". A changed text would leave the saved values unreachable.
std::string requestStatusKey(int showType) {
    return base::format("ad_rule_last_request_status_%d", showType);
}

std::string preloadEcpmKey(int showType) {
    return base::format("ad_rule_last_preload_success_ecpm_%d", showType);
}

}  // namespace

// Made at the first call and never deleted, so it stays usable while other static objects are
// destroyed at exit.
TarvennUserData* TarvennUserData::getInstance() {
    static auto* instance = new TarvennUserData;
    return instance;
}

// Uses `find` because `operator[]` would add an entry for each type that is merely asked about,
// and cannot be called on a const map. An unseen type reads as zero requests and zero shows.
TarvennUserData::AdCounts TarvennUserData::_adCountsOf(int showType) const {
    const auto found = _adCounts.find(showType);
    return found == _adCounts.end() ? AdCounts{} : found->second;
}

// The default of -1 keeps "never requested" apart from the 0 that a failed request stores.
int TarvennUserData::getLastAdRequestStatus(int showType) {
    return engine::UserDefault::getInstance()->getIntegerForKey(requestStatusKey(showType), -1);
}

void TarvennUserData::setLastAdRequestStatus(int showType, bool success) {
    // The bool converts to 1 or 0, the values that the getter hands back.
    engine::UserDefault::getInstance()->setIntegerForKey(requestStatusKey(showType), success);
}

// 0 when nothing was saved, so a saved 0 looks the same as no preload.
float TarvennUserData::getLastAdPreloadSuccessEcpm(int showType) {
    return engine::UserDefault::getInstance()->getFloatForKey(preloadEcpmKey(showType), 0);
}

void TarvennUserData::setLastAdPreloadSuccessEcpm(int showType, float ecpm) {
    engine::UserDefault::getInstance()->setFloatForKey(preloadEcpmKey(showType), ecpm);
}

int64_t TarvennUserData::getCurEnterLevelTimeSec() {
    return TarvennLevelStatistics::getInstance()->getCurEnterLevelTimeSec();
}

// With no first version saved, `getFirstAppVersion` stores the running one, and the two are equal.
// If 120 was stored and the app is now 121, the stored 120 stays and the answer is false.
bool TarvennUserData::getIsFirstInstallVersion() {
    return getAppVersion() == getFirstAppVersion();
}

int TarvennUserData::getPlayNumForLevel(int level) {
    return TarvennFile::getInstance()->getPlayNumForLevel(level);
}

int TarvennUserData::getCurLevel() {
    return TarvennFile::getInstance()->getCurLevel();
}

void TarvennUserData::setCurLevel(int level) {
    TarvennFile::getInstance()->setCurLevel(level);
}

int TarvennUserData::getLoginGameNum() {
    return TarvennFile::getInstance()->getLoginGameNum();
}

int64_t TarvennUserData::getFirstLaunchSec() {
    return TarvennFile::getInstance()->getFirstLaunchSec();
}

int TarvennUserData::getGameTotalTimeSec() {
    return TarvennFile::getInstance()->getGameTotalTimeSec();
}

int TarvennUserData::getLevelTotalTimeSec() {
    return TarvennFile::getInstance()->getLevelTotalTimeSec();
}

int TarvennUserData::getMaxLevel() {
    return TarvennFile::getInstance()->getMaxLevel();
}

int TarvennUserData::getFirstAppVersion() {
    return TarvennFile::getInstance()->getFirstVersionCode();
}

std::string TarvennUserData::getRandomUUID() {
    return TarvennFile::getInstance()->getRandomUUID();
}

int TarvennUserData::getAdShowForDay(int day) {
    return TarvennFile::getAdShowForDay(day);
}

std::string TarvennUserData::getCurrentLanguageCode() {
    return TarvennTool::getCurrentLanguageCode();
}

std::string TarvennUserData::getDeviceName() {
    return TarvennPlatform::getDeviceName();
}

std::string TarvennUserData::getDeviceResolution() {
    return TarvennPlatform::getDeviceResolution();
}

int TarvennUserData::getAndroidAPIVersion() {
    return TarvennPlatform::getAndroidAPIVersion();
}

std::string TarvennUserData::getAndroidVersion() {
    return TarvennPlatform::getAndroidVersion();
}

std::string TarvennUserData::getCountryCode() {
    return TarvennPlatform::getCountryCode();
}

int TarvennUserData::getAppVersion() {
    return TarvennPlatform::getAppVersion();
}

std::string TarvennUserData::getInstallReferrer() {
    return TarvennPlatform::getInstallReferrer();
}

int TarvennUserData::getReferrerMaxLevel() {
    return TarvennPlatform::getReferrerMaxLevel();
}
