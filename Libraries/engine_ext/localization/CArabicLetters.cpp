/*
 * Answers, from a table of presentation forms, whether a letter joins the one before it, the one
 * after it, or both. A non-zero form is the whole test: final or medial means a join backwards,
 * initial or medial a join forwards. Callers pass the table themselves, and must use the same one
 * for both letters of a pair.
 */
#include "engine_ext/localization/CArabicLetters.h"

namespace {

constexpr char32_t kHamza = 0x0621;
constexpr char32_t kHah = 0x062D;

// A letter that the table lacks gets four zeros, so it joins nothing.
ArabicLetterReplacement formsOf(char32_t letter, const CArabicLetters::Table& letters) {
    const auto found = letters.find(letter);
    return found == letters.end() ? ArabicLetterReplacement{} : found->second;
}

}  // namespace

const CArabicLetters::Table& CArabicLetters::getArabicLetter() {
    static const Table LETTERS_ARABIC = {
#include "engine_ext/localization/ArabicLetters.inc"
    };
    return LETTERS_ARABIC;
}

const CArabicLetters::Table& CArabicLetters::getArabicV2Letter() {
    static const Table LETTERS_ARABIC_V2 = [] {
        // A copy, so that the first table keeps its own isolated forms.
        Table letters = getArabicLetter();
        for (auto& [letter, forms] : letters) {
            if (letter != kHamza && letter != kHah) forms.isolated = letter;
        }
        // Two Kurdish letters without presentation forms, which one font offers in the private-use area.
        letters[0x06CE] = {0xE004, 0xE005, 0xE006, 0xE004};
        // Only the final form joins, so this letter connects to the one before it and never to the
        // one after.
        letters[0x06D5] = {0x06D5, 0, 0, 0xE000};
        return letters;
    }();
    return LETTERS_ARABIC_V2;
}

bool CArabicLetters::isConnectsWithLetterBefore(char32_t letter, const Table& letters) {
    const auto forms = formsOf(letter, letters);
    return forms.final || forms.medial;
}

bool CArabicLetters::isConnectsWithLetterAfter(char32_t letter, const Table& letters) {
    const auto forms = formsOf(letter, letters);
    return forms.initial || forms.medial;
}

bool CArabicLetters::isConnectsWithLettersBeforeAndAfter(char32_t letter, const Table& letters) {
    return formsOf(letter, letters).medial != 0;
}
