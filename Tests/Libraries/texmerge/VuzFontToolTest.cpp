/*
 * Tests how a bitmap font is cut down to the glyphs of a text: glyphs are laid out in rows, drawn
 * from their source pages onto one new page, and described by a new .fnt text. The first tests
 * call the layout and text functions alone, with no stage. The later ones build real files from a
 * small font of coloured blocks, which needs an offscreen GL stage, and then run fonts through
 * TexBatchService, where a subset's page is merged like any picture. Builds and merges end later,
 * so these tests keep polling while the main loop runs.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/text/BitmapFont.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "support/stage/Stage.h"
#include "texmerge/MergeCenter.h"
#include "texmerge/TexBatchService.h"
#include "texmerge/VuzFontTool.h"

namespace {

using mtp::VuzFontTool;

// The advance equals the width; position, offsets and page keep their defaults, so a test sets
// just those it is about.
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
    // Width is the glyph plus one spacing, 20 + 2. Height has a spacing above and below the row,
    // 30 + 2 * 3.
    EXPECT_EQ(one.width, 22);
    EXPECT_EQ(one.height, 36);

    font.spacingX = font.spacingY = 0;
    const auto four = VuzFontTool::generateCharacterMapMinimum(
        font, {{'a', glyph(10, 5)}, {'b', glyph(10, 5)}, {'c', glyph(10, 5)}, {'d', glyph(30, 5)}});
    ASSERT_EQ(four.rows.size(), 2u);
    // Each glyph goes to the row that is narrowest so far, in code order. 'a' and 'b' open the two
    // rows, 'c' finds 10 against 10 and takes the first, and 'd' finds 20 against 10 and takes the
    // second, which ends at 40.
    EXPECT_EQ(four.rows[0], (std::vector<uint32_t>{'a', 'c'}));
    EXPECT_EQ(four.rows[1], (std::vector<uint32_t>{'b', 'd'}));
    EXPECT_EQ(four.width, 40);
    EXPECT_TRUE(VuzFontTool::generateCharacterMapMinimum(font, {}).rows.empty());
    // On a tie the first of the narrowest rows wins, which keeps the layout the same from run to
    // run.
    EXPECT_EQ(VuzFontTool::getMinLineWidthIndex({3, 1, 1}), 1u);

    // The plain grid fills rows of ceil(sqrt(n)) glyphs in code order.
    font.spacingX = 2;
    font.spacingY = 3;
    const auto grid = VuzFontTool::generateCharacterMap(
        font,
        {{'a', glyph(10, 5)}, {'b', glyph(10, 5)}, {'c', glyph(10, 5)}, {'d', glyph(30, 5.5f)}, {'e', glyph(10, 5)}});
    ASSERT_EQ(grid.rows.size(), 2u);
    EXPECT_EQ(grid.rows[0], (std::vector<uint32_t>{'a', 'b', 'c'}));
    EXPECT_EQ(grid.rows[1], (std::vector<uint32_t>{'d', 'e'}));
    // The second row is the wider one: 'd' and 'e' with two spacings make 44, while the first
    // row's three glyphs make 36.
    EXPECT_EQ(grid.width, 30 + 10 + 2 * 2);
    // Rows are as high as the tallest glyph rounded up, so 5.5 counts as 6. Two rows with three
    // spacings of 3 give 21.
    EXPECT_EQ(grid.height, 3 * (2 + 1) + 6 * 2);
    EXPECT_TRUE(VuzFontTool::generateCharacterMap(font, {}).rows.empty());
}

TEST(VuzFontTool, APageLargerThanAnyPictureIsNoLayout) {
    const struct {
        const char* what;
        float width, height;
        int spacing;
    } cases[] = {
        {"tall glyphs", 10, 2e9f, 0},
        {"wide glyphs", 2e9f, 10, 0},
        {"the largest spacing", 10, 10, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::BitmapFontDescription font;
        font.spacingX = font.spacingY = c.spacing;
        const mtp::LetterDefinitions glyphs = {{'a', glyph(c.width, c.height)}, {'b', glyph(c.width, c.height)}};
        // Two glyphs of 2e9 in a line add up to 4e9, more than an int holds. Stacked, the page is
        // 2e9 wide, which would still fit an int, so the limit has to be tighter than the int
        // range. A refused layout is wholly empty, with no rows and both sizes 0.
        for (const auto& layout : {VuzFontTool::generateCharacterMapMinimum(font, glyphs),
                                   VuzFontTool::generateCharacterMap(font, glyphs)}) {
            EXPECT_TRUE(layout.rows.empty());
            EXPECT_EQ(layout.width, 0);
            EXPECT_EQ(layout.height, 0);
        }
    }
    // The least spacing makes a page of no size, which the build refuses as it does any other.
    engine::BitmapFontDescription font;
    font.spacingX = font.spacingY = std::numeric_limits<int>::min();
    const auto layout = VuzFontTool::generateCharacterMapMinimum(font, {{'a', glyph(10, 10)}, {'b', glyph(10, 10)}});
    // The sizes fall below 1 and may be negative, 10 - 2147483648 for the width. Whoever uses a
    // layout has to test its sizes as well as whether it has rows.
    EXPECT_LT(layout.width, 1);
    EXPECT_LT(layout.height, 1);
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
    // 'x' is asked for but has no definition: it counts in "chars count=2" and gets no char line.
    // Fractions are cut off, so the width and advance of 6.7 are written as 6.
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

    // The largest offsets a .fnt file may give are written as they were read.
    engine::LetterDefinition far = glyph(1, 1);
    // A float can't hold 2147483647 and rounds it up to 2147483648, one more than an int can take.
    // The writer therefore has to clamp before it converts; a plain cast would be undefined.
    far.offsetX = static_cast<float>(std::numeric_limits<int>::max());
    far.offsetY = static_cast<float>(std::numeric_limits<int>::min());
    const std::string farText = VuzFontTool::generateFNTContent("p.png", font, {'x'}, {{'x', far}}, 1, 1);
    EXPECT_NE(farText.find("xoffset=2147483647 yoffset=-2147483648 "), std::string::npos) << farText;

    EXPECT_EQ(VuzFontTool::pageNameOf("a.b.fnt"), "a.b.png");
    EXPECT_EQ(VuzFontTool::pageNameOf("font"), "font.png");
    uint8_t pixels[] = {100, 50, 25, 128, 9, 9, 9, 0};
    VuzFontTool::unpremultiply(pixels, 2);
    // Each colour is multiplied by 255 / alpha and cut off: 100 * 255 / 128 = 199.2 becomes 199. A
    // pixel with alpha 0 can't be divided and is set to all zeros, whatever colour it held.
    const uint8_t expected[] = {199, 99, 49, 128, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(pixels), std::end(pixels), std::begin(expected)));
}

/// Writes a page of blocks, each {left, width, height, colour}, all at the top.
void writePage(const std::string& name, int width, int height,
               std::initializer_list<std::tuple<int, int, int, engine::Color4B>> blocks) {
    // Pixels outside the blocks are never written here, so the page shows just the blocks on its
    // empty ground.
    engine::Image page(width, height, engine::PixelFormat::RGBA8888, {}, false);
    for (const auto& [left, blockWidth, blockHeight, colour] : blocks) {
        for (int y = 0; y < blockHeight; ++y)
            for (int x = left; x < left + blockWidth; ++x) {
                auto* p = page.getData().data() + (y * width + x) * 4;
                p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
            }
    }
    // The image is saved to a scratch file first, because saveToFile writes to a path; its bytes
    // are then read back and stored as an asset under the same name.
    const std::string picture = support::scratchFolder() / name;
    ASSERT_TRUE(page.saveToFile(picture));
    support::writeAsset(name, engine::FileUtils::getInstance()->getStringFromFile(picture));
}

// A font of three glyphs on one page, each a block of its own colour: 'a' red 8 x 8, 'b' green 8 x 8, 'c' blue
// 8 x 16; 'z' lies on a second, smaller page, a yellow 8 x 8 at the same place as 'a'.
void writeBlockFont() {
    writePage("blocks.png", 32, 16,
              {{0, 8, 8, {255, 0, 0, 255}}, {8, 8, 8, {0, 255, 0, 255}}, {16, 8, 16, {0, 0, 255, 255}}});
    // This page is 16 x 8, while the common line of the .fnt says 32 x 16. Checks on whether a
    // glyph lies within its page therefore have to go by the page's own picture.
    writePage("blocks2.png", 16, 8, {{0, 8, 8, {255, 255, 0, 255}}});
    support::writeAsset(
        "blocks.fnt",
        "info face=\"Blocks\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing=2,1\n"
        "common lineHeight=18 base=14 scaleW=32 scaleH=16 pages=2 packed=0\n"
        "page id=0 file=\"blocks.png\"\npage id=1 file=\"blocks2.png\"\nchars count=4\n"
        "char id=97 x=0 y=0 width=8 height=8 xoffset=0 yoffset=6 xadvance=9 page=0 chnl=15\n"
        "char id=98 x=8 y=0 width=8 height=8 xoffset=0 yoffset=6 xadvance=9 page=0 chnl=15\n"
        "char id=99 x=16 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
        "char id=122 x=0 y=0 width=8 height=8 xoffset=0 yoffset=6 xadvance=9 page=1 chnl=15\n");
}

// The text "c☃ac" holds a repeated letter and one the font lacks, so two glyphs are expected from
// four characters. True from the call means that the build has started; whether the files were
// written comes through the callback.
TEST(VuzFontTool, BuildsASubsetFontWithItsOwnPage) {
    support::Stage stage(support::Stage::kOffscreenGL, {64, 64});
    writeBlockFont();
    auto* tool = VuzFontTool::getInstance();
    std::optional<bool> written;
    ASSERT_TRUE(
        tool->createUserLetterWithNewAtlasName("blocks.fnt", "blocks_sub.fnt", "c☃ac", [&](bool ok) { written = ok; }));
    // Tests that the optional is still empty, so the callback hasn't run yet. An answer of false
    // would pass here too, and is caught by the later check of its value.
    EXPECT_FALSE(written);  // later, on the main thread
    ASSERT_TRUE(support::waitUntil([&] { return written.has_value(); }));
    ASSERT_TRUE(*written);

    const std::string folder = VuzFontTool::mergeFolder();
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(folder + "blocks_sub.fnt");
    const auto font = engine::BitmapFontDescription::parse(text);
    ASSERT_TRUE(font);
    // The font has no snowman: it is left out before counting, so the count says what the file holds.
    EXPECT_NE(text.find("\nchars count=2\n"), std::string::npos);
    EXPECT_FALSE(font->cut);
    EXPECT_EQ(font->face, "Blocks");
    EXPECT_EQ(font->pages, std::vector<std::string>{"blocks_sub.png"});
    EXPECT_EQ(font->letters.size(), 2u);
    EXPECT_EQ(font->findLetter('b'), nullptr);
    const auto page = engine::Image::load(folder + "blocks_sub.png");
    ASSERT_TRUE(page);
    // Two rows, 'a' then 'c' (the narrower row first); the page is (8 + 2) wide by 1 + 2 rows of 16 + 1.
    EXPECT_EQ(page->getWidth(), 10);
    EXPECT_EQ(page->getHeight(), 35);
    for (const auto& [code, colour] : {std::pair{U'a', engine::Color3B{255, 0, 0}}, {U'c', {0, 0, 255}}}) {
        const auto* letter = font->findLetter(code);
        ASSERT_TRUE(letter);
        // Four pixels in from the glyph's corner is the middle of an 8 pixel block, away from
        // edges that filtering might blur. 'a' starts at (2, 1) and is read at (6, 5), 'c' at (2,
        // 18) and is read at (6, 22).
        const auto pixel = page->getPixel(int(letter->left) + 4, int(letter->top) + 4);
        EXPECT_EQ(engine::Color3B(pixel[0], pixel[1], pixel[2]), colour) << char(code);
        EXPECT_EQ(pixel[3], 255);
        EXPECT_EQ(page->getPixel(0, int(letter->top) + 4)[3], 0);  // the spacing stays clear
    }

    // Failures answer at once.
    const struct {
        const char* font;
        const char* text;
    } failures[] = {{"blocks.fnt", ""}, {"blocks.fnt", "xy"}, {"blocks.fnt", "\xff"}, {"none.fnt", "a"}};
    // The cases are an empty text, a text with no letter of the font, a byte that isn't valid
    // UTF-8, and a missing font.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.text);
        std::optional<bool> answer;
        EXPECT_FALSE(
            tool->createUserLetterWithNewAtlasName(f.font, "failed.fnt", f.text, [&](bool ok) { answer = ok; }));
        // An empty optional doesn't equal false, so this also proves that the callback ran before
        // the call returned.
        EXPECT_EQ(answer, false);
    }
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(folder + "failed.fnt"));
}

// The fonts of the game keep each script on a page of its own, and a subset of a text mixes them.
TEST(VuzFontTool, CutsEachGlyphFromItsOwnPage) {
    // 'a' and 'z' have the same rectangle on different pages, so only the colour tells which page
    // a glyph was cut from: a 'z' taken from the first page would come out red instead of yellow.
    support::Stage stage(support::Stage::kOffscreenGL, {64, 64});
    writeBlockFont();
    std::optional<bool> written;
    ASSERT_TRUE(VuzFontTool::getInstance()->createUserLetterWithNewAtlasName("blocks.fnt", "blocks_pages.fnt", "za",
                                                                             [&](bool ok) { written = ok; }));
    ASSERT_TRUE(support::waitUntil([&] { return written.has_value(); }));
    ASSERT_TRUE(*written);

    const std::string folder = VuzFontTool::mergeFolder();
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(folder + "blocks_pages.fnt");
    const auto font = engine::BitmapFontDescription::parse(text);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pages, std::vector<std::string>{"blocks_pages.png"});
    // The new font has a single page, so every letter has to be renumbered to page 0. The header's
    // "pages=1" doesn't match this search.
    EXPECT_EQ(text.find("page=1"), std::string::npos);
    const auto page = engine::Image::load(folder + "blocks_pages.png");
    ASSERT_TRUE(page);
    for (const auto& [code, colour] : {std::pair{U'a', engine::Color3B{255, 0, 0}}, {U'z', {255, 255, 0}}}) {
        const auto* letter = font->findLetter(code);
        ASSERT_TRUE(letter);
        EXPECT_EQ(letter->page, 0);
        const auto pixel = page->getPixel(int(letter->left) + 4, int(letter->top) + 4);
        EXPECT_EQ(engine::Color3B(pixel[0], pixel[1], pixel[2]), colour) << char(code);
        EXPECT_EQ(pixel[3], 255);
    }
}

// Calls renderNode directly with a layout made by hand, to reach glyphs that can't be drawn. It
// returns the node to draw and fills `placed` with the new positions of the glyphs it did put
// there; generateFNTContent then writes lines for those alone.
TEST(VuzFontTool, GlyphsLeavingTheSourcePageAreLeftOffButCounted) {
    support::Stage stage(support::Stage::kOffscreenGL, {64, 64});
    writeBlockFont();
    const auto font = engine::BitmapFont::get("blocks.fnt");
    ASSERT_TRUE(font && font->getTexture(0));
    const engine::BitmapFontDescription& description = font->getDescription();
    mtp::LetterDefinitions definitions;
    for (const uint32_t code : {U'a', U'c'}) definitions[code] = *description.findLetter(char32_t(code));
    engine::LetterDefinition past = definitions['a'];
    past.left = 28;  // 28 + 8 is past the page's 32 pixels
    definitions['q'] = past;
    // 12 + 8 = 20 would fit the first page's 32 pixels, so this glyph is refused only if the width
    // of its own page is used.
    past.left = 12;  // within the first page, but past the second one's 16 pixels
    past.page = 1;
    definitions['r'] = past;
    past.page = 2;  // no such page
    past.left = 0;
    definitions['s'] = past;
    const mtp::CharMapResult layout{{{'a', 'q'}, {'c', 'r', 's'}}, 30, 40};
    mtp::LetterDefinitions placed;
    engine::RefPtr<engine::Node> node(VuzFontTool::getInstance()->renderNode(
        layout, description, definitions, {font->getTexture(0), font->getTexture(1)}, placed));
    // Spacing (2, 1): rows start 1 down and 2 across, the second row one glyph height (16) and a spacing below.
    ASSERT_EQ(node->getChildrenCount(), 2u);
    // Node coordinates run upwards from the bottom, so the top of the first row is at 40 - 1.
    // Across, the position is the glyph's middle, 2 plus half of its 8 pixels.
    EXPECT_EQ(node->getChildren()[0]->getPosition(), engine::Vec2(2 + 4, 40 - 1));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(engine::Vec2(placed['a'].left, placed['a'].top), engine::Vec2(2, 1));
    // Positions in `placed` run downwards from the top of the page, as in a .fnt file: 1 + 16 + 1
    // = 18. The row height is that of the tallest glyph, though 'a' is only 8 high.
    EXPECT_EQ(engine::Vec2(placed['c'].left, placed['c'].top), engine::Vec2(2, 18));
    // Only the place on the page changes; the metrics used to set text are carried over from the
    // source glyph.
    EXPECT_EQ(placed['c'].advance, definitions['c'].advance);
    const std::string text =
        VuzFontTool::generateFNTContent("p.png", description, {'a', 'c', 'q', 'r', 's'}, placed, 30, 40);
    // The count is that of the codes passed in, while just 'a' and 'c' get a line; 113 is 'q'.
    EXPECT_NE(text.find("chars count=5\n"), std::string::npos);
    EXPECT_EQ(text.find("char id=113 "), std::string::npos);
}

// Queues many requests that end as soon as they are reached. If finishing one started the next
// from within the same call, 50,000 of them would nest that deep and overflow the stack, so the
// queue has to be worked off in a loop.
TEST(VuzFontTool, RequestsThatWaitBehindAPickAndNeedNoMergeEndOnAFlatStack) {
    support::Stage stage(support::Stage::kOffscreenGL, {64, 64});
    writeBlockFont();
    // Starts the packing queue's thread ahead of the font builder's threads;
    // AnAreasFontIsCutDownAndItsPageMerged gives the reason.
    engine::TaskPool::getInstance()->enqueue(engine::TaskPool::Queue::Network, [] {});
    engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Network);
    auto* service = mtp::TexBatchService::getInstance();
    // The reference is read again after other areas have been added, so an area's record has to
    // stay where it is.
    mtp::ModAreaDat& shop = service->getArea("shop")->dat;
    shop.status = mtp::kAreaMerged;
    shop.version = 3;
    mtp::RequestMergeImage home;
    home.areaId = "home";
    home.version = 1;
    mtp::RequestMergeFont1 fonts;
    fonts.fonts.push_back({"blocks.fnt", "blocks_home.fnt", "", "", "cab"});
    // The font keeps this request busy beyond the call, which makes the ones that follow wait in
    // line.
    service->requestMerge(home, fonts);
    // A scene may hold any number of batch nodes; each of these ends at once when its turn comes.
    mtp::RequestMergeImage same;
    same.areaId = "shop";
    same.version = 3;
    // The version equals the one already merged, so there is nothing to pack for any of them.
    for (int request = 0; request < 50'000; ++request) service->requestMerge(same, {});
    mtp::RequestMergeImage last;
    last.areaId = "last";
    last.version = 1;
    last.singleImages = {"blocks.png"};
    service->requestMerge(last, {});
    EXPECT_EQ(service->getArea("last")->dat.status, mtp::kAreaUnknown) << "it waits behind the pick";
    // Requests are served in order, so once this area leaves the unknown state, the 50,000 before
    // it have been dealt with.
    ASSERT_TRUE(support::waitUntil([&] { return service->getArea("last")->dat.status != mtp::kAreaUnknown; }));
    EXPECT_EQ(shop.status, mtp::kAreaMerged);
    ASSERT_TRUE(support::waitUntil([&] { return !mtp::MergeCenter::getInstance()->isBusy(); }));
}

// The same danger as with waiting requests, one level down: here a single request holds 50,000
// fonts, and each callback runs before the builder returns. Picking the next font from inside the
// callback would nest once per font.
TEST(VuzFontTool, FontsThatTheBuilderRefusesAtOnceArePickedOnAFlatStack) {
    support::Stage stage(support::Stage::kOffscreenGL, {64, 64});
    writeBlockFont();
    auto* service = mtp::TexBatchService::getInstance();
    // An area's fonts come from its stored record and the scenes' batch nodes; none of these files is there, so the
    // builder answers each before it returns.
    mtp::RequestMergeImage missing;
    missing.areaId = "missing_fonts";
    missing.version = 1;
    mtp::RequestMergeFont1 fonts;
    for (int font = 0; font < 50'000; ++font) {
        // The source names differ, so each is a font of its own to look up, while all of them
        // share one subset name.
        fonts.fonts.push_back({fmt::format("absent_{}.fnt", font), "absent_subset.fnt", "", "", "ab"});
    }
    service->requestMerge(missing, fonts);
    mtp::RequestMergeImage last;
    last.areaId = "after_missing_fonts";
    last.version = 1;
    last.singleImages = {"blocks.png"};
    service->requestMerge(last, {});
    // The second area can only start once the first has gone through all its fonts, so failed
    // fonts must not hold up the queue.
    ASSERT_TRUE(
        support::waitUntil([&] { return service->getArea("after_missing_fonts")->dat.status != mtp::kAreaUnknown; }));
    EXPECT_FALSE(service->getArea("missing_fonts")->dat.newFntInfo["absent_subset.fnt"].isMerged);
    ASSERT_TRUE(support::waitUntil([&] { return !mtp::MergeCenter::getInstance()->isBusy(); }));
}

// Follows one font through the whole chain: the request starts the builder, the builder writes the
// subset and its page, the page is packed into the area's sheet, and only then do the queries
// offer the new font.
TEST(VuzFontTool, AnAreasFontIsCutDownAndItsPageMerged) {
    support::Stage stage(support::Stage::kOffscreenGL, {64, 64});
    writeBlockFont();
    // The packing queue's thread is started before the builder's threads come and go: started after them, it reuses
    // an ended thread's block, whose thread-local storage LeakSanitizer then fails to read at exit.
    engine::TaskPool::getInstance()->enqueue(engine::TaskPool::Queue::Network, [] {});
    engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Network);
    auto* service = mtp::TexBatchService::getInstance();
    mtp::RequestMergeImage images;
    images.areaId = "home";
    images.version = 1;
    mtp::RequestMergeFont1 fonts;
    fonts.fonts.push_back({"blocks.fnt", "blocks_home.fnt", "", "", "cab"});
    service->requestMerge(images, fonts);
    // Asked too early, right after the request, so the caller has to stay with the source font.
    EXPECT_FALSE(service->getMergeResultOfFnt("home", "blocks.fnt", "ab").usable);
    ASSERT_TRUE(support::waitUntil([&] { return service->getMergeResult("home").state == 1; }));

    const auto answer = service->getMergeResultOfFnt("home", "blocks.fnt", "ab");
    EXPECT_TRUE(answer.usable);
    EXPECT_EQ(answer.newFntName, "blocks_home.fnt");
    // The source font does have 'z', but the answer goes by the ordered text "cab" and not by what
    // the font could supply.
    EXPECT_EQ(service->getMergeResultOfFnt("home", "blocks.fnt", "az").code, 2);  // 'z' was never asked for
    // The subset's page went into the area's merged sheet like a single image.
    const auto result = service->getMergeResultOfSigleImg("home", "blocks_home.png");
    EXPECT_EQ(result.state, 1);
    ASSERT_EQ(result.mergedPlists.size(), 1u);
    // The lookup is limited to the area's own sheets, so a frame of that name from elsewhere
    // wouldn't satisfy it.
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                  "blocks_home.png", {result.mergedPlists.begin(), result.mergedPlists.end()}),
              nullptr);
    const auto font = engine::BitmapFontDescription::parse(
        engine::FileUtils::getInstance()->getStringFromFile(VuzFontTool::mergeFolder() + "blocks_home.fnt"));
    ASSERT_TRUE(font);
    // The order and the repeats of a text don't matter; "cab" gives the letters a, b and c.
    EXPECT_EQ(font->letters.size(), 3u);
}

TEST(VuzFontTool, SelfChecksBuildSubsetsOfTheFontsThatExist) {
    support::Stage stage(support::Stage::kOffscreenGL, {64, 64});
    writeBlockFont();
    // The game's text font, cut down to one glyph of each of the three sets.
    support::writeAsset("字体_文本_白色.fnt",
                        "info face=\"Text\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                        "padding=0,0,0,0 spacing=2,1\n"
                        "common lineHeight=18 base=14 scaleW=32 scaleH=16 pages=1 packed=0\n"
                        "page id=0 file=\"blocks.png\"\nchars count=3\n"
                        "char id=48 x=0 y=0 width=8 height=8 xoffset=0 yoffset=6 xadvance=9 page=0 chnl=15\n"
                        "char id=65 x=8 y=0 width=8 height=8 xoffset=0 yoffset=6 xadvance=9 page=0 chnl=15\n"
                        "char id=97 x=16 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n");
    auto* tool = VuzFontTool::getInstance();
    auto* files = engine::FileUtils::getInstance();
    const std::string folder = VuzFontTool::mergeFolder();
    // A font that doesn't exist must neither stop the calls after it nor leave a file behind.
    tool->test("none.fnt", "none_sub.fnt", "a");
    tool->test("blocks.fnt", "blocks_self.fnt", "ab");
    tool->test();
    const auto built = [&](const std::string& name) { return files->isFileExist(folder + name); };
    // The builds end in no given order, so all four files are awaited together.
    ASSERT_TRUE(support::waitUntil(
        [&] { return built("blocks_self.fnt") && built("test1.fnt") && built("test2.fnt") && built("test3.fnt"); }));
    // Gives a late none_sub.fnt time to appear before its absence is checked.
    support::runFor(0.2);
    EXPECT_FALSE(built("none_sub.fnt"));
    const struct {
        const char* name;
        char32_t glyph;
    } cases[] = {{"test1.fnt", U'0'}, {"test2.fnt", U'A'}, {"test3.fnt", U'a'}};
    // Each set is a different range of characters, and the font has just one glyph from each, so
    // one letter per file shows both that the right set was used and that letters the font lacks
    // were dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto font = engine::BitmapFontDescription::parse(files->getStringFromFile(folder + c.name));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->letters.size(), 1u);
        EXPECT_NE(font->findLetter(c.glyph), nullptr);
    }
}

}  // namespace
