/*
 * Loads the resting scene, then plays a burst effect for any answer that destroys the element,
 * except at a drop, which is no burst.
 */
#include "bubble/elements/tough/BsElm10027_Anim.h"

void BsElm10027_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10027", "常态");
}

void BsElm10027_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (answer.destroy && type != BsEventType::Drop) playLocalEffect("ef_elm_10027", "爆炸");
}
