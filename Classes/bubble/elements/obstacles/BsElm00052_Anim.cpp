/*
 * Shows the lantern with a random idle, and pops it when it is destroyed.
 */
#include "bubble/elements/obstacles/BsElm00052_Anim.h"

void BsElm00052_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_52");
    playRandomIdle("常态_随机");
}

void BsElm00052_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    // A lantern that drops has the fall sound call above and no pop.
    if (!answer.destroy || type == BsEventType::Drop) return;
    playLocalEffect("ef_elm_52", "爆炸");
    playSound("Sound_Bubble_52");
}
