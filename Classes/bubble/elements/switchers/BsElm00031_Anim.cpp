/*
 * Shows the mirror's colour on its ball sprites and flips them when a new colour is announced. The
 * view keeps its own copy of the shown colour, which a flip replaces and the burst effect reads.
 */
#include "bubble/elements/switchers/BsElm00031_Anim.h"

#include <utility>
#include "bubble/board/BsColorUtils.h"
#include "bubble/elements/switchers/BsElm00031.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/Sprite.h"

using namespace engine;
using enum BsEventType;

void BsElm00031_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_31", "常态_静止");
    changeFrame(_shownColor, _shownColor);
}

void BsElm00031_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue& data,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    // The type is tested first because announcedColor reads the payload as custom event data.
    if (const auto color = type == Custom ? BsElm00031::announcedColor(data) : std::nullopt) {
        // The exchange stores the new colour and hands back the old: going from 2 to 5, ball0 gets
        // 2 while ball1 and ball2 get 5.
        changeFrame(*color, std::exchange(_shownColor, *color));
        playTimeline("颜色交换");
        playSound("Sound_Bubble_31");
    } else if (type == Explode || type == MatchColor) {
        const int index = BsColorUtils::getColorIndex(_shownColor);
        // An index of 0 or less has no colour name here and takes the white burst.
        playGameEffect("ef_elm_31", index > 0 ? "爆炸_" + BsColorUtils::colorIndexToName(index) : "爆炸_白");
        playSound("Sound_Bubble_1");
    }
}

void BsElm00031_Anim::changeFrame(int newColour, int oldColour) const {
    if (!scene()) return;
    for (const auto& [outlet, color] : {std::pair("ball0", oldColour), {"ball1", newColour}, {"ball2", newColour}}) {
        if (auto* ball = scene()->getOutletByName<Sprite>(outlet))
            ball->setSpriteFrame(color < 1 ? "元素_序号31.png" : game()->getNormalBubSpriteName(color));
    }
}
