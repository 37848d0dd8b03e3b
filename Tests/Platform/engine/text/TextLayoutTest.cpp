#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include "base/Utf8.h"

using namespace engine;

namespace {

/// Every glyph is 10 wide and 20 high; there is none for "?", and "AV" is kerned.
struct GridFont : FontMetrics {
    float getLineHeight() const override { return 20; }
    std::optional<float> getAdvance(char32_t code) override {
        return code == U'?' ? std::nullopt : std::optional(10.f);
    }
    float getKerning(char32_t left, char32_t right) override { return left == U'A' && right == U'V' ? -3 : 0; }
};

TextLayout arrange(std::u32string_view text, const TextStyle& style) {
    GridFont font;
    return TextLayout::arrange(BidiText(text, BidiText::Direction::Auto), font, style);
}

/// The letters from left to right, with "|" between lines.
std::string linesOf(const TextLayout& layout) {
    std::string text;
    for (size_t i = 0; i < layout.letters.size(); ++i) {
        if (i > 0 && layout.letters[i].top != layout.letters[i - 1].top) text += '|';
        base::utf8::append(text, layout.letters[i].code);
    }
    return text;
}

}  // namespace

TEST(TextLayout, BreaksLinesWhereAReaderWould) {
    const struct {
        const char32_t* text;
        const char* lines;
    } cases[] = {
        {U"abc de fg", "abc|de fg"},
        {U"abcde  fg", "abcde|fg"},
        {U"abcdefg", "abcde|fg"},
        {U"ab-cdef", "ab-|cdef"},
        {U"a\nb", "a|b"},
        {U"ab???cde", "abcde"},
        {U"一二三四五六", "一二三四五|六"},
        {U"一二三四五。", "一二三四|五。"},
        {U"אבג דהו", "גבא|והד"},  // The first word read is on the first line.
        {U"אב 12", "12 בא"},
        {U"\u0644\u0627 \u0628\u062A", "\uFE96\uFE91 \uFEFB"},
    };
    for (const auto& c : cases) EXPECT_EQ(linesOf(arrange(c.text, {.width = 50})), c.lines);
    EXPECT_EQ(linesOf(arrange(U"abc def", {.width = 50, .wrap = false})), "abc def");
}

TEST(TextLayout, BreaksChineseAndJapaneseByTheirRules) {
    const struct {
        const char32_t* text;
        float width;
        const char* lines;
    } cases[] = {
        {U"一二三四「五六", 50, "一二三四|「五六"},  // An opening bracket goes with what it opens.
        {U"一二三四——五", 50, "一二三四|——五"},      // The dash stays whole.
        {U"ちょっと待ってください", 50, "ちょっと|待ってくだ|さい"},
        {U"一二，三四五六", 50, "一二，|三四五六"},              // The line ends with the clause...
        {U"一，二三四五六", 50, "一，二三四|五六"},              // ...unless the clause is short,
        {U"一二三，四五六七八九", 50, "一二三，四|五六七八九"},  // or the text would take one line more.
        {U"拖动瞄准，松手发射。三个同色即可消除！", 130, "拖动瞄准，松手发射。|三个同色即可消除！"},
    };
    for (const auto& c : cases) EXPECT_EQ(linesOf(arrange(c.text, {.width = c.width})), c.lines);

    // None of these begins a line; the character before it comes along.
    for (const char32_t mark : std::u32string_view(U"，。、！？：；）」』】》〉…ーっャ々%)ｧｯｰﾞﾟ｡､･｣％\U0001B167")) {
        const std::u32string text = U"一二三四五" + std::u32string(1, mark);
        std::string expected = "一二三四|五";
        base::utf8::append(expected, mark);
        EXPECT_EQ(linesOf(arrange(text, {.width = 50})), expected);
    }
    // None of these ends a line, an opening bracket or quote also with spaces after it; it goes along with what
    // follows.
    for (const std::u32string_view after : {U"", U" ", U"\u3000 "}) {
        for (const char32_t mark : std::u32string_view(after.empty() ? U"「（《“(｢$￡" : U"「（《“(｢")) {
            const std::u32string text = U"一二三四" + std::u32string(1, mark) + std::u32string(after) + U"五六";
            std::string expected = "一二三四|";
            base::utf8::append(expected, mark);
            for (const char32_t space : after) base::utf8::append(expected, space);
            expected += "五六";
            EXPECT_EQ(linesOf(arrange(text, {.width = 50})), expected) << int(mark) << " " << after.size();
        }
    }
    EXPECT_EQ(linesOf(arrange(U"abc ( de", {.width = 50})), "abc|( de");
    // A sign that leads a number may also follow one, and a line may end with it then.
    EXPECT_EQ(linesOf(arrange(U"Pay 50$ now", {.width = 50})), "Pay|50$|now");
    EXPECT_EQ(linesOf(arrange(U"一二三四￥ 五六", {.width = 50})), "一二三四￥|五六");
}

TEST(TextLayout, KeepsDigitsAndLatinInReadingOrderInsideRightToLeftLines) {
    using Direction = BidiText::Direction;
    const struct {
        const char32_t* text;
        Direction direction;
        const char* lines;
    } cases[] = {
        // Beh beh, 12, abc: the Arabic word is read first, so it is on the right of the first line.
        {U"\u0628\u0628 12 abc", Direction::Auto, "12 \uFE90\uFE91|abc"},
        {U"\u0628\u0628 12 abc", Direction::RightToLeft, "12 \uFE90\uFE91|abc"},
        {U"ab \u0628", Direction::Auto, "ab \uFE8F"},
        {U"ab \u0628", Direction::RightToLeft, "\uFE8F ab"},
        {U"ab 12", Direction::RightToLeft, "ab 12"},  // Digits after Latin join its run.
    };
    for (const auto& c : cases) {
        GridFont font;
        EXPECT_EQ(linesOf(TextLayout::arrange(BidiText(c.text, c.direction), font, {.width = 50})), c.lines);
    }
}

TEST(TextLayout, MeasuresAndAligns) {
    const auto natural = arrange(U"AVA\n\nb", {.lineSpacing = 5, .letterSpacing = 1, .margin = 2});
    EXPECT_EQ(natural.lineCount, 3);
    EXPECT_FLOAT_EQ(natural.width, 30 - 3 + 2 + 4);
    EXPECT_FLOAT_EQ(natural.height, 60 + 10 + 4);

    const auto placed = arrange(
        U"ab", {.width = 100, .height = 100, .horizontal = TextHAlignment::Right, .vertical = TextVAlignment::Center});
    EXPECT_FLOAT_EQ(placed.letters[0].x, 80);
    EXPECT_FLOAT_EQ(placed.letters[0].top, 60);
}

TEST(TextLayout, ShrinksOnlyAsFarAsNeededAndKeepsWordsWhole) {
    const TextStyle box{.width = 50, .height = 40, .shrinkToFit = true};
    EXPECT_FLOAT_EQ(arrange(U"abcde fg", box).scale, 1);
    const auto word = arrange(U"abcdefghij", box);
    EXPECT_EQ(word.lineCount, 1);
    EXPECT_NEAR(word.scale, 0.5f, 0.005f);
    EXPECT_NEAR(arrange(U"a\nb\nc\nd\ne", box).scale, 0.4f, 0.005f);
}
