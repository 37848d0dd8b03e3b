#include "bubble/level/powers/GamePowerLuckController.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"

namespace {

constexpr const char* kOpenCountKey = "OPEN_NORMAL_BOX";
constexpr const char* kSpecialBoxKey = "ISSPECIALBOX";
constexpr const char* kFirstLeftKey = "IsFirstShowLuckLeft";
constexpr const char* kFirstRightKey = "IsFirstShowLuckRight";
constexpr int kMostOpenings = 3;
constexpr int kCountdownSeconds = 10;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

std::string luckKey(int level) {
    return fmt::format("GameLuckValue:{}", level);
}

void saveLuck(int level, int value) {
    settings().setIntegerForKey(luckKey(level), value);
    settings().flush();
}

}  // namespace

GamePowerLuckController* GamePowerLuckController::getInstance() {
    static auto* instance = new GamePowerLuckController;
    return instance;
}

// The stored count is kept as `setOpenBoxTime` keeps any count, at 0 or more and with no upper end, so that a count
// set above the three openings reads back as it was set; the rise stops at three, and the video panel takes only the
// counts 1 to 3 to its stations and powers.
GamePowerLuckController::GamePowerLuckController()
    : _openBoxTime(std::max(settings().getIntegerForKey(kOpenCountKey), 0)) {}

int64_t GamePowerLuckController::getAwardTime() {
    if (_awardTime == -1) _awardTime = 0;
    return _awardTime;
}

int64_t GamePowerLuckController::_secondsLeft() const {
    return std::max<int64_t>(0, _awardTime + kCountdownSeconds - base::WallClock::nowSeconds());
}

std::string GamePowerLuckController::getCountdownString() const {
    const int64_t seconds = _secondsLeft();
    return fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60);
}

int GamePowerLuckController::getGameLevelLuckValue(int level) const {
    return settings().getIntegerForKey(luckKey(level));
}

// The stored values may be any int: the sums stop at its ends.
void GamePowerLuckController::addGameLevelLuckValue(int level) {
    saveLuck(level, base::addedToCount(getGameLevelLuckValue(level), 1, "a level's luck"));
}

void GamePowerLuckController::subGameLevelLuckValue(int level) {
    saveLuck(level, std::max(base::addSaturated(getGameLevelLuckValue(level), -2), 0));
}

void GamePowerLuckController::setOpenBoxTime(int count) {
    _openBoxTime = std::max(count, 0);
    settings().setIntegerForKey(kOpenCountKey, _openBoxTime);
}

void GamePowerLuckController::addOpenBoxTime() {
    // The count may have been set to any int above 0, the largest too.
    if (_openBoxTime != kMostOpenings) setOpenBoxTime(std::min(base::addSaturated(_openBoxTime, 1), kMostOpenings));
}

bool GamePowerLuckController::getIsSpeicalBox() const {
    return settings().getBoolForKey(kSpecialBoxKey);
}

void GamePowerLuckController::setIsSpeicalBox(bool special) {
    settings().setBoolForKey(kSpecialBoxKey, special);
}

bool GamePowerLuckController::isFirstShowLuckLeft() const {
    return settings().getBoolForKey(kFirstLeftKey, true);
}

void GamePowerLuckController::setFirstShowLuckLeft() {
    settings().setBoolForKey(kFirstLeftKey, false);
}

bool GamePowerLuckController::isFirstShowLuckRight() const {
    return settings().getBoolForKey(kFirstRightKey, true);
}

void GamePowerLuckController::setFirstShowLuckRight() {
    settings().setBoolForKey(kFirstRightKey, false);
}
