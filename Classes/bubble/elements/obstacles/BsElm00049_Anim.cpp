/*
 * Shows the big ball and plays its opening on the fixed foreground layer, without the result
 * animation that other views play first.
 */
#include "bubble/elements/obstacles/BsElm00049_Anim.h"

void BsElm00049_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("ball_245Item", "open");
}

void BsElm00049_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    if (answer.destroy) playLocalEffect("ef_ball_245", "open", boardLayer()->getFixedForegroundLayer());
}
