#pragma once

#include <optional>

namespace engine {

/// What laying out a text needs to know of a font, in the font's own unit.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    virtual float getLineHeight() const = 0;
    /// None when the font has no glyph for `code`.
    virtual std::optional<float> getAdvance(char32_t code) = 0;
    virtual float getKerning(char32_t left, char32_t right) = 0;
};

}  // namespace engine
