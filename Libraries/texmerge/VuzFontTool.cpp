#include "texmerge/VuzFontTool.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/Utf8.h"

namespace mtp {
namespace {

int tallestGlyph(const LetterDefinitions& definitions) {
    float tallest = 0;
    for (const auto& [code, letter] : definitions) tallest = std::max(tallest, letter.height);
    return static_cast<int>(std::ceil(tallest));
}

}  // namespace

size_t VuzFontTool::getMinLineWidthIndex(const std::vector<float>& widths) {
    if (widths.empty()) return 0;
    return static_cast<size_t>(std::min_element(widths.begin(), widths.end()) - widths.begin());
}

CharMapResult VuzFontTool::generateCharacterMapMinimum(const engine::BitmapFontDescription& font,
                                                       const LetterDefinitions& definitions) {
    CharMapResult result;
    const size_t n = definitions.size();
    if (n == 0) return result;
    const int maxH = tallestGlyph(definitions);
    const auto rows = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    result.rows.resize(rows);
    std::vector<float> widths(rows, 0);
    for (const auto& [code, letter] : definitions) {
        const size_t row = getMinLineWidthIndex(widths);
        result.rows[row].push_back(code);
        widths[row] += letter.width;
    }
    for (size_t r = 0; r < rows; ++r) {
        const int glyphs = std::max(static_cast<int>(result.rows[r].size()), 1);
        result.width = std::max(result.width, static_cast<int>(widths[r]) + font.spacingX * glyphs);
    }
    result.height = font.spacingY * static_cast<int>(rows + 1) + maxH * static_cast<int>(rows);
    return result;
}

CharMapResult VuzFontTool::generateCharacterMap(const engine::BitmapFontDescription& font,
                                                const LetterDefinitions& definitions) {
    CharMapResult result;
    const size_t n = definitions.size();
    if (n == 0) return result;
    const auto perRow = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    float rowWidth = 0;
    for (const auto& [code, letter] : definitions) {
        if (result.rows.empty() || result.rows.back().size() == perRow) {
            result.rows.emplace_back();
            rowWidth = 0;
        }
        result.rows.back().push_back(code);
        rowWidth += letter.advance + static_cast<float>(font.spacingX);
        result.width = std::max(result.width, static_cast<int>(rowWidth));
    }
    const auto rows = static_cast<int>(result.rows.size());
    result.height = font.spacingY * (rows + 1) + tallestGlyph(definitions) * rows;
    return result;
}

std::string VuzFontTool::generateFNTContent(const std::string& pageFile, const engine::BitmapFontDescription& font,
                                            const std::set<uint32_t>& codes, const LetterDefinitions& definitions,
                                            int scaleW, int scaleH) {
    auto whole = [](float v) { return static_cast<int>(v); };
    std::string text = fmt::format(
        "info face=\"{}\" size={} bold=1 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing={},{}",
        font.face.empty() ? "Generated" : font.face, font.size, font.spacingX, font.spacingY);
    // The engine reads design size from this; without it a subset of a large-drawn font would draw too large.
    if (font.scaleRatio != 1) text += fmt::format(" scaleRatio={}", font.scaleRatio);
    text += fmt::format("\ncommon lineHeight={} base={} scaleW={} scaleH={} pages=1 packed=0\n", font.lineHeight,
                        font.base, scaleW, scaleH);
    text += fmt::format("page id=0 file=\"{}\"\nchars count={}\n", pageFile, codes.size());
    for (uint32_t code : codes) {
        auto it = definitions.find(code);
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
    const size_t dot = newAtlasName.rfind('.');
    return (dot == std::string::npos ? newAtlasName : newAtlasName.substr(0, dot)) + ".png";
}

void VuzFontTool::unpremultiply(uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = rgba + i * 4;
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c) p[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, p[c] * 255u / a));
    }
}

}  // namespace mtp
