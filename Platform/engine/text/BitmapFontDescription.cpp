/*
 * Turns the text of a ".fnt" file into a BitmapFontDescription and answers glyph and kerning
 * lookups on the result. parse cuts the text into lines, Line splits each into a tag and its
 * pairs, and the tag decides which fields are filled; other tags are skipped. A page number out of
 * range stops parsing at once, while the other checks wait until every line is read. Line holds
 * views into the text, so what the description keeps is copied into its own strings.
 */
#include "engine/text/BitmapFontDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

constexpr int kMaxPages = 256;
constexpr int kMaxFontSize = 4096;

template <class Number>
Number leadingNumber(std::string_view text) {
    // The 0 stays when from_chars finds no number or one that does not fit the type. What follows
    // the digits is ignored: "12px" gives 12 and "abc" gives 0.
    Number number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

/// One line of the file: a tag, then key=value pairs.
class Line {
public:
    explicit Line(std::string_view text) {
        _tag = take(text, " \t");
        while (!text.empty()) {
            // When only blanks are left, find_first_not_of gives npos; the min turns that into the
            // whole rest, since remove_prefix must not go past the end.
            text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
            const std::string_view key = take(text, "=");
            // It only repeats the id, is always last, and does not escape the quote character.
            if (key == "letter") break;
            // A quoted value runs to its closing quote and so may hold blanks: face="My Font"
            // size=32 gives My Font, then 32.
            const bool quoted = text.starts_with('"');
            if (quoted) text.remove_prefix(1);
            _pairs.emplace_back(key, take(text, quoted ? "\"" : " \t"));
        }
    }

    std::string_view tag() const { return _tag; }
    int number(std::string_view key) const { return leadingNumber<int>(text(key)); }
    float length(std::string_view key) const { return static_cast<float>(number(key)); }

    std::string_view text(std::string_view key) const {
        // When a key is repeated, its first value counts.
        const auto found = std::ranges::find(_pairs, key, &Pair::first);
        return found == _pairs.end() ? std::string_view("") : found->second;
    }

    /// Cuts off and returns what comes before the first of `separators`, which is dropped.
    static std::string_view take(std::string_view& text, std::string_view separators) {
        const std::string_view head = text.substr(0, text.find_first_of(separators));
        // With no separator left, the head is the whole text, and the min keeps the cut from going
        // one past the end.
        text.remove_prefix(std::min(head.size() + 1, text.size()));
        return head;
    }

private:
    using Pair = std::pair<std::string_view, std::string_view>;
    std::string_view _tag;
    std::vector<Pair> _pairs;
};

uint64_t pairKey(char32_t first, char32_t second) {
    // The first character fills the upper 32 bits, so order matters: (1, 2) gives 0x100000002 and
    // (2, 1) gives 0x200000001.
    return static_cast<uint64_t>(first) << 32 | second;
}

// The size is clamped before its sign is dropped, because the smallest int has no positive
// counterpart: -32 gives 32, and -5000 gives 4096.
void readInfo(const Line& line, BitmapFontDescription& font) {
    font.face = line.text("face");
    const auto ratio = leadingNumber<float>(line.text("scaleRatio"));
    // A zero, negative, infinite or NaN ratio becomes 1, so that sizes can be divided by it.
    font.scaleRatio = std::isnormal(ratio) && ratio > 0 ? ratio : 1;
    // Some tools write the size with a minus sign, to say that it is the height of the characters.
    font.size = std::abs(std::clamp(line.number("size"), -kMaxFontSize, kMaxFontSize));
    std::string_view spacing = line.text("spacing");
    // take also removes the number and its comma from `spacing`, so the next statement reads the
    // second number: "1,2" gives 1, then 2.
    font.spacingX = leadingNumber<int>(Line::take(spacing, ","));
    font.spacingY = leadingNumber<int>(spacing);
}

}  // namespace

std::optional<BitmapFontDescription> BitmapFontDescription::parse(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    BitmapFontDescription font;
    // As counted by the file, where it counts them, and as found.
    std::optional<int> declaredLetters, declaredKernings;
    int letterLines = 0, kerningLines = 0;
    while (!text.empty()) {
        // Either character ends a line, so "\r\n" yields an extra empty line, whose tag matches
        // nothing.
        const Line line(Line::take(text, "\r\n"));
        if (line.tag() == "info") {
            readInfo(line, font);
        } else if (line.tag() == "common") {
            font.lineHeight = line.number("lineHeight");
            font.base = line.number("base");
        } else if (line.tag() == "page") {
            const int id = line.number("id");
            // Checked before the resize, so that a damaged number cannot ask for a huge list.
            if (id < 0 || id >= kMaxPages) return std::nullopt;
            // Pages may come in any order. If page 2 comes first the list gets three entries, and
            // those still unnamed at the end make the font invalid.
            font.pages.resize(std::max<size_t>(font.pages.size(), id + 1));
            font.pages[id] = line.text("file");
        } else if (line.tag() == "chars") {
            declaredLetters = line.number("count");
        } else if (line.tag() == "kernings") {
            declaredKernings = line.number("count");
        } else if (line.tag() == "char") {
            // Lines are counted, not entries: a repeated id overwrites its glyph but does not make
            // the file look cut.
            ++letterLines;
            font.letters[line.number("id")] = {line.length("x"),        line.length("y"),       line.length("width"),
                                               line.length("height"),   line.length("xoffset"), line.length("yoffset"),
                                               line.length("xadvance"), line.number("page")};
        } else if (line.tag() == "kerning") {
            ++kerningLines;
            font.kernings[pairKey(line.number("first"), line.number("second"))] = line.length("amount");
        }
    }

    // none_of is true for an empty list, hence the separate test for having a page at all.
    const bool pagesNamed = !font.pages.empty() && std::ranges::none_of(font.pages, &std::string::empty);
    const bool lettersOnPages = std::ranges::all_of(font.letters, [&font](const auto& letter) {
        return letter.second.page >= 0 && letter.second.page < std::ssize(font.pages);
    });
    if (font.lineHeight <= 0 || !pagesNamed || !lettersOnPages) return std::nullopt;
    if (font.size == 0) font.size = font.lineHeight;
    // A cut font is still returned, only marked: 90 "char" lines against a count of 95 set the
    // flag. Without a declared count nothing is compared.
    font.cut = letterLines < declaredLetters.value_or(0) || kerningLines < declaredKernings.value_or(0);
    return font;
}

// The pointer leads into `letters`, so it must not outlive the description.
const LetterDefinition* BitmapFontDescription::findLetter(char32_t code) const {
    const auto found = letters.find(code);
    return found == letters.end() ? nullptr : &found->second;
}

float BitmapFontDescription::getKerning(char32_t first, char32_t second) const {
    const auto found = kernings.find(pairKey(first, second));
    return found == kernings.end() ? 0 : found->second;
}

}  // namespace engine
