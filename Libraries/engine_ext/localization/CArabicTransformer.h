#pragma once

#include <string>

/// Prepares Arabic text for bitmap fonts, which draw one glyph per code point from left to right.
class CArabicTransformer {
public:
    /// The text as one right-to-left paragraph in visual order, its letters in their joined forms.
    static std::string TransformToString(const std::string& text);
};
