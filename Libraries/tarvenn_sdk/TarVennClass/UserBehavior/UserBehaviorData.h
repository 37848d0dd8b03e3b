#pragma once

#include <map>
#include <string>

#include "engine/core/Math.h"

/// Collects what an early player does around the start of a run and within each shot of a level, and sends the
/// user, login and level play reports to the statistics gateway while the SDK's behaviour switch is on. Main thread.
class UserBehaviorData {
public:
    static UserBehaviorData* getInstance();

    /// Device and lifetime figures; the device part goes until the gateway has confirmed it.
    void sendUserInfo();
    /// How this run started. `arm` at start-up decides, by the highest level, whether later calls send at all.
    void sendGameOutInfo(bool arm);
    /// The shots and the outcome of the current play of the current level.
    void sendPlayLevelInfo();

    // The start of the run: only what happened before the start button's first press counts.
    void setStartButtonTimeMsec(int ms);
    int getSrartButtonTimeMsec() const { return _startButtonMs; }
    void addClickNumBeforeStartButton();
    int getClickNumBeforeStartButton() const { return _clicksBeforeStart; }
    /// Also takes the time since the mark "ClickSkipAnimTime".
    void setSkipStartAnimPosition(int position);
    int getSkipStartAnimPosition() const { return _skipAnimPosition; }
    void setSkipStartAnimTimeMsec(int ms) { _skipAnimMs = ms; }
    int getSkipStartAnimTimeMsec() const { return _skipAnimMs; }

    // The current shot.
    void resetCurShootStepNum() { _shotNumber = 0; }
    void addCurShootStepNum() { ++_shotNumber; }
    int getCurShootStepNum() const { return _shotNumber; }
    void resetCurClickSwapNum() { _swaps = 0; }
    void addCurClickSwapNum() { ++_swaps; }
    int getCurClickSwapNum() const { return _swaps; }
    void resetCurShootCollisionNum() { _collisions = 0; }
    void setCurShootCollisionNum(int value) { _collisions = value; }
    int getCurShootCollisionNum() const { return _collisions; }
    void resetCurShootExplodeNum() { _explosions = 0; }
    void setCurShootExplodeNum(int value) { _explosions = value; }
    int getCurShootExplodeNum() const { return _explosions; }
    void resetCurShootDropNum() { _drops = 0; }
    void setCurShootDropNum(int value) { _drops = value; }
    int getCurShootDropNum() const { return _drops; }
    void resetCurContinueShootNum() { _continuedShots = 0; }
    void setCurContinueShootNum(int value) { _continuedShots = value; }
    int getCurContinueShootNum() const { return _continuedShots; }
    void resetCurShootScoreNum() { _score = 0; }
    void setCurShootScoreNum(int value) { _score = value; }
    int getCurShootScoreNum() const { return _score; }
    /// Each followed by ",".
    void resetCurMoveTimeMsecString() { _moveTimes.clear(); }
    void addCurMoveTimeMsecString(int ms);
    std::string getCurMoveTimeMsecString() const { return _moveTimes; }
    /// Empties the touched area: the minimum far out, the maximum at the origin.
    void resetCurAreaVer2();
    /// Widens the touched area to take the point.
    void setCurAreaVec2(const engine::Vec2& point);
    engine::Vec2 getCurAreaMinVec2() const { return _areaMin; }
    engine::Vec2 getCurAreaMaxVec2() const { return _areaMax; }

    // The current level.
    void resetCurGameState() { _gameState = 0; }
    void setCurGameState(int state) { _gameState = state; }
    int getCurGameState() const { return _gameState; }
    void setCurPlayLevelTimeSec(int seconds) { _levelSeconds = seconds; }
    int getCurPlayLevelTimeSec() const { return _levelSeconds; }
    void setCurLevelStar(int stars) { _stars = stars; }
    int getCurLevelStar() const { return _stars; }
    void setCurShootBubbleNum(int value) { _shotBubbles = value; }
    int getCurShootBubbleNum() const { return _shotBubbles; }
    void setCurRemainShootBubbleNum(int value) { _remainingBubbles = value; }
    int getCurRemainShootBubbleNum() const { return _remainingBubbles; }
    /// Reports go only for the level type 6.
    void setGameLevelType(int type) { _levelType = type; }
    int getGameLevelType() const { return _levelType; }

    /// Appends a shot record to the play's text.
    void addLevelInfoForShootStep(int level, int playCount, const std::string& record);
    /// The play's text followed by "@"; a play without records is created empty.
    std::string getLevelInfoForShootStep(int level, int playCount);

private:
    UserBehaviorData() = default;
    bool _isOn() const;
    /// The second-day-login flag, decided once the player has come back on a later UTC day.
    static int _secondDayLogin();

    bool _gameOutArmed = false;
    int _startButtonMs = -1;
    int _clicksBeforeStart = 0;
    int _skipAnimPosition = 0;
    int _skipAnimMs = 0;
    int _shotNumber = 0;
    int _swaps = 0;
    int _collisions = 0;
    int _explosions = 0;
    int _drops = 0;
    int _continuedShots = 0;
    int _score = 0;
    int _gameState = 0;
    int _levelSeconds = 0;
    int _stars = 0;
    int _shotBubbles = 0;
    int _remainingBubbles = 0;
    int _levelType = 6;
    std::string _moveTimes;
    engine::Vec2 _areaMin{0, 0};
    engine::Vec2 _areaMax{0, 0};
    /// By level + play count * 10000.
    std::map<int, std::string> _shotRecords;
};
