#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/text/BitmapFontDescription.h"

namespace mtp {

/// The layout of a subset font's page: rows of character codes, top row first.
struct CharMapResult {
    std::vector<std::vector<uint32_t>> rows;
    int width = 0;
    int height = 0;
};

using LetterDefinitions = std::map<uint32_t, engine::LetterDefinition>;

/// Builds subset copies of bitmap fonts that hold only the characters an area shows. This part holds the page
/// layout and the font text; drawing and capturing the page are not built yet.
class VuzFontTool {
public:
    /// Rows of about equal width, each glyph going to the narrowest row.
    static CharMapResult generateCharacterMapMinimum(const engine::BitmapFontDescription& font,
                                                     const LetterDefinitions& definitions);
    /// A plain grid of ceil(sqrt(n)) glyphs a row.
    static CharMapResult generateCharacterMap(const engine::BitmapFontDescription& font,
                                              const LetterDefinitions& definitions);
    /// The first smallest; 0 for none.
    static size_t getMinLineWidthIndex(const std::vector<float>& widths);
    /// The BMFont text of the subset font; `definitions` hold the glyphs at their new places.
    static std::string generateFNTContent(const std::string& pageFile, const engine::BitmapFontDescription& font,
                                          const std::set<uint32_t>& codes, const LetterDefinitions& definitions,
                                          int scaleW, int scaleH);
    /// The page's file name for a subset font name: cut before its last "." and ".png".
    static std::string pageNameOf(const std::string& newAtlasName);
    /// c becomes min(c * 255 / a, 255); colour is 0 where alpha is 0.
    static void unpremultiply(uint8_t* rgba, size_t pixels);
};

}  // namespace mtp
