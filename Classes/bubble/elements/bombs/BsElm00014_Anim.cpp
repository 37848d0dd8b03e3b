/*
 * Loops the idle animation until an event sets the bomb off, then plays the flames as a local
 * effect with their sound. Other events stop after the two shared calls.
 */
#include "bubble/elements/bombs/BsElm00014_Anim.h"

#include "bubble/elements/bombs/BsElmBomb.h"

void BsElm00014_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_14", "常态_循环");
}

void BsElm00014_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (!BsElmBomb::setsOff(type)) return;
    playLocalEffect("ef_elm_14", "爆炸");
    playSound("Sound_Bubble_14");
}
