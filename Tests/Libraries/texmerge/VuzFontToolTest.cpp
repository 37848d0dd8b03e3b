#include <gtest/gtest.h>

#include "texmerge/VuzFontTool.h"

namespace {

using mtp::VuzFontTool;

engine::LetterDefinition glyph(float w, float h) {
    engine::LetterDefinition d;
    d.width = w;
    d.height = h;
    d.advance = w;
    return d;
}

TEST(VuzFontTool, LaysGlyphsOutInEvenRows) {
    engine::BitmapFontDescription font;
    font.spacingX = 2;
    font.spacingY = 3;
    const auto one = VuzFontTool::generateCharacterMapMinimum(font, {{'a', glyph(20, 30)}});
    EXPECT_EQ(one.width, 22);
    EXPECT_EQ(one.height, 36);

    font.spacingX = font.spacingY = 0;
    const auto four = VuzFontTool::generateCharacterMapMinimum(
        font, {{'a', glyph(10, 5)}, {'b', glyph(10, 5)}, {'c', glyph(10, 5)}, {'d', glyph(30, 5)}});
    ASSERT_EQ(four.rows.size(), 2u);
    EXPECT_EQ(four.rows[0], (std::vector<uint32_t>{'a', 'c'}));
    EXPECT_EQ(four.rows[1], (std::vector<uint32_t>{'b', 'd'}));
    EXPECT_EQ(four.width, 40);
    EXPECT_TRUE(VuzFontTool::generateCharacterMapMinimum(font, {}).rows.empty());
    EXPECT_EQ(VuzFontTool::getMinLineWidthIndex({3, 1, 1}), 1u);
}

TEST(VuzFontTool, WritesTheSubsetFontText) {
    engine::BitmapFontDescription font;
    font.size = 32;
    font.lineHeight = 40;
    font.base = 30;
    font.scaleRatio = 2;
    engine::LetterDefinition quote = glyph(6.7f, 9);
    quote.left = 2;
    quote.top = 3;
    const std::string text = VuzFontTool::generateFNTContent("p.png", font, {'"', 'x'}, {{'"', quote}}, 22, 36);
    EXPECT_EQ(text,
              "info face=\"Generated\" size=32 bold=1 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 "
              "padding=0,0,0,0 spacing=0,0 scaleRatio=2\n"
              "common lineHeight=40 base=30 scaleW=22 scaleH=36 pages=1 packed=0\n"
              "page id=0 file=\"p.png\"\n"
              "chars count=2\n"
              "char id=34 x=2 y=3 width=6 height=9 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0 letter=\"\"\"\n"
              "kernings count=0\n");
    // What the engine reads back is the same font.
    const auto back = engine::BitmapFontDescription::parse(text);
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->scaleRatio, 2);
    EXPECT_NE(back->findLetter('"'), nullptr);

    EXPECT_EQ(VuzFontTool::pageNameOf("a.b.fnt"), "a.b.png");
    EXPECT_EQ(VuzFontTool::pageNameOf("font"), "font.png");
    uint8_t pixels[] = {100, 50, 25, 128, 9, 9, 9, 0};
    VuzFontTool::unpremultiply(pixels, 2);
    const uint8_t expected[] = {199, 99, 49, 128, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(pixels), std::end(pixels), std::begin(expected)));
}

}  // namespace
