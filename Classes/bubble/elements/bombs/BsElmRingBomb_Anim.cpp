/*
 * Draws any ring bomb from resources named after its id, so 10008 loads `elm_10008` and, when set
 * off, plays `ef_elm_10008`.
 */
#include "bubble/elements/bombs/BsElmRingBomb_Anim.h"

#include "bubble/elements/bombs/BsElmBomb.h"

void BsElmRingBomb_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_" + std::to_string(_tid), "常态");
}

void BsElmRingBomb_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                          const BsEventReturn& answer) {
    playResultAnimation(answer);
    // The logic's own test decides, so view and bomb agree on what sets it off.
    if (BsElmBomb::setsOff(type)) playGameEffect("ef_elm_" + std::to_string(_tid), "爆炸");
    playFallSound(type);
}
