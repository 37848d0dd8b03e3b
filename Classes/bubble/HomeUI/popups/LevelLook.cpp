/*
 * Turns a level's difficulty into the prefix of a timeline name, and its index, which counts from
 * zero, into a title that counts from one in the text fetched by ID.
 */
#include "bubble/HomeUI/popups/LevelLook.h"

#include "bubble/data/MMapData.h"
#include "bubble_sdk/Utils/CoreFunc_Text.h"
#include "bubble_sdk/Utils/GetText.h"

namespace LevelLook {

int difficultyOf(int level) {
    return MMapData::getInstance()->getLevelOfDiffculty(level);
}

std::string timeline(int difficulty, const std::string& suffix) {
    return (difficulty == kSuperHard ? "超级困难_" : difficulty == kHard ? "困难_" : "普通_") + suffix;
}

std::string title(int level) {
    constexpr int kFormatText = 908001;  // "Level %d"
    return CoreFunc::replaceCompress(GetText::shared()->getStrByID(kFormatText), "%d", std::to_string(level + 1));
}

}  // namespace LevelLook
