#include <algorithm>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "bubble/data/MPlayerData.h"
#include "engine/core/UserDefault.h"

namespace {

constexpr char kLivesKey[] = "UserData_PlayerLife";
constexpr char kLifeStampKey[] = "UserData_PlayerLifeTime";
constexpr char kCountdownKey[] = "InitLifeExpiredTimeCD";
constexpr char kCountdownSetTimeKey[] = "InitLifeExpiredTimeCDSet";

constexpr int kNeverStored = -1;
/// A second after 1970: 0 would mean no stamp.
constexpr int64_t kEarliestStamp = 1;
constexpr int kTicksBetweenStores = 60;
/// The fewest lives kept. A loss of more than are left, or a damaged stored count, leaves none rather than a negative
/// count, which would show as such and put the next full life several lives' time away.
constexpr int kFewestLives = 0;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

}  // namespace

int64_t MPlayerData::turn2Second() {
    return base::WallClock::nowSeconds();
}

void MPlayerData::_loadLives() {
    initInfinityLifeTime();
    const int stored = settings().getIntegerForKey(kLivesKey, kNeverStored);
    setLife(stored == kNeverStored ? kMaxLife : stored);
    updateLife();
}

void MPlayerData::setLife(int lives) {
    if (!isInfinitLifeExpired() && lives < _lives) return;
    if (_lives == kMaxLife && lives < kMaxLife) setLifeTime(turn2Second());
    _lives = std::max(lives, kFewestLives);
    settings().setIntegerForKey(kLivesKey, _lives);
}

void MPlayerData::addLife(int count) {
    setLife(base::addedToCount(_lives, count, "lives"));
}

void MPlayerData::subLife(int count) {
    if (isInfinitLifeExpired()) setLife(_lives - count);
}

void MPlayerData::setLifeTime(int64_t time) {
    _lifeStamp = time;
    settings().setSecondsForKey(kLifeStampKey, time);
}

void MPlayerData::updateLife() {
    const int64_t now = turn2Second();
    // 0 means no stamp. The store keeps stamps in 32 bits; one written wrapped past 2038, by this version or an
    // earlier one, reads as the moment it was.
    int64_t stamp = settings().getSecondsForKey(kLifeStampKey);
    // The game stamps only moments since 1970. One before is damage, whose distance to now would take every life; it
    // is read as the earliest moment that can be stored.
    if (stamp < 0) {
        base::logWarning("The stamp of the next life, {}, lies before 1970, and is read as 1970", stamp);
        stamp = kEarliestStamp;
    }
    // Negative after the clock was set back.
    const int64_t elapsed = stamp == 0 ? 0 : now - stamp;
    if (_lives < kMaxLife) {
        setLife(static_cast<int>(std::clamp<int64_t>(_lives + elapsed / kSecondsPerLife, kFewestLives, kMaxLife)));
    }
    setLifeTime(now - elapsed % kSecondsPerLife);
}

void MPlayerData::setInfinitLifeCD(int seconds) {
    _infiniteCountdown = std::max(seconds, 0);
    settings().setIntegerForKey(kCountdownKey, _infiniteCountdown);
    setInfinitLifeTimeCdSet(turn2Second());
}

void MPlayerData::setInfinitLifeTimeCdSet(long time) {
    _countdownSetTime = time;
    settings().setStringForKey(kCountdownSetTimeKey, std::to_string(time));
}

void MPlayerData::initInfinityLifeTime() {
    _infiniteCountdown = settings().getIntegerForKey(kCountdownKey);
    // Only setInfinitLifeCD stores the countdown, and never below 0. One below is damage: the tick would count the
    // least int down past its end, to infinite lives for decades; it is read as run out.
    if (_infiniteCountdown < 0) {
        base::logWarning("The infinite lives' countdown is stored under {} as {}, below 0, and is read as run out",
                         kCountdownKey, _infiniteCountdown);
        _infiniteCountdown = 0;
    }
    _countdownSetTime = base::toInt64(settings().getStringForKey(kCountdownSetTimeKey));
    // The set time is stamped only with moments since 1970. One before is damage, whose distance to now could
    // overflow 64 bits and keep the countdown whole; it is read as 1970, which any countdown has outlasted.
    if (_countdownSetTime < 0) {
        base::logWarning("The infinite lives were stored at {}, before 1970, which is read as 1970", _countdownSetTime);
        _countdownSetTime = 0;
    }
    const long elapsed = turn2Second() - _countdownSetTime;
    if (elapsed >= 1) setInfinitLifeCD(static_cast<int>(std::max(_infiniteCountdown - elapsed, 0L)));
}

void MPlayerData::onTimerIntervalPerSeconds() {
    _infiniteCountdown = std::max(_infiniteCountdown - 1, 0);
    if (_ticksUntilStore-- > 0) return;
    _ticksUntilStore = kTicksBetweenStores;
    setInfinitLifeCD(_infiniteCountdown);
}
