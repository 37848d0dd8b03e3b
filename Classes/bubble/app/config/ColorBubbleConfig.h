#pragma once

#include <map>
#include <string>
#include <vector>

#include "bubble/app/config/BubbleSkinConfig.h"
#include "bubble/board/BsColorUtils.h"

namespace engine {
class SpriteFrame;
}

/// The skin of a bubble by its colours, from the table that the player's group named at first use. A plain bubble
/// passes its colour twice; the order of two different colours matters.
class ColorBubbleConfig {
public:
    static ColorBubbleConfig* getInstance();

    /// Follows the player's colour-blind mode. 0 when the table lacks the colours.
    int getSkinId(BsBubColor c1, BsBubColor c2) const;
    std::string getSpriteName(BsBubColor c1, BsBubColor c2) const { return _skin(c1, c2).sprite; }
    std::string getShadwoName(BsBubColor c1, BsBubColor c2) const { return _skin(c1, c2).shadow; }
    /// Appends the rolling frames, with null for one that is not loaded. Its callers link `bubble_config_view`.
    void getSpriteFrame(BsBubColor c1, BsBubColor c2, std::vector<engine::SpriteFrame*>& out) const;

private:
    struct SkinIds {
        int plain = 0;
        /// 0 when there is none.
        int colorBlind = 0;
    };

    ColorBubbleConfig();

    /// An empty item when the colours or their skin are unknown.
    const BubbleSkinConfig::Item& _skin(BsBubColor c1, BsBubColor c2) const;

    std::map<int, SkinIds> _skinIds;
};
