#pragma once

#include <memory>

namespace ProtoSuperProps {
class UserData;
}

/// Numbers about the win streak for the user statistics: how a level was first cleared, when revives were used, and
/// where the win target was first reached. Only the first 300 levels count.
class SuperPropsStatistics {
public:
    static SuperPropsStatistics* getInstance();

    void onGameStart(int level);
    void onGameSuccess(int level, int steps);
    void onUseReborn(int level);
    /// Props are not counted.
    void onUseProp(int /*prop*/, int /*level*/) {}

    // Of the current play.
    int getBonusTimeCount() const { return _bonusTimeCount; }
    void setBonusTimeCount(int count) { _bonusTimeCount = count; }
    int getGenRainbowCount() const { return _genRainbowCount; }
    void setGenRainbowCount(int count) { _genRainbowCount = count; }

    void print() const;

private:
    SuperPropsStatistics();

    void _saveData();

    int _bonusTimeCount = 0;
    int _genRainbowCount = 0;
    bool _counted = false;  // the level being played has not been passed before
    std::unique_ptr<ProtoSuperProps::UserData> _saved;
};
