#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/text/Font.h"

struct FT_FaceRec_;

namespace engine {

/// One scalable font file. Lengths are in ems; a glyph is known by its number in the face, and 0 is none.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;

    /// Both give null for what is no scalable font.
    static std::unique_ptr<FontFace> fromBytes(std::string bytes);
    static std::unique_ptr<FontFace> fromInstalledFile(const std::string& path, int index);

    float getAscent() const;
    float getLineHeight() const;
    unsigned findGlyph(char32_t code) const;
    float getAdvance(unsigned glyph) const;
    float getKerning(unsigned left, unsigned right) const;
    /// Drawn into the glyph atlas on first use. Its box is measured from the pen on the baseline.
    std::optional<GlyphImage> getImage(unsigned glyph, const Font::Raster& raster);

private:
    FontFace() = default;
    bool isUsable() const;
    float toEms(long fontUnits) const;
    std::optional<GlyphImage> rasterize(unsigned glyph, int pixelSize, int outline64ths) const;

    std::string _bytes;
    FT_FaceRec_* _face = nullptr;
    std::map<std::tuple<unsigned, int, int>, std::optional<GlyphImage>> _images;
};

}  // namespace engine
