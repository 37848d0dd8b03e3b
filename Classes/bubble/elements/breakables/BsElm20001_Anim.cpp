/*
 * Shows the ice at rest and shattering.
 */
#include "bubble/elements/breakables/BsElm20001_Anim.h"

using enum BsEventType;

void BsElm20001_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_20001", "常态_静止");
}

void BsElm20001_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    // These are the same two events on which the logic sets `destroy`, so the type alone decides.
    if (type == Explode || type == MatchColor) playLocalEffect("ef_elm_20001", "爆炸");
}
