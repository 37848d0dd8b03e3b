#pragma once

#include <string>
#include <vector>

#include "engine_ext/localization/CArabicLetters.h"

struct Ligature {
    std::string name;      ///< The key of its switch in CShaperConfig.
    std::u32string match;  ///< The letters that it stands for.
    ArabicLetterReplacement forms;
};

/// The Arabic ligatures: those of sentences first, then of words, then of letters.
class CArabicLigatures {
public:
    static const std::vector<Ligature>& getAll();
};
