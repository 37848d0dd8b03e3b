#pragma once

#include <cstdint>
#include <string>

/// The state of the luck box: a stored luck value for each level, how often it was opened, and its award countdown.
class GamePowerLuckController {
public:
    static GamePowerLuckController* getInstance();

    // Forgotten when the game closes.
    int getLuckBoxStepNum() const { return _luckBoxStepNum; }
    void setLuckBoxStepNum(int steps) { _luckBoxStepNum = steps; }
    void addLuckBoxStepNum() { ++_luckBoxStepNum; }
    void reset() { _luckBoxStepNum = 0; }
    bool getIsClickGift() const { return _clickGift; }
    void setIsClickGift(bool clicked) { _clickGift = clicked; }
    bool isFirstShowLuckIn() const { return _firstShowLuckIn; }
    void setIsFirstShowLuckIn(bool first) { _firstShowLuckIn = first; }

    /// Seconds since the epoch.
    int64_t getAwardTime();
    void setAwardTime(int64_t seconds) { _awardTime = seconds; }
    bool isCountdownFinished() const { return _secondsLeft() == 0; }
    /// Minutes and seconds, as in "00:07".
    std::string getCountdownString() const;

    int getGameLevelLuckValue(int level) const;
    void addGameLevelLuckValue(int level);
    /// Takes two, down to 0.
    void subGameLevelLuckValue(int level);

    int getOpenBoxTime() const { return _openBoxTime; }
    void setOpenBoxTime(int count);
    /// Up to 3.
    void addOpenBoxTime();
    void subOpenBoxTime() { setOpenBoxTime(_openBoxTime - 1); }

    bool getIsSpeicalBox() const;
    void setIsSpeicalBox(bool special);
    bool isFirstShowLuckLeft() const;
    void setFirstShowLuckLeft();
    bool isFirstShowLuckRight() const;
    void setFirstShowLuckRight();

private:
    GamePowerLuckController();

    int64_t _secondsLeft() const;

    bool _firstShowLuckIn = false;
    bool _clickGift = false;
    int _luckBoxStepNum = 0;
    int _openBoxTime;
    int64_t _awardTime = 0;
};
