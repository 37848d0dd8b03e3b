/*
 * Maps a bubble's one or two colours to a skin id, and from there to the skin's entry in
 * `BubbleSkinConfig`. The table is read once, for the group current at first use.
 */
#include "bubble/app/config/ColorBubbleConfig.h"

#include "bubble/app/config/AbTestMgr.h"
#include "bubble/data/MPlayerData.h"

namespace {

/// The table's row id: 0 to 7 for one colour, and the digits 1, first, second for two.
int colorKey(BsBubColor c1, BsBubColor c2) {
    // Indices 2 and 5 give 125, 5 and 2 give 152, and 2 twice gives 2; the 100 keeps pairs clear
    // of single colours.
    const int first = BsColorUtils::getColorIndex(c1);
    return c1 == c2 ? first : 100 + first * 10 + BsColorUtils::getColorIndex(c2);
}

}  // namespace

ColorBubbleConfig* ColorBubbleConfig::getInstance() {
    static auto* instance = new ColorBubbleConfig;
    return instance;
}

ColorBubbleConfig::ColorBubbleConfig() {
    const ConfigData table(AbTestMgr::getInstance()->getBubbleColorConfig());
    table.foreachRows([&](int key) {
        _skinIds[key] = {table.getInt(key, "skin_key"), table.getInt(key, "color_blind_skin_key")};
    });
}

int ColorBubbleConfig::getSkinId(BsBubColor c1, BsBubColor c2) const {
    const auto skinId = _skinIds.find(colorKey(c1, c2));
    if (skinId == _skinIds.end()) return 0;
    const auto [plain, colorBlind] = skinId->second;
    // A colour-blind id of 0 means the plain skin serves both modes.
    return colorBlind != 0 && MPlayerData::getInstance()->isColorBlindnessMode() ? colorBlind : plain;
}

const BubbleSkinConfig::Item& ColorBubbleConfig::_skin(BsBubColor c1, BsBubColor c2) const {
    static const BubbleSkinConfig::Item kNone;
    // Checked first because `getSkinId` answers 0 for an unknown pair, which must not be looked up
    // as a skin.
    if (!_skinIds.contains(colorKey(c1, c2))) return kNone;
    const auto* item = BubbleSkinConfig::getInstance()->getItem(getSkinId(c1, c2));
    return item ? *item : kNone;
}
