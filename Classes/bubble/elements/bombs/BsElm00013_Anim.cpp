/*
 * Passes each event to the shared result animation and fall sound, and adds the blast effect and
 * its sound only for events that setsOff accepts.
 */
#include "bubble/elements/bombs/BsElm00013_Anim.h"

#include "bubble/elements/bombs/BsElmBomb.h"

void BsElm00013_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_13", "常态_静止");
}

void BsElm00013_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (!BsElmBomb::setsOff(type)) return;
    playGameEffect("ef_elm_13", "爆炸");
    playSound("Sound_Bubble_13");
}
