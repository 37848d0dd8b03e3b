#include <gtest/gtest.h>

#include "engine_ext/localization/CArabicShaper.h"
#include "engine_ext/localization/CArabicTransformer.h"

TEST(ArabicTables, AreComplete) {
    EXPECT_EQ(CArabicLetters::getArabicLetter().size(), 78u);
    EXPECT_EQ(CArabicLetters::getArabicV2Letter().size(), 80u);
    EXPECT_EQ(CArabicLigatures::getAll().size(), 286u);
    EXPECT_EQ(CArabicLigatures::getAll().front().match.size(), 22u);
    EXPECT_EQ(CShaperConfig::autoConfig().size(), 293u);
    EXPECT_EQ(std::ranges::count_if(CShaperConfig::autoConfig(), [](auto& entry) { return entry.second; }), 3 + 5);
}

TEST(ArabicShaper, JoinsLettersAndFormsLigatures) {
    const struct {
        const char *text, *shaped, *flippedSwitch = nullptr;
    } cases[] = {
        {"", ""},
        {"\u0628\u062A\u062B", "\uFE91\uFE98\uFE9A"},
        {"\u0627\u0628", "\uFE8D\uFE8F"},
        {"\u0627\u0628", "\u0627\u0628", "use_unshaped_instead_of_isolated"},
        {"\u0628\u0644\u0627", "\uFE91\uFEFC"},
        {"\u0644\u0627", "\uFEDF\uFE8E", "support_ligatures"},
        {"\u0627\u0644\u0644\u0647", "\uFDF2"},
        {"\u0628\u0627\u0644\u0644\u0647", "\uFE91\uFE8E\uFEDF\uFEE0\uFEEA"},  // That ligature has no final form.
        {"\u0628\u200D", "\uFE91"},
        {"\u0628\u200D", "\uFE8F", "support_zwj"},
        {"\u200D\u0644\u0627\u0628", "\uFEFC\uFE8F"},
        {"\u0628\u0640\u062A", "\uFE91\uFE96", "delete_tatweel"},
        {"\u064E\u0628\u064F", "\u064F\uFE8F"},
        {"\u064E\u0628\u064F", "\u064E\uFE8F\u064F", "shift_harakat_position"},
        {"\u0628\u064F", "\uFE8F", "delete_harakat"},
    };
    for (const auto& c : cases) {
        auto config = CShaperConfig::autoConfig();
        if (c.flippedSwitch) config.at(c.flippedSwitch) ^= true;
        EXPECT_EQ(CArabicShaper(config).reshape(c.text), c.shaped) << c.text;
    }

    CArabicShaper shaper;
    shaper.setLanguage("ARABICV2");
    EXPECT_EQ(shaper.reshape("\u0627\u062D"), "\u0627\uFEA1");
}

TEST(ArabicTransformer, GivesVisualOrderForTextOfAnyLength) {
    EXPECT_EQ(CArabicTransformer::TransformToString("Level"), "Level");
    EXPECT_EQ(CArabicTransformer::TransformToString("\u0628\u062A (12)"), "(12) \uFE96\uFE91");
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "\u0628";
    EXPECT_EQ(CArabicTransformer::TransformToString(text).size(), 5000u * 3);
}

// A text cut inside a character, or holding a byte that begins none, is shaped with U+FFFD in place of the bad bytes,
// and nothing past its end is read.
TEST(ArabicTransformer, ShapesDamagedUtf8WithReplacementCharacters) {
    const struct {
        const char* text;
        const char* visual;
    } cases[] = {
        {"aaa\xE2", "\uFFFDaaa"},       {"\xF0", "\uFFFD"}, {"ab\xE2\x80", "\uFFFD\uFFFDab"},
        {"\xFF\u0628", "\uFE8F\uFFFD"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CArabicTransformer::TransformToString(c.text), c.visual) << c.text;
    // Long enough to live on the heap, where a read past its end reaches memory that is not the text's.
    const std::string cut = std::string(40, 'a') + "\xE2";
    EXPECT_EQ(CArabicTransformer::TransformToString(cut), "\uFFFD" + std::string(40, 'a'));
}

TEST(ArabicText, ConvertsBetweenUtf8AndCodePoints) {
    const std::string mixed = "Level \u0628\u062A \u4E2D \U0001F600";
    EXPECT_EQ(utf8_to_wstring(mixed).size(), 12u);
    EXPECT_EQ(wstring_to_utf8(utf8_to_wstring(mixed)), mixed);
    EXPECT_EQ(utf8_to_wstring("a\xFF"
                              "b"),
              L"a\uFFFDb");
    EXPECT_EQ(wstring_to_utf8({L'a', wchar_t(0xD800), wchar_t(0x110000)}), "a\uFFFD\uFFFD");
}
