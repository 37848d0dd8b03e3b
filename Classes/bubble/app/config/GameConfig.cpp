/*
 * Loads one column of the constants table into memory at first use and keeps each cell as text,
 * whole number and float, so that the getters only look up an id. The bounded getters compare the
 * parsed value with the caller's range and pass one outside it to `refuse`, which throws. A
 * missing column does not stop the loading: its reason is logged and kept, and each refusal
 * repeats it.
 */
#include "bubble/app/config/GameConfig.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/Log.h"
#include "base/Strings.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble_sdk/Utils/BsStrUtils.h"

// The insert is reached only by a piece that failed the check, so the list "3,x,y" split at ',' is
// logged once, for "x".
void GameConfig::_nameUnwhole(int id, std::string_view piece) const {
    if (base::readsWholeAsInt(piece) || !_namedUnwhole.insert(id).second) return;
    base::logWarning("The constant {} of {} is '{}', where '{}' is no whole number; it reads as far as its digits go",
                     id, kFileName, _constant(id).text, piece);
}

const GameConfig::Constant& GameConfig::_constant(int id) const {
    const auto found = _constants.find(id);
    if (found == _constants.end())
        throw std::out_of_range(fmt::format("The table {} has no constant {}", kFileName, id));
    return found->second;
}

// Being static, it asks the singleton for the reason. The constructor must not call it, since that
// would enter `getInstance` again during its initialisation.
void GameConfig::refuse(int id, const std::string& value, const std::string& expected) {
    const std::string& why = getInstance()->_noVariant;
    throw std::out_of_range(fmt::format("The constant {} of {} is {}, where play needs {}{}{}", id, kFileName, value,
                                        expected, why.empty() ? "" : ": ", why));
}

// Both bounds are allowed. The range comes first: a refused value throws without the warning.
int GameConfig::getInt(int id, int least, int most) const {
    const Constant& constant = _constant(id);
    if (constant.whole < least || constant.whole > most)
        refuse(id, fmt::format("'{}'", constant.text), fmt::format("a whole number from {} to {}", least, most));
    _nameUnwhole(id, constant.text);
    return constant.whole;
}

float GameConfig::getFloat(int id, float least, float most) const {
    const Constant& constant = _constant(id);
    // A word, "nan" or an infinity reads as 0, and a number past a float's range as the largest of its sign.
    if (!(constant.real >= least && constant.real <= most))
        refuse(id, fmt::format("'{}'", constant.text), fmt::format("a number from {} to {}", least, most));
    return constant.real;
}

std::vector<int> GameConfig::getInts(int id, char separator, int least, int most) const {
    const Constant& constant = _constant(id);
    std::vector<int> numbers;
    BsStrUtils::parseTo(constant.text, numbers, separator);
    // The whole list is checked before a piece is named, for the same order as in `getInt`.
    for (const int number : numbers) {
        if (number < least || number > most)
            refuse(id, fmt::format("'{}'", constant.text),
                   fmt::format("whole numbers from {} to {} split at '{}'", least, most, separator));
    }
    for (const std::string& piece : base::split(constant.text, std::string(1, separator))) _nameUnwhole(id, piece);
    return numbers;
}

GameConfig* GameConfig::getInstance() {
    static auto* instance = new GameConfig;
    return instance;
}

GameConfig::GameConfig() {
    const ConfigData table(kFileName);
    const std::string variant = AbTestMgr::getInstance()->getGameConfig();
    // Every constant then reads empty, and 0. A damaged group table names no column, or one that this file lacks.
    if (!table.existField(variant)) {
        _noVariant = fmt::format("{} has no variant '{}', which group_config.csv names for the player's group",
                                 kFileName, variant);
        base::logError("{}; its constants read empty", _noVariant);
    }
    // Rows are entered even without the column, so that a known id reads empty and only an unknown
    // one throws in `_constant`.
    table.foreachRows([&](int id) {
        const std::string cell = table.getStr(id, variant);
        _constants[id] = {cell, base::toInt(cell), base::toFloat(cell)};
    });
}
