#pragma once

#include <map>
#include <string>

/// The numbered constants of "game_config.csv", in the variant that the player's group had at first use.
/// An unknown id throws std::out_of_range, with a message that names the file.
class GameConfig {
public:
    static constexpr const char* kFileName = "game_config.csv";

    static GameConfig* getInstance();

    std::string getStr(int id) const { return _constant(id).text; }
    int getInt(int id) const { return _constant(id).whole; }
    float getFloat(int id) const { return _constant(id).real; }

private:
    struct Constant {
        std::string text;
        int whole;
        float real;
    };

    GameConfig();
    const Constant& _constant(int id) const;

    std::map<int, Constant> _constants;
};
