/*
 * Counts wins towards the super props, picks the level's lucky colour from the board and logs the
 * tuning. The numbers come from the settings held in the header's class; the lucky colour is kept
 * in memory only.
 */
#include "bubble/data/SuperPropsModule.h"

#include "base/Numbers.h"

#include "base/Strings.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBubbleObj.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"

namespace {

constexpr int kFirstCountedLevel = 60;
constexpr int kLuckyColors = BsBubColor_Blue | BsBubColor_Red | BsBubColor_Yellow | BsBubColor_Green | BsBubColor_Pink;

}  // namespace

SuperPropsModule* SuperPropsModule::getInstance() {
    static auto* instance = new SuperPropsModule;
    return instance;
}

void SuperPropsModule::onLevelSuccess(int level) {
    // Level 59 adds nothing; 60 is the first that counts.
    if (level < kFirstCountedLevel) return;
    int wins = getWinCount();
    base::addToCount(wins, 1, "wins");
    setWinCount(wins);
}

void SuperPropsModule::setLuckyColorFormBoard(BsBoard* board) {
    int present = 0;
    const auto collect = [&](BsBubbleObj* bubble) {
        // Colours are bit flags, so OR gathers each colour once however many bubbles have it, and
        // the mask drops those outside the five.
        present |= bubble->getColor() & kLuckyColors;
        return false;
    };
    board->foreachBubbles(collect, /*includeDetached=*/false);
    // The fallback to red keeps the list from being empty, which would make the modulo below
    // divide by zero.
    const std::vector<BsBubColor> colors = BsColorUtils::getColors(present != 0 ? present : BsBubColor_Red);
    // With three colours, a random 7 picks index 1.
    _luckyColor = colors[board->getGameDelegate()->getRandom() % colors.size()];
}

void SuperPropsModule::printLog() const {
    for (const std::string& line : {
             base::format("蝴蝶充满需消除小球数：%d", getButterflyFullCount()),
             base::format("激发普通蝴蝶数：%d", getNormalButterflyGenCount()),
             base::format("激发双倍蝴蝶数：%d", getDoubleButterflyGenCount()),
             base::format("彩虹充满需combo：%d", getRainbowFullCount()),
             base::format("双倍彩虹消除颜色数：%d", getDoubleRainbowColCount()),
             base::format("连胜%d次获得超级道具", getTarget()),
             base::format("彩带时刻数：%d", getHighCount()),
             base::format("游戏外道具：%d", getPropOutMode()),
             base::format("铁链充能数值：%f", getIronChainChargingValue()),
             base::format("彩虹球模式：%d", getSuperRainbowMode()),
         }) {
        CoreFunc::bubLog(line);
    }
}
