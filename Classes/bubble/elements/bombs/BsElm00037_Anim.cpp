/*
 * Starts a random idle, and when an event sets the bomb off adds just a sound to the shared result
 * animation and fall sound.
 */
#include "bubble/elements/bombs/BsElm00037_Anim.h"

#include "bubble/elements/bombs/BsElmBomb.h"

void BsElm00037_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_37");
    playRandomIdle("常态_随机");
}

void BsElm00037_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (BsElmBomb::setsOff(type)) playSound("Sound_Bubble_37");
}
