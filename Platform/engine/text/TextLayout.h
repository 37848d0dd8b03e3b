#pragma once

#include <vector>

#include "engine/text/BidiText.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/TextAlignment.h"

namespace engine {

/// How a text is to fill its box, in the unit of the box.
struct TextStyle {
    float scale = 1;   ///< From the font's unit to that of the box.
    float width = 0;   ///< 0: as wide as the text.
    float height = 0;  ///< 0: as high as the text.
    float lineSpacing = 0;
    float letterSpacing = 0;
    float margin = 0;  ///< Kept free on every side, for an outline.
    TextHAlignment horizontal = TextHAlignment::Left;
    TextVAlignment vertical = TextVAlignment::Top;
    bool wrap = true;
    bool shrinkToFit = false;
};

/// A text broken into lines and placed in a box. Lines break at line feeds, after spaces and hyphens and between
/// CJK characters, and inside a word only when it is wider than the box. No line begins with closing punctuation or a
/// small kana, nor ends with opening punctuation; a line of Chinese or Japanese ends with a clause where one ends in
/// its second half, unless that takes more lines in all. Characters that the font lacks take no room.
struct TextLayout {
    struct Letter {
        char32_t code;
        size_t index;  ///< In the text.
        float x;       ///< The pen, from the left of the box.
        float top;     ///< The top of the line, from the bottom of the box.
    };

    std::vector<Letter> letters;
    float width = 0;
    float height = 0;
    float scale = 1;  ///< That of the style, or less after shrinking.
    int lineCount = 0;

    static TextLayout arrange(const BidiText& text, FontMetrics& font, const TextStyle& style);
};

}  // namespace engine
