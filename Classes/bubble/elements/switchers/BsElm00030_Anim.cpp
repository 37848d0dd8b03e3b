/*
 * Loops a clockwise or counter-clockwise spin, chosen once at binding through the logic class's
 * own reading of the parameters.
 */
#include "bubble/elements/switchers/BsElm00030_Anim.h"

#include "bubble/elements/switchers/BsElm00030.h"

using enum BsEventType;

void BsElm00030_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_30",
              BsElm00030::isClockwise(element->getInitParams().initialParams) ? "顺时针旋转_循环" : "逆时针旋转_循环");
}

void BsElm00030_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    // A round whose answer holds no results turned nothing, so it stays silent.
    if (type == Round && !answer.results.empty()) playSound("Sound_Bubble_30");
}
