#pragma once

#include <unordered_map>

/// The presentation forms of a letter or ligature; 0 where it has no such form.
struct ArabicLetterReplacement {
    char32_t isolated = 0;
    char32_t initial = 0;
    char32_t medial = 0;
    char32_t final = 0;
};

/// Which presentation forms the Arabic letters have, and so which of their neighbours they join.
class CArabicLetters {
public:
    using Table = std::unordered_map<char32_t, ArabicLetterReplacement>;

    static const Table& getArabicLetter();
    /// For fonts that keep most isolated forms at the letters' own code points.
    static const Table& getArabicV2Letter();

    static bool isConnectsWithLetterBefore(char32_t letter, const Table& letters);
    static bool isConnectsWithLetterAfter(char32_t letter, const Table& letters);
    static bool isConnectsWithLettersBeforeAndAfter(char32_t letter, const Table& letters);
};
