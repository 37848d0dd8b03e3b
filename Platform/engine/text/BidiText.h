#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A text with its right-to-left runs resolved. Letters are joined first, in reading order, so that lines can be
/// broken before each is turned into visual order.
class BidiText {
public:
    enum class Direction {
        Visual,       ///< The text is in visual order already and is left as it is.
        Auto,         ///< Each paragraph takes the direction of its first strong letter.
        RightToLeft,  ///< Each paragraph reads right to left, whatever it starts with.
    };

    BidiText(std::u32string_view text, Direction direction);

    /// As long as the text given; a letter that went into a ligature has become U+FEFF.
    const std::u32string& getShaped() const { return _shaped; }
    /// Reorders one line's indices into the text from reading order to left-to-right.
    void toVisualOrder(std::span<size_t> line) const;

private:
    void resolveParagraph(size_t begin, size_t end, Direction direction);

    std::u32string _shaped;
    std::vector<int8_t> _levels;  ///< Odd for right-to-left; empty when nothing is.
};

}  // namespace engine
