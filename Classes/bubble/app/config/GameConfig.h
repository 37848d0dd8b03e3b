#pragma once

#include <map>
#include <string>

/// The numbered constants of "game_config.csv", in the variant that the player's group had at first use.
/// An unknown id throws std::out_of_range.
class GameConfig {
public:
    static GameConfig* getInstance();

    std::string getStr(int id) const { return _constants.at(id).text; }
    int getInt(int id) const { return _constants.at(id).whole; }
    float getFloat(int id) const { return _constants.at(id).real; }

private:
    struct Constant {
        std::string text;
        int whole;
        float real;
    };

    GameConfig();

    std::map<int, Constant> _constants;
};
