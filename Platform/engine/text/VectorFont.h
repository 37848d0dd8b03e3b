#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

class FontFace;

/// A TrueType or installed font, whose unit is the em. What it lacks comes from the other installed fonts. These
/// fonts are shared, and live to the end of the process.
class VectorFont : public Font {
public:
    /// Null when the file is missing or damaged.
    static VectorFont* fromFile(const std::string& fontFile);
    /// The font file of that name, else the installed family, else the default font. Never null.
    static VectorFont* fromName(const std::string& name);

    float getLineHeight() const override;
    std::optional<float> getAdvance(char32_t code) override;
    float getKerning(char32_t left, char32_t right) override;
    std::optional<GlyphImage> getImage(char32_t code, const Raster& raster) override;

private:
    struct InstalledFile {
        std::string path;
        int index;
        auto operator<=>(const InstalledFile&) const = default;
    };
    struct Glyph {
        FontFace* face = nullptr;
        unsigned number = 0;
        float advance = 0;
    };

    static std::vector<InstalledFile> findInstalled(const std::string& family);
    static FontFace* open(const InstalledFile& file);
    const Glyph& findGlyph(char32_t code);

    std::unique_ptr<FontFace> _ownFace;
    FontFace* _mainFace = nullptr;
    /// Best first. For a font file they are only looked for once it lacks a character.
    std::optional<std::vector<InstalledFile>> _fallbacks;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

}  // namespace engine
