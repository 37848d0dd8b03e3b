#pragma once

#include <set>
#include <string>
#include <vector>

/// One bit per colour. A bubble's colour is an int that holds any number of them.
enum BsBubColor : int {
    BsBubColor_None = 0,
    BsBubColor_Blue = 1,
    BsBubColor_Red = 2,
    BsBubColor_Yellow = 4,
    BsBubColor_Green = 8,
    BsBubColor_Pink = 16,
    BsBubColor_Purple = 32,
    BsBubColor_Orange = 64,
    BsBubColor_LightBlue = 128,
};

/// Counts, splits and names colour sets.
class BsColorUtils {
public:
    static constexpr int kColorCount = 8;

    static BsColorUtils* getInstance();
    int getValidColor() const { return (1 << kColorCount) - 1; }

    static int getColorCount(int mask);
    /// Adds each bit of the mask, lowest first.
    static void getColors(int mask, std::set<BsBubColor>& colors);
    static void getColors(int mask, std::vector<BsBubColor>& colors);
    static std::vector<BsBubColor> getColors(int mask);
    /// The lowest bit of the mask, or none.
    static BsBubColor getFirstColor(int mask);
    /// 0 to 7, or -1 for anything but a single colour.
    static int getColorIndex(int color);
    /// None for an index outside 0 to 7.
    static BsBubColor getColor(int index);
    static int getSameColor(int a, int b) { return a & b; }

    /// The English name; throws std::out_of_range for anything but a single colour.
    static std::string colorToString(int color);
    /// The Chinese name; that of blue for anything but a single colour.
    static std::string colorToName(int color);
    static std::string colorIndexToName(int index);
    /// The colours of a comma-separated list of the words used in element metadata. Unknown words add nothing.
    static int parseColorWords(const std::string& words);
};
