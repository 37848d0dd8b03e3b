/*
 * Shows the balloon with its number and its burst, whichever event destroys it.
 */
#include "bubble/elements/breakables/BsElm20005_Anim.h"

void BsElm20005_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_20005", "常态_循环");
    // Read once at binding; the event handler below does not set it again.
    showNumber("lbl_num", element->getAttribute(BsAttr::kHitPoints).asInt());
}

void BsElm20005_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    playResultAnimation(answer);
    if (answer.destroy) playLocalEffect("ef_elm_20005", "爆炸");
}
