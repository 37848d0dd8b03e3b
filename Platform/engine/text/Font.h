#pragma once

#include "engine/core/Math.h"
#include "engine/text/FontMetrics.h"

namespace engine {

class Texture;

/// The picture of a glyph. Its font keeps the texture alive.
struct GlyphImage {
    Texture* texture = nullptr;
    Rect pixels;           ///< Its top left corner in the texture, and its upright size.
    bool rotated = false;  ///< It lies in the texture turned a quarter clockwise.
    Rect box;              ///< Where it is drawn, from the pen at the top of the line; in the font's unit, y up.
};

/// The measures and the pictures of a font's glyphs.
class Font : public FontMetrics {
public:
    /// What is asked of a font that draws its pictures on demand.
    struct Raster {
        float pixelsPerUnit = 1;
        float outline = 0;  ///< Above 0: the glyph grown by this much, in the font's unit.
    };

    /// None for a glyph that leaves no mark.
    virtual std::optional<GlyphImage> getImage(char32_t code, const Raster& raster) = 0;
};

}  // namespace engine
