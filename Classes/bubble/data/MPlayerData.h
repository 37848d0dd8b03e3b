#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/EventDispatcher.h"

namespace ProtoCommon {
class LevelData;
class UserData;
class UserLevelInfo;
}  // namespace ProtoCommon

/// The result of a won level.
struct MPlayerLevel {
    int stars = 0;
    int score = 0;

    bool operator==(const MPlayerLevel&) const = default;
};

/// The player's saved progress: passed levels, lives, launches and a few switches. Levels count from 0, and times are
/// seconds since 1970. A setter saves at once unless it says otherwise.
class MPlayerData {
public:
    static constexpr int kMaxLife = 5;
    static constexpr int kSecondsPerLife = 1800;
    /// For `unLockLevel`: each level gets a random number of stars.
    static constexpr int kRandomStars = 5;

    static MPlayerData* getInstance();
    ~MPlayerData();

    /// Counts this launch.
    bool init();
    /// Reads the lives again, and works out the last level from the results.
    void getPlayerData();
    void dataSave();
    void _saveUserLevelInfo();
    void reset() {}

    // Levels

    /// Replaces the level's result, also a better one.
    static void saveProgress(int level, int score, int stars);
    void saveLevelData(int level, const MPlayerLevel& result, bool save);
    /// Zeros for a level that was never won.
    MPlayerLevel getUserLevel(int level) const;
    /// One past the highest passed level: the one to play next.
    int getLastLevel() const { return _lastLevel; }

    int getLevelFailedTimes(int level) const;
    void setLevelFailedTimes(int level, int count);
    /// Adds empty records until the level has one.
    void dataResize(int level);
    /// Null when the level has no record.
    ProtoCommon::LevelData* getLevelData(int level) const;

    int getWinComboCount() const;
    void setWinComboCount(int count);

    /// For debugging: replaces all results, so that `count` levels are open, up to a hundred thousand.
    void unLockLevel(int count, int stars);
    /// Hears the last open level after `unLockLevel`.
    void setUnlockListener(std::function<void(int level)> listener) { _unlockListener = std::move(listener); }

    // Lives. While infinite lives run, the count cannot fall.

    static int getMaxLife() { return kMaxLife; }
    static bool isMax7Life() { return false; }
    int getLife() const { return isInfinitLifeExpired() ? _lives : kMaxLife; }
    bool isLifeFull() const { return getLife() >= kMaxLife; }
    void setLife(int lives);
    void addLife(int count);
    void subLife(int count);
    /// The moment from which the next life is counted, in seconds since 1970.
    int64_t getLifeTime() const { return _lifeStamp; }
    void setLifeTime(int64_t time);
    /// Grants the lives that grew since that moment.
    void updateLife();
    /// The time now.
    static int64_t turn2Second();

    bool isInfinitLifeExpired() const { return _infiniteCountdown <= 0; }
    /// The seconds of infinite lives that are left.
    int getInfinitLifeCD() const { return _infiniteCountdown; }
    void setInfinitLifeCD(int seconds);
    /// When that countdown was last stored.
    long getInfinitLifeTimeCdSet() const { return _countdownSetTime; }
    void setInfinitLifeTimeCdSet(long time);
    /// Reads the stored countdown, less the time that has passed since.
    void initInfinityLifeTime();
    void onTimerIntervalPerSeconds();

    // Launches

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    /// 0 on the player's first day.
    int getTodayIndex() const;
    /// Days count from the player's first. The setter leaves saving to the next write.
    int getDayLaunchTimes(int day) const;
    void setDayLaunchTimes(int day, int count);
    long getFirstLoginTime() const;
    /// When the previous run last went to the background.
    long getLastLoginTime() const { return _lastLoginTime; }

    // Switches and totals

    bool isRegisteredNotification() const;
    void registeredNotification();
    static constexpr char kColorBlindnessChangedEvent[] = "CustomEvent_ColorBlindnessChanged";
    bool isColorBlindnessMode() const;
    void setColorBlindnessMode(bool on);
    /// The boosters ever used.
    int getTotalSkill() const { return _totalSkill; }
    void setTotalSkill(int count);
    void addTotalSkill();

    // Not saved

    int getUnlockLevel() const { return _unlockLevel; }
    void setUnlockLevel(int level) { _unlockLevel = level; }
    /// The boosters used in this run.
    int getCurSkill() const { return _curSkill; }
    void setCurSkill(int count) { _curSkill = count; }
    void addCurSkill() { ++_curSkill; }
    void subCurSkill() { --_curSkill; }
    bool isQuickPlay() const { return _quickPlay; }
    void setIsQuickPlay(bool on) { _quickPlay = on; }
    /// Gold that waits to be shown on the home screen.
    int getGoldReward() const { return _goldReward; }
    void setGoldReward(int gold) { _goldReward = gold; }

private:
    MPlayerData();

    void _loadLives();
    void _countLaunch(int day);

    std::unique_ptr<ProtoCommon::UserLevelInfo> _results;
    std::unique_ptr<ProtoCommon::UserData> _userData;
    int _lastLevel = 0;
    int _unlockLevel = 0;
    std::function<void(int)> _unlockListener;

    int _lives = 0;
    int64_t _lifeStamp = 0;
    int _infiniteCountdown = 0;
    long _countdownSetTime = 0;
    int _ticksUntilStore = 0;

    long _lastLoginTime = 0;
    long _backgroundTime = 0;
    int _totalSkill = 0;
    int _curSkill = 0;
    int _goldReward = 0;
    bool _quickPlay = false;

    engine::ScopedListener _backgroundListener;
    engine::ScopedListener _foregroundListener;
};
