/*
 * Checks the reading of bitmap font descriptions and then labels as they appear on screen: size,
 * clamping, fallback fonts, placeholders, merged fonts and right-to-left wrapping. Most drawing
 * tests use a font of solid blocks, 10 wide and 20 high, so that expected sizes and pixel counts
 * follow by arithmetic. Labels are put with their lower left corner at the origin, which makes
 * window coordinates equal to positions in the label. Services installed for a test are static, as
 * they are handed over by pointer.
 */
#include "engine/text/Label.h"

#include "base/Utf8.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/BidiText.h"
#include "engine/text/BitmapFontDescription.h"
#include "engine/text/FontMerger.h"
#include "engine/text/TextLocalizer.h"
#include "support/LogCapture.h"
#include "support/stage/BlockFont.h"
#include "support/stage/Stage.h"

using namespace engine;
using support::looksLike;
using support::Stage;

namespace {

const std::string kTrueTypeFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Label* atCorner(Stage& stage, Label* label) {
    // With the anchor at (0, 0) the label grows up and to the right from the window's corner.
    label->setAnchorPoint({0, 0});
    return stage.add(label);
}

int countPixels(const Image& image, Color3B color) {
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        // Counts exact matches only, so blended edge pixels are left out.
        for (int x = 0; x < image.getWidth(); ++x) count += Stage::pixelOf(image, x, y) == color;
    }
    return count;
}

}  // namespace

TEST(BitmapFontDescription, ReadsQuotedValuesAndRefusesWhatCannotBeDrawn) {
    const std::string head = "info face=\"A b\" size=-32 spacing=1,2\r\ncommon lineHeight=40 base=30\r\n";
    const std::string page = "page id=0 file=\"my font.png\"\n";
    // The letter's value is a quote within quotes, which a reader that stops at the next quote
    // would take as empty.
    const auto font = BitmapFontDescription::parse(
        head + page + "char id=34 x=5 xoffset=-2 xadvance=9 letter=\"\"\"\nkerning first=34 second=65 amount=-1");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face, "A b");
    // The sign of the size is dropped, while that of an offset is kept.
    EXPECT_EQ(font->size, 32);
    EXPECT_EQ(font->spacingY, 2);
    EXPECT_EQ(font->pages, std::vector<std::string>{"my font.png"});
    EXPECT_EQ(font->findLetter(U'"')->offsetX, -2);
    EXPECT_EQ(font->getKerning(U'"', U'A'), -1);

    // Refused in turn: no page, no common line, a letter on page 1 when only page 0 exists, and a
    // page id far too large for the pages given.
    for (const std::string& bad : {head, page, head + page + "char id=1 page=1", head + "page id=9999999 file=a"}) {
        EXPECT_FALSE(BitmapFontDescription::parse(bad)) << bad;
    }
}

TEST(BitmapFontDescription, ACutFileHasFewerLettersOrKerningsThanItCounts) {
    const std::string head = "common lineHeight=40\npage id=0 file=\"a.png\"\n";
    const std::string letters = "chars count=2\nchar id=65\nchar id=66\n";
    // A shortfall is measured against the file's own counts, so a file without a count is never
    // considered cut. A cut file is still parsed, with the flag set.
    const std::pair<std::string, bool> cases[] = {
        {head + letters, false},
        {head + "char id=65\n", false},  // counted nowhere
        {head + "chars count=2\nchar id=65\n", true},
        {head + letters + "kernings count=2\nkerning first=65 second=66 amount=-1\n", true},
    };
    for (const auto& [text, cut] : cases) EXPECT_EQ(BitmapFontDescription::parse(text).value().cut, cut) << text;
}

TEST(Label, DrawsABitmapFontAtItsDesignSizeAndClampsIt) {
    support::writeBlockFont("blocks");
    Stage stage(Stage::kOffscreenGL, {100, 100});
    Label* label = atCorner(stage, Label::createWithBMFont("blocks.fnt", "a b"));
    label->setColor(Color3B::kRed);
    EXPECT_EQ(label->getContentSize(), Size(30, 20));
    // The space takes up width but draws nothing: 2 letters of 10 * 20 pixels make 400.
    EXPECT_EQ(countPixels(stage.screenshot(), Color3B::kRed), 400);

    // Keeps b from moving to a second line, so that it meets the right edge.
    label->enableWrap(false);
    label->setDimensions(25, 0);
    label->setOverflow(Label::Overflow::Clamp);
    // The second block spans 20 to 30 and is cut at 25: 200 + 5 * 20 = 300.
    EXPECT_EQ(countPixels(stage.screenshot(), Color3B::kRed), 300);
    label->setOpacity(128);
    // Half-transparent red over black: 255 * 128 / 255 = 128.
    EXPECT_TRUE(looksLike(stage.pixel(5, 10), {128, 0, 0}));
}

TEST(Label, CutsGlyphsFromARotatedAtlasFrame) {
    // Upright, the page is 8 wide and 4 high. Turned clockwise, its top left quarter lies at the top right.
    Image atlas(16, 16, PixelFormat::RGB888);
    // The white part is 2 x 4 pixels of 3 bytes, 24 in all. It lies 2 to the right of the frame's
    // corner, since the turned page takes up 4 x 8 in the atlas.
    atlas.paste(Image(2, 4, PixelFormat::RGB888, std::vector<uint8_t>(24, 255)), 6 + 2, 3);
    // The rectangle gives the upright size, 8 x 4, and the flag says that the frame is stored
    // turned.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(Texture::create(atlas), {6, 3, 8, 4}, true, {}, {8, 4}), "page.png");
    support::writeAsset("turned.fnt",
                        "info size=2\ncommon lineHeight=2\npage id=0 file=page.png\n"
                        "char id=97 x=0 y=0 width=8 height=2 xadvance=8");
    Stage stage(Stage::kOffscreenGL, {16, 16});
    atCorner(stage, Label::createWithBMFont("turned.fnt", "a"));
    const Image screen = stage.screenshot();
    // The glyph is the top half of the page, 8 x 2. Its left 4 columns come from the white quarter
    // and the rest from the black one, so columns 1 and 6 differ only if the turn is undone.
    EXPECT_TRUE(looksLike(Stage::pixelOf(screen, 1, 0), Color3B::kWhite));
    EXPECT_TRUE(looksLike(Stage::pixelOf(screen, 6, 0), Color3B::kBlack));
}

TEST(Label, DrawsTrueTypeAndSystemFontsWithOutlinesInOneBatch) {
    Stage stage(Stage::kOffscreenGL, {200, 200});
    Label* trueType = atCorner(stage, Label::createWithTTF("H", kTrueTypeFile, 60));
    trueType->setTextColor(Color4B(Color3B::kRed));
    trueType->enableOutline(Color4B(Color3B::kBlue), 3);
    // No font has this name, so the glyph must come from a fallback.
    Label* system = atCorner(stage, Label::createWithSystemFont("国", "No Such Font", 60));
    system->setPositionY(100);
    system->setColor(Color3B::kGreen);

    const Image screen = stage.screenshot();
    for (const Color3B& color : {Color3B::kRed, Color3B::kBlue, Color3B::kGreen}) {
        EXPECT_GT(countPixels(screen, color), 200);
    }
    // Two kinds of font, an outline and different colours must still share one draw call.
    EXPECT_EQ(stage.drawCalls(), 1u);
}

TEST(Label, MovesFromTrueTypeToTheSystemFontForSpecialScripts) {
    // A single character outside the font's reach moves the whole label to the system font, Latin
    // letters included, and the size of 30 must carry over.
    for (const char* text : {"ab中", "aж", "سلام", "한"}) {
        Label* label = Label::createWithTTF("Level 12", kTrueTypeFile, 30);
        EXPECT_EQ(label->getKind(), Label::Kind::TrueType);
        label->setString(text);
        EXPECT_EQ(label->getKind(), Label::Kind::SystemFont) << text;
        EXPECT_EQ(label->getSystemFontSize(), 30);
        EXPECT_GT(label->getContentSize().width, 20) << text;
    }
}

TEST(Label, ReportsADamagedFontOnceAndAMissingOneNotAtAll) {
    support::LogCapture log;
    support::writeAsset("bad.fnt", "nonsense");
    support::writeAsset("bad.ttf", "nonsense");
    // A font that cannot be loaded yields null instead of an empty label.
    for (const char* name : {"bad.fnt", "bad.fnt", "none.fnt", ""}) EXPECT_FALSE(Label::createWithBMFont(name, "a"));
    for (const char* name : {"bad.ttf", "bad.ttf", "none.ttf"}) EXPECT_FALSE(Label::createWithTTF("a", name, 10));
    EXPECT_EQ(log.count("bad.fnt"), 1);
    EXPECT_EQ(log.count("bad.ttf"), 1);
    // One line for each damaged file, however often it is tried; the missing files and the empty
    // name add none.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Label, ReturnsToTheFontsOwnSizeEvenForTheSameText) {
    support::writeBlockFont("blocks");
    Label* label = Label::createWithBMFont("blocks.fnt", "ab");
    // Twice the font's own height of 20, so both sides double.
    label->setBMFontSize(40);
    EXPECT_EQ(label->getContentSize(), Size(40, 40));
    // Setting equal text may not return early, because it also has to drop the size chosen above.
    label->setString("ab");
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
}

TEST(Label, FillsPlaceholdersFromTheLastOrdinaryText) {
    Label* label = Label::create();
    label->setString("#!1/#!2 #!1");
    label->updatePlaceHolderContent("3", "10");
    // Only the first occurrence of a placeholder is filled, so the second #!1 remains.
    EXPECT_EQ(label->getString(), "3/10 #!1");
    label->updatePlaceHolderContent("4", "10");
    label->updatePlaceHolderContent("4", "10");
    // Each update starts again from the text given to setString. Starting from the filled text
    // would find the remaining #!1 and give "3/10 4".
    EXPECT_EQ(label->getString(), "4/10 #!1");
    // An ordinary text replaces the template that later updates fill.
    label->setString("x#!1");
    label->updatePlaceHolderContent("5");
    EXPECT_EQ(label->getString(), "x5");
}

TEST(Label, HandsALetterOverToItsSprite) {
    support::writeBlockFont("blocks");
    Stage stage(Stage::kOffscreenGL, {100, 100});
    Label* label = atCorner(stage, Label::createWithBMFont("blocks.fnt", "a b"));
    // The space has no picture to hand over, though it keeps its index: b is still letter 2.
    EXPECT_FALSE(label->getLetter(1));
    label->getLetter(2)->setPositionY(50);
    // Once the sprite exists, the label must stop drawing that letter at its old place, x 20 to
    // 30.
    EXPECT_TRUE(looksLike(stage.pixel(25, 10), Color3B::kBlack));
    EXPECT_TRUE(looksLike(stage.pixel(25, 50), Color3B::kWhite));
    label->setString("a");
    // The sprite of a letter no longer in the text must vanish: one block of 10 * 20 pixels is
    // left.
    EXPECT_EQ(countPixels(stage.screenshot(), Color3B::kWhite), 200);
}

TEST(Label, TakesTheMergedFontOnceItsAreaIsMerged) {
    // Plays both the font service and the atlas source, and finds no merged font until the flag is
    // set.
    static struct : FontMerger, AtlasMergeSource {
        bool merged = false;
        std::string requested;
        void ensureMergeRequested(const std::string& area) override { requested = area; }
        std::optional<std::string> findMergedFont(const std::string&, const std::string&, const std::string&) override {
            return merged ? std::optional<std::string>("merged.fnt") : std::nullopt;
        }
        std::vector<std::string> findSheetsOfImage(const std::string&, const std::string&) override { return {}; }
        bool isMergingEnabled() const override { return true; }
        std::set<std::string> getMergedAtlases(const std::string&) const override { return {}; }
    } service;
    FontMerger::install(&service);
    Node::setMergeSource(&service);
    support::writeBlockFont("blocks");
    support::writeBlockFont("merged");

    Label* label = Label::create();
    // Given before the font, so that choosing the font can already ask for this area to be merged.
    label->setMergeID("home");
    label->setDefaultFont("blocks.fnt");
    EXPECT_EQ(service.requested, "home");
    // Until the merge is done, the label shows the font it was given.
    EXPECT_EQ(label->getBMFontFilePath(), "blocks.fnt");
    service.merged = true;
    // Visits the label again for its area, and this is when it swaps the font.
    Node::processNode(label, "home");
    EXPECT_EQ(label->getBMFontFilePath(), "merged.fnt");
}

TEST(Label, WrapsBitmapArabicWithItsFirstLineOnTop) {
    // Shapes and reorders a whole text as one line, as the string tables do for bitmap fonts.
    static struct : TextLocalizer {
        std::string getString(const std::string& key, const LocalizationModel&) override { return key; }
        std::string getString(const std::string& key, const LocalizationModelV2&) override { return key; }
        bool getStringAndFont(const std::string&, const LocalizationModelV2&, const LocalizationModel&,
                              const LocalizationFonts&, std::string&, std::string&) override {
            return false;
        }
        bool usesOptionalFont(const LocalizationModelV2&, const LocalizationModel&) override { return false; }
        std::string shapeArabic(const std::string& text) override {
            // Shaping picks the joined form of each letter. The indices are then put in visual
            // order, so the string reads from left to right and begins with the last word.
            const BidiText bidi(base::utf8::toUtf32Lossy(text), BidiText::Direction::RightToLeft);
            std::vector<size_t> order(bidi.getShaped().size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            bidi.toVisualOrder(order);
            std::string visual;
            for (const size_t i : order) base::utf8::append(visual, bidi.getShaped()[i]);
            return visual;
        }
    } localizer;
    TextLocalizer::install(&localizer);

    // A word of three letters, then one of one: each letter is a block 10 wide and 20 high.
    const std::string text = "\u0628\u062A\u062B \u062C";
    // The font needs the shaped forms, not the letters as typed, since the label looks up the
    // shaped ones. The space is removed because it must stay without a block.
    std::u32string letters = BidiText(base::utf8::toUtf32Lossy(text), BidiText::Direction::RightToLeft).getShaped();
    std::erase(letters, U' ');
    support::writeBlockFont("arabic", letters);
    Stage stage(Stage::kOffscreenGL, {100, 100});
    Label* label = atCorner(stage, Label::createWithBMFont("arabic.fnt", text));
    label->setHorizontalAlignment(TextHAlignment::Right);
    // Room for exactly three blocks, so the second word needs a line of its own. Wrapping the
    // visual string as it stands would put that last word on top.
    label->setDimensions(30, 0);
    ASSERT_EQ(label->getContentSize(), Size(30, 40));

    const Image screen = stage.screenshot();
    EXPECT_EQ(Stage::pixelOf(screen, 5, 30), Color3B::kWhite);  // The first word fills the top line.
    EXPECT_EQ(Stage::pixelOf(screen, 5, 10), Color3B::kBlack);
    EXPECT_EQ(Stage::pixelOf(screen, 25, 10), Color3B::kWhite);  // The second keeps to the right below it.

    // Unwrapped, the text is drawn just as the string tables shaped it.
    label->setDimensions(0, 0);
    // Four letters and a space, each 10 wide, on a single line.
    EXPECT_EQ(label->getContentSize(), Size(50, 20));
    EXPECT_EQ(countPixels(stage.screenshot(), Color3B::kWhite), 4 * 10 * 20);
    // Removes the localizer, so labels in later tests are not shaped by it.
    TextLocalizer::install(nullptr);
}
