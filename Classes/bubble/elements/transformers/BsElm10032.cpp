/*
 * Answers the two ways a wrapped fruit opens. A matching group beside it adds a kind 10004
 * element, in that group's colour, to the same bubble. An explosion instead describes a whole new
 * bubble and queues an explosion for it. Both paths then destroy the wrapper.
 */
#include "bubble/elements/transformers/BsElm10032.h"

#include <array>

#include "bubble/board/BsElementMetaMgr.h"

using enum BsEventType;

namespace {

constexpr int kFruit = 10004;
constexpr std::array<int, 4> kExplodedColors = {BsBubColor_Red, BsBubColor_Blue, BsBubColor_Green, BsBubColor_Yellow};

}  // namespace

BsEventReturn BsElm10032::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Explode) _explode(time, answer);
    if (type == NeighborMatchColor) {
        addElement(answer, newElementHere(kFruit, neighbourColor(data)));
        answer.destroy = true;
    }
    processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
    return answer;
}

void BsElm10032::_explode(float time, BsEventReturn& answer) const {
    const int color = kExplodedColors[randomIndex(kExplodedColors.size())];
    // Both ids are drawn up front, so the explosion queued below can name a bubble that this same
    // answer is still asking for.
    const int elementId = board()->createInstanceId();
    const int bubbleId = board()->createInstanceId();
    BsElementInitParams fruit = BsElementMetaMgr::getInstance()->getInitParams(kFruit);
    fruit.attributes[BsAttr::kColor] = {true, color};
    answer.add(BSR_NewBubble_Data{bubbleId, {{kFruit, elementId, element()->getGridIndex(), std::move(fruit)}}});
    answer.add(newSkill({bubbleId, time, BSE_Explode_Data{}}));
    answer.destroy = true;
}
