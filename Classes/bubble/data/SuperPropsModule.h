#pragma once

#include <algorithm>

#include "engine/core/UserDefault.h"

class BsBoard;

/// The tuning and the small state of the super props: the charged butterfly and rainbow, the win count that leads to
/// them, and the level's lucky colour. The values are kept in the settings store, and the debug console changes them.
class SuperPropsModule {
public:
    static SuperPropsModule* getInstance();

    /// The most bubbles or combos that a charge may ask for. The counts are settings that the console sets to any int,
    /// and a charge that nothing fills, or that fills at 0, is one that play cannot take.
    static constexpr int kMostToFill = 10'000;

    /// The cleared bubbles that fill the butterfly, from 1 to `kMostToFill`.
    int getButterflyFullCount() const { return std::clamp(_butterflyFullCount.get(), 1, kMostToFill); }
    void setButterflyFullCount(int value) { _butterflyFullCount.set(value); }
    /// The combos that fill the rainbow, from 1 to `kMostToFill`.
    int getRainbowFullCount() const { return std::clamp(_rainbowFullCount.get(), 1, kMostToFill); }
    void setRainbowFullCount(int value) { _rainbowFullCount.set(value); }
    /// The butterflies released, in normal and in double mode.
    int getNormalButterflyGenCount() const { return _normalButterflies.get(); }
    void setNormalButterflyGenCount(int value) { _normalButterflies.set(value); }
    int getDoubleButterflyGenCount() const { return _doubleButterflies.get(); }
    void setDoubleButterflyGenCount(int value) { _doubleButterflies.set(value); }
    /// The colours that a double rainbow clears.
    int getDoubleRainbowColCount() const { return _doubleRainbowColors.get(); }
    void setDoubleRainbowColCount(int value) { _doubleRainbowColors.set(value); }
    /// The wins needed for a super prop.
    int getTarget() const { return _target.get(); }
    void setTarget(int value) { _target.set(value); }
    int getWinCount() const { return _winCount.get(); }
    void setWinCount(int value) { _winCount.set(value); }
    /// The count for a ribbon moment.
    int getHighCount() const { return _highCount.get(); }
    void setHighCount(int value) { _highCount.set(value); }
    /// What a level starts with: 0 nothing, 1 the butterfly, 2 the rainbow, 3 both.
    int getPropOutMode() const { return _propOutMode.get(); }
    void settPropOutMode(int value) { _propOutMode.set(value); }
    /// The charge per colour when an iron chain loses a point.
    float getIronChainChargingValue() const { return _ironChainCharge.get(); }
    void setIronChainChargingValue(float value) { _ironChainCharge.set(value); }
    int getSuperRainbowMode() const { return _superRainbowMode.get(); }
    void setSuperRainbowMode(int value) { _superRainbowMode.set(value); }

    int getButterflyUnlockLevel() const { return 8; }
    int getRainbowUnlockLevel() const { return 28; }
    int getBonusTimeUnlockLevel() const { return 50; }
    int getDoubleRainbowUnlockLevel() const { return 59; }

    // The charged boosters are switched off: they stay locked at every level, and never reach double mode.
    bool isButterflyUnlock(int /*level*/) const { return false; }
    bool isRainbowUnlock(int /*level*/) const { return false; }
    bool isBonusTimeUnlock(int /*level*/) const { return false; }
    bool isFull() const { return false; }

    int getProgress() const { return std::min(getWinCount(), getTarget()); }
    /// For a first clear. Early levels do not count.
    void onLevelSuccess(int level);
    /// A loss costs no wins.
    void onLevelFail() {}

    int getLuckyColor() const { return _luckyColor; }
    void setLuckyColor(int color) { _luckyColor = color; }
    /// Picks one of the first five colours that the board holds, with the level's own random source; red if none.
    void setLuckyColorFormBoard(BsBoard* board);

    void printLog() const;

private:
    /// A number that is read from the settings store once, and written through.
    template <class T>
    class Setting {
    public:
        Setting(const char* key, T fallback) : _key(key) {
            if constexpr (std::is_same_v<T, float>) {
                _value = engine::UserDefault::getInstance()->getFloatForKey(key, fallback);
            } else {
                _value = engine::UserDefault::getInstance()->getIntegerForKey(key, fallback);
            }
        }

        T get() const { return _value; }

        void set(T value) {
            _value = value;
            if constexpr (std::is_same_v<T, float>) {
                engine::UserDefault::getInstance()->setFloatForKey(_key, value);
            } else {
                engine::UserDefault::getInstance()->setIntegerForKey(_key, value);
            }
        }

    private:
        const char* _key;
        T _value;
    };

    SuperPropsModule() = default;

    Setting<int> _butterflyFullCount{"btfly_f_cnt", 20};
    Setting<int> _rainbowFullCount{"rainb_f_cnt", 6};
    Setting<int> _normalButterflies{"gen_btfly_f_cnt", 1};
    Setting<int> _doubleButterflies{"double_gen_btfly_f_cnt", 2};
    Setting<int> _doubleRainbowColors{"double_rainbow_col_cnt", 2};
    Setting<int> _target{"super_prop_cnt", 10};
    Setting<int> _winCount{"win_cnt", 0};
    Setting<int> _highCount{"high_cnt", 30};
    Setting<int> _propOutMode{"props_out_mode", 0};
    Setting<float> _ironChainCharge{"iron_chain_value", 0};
    Setting<int> _superRainbowMode{"super_rainbow_mode", 0};
    int _luckyColor = 0;
};
