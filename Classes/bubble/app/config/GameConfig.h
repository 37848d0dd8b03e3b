#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bubble/app/config/GameConstant.h"

/// The numbered constants of "game_config.csv", in the variant that the player's group had at first use.
/// An unknown id throws std::out_of_range, with a message that names the file.
class GameConfig {
public:
    static constexpr const char* kFileName = "game_config.csv";

    static GameConfig* getInstance();

    std::string getStr(int id) const { return _constant(id).text; }
    int getInt(int id) const { return _constant(id).whole; }
    float getFloat(int id) const { return _constant(id).real; }

    /// The constant as `getInt` and `getFloat` read it, where play can take it only from `least` to `most`: one
    /// outside (a saturated number, an infinity, a word that reads as 0 where 0 is out of range) throws
    /// std::out_of_range with a message that names the file, the constant and the range.
    int getInt(int id, int least, int most) const;
    float getFloat(int id, float least, float most) const;
    float getFloat(int id, GameConstant::Range range) const { return getFloat(id, range.least, range.most); }
    int getInt(int id, GameConstant::Range range) const {
        return getInt(id, static_cast<int>(range.least), static_cast<int>(range.most));
    }
    /// Each of a list of integers split at `separator`, bounded as `getInt` bounds one. An empty piece reads as 0.
    std::vector<int> getInts(int id, char separator, int least, int most) const;
    /// Throws as the bounded reads do for a value that a reader found out of its range, which it gives as text.
    [[noreturn]] static void refuse(int id, const std::string& value, const std::string& expected);

private:
    struct Constant {
        std::string text;
        int whole;
        float real;
    };

    GameConfig();
    const Constant& _constant(int id) const;

    /// Names a piece of an int constant that is no whole number, once a constant; its lenient reading is kept.
    void _nameUnwhole(int id, std::string_view piece) const;

    std::map<int, Constant> _constants;
    mutable std::set<int> _namedUnwhole;
    /// Why every constant reads empty, or empty: a refusal says it too, and so names the group table.
    std::string _noVariant;
};
