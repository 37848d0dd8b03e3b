/*
 * Loads a still timeline and leaves movement to the answer's animation; the sound follows the
 * Round event itself.
 */
#include "bubble/elements/chameleons/BsElm00053_Anim.h"

void BsElm00053_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_53", "常态_静止");
}

void BsElm00053_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    if (type == BsEventType::Round) playSound("Sound_Bubble_53");
}
