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
constexpr int kEarliestStamp = 1;
constexpr int kTicksBetweenStores = 60;
/// The fewest lives kept. A loss of more than are left, or a damaged stored count, leaves none rather than a negative
/// count, which would show as such and put the next full life several lives' time away.
constexpr int kFewestLives = 0;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

}  // namespace

long MPlayerData::turn2Second() {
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

void MPlayerData::setLifeTime(long time) {
    _lifeStamp = static_cast<int>(time);
    settings().setIntegerForKey(kLifeStampKey, _lifeStamp);
}

void MPlayerData::updateLife() {
    const long now = turn2Second();
    int stamp = settings().getIntegerForKey(kLifeStampKey);
    // The game stamps only moments since 1970, and 0 means none. One before is damage, whose distance to now could
    // wrap in 32 bits and take every life; it is read as the earliest moment that can be stored.
    if (stamp < 0) {
        base::logWarning("The stamp of the next life, {}, lies before 1970, and is read as 1970", stamp);
        stamp = kEarliestStamp;
    }
    // Stamps have 32 bits, so the difference is taken in 32 too. It is negative after the clock was set back.
    const int elapsed = stamp == 0 ? 0 : static_cast<int>(now - stamp);
    if (_lives < kMaxLife) setLife(std::min(_lives + elapsed / kSecondsPerLife, kMaxLife));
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
