#pragma once

#include <functional>
#include <map>

#include "engine/core/Value.h"

class BsGameLayer;

/// A power that is chosen before the level, by its bit number: 1 to 3 are the boosters, 4 to 6 the video rewards.
enum OutPowerID : int {};

/// The powers of one level: how many there are, which are unlocked and in use, and the reward of extra balls.
class GamePowerController {
public:
    explicit GamePowerController(BsGameLayer* layer);

    int getPowerNumForType(int type) { return _powerNums[type]; }
    void setPowerNumForType(int type, int count) { _powerNums[type] = count; }
    void addPowerNumForType(int type, int delta) { _powerNums[type] += delta; }
    void savePowerData();

    static bool isNoNumPower(int type) { return type == 2 || type == 9; }
    static bool isPowerBubble(int /*type*/) { return false; }
    static float getUnitPriceForType(int type);
    static int getOutPowerCoin(int index);
    /// The lists of "GamePower.plist", up to the first gap in their numbering.
    static engine::ValueVector getInPowerArray();
    static engine::ValueVector getOutPowerArray();

    /// The power being used; -1 for none.
    int getIsUsingPower() const { return _usingPower; }
    void setIsUsingPower(int id) { _usingPower = id; }

    int getPropID() const { return _propId; }
    void setPropID(int id);
    /// Counts a use of the present prop.
    void usePropStatisticsLevel() { ++_usePropMap[_propId]; }
    const std::map<int, int>& getUsePropMap() const { return _usePropMap; }
    void reset() { _usePropMap = {{0, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}; }

    bool isUnLock(int power) const;
    void setUnIsLock(int power, bool unlocked);

    bool isUsePower(OutPowerID id) const;
    void setUsePower(OutPowerID id, bool inUse);
    void resetPower() { _outPowerBits = 0; }

    /// Flies `count` balls into the launcher. When the last arrives they are added to the moves and `done` is called,
    /// unless the level has gone by then.
    void addBubble(int count, const std::function<void()>& done);

private:
    std::map<int, int> _powerNums;
    std::map<int, int> _usePropMap;
    int _usingPower = -1;
    int _propId;
    int _unlockBits;
    int _outPowerBits = 0;
    BsGameLayer* _gameLayer;
};
