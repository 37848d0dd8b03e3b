/*
 * Turns a text and an existing bitmap font into a smaller font: a PNG page and a .fnt text beside
 * it. The path starts with copies of the wanted glyph records. A worker sorts them into rows, the
 * main thread draws those rows as sprites and reads the pixels back, and a second worker writes
 * both files. Layout and drawing are separate walks over the same rows, so their spacing sums must
 * agree, or glyphs would leave the page. The glyph places handed to the font text come from the
 * drawing, not from the layout.
 */
#include "texmerge/VuzFontTool.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Utf8.h"
#include "engine/core/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/text/BitmapFont.h"
#include "texmerge/TexBatchService.h"

namespace mtp {
namespace {

int tallestGlyph(const LetterDefinitions& definitions) {
    float tallest = 0;
    for (const auto& [code, letter] : definitions) tallest = std::max(tallest, letter.height);
    return base::truncate(std::ceil(tallest));
}

/// The page of a layout `width` by `height` pixels, counted in double from a font's numbers, which may be as large as
/// an int holds: a page that no picture can be, larger than the largest that is drawn off screen, is no layout, and
/// the subset fails with a line, where its sums overflowed.
CharMapResult pageOf(CharMapResult rows, double width, double height, const engine::BitmapFontDescription& font) {
    // Written as a negated "fits" test, so that a NaN side is refused as well. The empty result
    // has a width and height of 0, which the caller takes as a failed layout.
    if (!(width <= engine::Image::kMaxSide && height <= engine::Image::kMaxSide)) {
        base::logWarning("The glyphs of the font {} lay out on a page of {} x {}, larger than any page", font.face,
                         width, height);
        return {};
    }
    rows.width = base::truncate(width);
    rows.height = base::truncate(height);
    return rows;
}

// Scales nearer to 1 than this are treated as 1 and cost no second drawing pass.
constexpr float kScaleEpsilon = 1e-6f;

// The font and character sets of the self-check that builds several subsets at once.
constexpr const char* kSelfCheckFont = "字体_文本_白色.fnt";
constexpr const char* kSelfCheckTexts[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"};

// What the workers read of a font: its face, sizes and spacing, without its glyphs. They get a copy of their own,
// so that the font itself is only ever let go of on the main thread.
engine::BitmapFontDescription headerOf(const engine::BitmapFontDescription& font) {
    engine::BitmapFontDescription header;
    header.face = font.face;
    header.size = font.size;
    header.scaleRatio = font.scaleRatio;
    header.lineHeight = font.lineHeight;
    header.base = font.base;
    header.spacingX = font.spacingX;
    header.spacingY = font.spacingY;
    header.pages = font.pages;
    return header;
}

}  // namespace

VuzFontTool* VuzFontTool::getInstance() {
    // The lambda runs once, on the first call, so the folder exists before a worker writes to it.
    // The object is not deleted, which matters because a layout's completion still uses it.
    static VuzFontTool* instance = [] {
        auto* files = engine::FileUtils::getInstance();
        const std::string folder = mergeFolder();
        if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
        if (__TextureBatchService_Enable) {
            const auto& paths = files->getSearchPaths();
            // The folder is looked for first, so that it is not listed twice among the search
            // paths.
            if (std::find(paths.begin(), paths.end(), folder) == paths.end()) files->addSearchPath(folder);
        }
        return new VuzFontTool();
    }();
    return instance;
}

void VuzFontTool::test(const std::string& fntFile, const std::string& newAtlasName, const std::string& text) {
    if (!engine::FileUtils::getInstance()->isFileExist(fntFile)) return;
    createUserLetterWithNewAtlasName(fntFile, newAtlasName, text, [](bool) {});
}

void VuzFontTool::test() {
    int number = 0;
    for (const char* text : kSelfCheckTexts) {
        createUserLetterWithNewAtlasName(kSelfCheckFont, fmt::format("test{}.fnt", ++number), text, [](bool) {});
    }
}

std::string VuzFontTool::mergeFolder() {
    // Ends in a slash, because callers append bare file names to it.
    return engine::FileUtils::getInstance()->getInsyncPath() + "mergeTexture/";
}

bool VuzFontTool::createUserLetterWithNewAtlasName(const std::string& fntFile, const std::string& newAtlasName,
                                                   const std::string& text, Done done) {
    // Runs the callback before the function returns, so a caller must be ready for its callback
    // while still inside the call.
    const auto fail = [&done] {
        done(false);
        return false;
    };
    std::shared_ptr<engine::BitmapFont> font = engine::BitmapFont::get(fntFile);
    if (!font) return fail();
    FontPages pages;
    for (int page = 0; page < std::ssize(font->getDescription().pages); ++page) {
        pages.emplace_back(font->getTexture(page));
    }
    // One page that did not load fails the whole build, even when no wanted glyph lies on it.
    if (pages.empty() || std::ranges::find(pages, nullptr) != pages.end()) return fail();
    const auto wanted = base::utf8::toUtf32(text);
    if (!wanted) return fail();
    // Characters that the font lacks are left out here, so that they are neither drawn nor counted.
    std::set<uint32_t> codes;
    LetterDefinitions definitions;
    // The set drops repeats and sorts by code: "hello" asks for e, h, l and o, once apiece. The
    // layout later takes the glyphs in this same ascending order.
    for (const uint32_t code : std::set<uint32_t>(wanted->begin(), wanted->end())) {
        const engine::LetterDefinition* letter = font->getDescription().findLetter(char32_t(code));
        if (!letter) continue;
        codes.insert(code);
        definitions.emplace(code, *letter);
    }
    if (definitions.empty()) return fail();
    // The worker gets only copies of the header and glyph records. The font and its page textures
    // travel with the completion instead, which keeps them alive until the glyphs are drawn.
    runAsyncWithCallback<CharMapResult>(
        [header = headerOf(font->getDescription()), definitions] {
            return generateCharacterMapMinimum(header, definitions);
        },
        [this, font, pages, definitions, codes, newAtlasName, done](CharMapResult layout) {
            // A refused layout arrives here as 0 by 0. Stopping now avoids creating a render
            // target without area.
            if (layout.width < 1 || layout.height <= 0) return done(false);
            LetterDefinitions placed;
            engine::RefPtr<engine::Node> node(renderNode(layout, font->getDescription(), definitions, pages, placed));
            // The return value can be ignored, since saveNode reports a failed capture through the
            // callback too.
            saveNode(node.get(), newAtlasName, font->getDescription(), codes, placed, layout.width, layout.height,
                     done);
        });
    return true;
}

engine::Node* VuzFontTool::renderNode(const CharMapResult& result, const engine::BitmapFontDescription& font,
                                      const LetterDefinitions& definitions, const FontPages& pages,
                                      LetterDefinitions& newDefinitions) {
    float rowHeight = 0;
    // The tallest of all the glyphs, not of one row, because the layout reckons its page height
    // with one height for all rows. It is unrounded here and rounded up there, so the rows stay
    // within the page.
    for (const auto& [code, letter] : definitions) rowHeight = std::max(rowHeight, letter.height);
    engine::Node* node = engine::Node::create();
    node->setContentSize({float(result.width), float(result.height)});
    // Here y runs down from the top of the page, as glyph places in a font file do. With a spacing
    // of 2 and glyphs 20 tall, three rows start at 2, 24 and 46, and the last ends at 66 on a page
    // 68 high.
    float y = float(font.spacingY);
    for (const auto& row : result.rows) {
        float x = float(font.spacingX);
        for (const uint32_t code : row) {
            const auto found = definitions.find(code);
            if (found == definitions.end()) continue;
            const engine::LetterDefinition& letter = found->second;
            engine::Texture* texture =
                letter.page >= 0 && letter.page < std::ssize(pages) ? pages[letter.page].get() : nullptr;
            if (!texture) continue;
            // Touching the edge is allowed: a glyph at 500 that is 12 wide fits a page of 512. A
            // skipped glyph does not move x, so it leaves no gap, and it gets no entry in the new
            // definitions.
            if (letter.left + letter.width > float(texture->getPixelsWide()) ||
                letter.top + letter.height > float(texture->getPixelsHigh())) {
                continue;
            }
            engine::Sprite* glyph =
                engine::Sprite::createWithTexture(texture, {letter.left, letter.top, letter.width, letter.height});
            if (!glyph) continue;
            // Anchored at the middle of its top edge, while node coordinates run upwards. That is
            // why y is subtracted from the page height: a row at 24 on a page 68 high has its top
            // at 44.
            glyph->setAnchorPoint({0.5f, 1.0f});
            glyph->setPosition(x + letter.width * 0.5f, float(result.height) - y);
            glyph->setContentSize({letter.width, letter.height});
            glyph->setVisible(true);
            glyph->setOpacity(255);
            node->addChild(glyph);
            // Only the place changes. Offsets and advance stay as they were, so text set in the
            // subset keeps its spacing. The old page number stays in the record too, but the font
            // text writes page 0 for all glyphs.
            engine::LetterDefinition moved = letter;
            moved.left = x;
            moved.top = y;
            newDefinitions[code] = moved;
            // Starts one spacing in and adds one after a glyph. Widths 10, 12 and 8 with a spacing
            // of 2 start at 2, 14 and 28 and end at 36, the 30 + 2 * 3 that
            // generateCharacterMapMinimum gives the page.
            x += letter.width + float(font.spacingX);
        }
        y += rowHeight + float(font.spacingY);
    }
    return node;
}

std::optional<engine::Image> VuzFontTool::captureNode(engine::Node* node, float scale) {
    if (!node) return std::nullopt;
    const engine::Size size = node->getContentSize();
    engine::Director::getInstance()->setNextDeltaTimeZero(true);
    engine::RefPtr<engine::RenderTexture> target = engine::RenderTexture::create(int(size.width), int(size.height));
    if (!target) return std::nullopt;
    auto* renderer = engine::Renderer::getInstance();
    const engine::Vec2 place = node->getPosition();
    // Moves the node so that its lower left corner falls on the target's origin; elsewhere, part
    // of it would be drawn outside the target. The old position is put back right after the
    // drawing, so a later failure cannot leave the node displaced.
    node->setPosition(node->isIgnoreAnchorPointForPosition() ? engine::Vec2(0, 0) : node->getAnchorPointInPoints());
    target->beginWithClear({0, 0, 0, 0});
    node->visit(renderer, engine::Mat4(1), 0);
    target->end();
    node->setPosition(place);
    // A second pass draws the first target's texture, enlarged or reduced, into another target.
    // saveNode passes 1 and so skips it.
    if (std::abs(scale - 1) >= kScaleEpsilon) {
        engine::RefPtr<engine::RenderTexture> scaled =
            engine::RenderTexture::create(int(size.width * scale), int(size.height * scale), true);
        if (!scaled) return std::nullopt;
        engine::RefPtr<engine::Sprite> sprite =
            engine::Sprite::createWithTexture(target->getTexture(), {0, 0, size.width, size.height});
        sprite->setAnchorPoint({0, 0});
        // A render target's rows lie bottom first under GL, so its texture has to be flipped to be
        // drawn upright.
        sprite->setFlippedY(true);
        sprite->setScale(scale);
        scaled->beginWithClear({0, 0, 0, 0});
        sprite->visit(renderer, engine::Mat4(1), 0);
        scaled->end();
        target = scaled;
    }
    // The visits above hand their drawing to the renderer, so it has to run before the pixels are
    // read back.
    renderer->render();
    return target->newImage();
}

bool VuzFontTool::saveNode(engine::Node* node, const std::string& atlasName, const engine::BitmapFontDescription& font,
                           const std::set<uint32_t>& codes, const LetterDefinitions& newDefinitions, int width,
                           int height, Done done) {
    std::optional<engine::Image> image = captureNode(node, 1);
    if (!image) {
        done(false);
        return false;
    }
    const std::string folder = mergeFolder();
    // Shared, because the work is kept in a std::function, whose copies would otherwise duplicate
    // the pixels.
    auto captured = std::make_shared<engine::Image>(std::move(*image));
    runAsyncWithCallback<bool>(
        [captured, folder, atlasName, font = headerOf(font), codes, newDefinitions, width, height] {
            engine::Image& page = *captured;
            if (page.getData().empty()) return false;
            std::vector<uint8_t> pixels(page.getData().begin(), page.getData().end());
            // Drawing into the target leaves colours multiplied by alpha, while a PNG holds them
            // straight. Other pixel formats are saved as they were read.
            if (page.getPixelFormat() == engine::PixelFormat::RGBA8888) unpremultiply(pixels.data(), pixels.size() / 4);
            // Already divided by alpha: saved as it stands.
            const engine::Image straight(page.getWidth(), page.getHeight(), page.getPixelFormat(), std::move(pixels),
                                         false);
            const std::string pageName = pageNameOf(atlasName);
            // The page goes first, and the font text is written only once that has succeeded, so a
            // failed page does not get a new font file that names it.
            if (!straight.saveToFile(folder + pageName)) return false;
            const std::string text = generateFNTContent(pageName, font, codes, newDefinitions, width, height);
            return engine::FileUtils::getInstance()->writeStringToFile(text, folder + atlasName);
        },
        [done](bool written) { done(written); });
    return true;
}

size_t VuzFontTool::getMinLineWidthIndex(const std::vector<float>& widths) {
    // The 0 for an empty list is no valid index. The layout returns early when there are no
    // glyphs, so it has at least one row here.
    if (widths.empty()) return 0;
    return static_cast<size_t>(std::min_element(widths.begin(), widths.end()) - widths.begin());
}

CharMapResult VuzFontTool::generateCharacterMapMinimum(const engine::BitmapFontDescription& font,
                                                       const LetterDefinitions& definitions) {
    CharMapResult result;
    const size_t n = definitions.size();
    if (n == 0) return result;
    const int maxH = tallestGlyph(definitions);
    // For n glyphs this makes ceil(sqrt(n)) rows. Widths 10, 4, 6, 5 and 7 make three rows: the
    // first three glyphs open one row apiece, 5 joins the 4 and 7 joins the 6, for sums of 10, 9
    // and 13.
    const auto rows = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    result.rows.resize(rows);
    std::vector<float> widths(rows, 0);
    for (const auto& [code, letter] : definitions) {
        const size_t row = getMinLineWidthIndex(widths);
        result.rows[row].push_back(code);
        widths[row] += letter.width;
    }
    double width = 0;
    for (size_t r = 0; r < rows; ++r) {
        // Spacing is added per glyph only here and plays no part in choosing a row. Sums of 10, 9
        // and 13 with 1, 2 and 2 glyphs and a spacing of 1 give a page width of 15. A row can stay
        // empty when glyphs have no width, and it then counts as one glyph.
        const auto glyphs = static_cast<double>(std::max<size_t>(result.rows[r].size(), 1));
        width = std::max(width, std::trunc(static_cast<double>(widths[r])) + font.spacingX * glyphs);
    }
    const auto count = static_cast<double>(rows);
    // There is one more gap than there are rows, as the page has spacing above the first and below
    // the last. The factor is a double, so the products cannot overflow an int.
    return pageOf(std::move(result), width, font.spacingY * (count + 1) + maxH * count, font);
}

CharMapResult VuzFontTool::generateCharacterMap(const engine::BitmapFontDescription& font,
                                                const LetterDefinitions& definitions) {
    CharMapResult result;
    const size_t n = definitions.size();
    if (n == 0) return result;
    const auto perRow = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    float rowWidth = 0;
    double width = 0;
    for (const auto& [code, letter] : definitions) {
        // Starts a row at the first glyph and whenever the last one is full: seven glyphs make
        // rows of 3, 3 and 1. Here the page width comes from the glyphs' advances, not their
        // widths.
        if (result.rows.empty() || result.rows.back().size() == perRow) {
            result.rows.emplace_back();
            rowWidth = 0;
        }
        result.rows.back().push_back(code);
        rowWidth += letter.advance + static_cast<float>(font.spacingX);
        width = std::max(width, std::trunc(static_cast<double>(rowWidth)));
    }
    // Counted before the call below, because the result is moved into one of its arguments and the
    // order in which arguments are evaluated is not fixed.
    const auto rows = static_cast<double>(result.rows.size());
    return pageOf(std::move(result), width, font.spacingY * (rows + 1) + tallestGlyph(definitions) * rows, font);
}

std::string VuzFontTool::generateFNTContent(const std::string& pageFile, const engine::BitmapFontDescription& font,
                                            const std::set<uint32_t>& codes, const LetterDefinitions& definitions,
                                            int scaleW, int scaleH) {
    // A .fnt file may give a glyph any int, which as a float may lie just past the largest one.
    auto whole = [](float v) { return base::truncate(v); };
    std::string text = fmt::format(
        "info face=\"{}\" size={} bold=1 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing={},{}",
        font.face.empty() ? "Generated" : font.face, font.size, font.spacingX, font.spacingY);
    // The engine reads design size from this; without it a subset of a large-drawn font would draw too large.
    if (font.scaleRatio != 1) text += fmt::format(" scaleRatio={}", font.scaleRatio);
    // Line height and base are the source font's, so lines of text keep their distance. The scale
    // values are the new page's size, against which the glyph places are read.
    text += fmt::format("\ncommon lineHeight={} base={} scaleW={} scaleH={} pages=1 packed=0\n", font.lineHeight,
                        font.base, scaleW, scaleH);
    text += fmt::format("page id=0 file=\"{}\"\nchars count={}\n", pageFile, codes.size());
    for (uint32_t code : codes) {
        auto it = definitions.find(code);
        // A code whose glyph could not be drawn has no place on the page and gets no line.
        if (it == definitions.end()) continue;
        const auto& d = it->second;
        std::string letter;
        base::utf8::append(letter, static_cast<char32_t>(code));
        text += fmt::format(
            "char id={} x={} y={} width={} height={} xoffset={} yoffset={} xadvance={} page=0 chnl=0 letter=\"{}\"\n",
            code, whole(d.left), whole(d.top), whole(d.width), whole(d.height), whole(d.offsetX), whole(d.offsetY),
            whole(d.advance), letter);
    }
    text += "kernings count=0\n";
    return text;
}

std::string VuzFontTool::pageNameOf(const std::string& newAtlasName) {
    // For "test1.fnt" this gives "test1.png". The saved page and the page line of the font text
    // both use this one result, so they name the same file.
    return std::string(base::withoutExtension(newAtlasName)) + ".png";
}

void VuzFontTool::unpremultiply(uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = rgba + i * 4;
        const unsigned a = p[3];
        // Alpha itself stays. A colour of 64 at alpha 128 becomes 127, as the division drops the
        // fraction. A colour above its alpha, such as 200 at 100, would give 510 and is held at
        // 255, where the cast to a byte would wrap.
        for (int c = 0; c < 3; ++c) p[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, p[c] * 255u / a));
    }
}

}  // namespace mtp
