/*
 * Finds the embedding level of each letter with FriBidi and joins Arabic letters, then reorders
 * single lines by those levels. The constructor does the first part paragraph by paragraph; the
 * caller breaks the shaped text into lines and hands each line's indices to toVisualOrder().
 * Levels and shaped text share their indices, so shaping must keep the length.
 */
#include "engine/text/BidiText.h"

#include <fribidi.h>

#include <algorithm>

namespace engine {

BidiText::BidiText(std::u32string_view text, Direction direction) : _shaped(text) {
    const auto isRightToLeft = [](char32_t code) { return FRIBIDI_IS_RTL(fribidi_get_bidi_type(code)) != 0; };
    if (direction == Direction::Visual) return;
    // Both early returns leave _levels empty, which makes toVisualOrder() keep the order it is
    // given.
    if (direction == Direction::Auto && std::ranges::none_of(text, isRightToLeft)) return;

    _levels.resize(text.size());
    for (size_t begin = 0; begin < text.size();) {
        // The last paragraph has no line break, so npos is cut to the text's size. "ab\ncd" gives
        // the ranges 0 to 2 and 3 to 5, and the break itself keeps level 0.
        const size_t end = std::min(text.find(U'\n', begin), text.size());
        if (end > begin) resolveParagraph(begin, end, direction);
        begin = end + 1;
    }
}

void BidiText::resolveParagraph(size_t begin, size_t end, Direction direction) {
    std::vector<FriBidiChar> codes(_shaped.begin() + begin, _shaped.begin() + end);
    const auto length = static_cast<FriBidiStrIndex>(codes.size());
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    std::vector<FriBidiArabicProp> joining(length);
    FriBidiLevel* levels = &_levels[begin];

    fribidi_get_bidi_types(codes.data(), length, types.data());
    fribidi_get_bracket_types(codes.data(), length, types.data(), brackets.data());
    FriBidiParType paragraph = direction == Direction::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &paragraph, levels)) return;
    fribidi_get_joining_types(codes.data(), length, joining.data());
    // Joining needs the levels from above, and shaping then picks the letter forms from its
    // result, so these calls cannot change places.
    fribidi_join_arabic(types.data(), length, levels, joining.data());
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels, length, joining.data(), codes.data());
    std::ranges::copy(codes, _shaped.begin() + begin);
}

void BidiText::toVisualOrder(std::span<size_t> line) const {
    if (_levels.empty()) return;
    int8_t deepest = 0;
    for (const size_t index : line) deepest = std::max(deepest, _levels[index]);

    // Reverses from the deepest level outwards. Indices 0 1 2 3 with levels 1 1 2 2 become 0 1 3
    // 2, then 2 3 1 0, so the inner left-to-right pair still reads 2 3.
    for (int level = deepest; level > 0; --level) {
        const auto inRun = [&](size_t index) { return _levels[index] >= level; };
        for (auto run = line.begin(); (run = std::find_if(run, line.end(), inRun)) != line.end();) {
            const auto end = std::find_if_not(run, line.end(), inRun);
            std::reverse(run, end);
            run = end;
        }
    }
}

}  // namespace engine
