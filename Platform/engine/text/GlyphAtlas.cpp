/*
 * Packs glyph pictures into square pages, side by side on shelves. add rounds the height up, gets
 * a shelf from findShelf and copies the picture into the last page. Pictures are never moved or
 * removed, so a place once given stays valid.
 */
#include "engine/text/GlyphAtlas.h"

namespace engine {
namespace {

constexpr int kShelfHeightStep = 8;

}  // namespace

GlyphAtlas* GlyphAtlas::getInstance() {
    static auto* atlas = new GlyphAtlas;
    return atlas;
}

std::optional<GlyphImage> GlyphAtlas::add(const Image& picture) {
    const int width = picture.getWidth();
    const int height = picture.getHeight();
    if (width > kPageSide || height > kPageSide) return std::nullopt;

    // Heights 17 to 24 share shelves of 24, which leaves fewer half-filled rows.
    Shelf& shelf = findShelf(width, (height + kShelfHeightStep - 1) / kShelfHeightStep * kShelfHeightStep);
    const Rect pixels(Vec2(shelf.used, shelf.top), Size(Vec2(width, height)));
    _pages.back()->updateRegion(picture, shelf.used, shelf.top);
    shelf.used += width;
    return GlyphImage{_pages.back(), pixels};
}

GlyphAtlas::Shelf& GlyphAtlas::findShelf(int width, int height) {
    for (Shelf& shelf : _shelves) {
        if (shelf.height == height && shelf.used + width <= kPageSide) return shelf;
    }
    int top = _shelves.empty() ? 0 : _shelves.back().top + _shelves.back().height;
    if (_pages.empty() || top + height > kPageSide) {
        _pages.emplace_back(Texture::create(Image(kPageSide, kPageSide, PixelFormat::A8)));
        // Only shelves of the last page may remain, because add writes to that page whichever
        // shelf it gets.
        _shelves.clear();
        top = 0;
    }
    return _shelves.emplace_back(Shelf{top, height});
}

}  // namespace engine
