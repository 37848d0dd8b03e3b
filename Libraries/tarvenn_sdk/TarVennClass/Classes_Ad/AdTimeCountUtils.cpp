#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdTimeCountUtils.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"

namespace ad {
namespace {

constexpr const char* kTotalKey = "AdTimeCountUtils_InGameTimeTotal_savekey";
/// A level must last longer than this to count.
constexpr int kShortestLevel = 5;
constexpr int kNoLevelTime = 30;
constexpr int kNoBannerMark = 9999999;

AdTimeCountUtils* instance = nullptr;

int64_t now() {
    return base::WallClock::nowSeconds();
}

/// Seconds as the store, the report and the answers hold them, in an int: a total from a damaged store, or a clock
/// moved far, can take a count past one, which stops at its ends.
int secondsAsInt(int64_t seconds) {
    return base::truncate(static_cast<double>(seconds));
}

int64_t storedTotal() {
    return engine::UserDefault::getInstance()->getIntegerForKey(kTotalKey, -1);
}

}  // namespace

AdTimeCountUtils* AdTimeCountUtils::getInstance() {
    if (!instance) instance = new AdTimeCountUtils;
    return instance;
}

void AdTimeCountUtils::destroyInstance() {
    delete std::exchange(instance, nullptr);
}

AdTimeCountUtils::AdTimeCountUtils() : _periodStart(now()) {}

void AdTimeCountUtils::setInGameTimeStart() {
    _periodStart = now();
}

int64_t AdTimeCountUtils::_loadedTotal() {
    if (_inGameTotal >= 0) return _inGameTotal;
    _inGameTotal = storedTotal();
    return std::max<int64_t>(_inGameTotal, 0);
}

void AdTimeCountUtils::_store() const {
    engine::UserDefault::getInstance()->setIntegerForKey(kTotalKey, secondsAsInt(_inGameTotal));
}

void AdTimeCountUtils::onAppPause() {
    const int64_t moment = now();
    const int64_t banked = _inGameTotal >= 0 ? _inGameTotal : std::max<int64_t>(storedTotal(), 0);
    _inGameTotal = banked + (moment - _periodStart);
    _periodStart = moment;
    _paused = true;
    _store();
}

void AdTimeCountUtils::onAppResume() {
    if (!_paused) return;
    _paused = false;
    _periodStart = now();
}

void AdTimeCountUtils::addInGameTimeTotal(long seconds) {
    const int64_t banked = _inGameTotal >= 0 ? _inGameTotal : std::max<int64_t>(storedTotal(), 0);
    // Any count of seconds is taken: the sum stops at the ends of its type rather than overflow.
    _inGameTotal = base::addSaturated<int64_t>(banked, seconds);
    _store();
}

int64_t AdTimeCountUtils::getInGameTimeTotal() {
    return _loadedTotal();
}

int64_t AdTimeCountUtils::getInGameTimeTotalNow() {
    // A total added up to the end of its type stays there.
    return base::addSaturated<int64_t>(_loadedTotal(), now() - _periodStart);
}

void AdTimeCountUtils::setLevelStartTime() {
    _levelStartMark = getInGameTimeTotalNow();
}

void AdTimeCountUtils::countLevelStartTime() {
    const int length = secondsAsInt(getInGameTimeTotalNow() - _levelStartMark);
    if (length > kShortestLevel) {
        _lastLevelTime = length;
    } else if (length < 0) {
        // The report holds the mark in an int, as the store holds the total.
        vuzAnalytics::VuzGoogleAnalytics::getInstance()->onFacebookBannerBid(secondsAsInt(_levelStartMark), length);
    }
}

int AdTimeCountUtils::getLastLevelTime() const {
    return _lastLevelTime < 1 ? kNoLevelTime : _lastLevelTime;
}

void AdTimeCountUtils::setFacebookShowTime(bool on) {
    _bannerMark = on ? getInGameTimeTotalNow() : 0;
    _bannerFlag = on;
}

int AdTimeCountUtils::getFacebookShowTime() {
    return _bannerFlag ? secondsAsInt(getInGameTimeTotalNow() - _bannerMark) : kNoBannerMark;
}

}  // namespace ad
