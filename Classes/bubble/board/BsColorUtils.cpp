/*
 * Colour sets are ints with one bit per colour; the code here turns them into counts, lists,
 * positions and names, and words back into bits. Splitting rests on getFirstColor, which isolates
 * the lowest bit, and naming on getColorIndex, which turns a single bit into a row of kNames. No
 * call leaves state behind for another, so they can come in any order.
 */
#include "bubble/board/BsColorUtils.h"

#include <algorithm>
#include <bit>

#include "base/Strings.h"
#include "bubble/board/BsValue.h"

namespace {

// The row number is the bit number, so rows must keep the order of BsBubColor: row 3 is green, 1
// << 3 = 8.
const struct {
    const char* english;
    const char* chinese;
    const char* metadataWord;
} kNames[BsColorUtils::kColorCount] = {
    {"blue", "蓝", "蓝"}, {"red", "红", "红"},    {"yellow", "黄", "黄"}, {"green", "绿", "绿"},
    {"pink", "粉", "粉"}, {"purple", "紫", "紫"}, {"orange", "橙", "橙"}, {"light_blue", "青", "浅蓝"},
};

}  // namespace

BsColorUtils* BsColorUtils::getInstance() {
    static BsColorUtils instance;
    return &instance;
}

int BsColorUtils::getColorCount(int mask) {
    return std::popcount(static_cast<unsigned>(mask));
}

void BsColorUtils::getColors(int mask, std::set<BsBubColor>& colors) {
    for (BsBubColor color : getColors(mask)) colors.insert(color);
}

void BsColorUtils::getColors(int mask, std::vector<BsBubColor>& colors) {
    // Each round clears the bit just appended, so 11 gives 1, 2, 8, and 0 adds nothing.
    for (; mask != 0; mask ^= colors.back()) colors.push_back(getFirstColor(mask));
}

std::vector<BsBubColor> BsColorUtils::getColors(int mask) {
    std::vector<BsBubColor> colors;
    getColors(mask, colors);
    return colors;
}

BsBubColor BsColorUtils::getFirstColor(int mask) {
    const auto bits = static_cast<unsigned>(mask);
    // Negating an unsigned value wraps, which leaves just the lowest set bit in common: 12 gives
    // 4, and 0 stays 0.
    return static_cast<BsBubColor>(bits & -bits);
}

int BsColorUtils::getColorIndex(int color) {
    const int index = std::countr_zero(static_cast<unsigned>(color));
    // The count rejects 0 and mixtures such as 6; the bound rejects a single bit past the table,
    // such as 256.
    return getColorCount(color) == 1 && index < kColorCount ? index : -1;
}

BsBubColor BsColorUtils::getColor(int index) {
    return index >= 0 && index < kColorCount ? static_cast<BsBubColor>(1 << index) : BsBubColor_None;
}

std::string BsColorUtils::colorToString(int color) {
    const int index = getColorIndex(color);
    if (index < 0) throwKeyNotFound();
    return kNames[index].english;
}

std::string BsColorUtils::colorToName(int color) {
    return kNames[std::max(getColorIndex(color), 0)].chinese;
}

std::string BsColorUtils::colorIndexToName(int index) {
    return colorToName(getColor(index));
}

int BsColorUtils::parseColorWords(const std::string& words) {
    int mask = 0;
    for (const std::string& word : base::split(words, ",")) {
        for (int index = 0; index < kColorCount; ++index) {
            // Bits are joined with OR, so a repeated word changes nothing.
            if (word == kNames[index].metadataWord) mask |= getColor(index);
        }
    }
    return mask;
}
