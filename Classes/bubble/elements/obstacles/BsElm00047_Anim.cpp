/*
 * Shows the dome and shatters it whenever the answer destroys it; the type of the event isn't
 * looked at.
 */
#include "bubble/elements/obstacles/BsElm00047_Anim.h"

void BsElm00047_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("bi_attach_9", "normal");
}

void BsElm00047_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    playResultAnimation(answer);
    if (!answer.destroy) return;
    playLocalEffect("ef_attach_9", "0");
    playSound("Sound_Bubble_33");
}
