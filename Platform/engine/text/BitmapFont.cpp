/*
 * Loads each bitmap font once and tells, for a character, how far to advance and which part of a
 * page to draw. get() parses the description, finds a picture for every page through findPage()
 * and caches the finished font; getImage() later picks the page by the letter's page number. A
 * missing file or page is not cached, so the next call tries again, while a damaged file is
 * remembered as null.
 */
#include "engine/text/BitmapFont.h"

#include <cstdint>
#include <map>
#include <tuple>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/text/FontMerger.h"

namespace engine {
namespace {

/// By full path and image offset. A damaged file is entered as null, so that it is reported once.
using Cache = std::map<std::tuple<std::string, float, float>, std::shared_ptr<BitmapFont>>;

Cache& cache() {
    // Never deleted, so cached fonts stay loaded until the process ends.
    static auto* fonts = new Cache;
    return *fonts;
}

// Tries the loaded frames first, then the sheets the merger names for this image, and last a
// picture beside the font file.
SpriteFrame* findPage(const std::string& name, const std::string& fontFile, const std::string& mergeId) {
    auto* frames = SpriteFrameCache::getInstance();
    if (!mergeId.empty() && FontMerger::installed() && !frames->findSpriteFrame(name)) {
        for (const std::string& sheet : FontMerger::installed()->findSheetsOfImage(mergeId, name)) {
            frames->addSpriteFramesWithFile(sheet);
        }
    }
    if (SpriteFrame* frame = frames->findSpriteFrame(name)) return frame;

    // "fonts/a.fnt" with page "a.png" gives "fonts/a.png". Without a slash, npos + 1 wraps to 0
    // and the name stands alone.
    const std::string picture = fontFile.substr(0, fontFile.rfind('/') + 1) + name;
    // Glyphs cut from the placeholder picture would be of no use.
    if (getReplacePath(picture).empty()) return nullptr;
    return SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(picture));
}

}  // namespace

BitmapFont::BitmapFont(std::string fontFile, BitmapFontDescription description, Vec2 imageOffset)
    : _fontFile(std::move(fontFile)), _description(std::move(description)), _imageOffset(imageOffset) {}

BitmapFont::~BitmapFont() = default;

std::shared_ptr<BitmapFont> BitmapFont::get(const std::string& fontFile, Vec2 imageOffset, const std::string& mergeId) {
    if (fontFile.empty()) return nullptr;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (fullPath.empty()) {
        MissingAssets::report("font", fontFile);
        return nullptr;
    }
    // The merge id is not part of the key: it only helps to find the pages on the first load, and
    // later calls share that font whatever id they pass.
    const Cache::key_type key(fullPath, imageOffset.x, imageOffset.y);
    if (const auto found = cache().find(key); found != cache().end()) return found->second;

    auto description = BitmapFontDescription::parse(FileUtils::getInstance()->getStringFromFile(fullPath));
    if (!description) {
        base::logError("The bitmap font {} is damaged", fontFile);
        return cache()[key] = nullptr;
    }
    // What was read still draws; the letters after the cut are missing.
    if (description->cut) base::logError("The bitmap font {} was cut short", fontFile);
    std::shared_ptr<BitmapFont> font(new BitmapFont(fontFile, std::move(*description), imageOffset));
    // Pages are added in the description's order because letters refer to them by index.
    for (const std::string& name : font->_description.pages) {
        SpriteFrame* page = findPage(name, fontFile, mergeId);
        if (!page) {
            base::logError("The bitmap font {} has no page {}", fontFile, name);
            MissingAssets::report("font", name);
            // Leaves before the cache is written, so the font can still load once the page is
            // there.
            return nullptr;
        }
        font->_pages.emplace_back(page);
    }
    return cache()[key] = font;
}

Texture* BitmapFont::getTexture(int page) const {
    return page >= 0 && page < std::ssize(_pages) ? _pages[page]->getTexture() : nullptr;
}

std::optional<float> BitmapFont::getAdvance(char32_t code) {
    const LetterDefinition* letter = _description.findLetter(code);
    if (!letter) {
        // The rest of the text still shows; the content compiler left this character out of the font.
        MissingAssets::report("glyph", fmt::format("{} U+{:04X}", _fontFile, static_cast<std::uint32_t>(code)));
        return std::nullopt;
    }
    return letter->advance;
}

std::optional<GlyphImage> BitmapFont::getImage(char32_t code, const Raster& raster) {
    const LetterDefinition* letter = _description.findLetter(code);
    // A letter without area, such as a blank, has no image but still has its advance. Outlined
    // text gets none from this font either.
    if (!letter || letter->width <= 0 || letter->height <= 0 || raster.outline > 0) return std::nullopt;

    const SpriteFrame& page = *_pages[letter->page];
    const Size size(letter->width, letter->height);
    Vec2 corner = Vec2(letter->left, letter->top) + _imageOffset;
    // Turned clockwise, the page is as wide in the texture as it is high upright.
    if (page.isRotated()) corner = {page.getRect().size.height - corner.y - size.height, corner.x};
    // The second rectangle starts at the letter's lower edge: an offsetY of 3 and a height of 12
    // make it span y from -15 to -3.
    return GlyphImage{page.getTexture(), Rect(page.getRect().origin + corner, size), page.isRotated(),
                      Rect({letter->offsetX, -letter->offsetY - size.height}, size)};
}

}  // namespace engine
