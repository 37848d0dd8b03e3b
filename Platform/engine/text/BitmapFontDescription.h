#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// Where a glyph lies in its page and how it sits on the line. All lengths are pixels; y runs down, from the top of
/// the page and of the line.
struct LetterDefinition {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    float offsetX = 0;
    float offsetY = 0;
    float advance = 0;
    int page = 0;
};

/// The contents of a ".fnt" text file: its "info", "common", "page", "char" and "kerning" lines.
///
/// A font drawn larger than the design size says so with `scaleRatio=N` on its "info" line. All its numbers, `size`
/// included, are pixels of the page, N to a design unit.
struct BitmapFontDescription {
    std::string face;
    int size = 0;
    float scaleRatio = 1;  ///< Pixels per design unit.
    int lineHeight = 0;
    int base = 0;
    int spacingX = 0;
    int spacingY = 0;
    std::vector<std::string> pages;  ///< Picture names as written in the file, by page number.
    std::unordered_map<char32_t, LetterDefinition> letters;
    std::unordered_map<uint64_t, float> kernings;
    /// The file has fewer "char" or "kerning" lines than its "chars" and "kernings" lines count: it was cut short.
    bool cut = false;

    /// None when the text has no line height or no page, or a glyph lies on a page that it does not name.
    static std::optional<BitmapFontDescription> parse(std::string_view text);

    const LetterDefinition* findLetter(char32_t code) const;
    float getKerning(char32_t first, char32_t second) const;
};

}  // namespace engine
