/*
 * Shows the bonus bubble, and plays its burst only for the two events that give moves, so one that
 * merely falls or dies shows none.
 */
#include "bubble/elements/moves/BsElm10038_Anim.h"

using enum BsEventType;

void BsElm10038_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10038", "常态");
}

void BsElm10038_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if ((type == Explode || type == Collision) && answer.destroy) playGameEffect("ef_elm_10038", "爆炸");
}
