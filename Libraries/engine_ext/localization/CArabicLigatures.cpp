/*
 * Turns the included constant rows into strings once, on the first call; later calls get the same
 * unchanging vector, so pointers to its elements stay valid.
 */
#include "engine_ext/localization/CArabicLigatures.h"

const std::vector<Ligature>& CArabicLigatures::getAll() {
    static constexpr struct {
        const char* name;
        const char32_t* match;
        ArabicLetterReplacement forms;
    } kRows[] = {
#include "engine_ext/localization/ArabicLigatures.inc"
    };
    static const auto ligatures = [] {
        std::vector<Ligature> rows;
        for (const auto& row : kRows) rows.push_back({row.name, row.match, row.forms});
        return rows;
    }();
    return ligatures;
}
