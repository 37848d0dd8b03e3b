#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Script.h"

namespace engine {
namespace {

/// Keeps a text that was measured to fit exactly from being broken by a rounding error.
constexpr float kTolerance = 0.01f;
constexpr int kShrinkSteps = 9;

bool isSpace(char32_t code) {
    return code == U' ' || code == U'\t' || code == 0x3000;
}

bool isInvisible(char32_t code) {
    return (code < U' ' && code != U'\t') || code == 0xFEFF || (code >= 0x200B && code <= 0x200F);
}

/// Closing brackets and quotes, punctuation that ends a clause, marks that lean on what comes before (small kana,
/// iteration and prolonged-sound marks, hyphens and units): none of them may begin a line. Japanese has them in
/// half width too.
constexpr std::u32string_view kNeverFirst =
    U"）〕］｝〉》」』】〙〗〟’”｠»｣"
    U"，。、．・：；！？‼⁇⁈⁉…‥｡､･"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    U"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"ｧｨｩｪｫｬｭｮｯ"
    U"\U0001B132\U0001B150\U0001B151\U0001B152\U0001B155\U0001B164\U0001B165\U0001B166\U0001B167"
    U"ーヽヾゝゞ々〻゛゜‐゠〜～ｰﾞﾟ"
    U"%‰°′″℃％"
    U",.!?:;)]}";
/// Opening brackets and quotes: none of them may end a line, nor end one with only spaces after them.
constexpr std::u32string_view kOpening = U"（〔［｛〈《「『【〘〖〝‘“｟«｢([{";
/// Signs that lead a number: none of them may end a line. A space after one is a place to break, as after a price
/// that the sign follows ("50$ now").
constexpr std::u32string_view kLeadsNumber = U"$£¥€＄￥￡";
/// Chinese writes its dash as two of these, which stay together.
constexpr char32_t kDashHalf = U'—';
/// Where a clause of Chinese or Japanese ends, and a line does best to end too.
constexpr std::u32string_view kClauseEnds = U"，。、；：！？";

bool isAmong(std::u32string_view set, char32_t code) {
    return set.find(code) != set.npos;
}

/// `lastInk` is the last letter before the break that is not a space: `left` itself, or what the spaces follow.
bool canBreakBetween(char32_t lastInk, char32_t left, char32_t right) {
    if (isSpace(right) || isAmong(kNeverFirst, right) || isAmong(kOpening, lastInk) || isAmong(kLeadsNumber, left)) {
        return false;
    }
    if (left == kDashHalf && right == kDashHalf) return false;
    const bool afterHyphen = left == U'-' && (right < U'0' || right > U'9');
    return isSpace(left) || afterHyphen || isCJKUnicode(left) || isCJKUnicode(right);
}

/// A text broken into lines at one scale.
class Lines {
public:
    struct Line {
        std::vector<size_t> indices;
        float width;
    };

    Lines(const BidiText& text, FontMetrics& font, const TextStyle& style, float shrink)
        : _text(text),
          _codes(text.getShaped()),
          _font(font),
          _style(style),
          _scale(style.scale * shrink),
          _letterSpacing(style.letterSpacing * shrink),
          _lineSpacing(style.lineSpacing * shrink) {
        std::vector<size_t> paragraph;
        for (size_t i = 0; i < _codes.size(); ++i) {
            if (_codes[i] == U'\n') {
                breakParagraph(paragraph);
                paragraph.clear();
            } else if (!isInvisible(_codes[i]) && font.getAdvance(_codes[i])) {
                paragraph.push_back(i);
            }
        }
        if (!_codes.empty()) breakParagraph(paragraph);
    }

    bool fits() const {
        return !_brokeWord && (_style.width <= 0 || width() <= _style.width + kTolerance) &&
               (_style.height <= 0 || height() <= _style.height + kTolerance);
    }

    TextLayout place() const {
        TextLayout layout;
        layout.width = _style.width > 0 ? _style.width : width();
        layout.height = _style.height > 0 ? _style.height : height();
        layout.scale = _scale;
        layout.lineCount = static_cast<int>(_lines.size());

        // The share of the free room that goes before the text is 0, a half or all of it.
        const float across = static_cast<float>(_style.horizontal) / 2;
        const float down = static_cast<float>(_style.vertical) / 2;
        float top = layout.height - _style.margin - (layout.height - height()) * down;
        for (const Line& line : _lines) {
            float x = _style.margin + (layout.width - 2 * _style.margin - line.width) * across;
            for (size_t i = 0; i < line.indices.size(); ++i) {
                x += gapBefore(line.indices, i);
                layout.letters.push_back({_codes[line.indices[i]], line.indices[i], x, top});
                x += advance(line.indices[i]);
            }
            top -= linePitch();
        }
        return layout;
    }

private:
    float advance(size_t index) const { return *_font.getAdvance(_codes[index]) * _scale; }
    float linePitch() const { return _font.getLineHeight() * _scale + _lineSpacing; }

    float gapBefore(std::span<const size_t> line, size_t i) const {
        return i == 0 ? 0 : _font.getKerning(_codes[line[i - 1]], _codes[line[i]]) * _scale + _letterSpacing;
    }

    float width() const {
        return _lines.empty() ? 0 : std::ranges::max_element(_lines, {}, &Line::width)->width + 2 * _style.margin;
    }

    float height() const {
        return _lines.empty() ? 0 : static_cast<float>(_lines.size()) * linePitch() - _lineSpacing + 2 * _style.margin;
    }

    /// What of the letters goes on one line: as many as fit (spaces may hang over its end), and fewer, up to the end
    /// of a clause, when one ends in the line's second half.
    struct Fit {
        size_t count;
        size_t clause = 0;  ///< 0 when no clause ends there.
        bool brokeWord = false;
    };

    Fit fitting(std::span<const size_t> letters) const {
        if (!_style.wrap || _style.width <= 0) return {letters.size()};
        const float room = _style.width - 2 * _style.margin + kTolerance;
        size_t lastBreak = 0;
        size_t clause = 0;
        float x = 0;
        char32_t lastInk = 0;
        for (size_t i = 0; i < letters.size(); ++i) {
            const char32_t code = _codes[letters[i]];
            if (i > 0 && canBreakBetween(lastInk, _codes[letters[i - 1]], code)) {
                lastBreak = i;
                if (isAmong(kClauseEnds, _codes[letters[i - 1]]) && x >= room / 2) clause = i;
            }
            if (!isSpace(code)) lastInk = code;
            x += gapBefore(letters, i) + advance(letters[i]);
            if (i == 0 || x <= room || isSpace(code)) continue;
            return lastBreak > 0 ? Fit{lastBreak, clause} : Fit{i, 0, true};
        }
        return {letters.size()};
    }

    size_t lineCount(std::span<const size_t> letters) const {
        size_t count = 0;
        for (; !letters.empty(); ++count) letters = letters.subspan(fitting(letters).count);
        return count;
    }

    /// A line ends with a clause where that takes no more lines in all.
    size_t countForLine(std::span<const size_t> rest) {
        const Fit fit = fitting(rest);
        _brokeWord = _brokeWord || fit.brokeWord;
        const bool endsClause = fit.clause > 0 && fit.clause < fit.count &&
                                lineCount(rest.subspan(fit.clause)) <= lineCount(rest.subspan(fit.count));
        return endsClause ? fit.clause : fit.count;
    }

    void breakParagraph(std::span<const size_t> rest) {
        do {
            const size_t count = countForLine(rest);
            Line line{{rest.begin(), rest.begin() + count}, 0};
            rest = rest.subspan(count);
            while (!rest.empty() && !line.indices.empty() && isSpace(_codes[line.indices.back()])) {
                line.indices.pop_back();
            }
            _text.toVisualOrder(line.indices);
            for (size_t i = 0; i < line.indices.size(); ++i) {
                line.width += gapBefore(line.indices, i) + advance(line.indices[i]);
            }
            _lines.push_back(std::move(line));
        } while (!rest.empty());
    }

    const BidiText& _text;
    const std::u32string& _codes;
    FontMetrics& _font;
    const TextStyle& _style;
    float _scale;
    float _letterSpacing;
    float _lineSpacing;
    std::vector<Line> _lines;
    bool _brokeWord = false;
};

}  // namespace

TextLayout TextLayout::arrange(const BidiText& text, FontMetrics& font, const TextStyle& style) {
    const Lines natural(text, font, style, 1);
    if (!style.shrinkToFit || natural.fits()) return natural.place();

    float fitting = 0;
    float tooLarge = 1;
    for (int step = 0; step < kShrinkSteps; ++step) {
        const float shrink = (fitting + tooLarge) / 2;
        (Lines(text, font, style, shrink).fits() ? fitting : tooLarge) = shrink;
    }
    return Lines(text, font, style, fitting > 0 ? fitting : tooLarge).place();
}

}  // namespace engine
