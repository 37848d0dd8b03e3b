/*
 * Shows the crust at rest and breaking apart.
 */
#include "bubble/elements/breakables/BsElm00029_Anim.h"

using enum BsEventType;

void BsElm00029_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_29", "常态_静止");
}

void BsElm00029_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    // `destroy` is no guide here: on an explosion the logic leaves it unset and sends the bubble a
    // death instead.
    if (type != Explode && type != NeighborMatchColor) return;
    playLocalEffect("ef_elm_29", "爆炸");
    playSound("Sound_Bubble_29");
}
