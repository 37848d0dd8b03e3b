/*
 * Opens scalable fonts through FreeType, and measures and draws their glyphs. Measures are read
 * unscaled and divided by the units per em, so they hold for any size. A picture that is not
 * cached goes from getImage to rasterize, which loads the outline, widens it if asked and renders
 * it, and then to store, which puts the bitmap into the GlyphAtlas. The faces share one FreeType
 * library.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/text/GlyphAtlas.h"

namespace engine {
namespace {

/// Larger glyphs are stretched from this size.
constexpr float kMaxPixelSize = 256;
/// Clear pixels around a picture, so that filtering neither cuts its edge nor reaches a neighbour.
constexpr int kBorder = 2;

// Made on the first call and not closed, so a face that is destroyed late still finds it.
FT_Library library() {
    static FT_Library shared = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return made;
    }();
    return shared;
}

// The radius is in 64ths of a pixel. The outer border replaces the glyph; if no stroker can be
// made, the glyph keeps its shape.
void grow(FT_Glyph& glyph, int radius64ths) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library(), &stroker) != 0) return;
    FT_Stroker_Set(stroker, radius64ths, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_StrokeBorder(&glyph, stroker, /*inside=*/false, /*destroy=*/true);
    FT_Stroker_Done(stroker);
}

std::optional<GlyphImage> store(const FT_BitmapGlyphRec& glyph, float pixelSize) {
    const int width = static_cast<int>(glyph.bitmap.width);
    const int height = static_cast<int>(glyph.bitmap.rows);
    if (width == 0 || height == 0) return std::nullopt;

    Image picture(width + 2 * kBorder, height + 2 * kBorder, PixelFormat::A8);
    // Copied row by row, because the pitch of the bitmap may exceed its width. A glyph 10 wide
    // gives a picture 14 wide, whose first glyph byte is at 2 * 14 + 2 = 30.
    for (int row = 0; row < height; ++row) {
        std::copy_n(glyph.bitmap.buffer + row * glyph.bitmap.pitch, width,
                    &picture.getData()[(row + kBorder) * picture.getWidth() + kBorder]);
    }
    auto image = GlyphAtlas::getInstance()->add(picture);
    if (!image) return std::nullopt;
    // Half of the border is drawn with the glyph.
    constexpr float kDrawn = kBorder / 2.0f;
    image->pixels = Rect(image->pixels.origin + kDrawn, Size(Vec2(width, height) + 2 * kDrawn));
    // `top` counts up from the baseline, so top - height is the lower edge. At 20 pixels per em, a
    // 10 by 10 glyph with left 1 and top 15 gets its box at (0, 0.2) with sides of 0.6.
    image->box = Rect((Vec2(glyph.left, glyph.top - height) - kDrawn) / pixelSize, image->pixels.size / pixelSize);
    return image;
}

}  // namespace

FontFace::~FontFace() {
    // This runs before `_bytes` is destroyed, from which a face opened in memory still reads.
    if (_face) FT_Done_Face(_face);
}

std::unique_ptr<FontFace> FontFace::fromBytes(std::string bytes) {
    std::unique_ptr<FontFace> face(new FontFace);
    // FreeType reads from this buffer without copying it, so the bytes must be in their final
    // place before the face is opened and must not change afterwards.
    face->_bytes = std::move(bytes);
    FT_New_Memory_Face(library(), reinterpret_cast<const FT_Byte*>(face->_bytes.data()), std::ssize(face->_bytes), 0,
                       &face->_face);
    return face->isUsable() ? std::move(face) : nullptr;
}

std::unique_ptr<FontFace> FontFace::fromInstalledFile(const std::string& path, int index) {
    std::unique_ptr<FontFace> face(new FontFace);
    FT_New_Face(library(), path.c_str(), index, &face->_face);
    return face->isUsable() ? std::move(face) : nullptr;
}

// A failed opening leaves `_face` null, which is how both factories notice it. The units per em
// are tested because toEms divides by them.
bool FontFace::isUsable() const {
    return _face && FT_IS_SCALABLE(_face) && _face->units_per_EM > 0;
}

float FontFace::toEms(long fontUnits) const {
    return static_cast<float>(fontUnits) / _face->units_per_EM;
}

float FontFace::getAscent() const {
    return toEms(_face->ascender);
}

float FontFace::getLineHeight() const {
    // The descender is normally negative, so subtracting it adds the depth: 1900 - (-500) = 2400
    // units.
    return toEms(_face->ascender - _face->descender);
}

unsigned FontFace::findGlyph(char32_t code) const {
    return FT_Get_Char_Index(_face, code);
}

float FontFace::getAdvance(unsigned glyph) const {
    FT_Fixed advance = 0;
    FT_Get_Advance(_face, glyph, FT_LOAD_NO_SCALE, &advance);
    return toEms(advance);
}

float FontFace::getKerning(unsigned left, unsigned right) const {
    FT_Vector kerning{};
    if (FT_HAS_KERNING(_face)) FT_Get_Kerning(_face, left, right, FT_KERNING_UNSCALED, &kerning);
    return toEms(kerning.x);
}

std::optional<GlyphImage> FontFace::getImage(unsigned glyph, const Font::Raster& raster) {
    // Written as a negation so that NaN is turned away too.
    if (!(raster.pixelsPerUnit > 0)) return std::nullopt;
    // 30.2 pixels per em are drawn at 31. An outline of 0.05 em is then 1.55 pixels, rounded up to
    // 1.75, or 112 64ths.
    const float size = std::min(std::ceil(raster.pixelsPerUnit), kMaxPixelSize);
    const int pixelSize = static_cast<int>(size);
    // Rounded to quarter pixels, so that labels of nearly one size share their outlines.
    const int outline64ths = static_cast<int>(std::ceil(std::min(raster.outline, 1.0f) * size * 4)) * 16;

    // A result of none is kept as well, so a blank glyph is not rendered again.
    const auto [entry, isNew] = _images.try_emplace({glyph, pixelSize, outline64ths});
    if (isNew) entry->second = rasterize(glyph, pixelSize, outline64ths);
    return entry->second;
}

std::optional<GlyphImage> FontFace::rasterize(unsigned glyph, int pixelSize, int outline64ths) const {
    // Without hinting the shapes scale evenly, so one layout serves every screen.
    FT_Glyph shape = nullptr;
    // Width 0 means the same as the height. Embedded bitmaps are refused because the stroker needs
    // an outline.
    if (FT_Set_Pixel_Sizes(_face, 0, pixelSize) != 0 ||
        FT_Load_Glyph(_face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Get_Glyph(_face->glyph, &shape) != 0) {
        return std::nullopt;
    }
    if (outline64ths > 0) grow(shape, outline64ths);

    std::optional<GlyphImage> image;
    // On success the bitmap glyph replaces the outline, which is freed; on failure `shape` is
    // still the outline. Either way one glyph is left to release below.
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, /*destroy=*/true) == 0) {
        image = store(*reinterpret_cast<FT_BitmapGlyph>(shape), static_cast<float>(pixelSize));
    }
    FT_Done_Glyph(shape);
    return image;
}

}  // namespace engine
